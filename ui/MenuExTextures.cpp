// Texture swaps of a built push button.
#include "ui/MenuEx.h"

#include "core/Util.h"
#include "ui/SpriteEx.h"

#include <cstdlib>
#include <memory>

namespace {

// One picture to show: encoded bytes and the cache key they belong to.
struct Picture {
    unsigned char* data;
    int length;
    const char* key;
};

// Swaps the image's picture, keeping its display size and its offset in the item;
// bytes that give no texture leave the picture. The colour is set either way.
void showPicture(SpriteEx* image, const Picture& picture, const engine::Color3B* colour)
{
    if (image == nullptr) {
        return;
    }
    if (picture.data != nullptr && picture.key != nullptr) {
        const engine::Vec2 offset = image->getPosition();
        const engine::Rect size(engine::Vec2::ZERO, image->layoutRect.size);
        if (image->changeTextureFromBytes(picture.data, picture.length, size, true, picture.key)) {
            image->setPosition(offset);
        }
    }
    if (colour != nullptr) {
        image->setColor(*colour);
    }
}

// The "image" file named by the element's sub-element under `key` and its bytes
// (none when either is missing); the buffer is freed with the object.
struct FileBytes {
    std::string name;
    std::unique_ptr<unsigned char, decltype(&std::free)> data{nullptr, &std::free};
    long length = 0;
};

FileBytes readImage(picojson::object& element, const char* key)
{
    FileBytes file;
    auto sub = element.find(key);
    if (sub == element.end()) {
        return file;
    }
    const picojson::object& image = sub->second.get<picojson::object>();
    auto name = image.find("image");
    if (name == image.end()) {
        return file;
    }
    file.name = name->second.get<std::string>();
    file.data.reset(Util::getSearchFileData(file.name, &file.length, Util::SEARCH_ALL));
    return file;
}

} // namespace

bool MenuEx::changeTextureFromFile(const std::string& name)
{
    bool all = true;
    for (SpriteEx* image : images_) {
        if (image != nullptr) {
            all = image->changeTextureFromFile(name) && all;
        }
    }
    return all;
}

bool MenuEx::changeTextureFromBytes(unsigned char* normalData, int normalLength, const char* normalKey,
                                    unsigned char* tappedData, int tappedLength, const char* tappedKey,
                                    unsigned char* disabledData, int disabledLength, const char* disabledKey,
                                    const engine::Color3B& tint)
{
    const Picture normal{normalData, normalLength, normalKey};
    const Picture tapped{tappedData, tappedLength, tappedKey};
    const Picture disabled{disabledData, disabledLength, disabledKey};
    const engine::Color3B untinted = engine::Color3B::WHITE;

    showPicture(images_[0], normal, nullptr);
    if (tappedData != nullptr) {
        showPicture(images_[1], tapped, &untinted);
    } else {
        showPicture(images_[1], normal, &tint);
    }
    if (disabledData != nullptr) {
        showPicture(images_[2], disabled, &untinted);
    } else if (tappedData != nullptr) {
        showPicture(images_[2], tapped, &untinted);
    } else {
        showPicture(images_[2], normal, &tint);
    }
    return true;
}

bool MenuEx::changeTextureFromJson(picojson::object& element, const engine::Color3B& tint)
{
    if (element.find("button") == element.end()) {
        return false;
    }
    const FileBytes normal = readImage(element, "button");
    const FileBytes tapped = readImage(element, "button_tapped");
    const FileBytes disabled = readImage(element, "button_disable");
    changeTextureFromBytes(normal.data.get(), static_cast<int>(normal.length), normal.name.c_str(),
                           tapped.data.get(), static_cast<int>(tapped.length), tapped.name.c_str(),
                           disabled.data.get(), static_cast<int>(disabled.length), disabled.name.c_str(), tint);
    return true;
}
