// Screen-variant corrections of layout elements.
#include "data/DataManager.h"

#include <iterator>

namespace {

// Keys of the correction sub-objects, by screen variant.
constexpr const char* kVariantKeys[] = {"640x1136", "640x1024", "640x960", "640x853", "640x1386"};

} // namespace

bool DataManager::getMultResolutionToPicojson(picojson::object& element, picojson::object** sub) const
{
    // The variant starts at -1, so until one is chosen each lookup ends here instead of indexing
    // outside the table.
    if (_displayMode < 0 || _displayMode >= static_cast<int>(std::size(kVariantKeys))) {
        return false;
    }
    auto found = element.find(kVariantKeys[_displayMode]);
    if (found == element.end()) {
        return false;
    }
    // A reference into the element, not a copy: writes through *sub change the element, and the
    // pointer lasts only while that entry exists. A null sub turns the call into a presence test.
    picojson::object& variant = found->second.get<picojson::object>();
    if (sub != nullptr) {
        *sub = &variant;
    }
    return true;
}

engine::Rect DataManager::getDisplayFixParam(picojson::object& element) const
{
    engine::Rect fix(0, 0, 0, 0);
    picojson::object* sub = nullptr;
    if (!getMultResolutionToPicojson(element, &sub)) {
        return fix;
    }
    // A missing key leaves its field at zero: a sub-object holding only a "rev_x" of 4 gives
    // origin (4, 0) and size (0, 0).
    auto read = [sub](const char* key, float* field) {
        auto found = sub->find(key);
        if (found != sub->end()) {
            *field = static_cast<float>(found->second.get<double>());
        }
    };
    read("rev_x", &fix.origin.x);
    read("rev_y", &fix.origin.y);
    read("rev_w", &fix.size.width);
    read("rev_h", &fix.size.height);
    return fix;
}

engine::Size DataManager::getDisplayFixTexParam(picojson::object& element) const
{
    (void)element;
    return engine::Size(0, 0);
}

// Neither the element nor the variant is consulted, so "rev_" keys have no effect here.
engine::Rect DataManager::getCharaDisplayFixParam(picojson::object& element) const
{
    (void)element;
    return engine::Rect(0, 0, 0, 0);
}
