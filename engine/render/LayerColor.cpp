/*
 * Fills a node's content rectangle with a single colour. The creation and init routes end in the
 * initWithColor that takes a size, which splits the colour into node colour and opacity. draw
 * joins the displayed values again on each call, so the layer keeps no colour of its own.
 */
#include "engine/render/LayerColor.h"

#include "engine/base/Director.h"
#include "engine/render/Renderer.h"

#include <new>

namespace engine {

LayerColor* LayerColor::create(const Color4B& color)
{
    return createRefWith<LayerColor>([&](LayerColor& layer) { return layer.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return createRefWith<LayerColor>([&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::init()
{
    // Alpha 0 makes drawSolidRect return early, so a default layer paints nothing until its
    // opacity is raised.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    // The window size is read once, at initialisation.
    const Size window = Director::getInstance()->getWinSize();
    return initWithColor(color, window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (renderer == nullptr) {
        return;
    }
    const Size& size = getContentSize();
    renderer->drawSolidRect(transform, Rect(0.0f, 0.0f, size.width, size.height),
                            Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace engine
