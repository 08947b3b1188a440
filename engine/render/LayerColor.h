#pragma once

#include "engine/base/Layer.h"

namespace engine {

// A layer filled with one colour; its opacity is the colour's alpha. Without a size it
// covers the window.
class LayerColor : public Layer {
public:
    ENGINE_CREATE_FUNC(LayerColor)
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    friend struct RefAccess;
    LayerColor() = default;
};

} // namespace engine
