#pragma once

#include "engine/base/Layer.h"

#include <picojson.h>

class SpriteEx;

// The "new" badge on buttons and list rows with something not yet seen: one image
// centred on the layer's origin that rests 2 s, swells to 1.1 times its layout size
// in 0.2 s and shrinks back in 0.2 s, for as long as the badge exists.
class NewIcon : public engine::Layer {
public:
    // Null when the element yields no image.
    static NewIcon* create(picojson::object& element);

    virtual bool init(picojson::object& element);

    // The badge image, a child of this layer.
    [[nodiscard]] SpriteEx* getImage() const { return image_; }

protected:
    NewIcon() = default;
    friend struct engine::RefAccess;

private:
    using engine::Layer::init;
    // A child of this layer; it lives as long as the layer.
    SpriteEx* image_ = nullptr;
};
