/*
 * Builds an edit box whose size, background and place come from one layout element. The shorter
 * factories forward to the overload with sizeOnly, which hands a finished size to create and then
 * sets the position unless sizeOnly is true.
 */
#include "ui/EditBoxEx.h"

#include "ui/BaseExtend.h"
#include "ui/Scale9SpriteEx.h"

#include <new>

EditBoxEx::~EditBoxEx() = default;

EditBoxEx* EditBoxEx::create(picojson::object& element, const engine::Size& size)
{
    return engine::createRefWith<EditBoxEx>([&](EditBoxEx& field) {
        return field.initWithSizeAndBackgroundSprite(size, Scale9SpriteEx::createFromSettingJsonKey(element, true, size));
    });
}

EditBoxEx* EditBoxEx::createFromSettingJsonKey(picojson::object& element)
{
    return createFromSettingJsonKey(element, false);
}

EditBoxEx* EditBoxEx::createFromSettingJsonKeyScale(picojson::object& element)
{
    return createFromSettingJsonKey(element, true);
}

EditBoxEx* EditBoxEx::createFromSettingJsonKey(picojson::object& element, bool sizeOnly)
{
    if (element.find("image") == element.end()) {
        return nullptr;
    }
    const engine::Rect fix = BaseExtend::displayFix(element);
    // Whole units are used from here on, and w / 2 and h / 2 are integer halves: a height of 41
    // offsets the centre by 20.
    const int w = BaseExtend::truncate(BaseExtend::requiredNumber(element, "disp_w") + fix.size.width);
    const int h = BaseExtend::truncate(BaseExtend::requiredNumber(element, "disp_h") + fix.size.height);
    EditBoxEx* field = create(element, engine::Size(static_cast<float>(w), static_cast<float>(h)));
    if (field == nullptr || sizeOnly) {
        return field;
    }
    // The position is the field's centre; "disp_x" / "disp_y" give its top-left corner.
    if (auto x = BaseExtend::layoutEdge(element, "disp_x", fix.origin.x)) {
        field->setPositionX(*x + static_cast<float>(w / 2));
    }
    // Layout y runs down from the top and node y runs up: with a visible height of 960, an edge at
    // 100 and h 40, the centre is 960 - 120 = 840.
    if (auto y = BaseExtend::layoutEdge(element, "disp_y", fix.origin.y)) {
        field->setPositionY(BaseExtend::visibleHeight() - (*y + static_cast<float>(h / 2)));
    }
    return field;
}

void EditBoxEx::openKeyboard()
{
    getImpl()->openKeyboard();
}

void EditBoxEx::closeKeyboard()
{
    getImpl()->closeKeyboard();
}
