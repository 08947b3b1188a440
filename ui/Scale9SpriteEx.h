#pragma once

#include "engine/render/Scale9Sprite.h"
#include "ui/BaseExtend.h"

#include <picojson.h>

namespace engine {
class Texture2D;
}

// A stretchable frame picture built from one layout element: cut into nine slices
// and sized by its content size, never by scaling, so corners keep their pixels.
class Scale9SpriteEx : public engine::Scale9Sprite, public BaseExtend {
public:
    // An empty frame that draws nothing.
    static Scale9SpriteEx* create();
    // Null when the element has no "image"; a picture that cannot be loaded gives an
    // empty, unplaced frame. `size` overrides "disp_w"/"disp_h" per axis above 0;
    // onlySize leaves the frame at (0, 0) for the caller to place.
    static Scale9SpriteEx* createFromSettingJsonKey(picojson::object& element, bool onlySize, const engine::Size& size);
    static Scale9SpriteEx* createFromSettingJsonKey(picojson::object& element);
    static Scale9SpriteEx* createFromSettingJsonKeyScale(picojson::object& element);

    // The cached texture under the name, or the file read through the resource
    // lookup, decoded and cached; null when it is missing or undecodable.
    static engine::Texture2D* loadTextureFromPlatformFile(const char* name);

    ~Scale9SpriteEx() override;

protected:
    friend struct engine::RefAccess;
    Scale9SpriteEx() = default;
};
