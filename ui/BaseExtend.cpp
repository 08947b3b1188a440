/*
 * Turns layout numbers into whole-pixel sizes, scales and node positions. baseLength and
 * correctedLength settle a length, and scaleFor relates it to the texture. layoutEdge settles a
 * corner, which placeX and placeY store in layoutRect and layoutCenter before moving the node.
 * Placing halves layoutRect.size, so the size must be set first.
 */
#include "ui/BaseExtend.h"

#include "data/DataManager.h"
#include "engine/base/Director.h"
#include "engine/base/Node.h"

#include <cmath>
#include <limits>

BaseExtend::~BaseExtend() = default;

int BaseExtend::truncate(double value)
{
    // NaN fails both range tests below and would reach the cast, where converting it to int is
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Casting a double beyond the int range is undefined, so values at or past either limit are
    // replaced by that limit.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (value <= lowest) {
        return std::numeric_limits<int>::min();
    }
    if (value >= highest) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

std::optional<double> BaseExtend::number(const picojson::object& element, const char* key)
{
    auto found = element.find(key);
    if (found == element.end()) {
        return std::nullopt;
    }
    return found->second.get<double>();
}

double BaseExtend::requiredNumber(const picojson::object& element, const char* key)
{
    auto found = element.find(key);
    // A default picojson value is null, so reading it as a double fails the same way as a value of
    // the wrong type.
    return found == element.end() ? picojson::value().get<double>() : found->second.get<double>();
}

engine::Rect BaseExtend::displayFix(picojson::object& element)
{
    return DataManager::getInstance()->getDisplayFixParam(element);
}

int BaseExtend::baseLength(float requested, const picojson::object& element, const char* key, float fallback)
{
    // A request of 0.5 still counts as above 0 and gives 0, not the element's length.
    if (requested > 0.0f) {
        return truncate(requested);
    }
    // A key holding 0 also wins over the fallback, since only absence moves on.
    if (const std::optional<double> value = number(element, key)) {
        return truncate(*value);
    }
    return truncate(fallback);
}

int BaseExtend::correctedLength(int base, float correction)
{
    return truncate(static_cast<float>(base) + correction);
}

float BaseExtend::scaleFor(int length, float textureLength)
{
    return textureLength > 0.0f ? static_cast<float>(length) / textureLength : 1.0f;
}

float BaseExtend::visibleHeight()
{
    return engine::Director::getInstance()->getVisibleSize().height;
}

engine::Vec2 BaseExtend::pressedImageOffset(const engine::Size& normal, const engine::Size& pressed, bool enlarged,
                                            int alignFlags)
{
    // Pressed 120 wide over normal 100 gives -10, so the image overhangs equally on both sides.
    const float centredX = (normal.width - pressed.width) * 0.5f;
    const float centredY = (normal.height - pressed.height) * 0.5f;
    if (!enlarged) {
        return {centredX, centredY};
    }
    float x = centredX;
    if ((alignFlags & 1) != 0) {
        x = 0.0f;
    } else if ((alignFlags & 4) != 0) {
        x = normal.width - pressed.width;
    }
    float y = centredY;
    // y runs up here, so meeting top edges takes the full height difference: 40 - 60 = -20.
    if ((alignFlags & 2) != 0) {
        y = normal.height - pressed.height;
    } else if ((alignFlags & 8) != 0) {
        y = 0.0f;
    }
    return {x, y};
}

void BaseExtend::placeX(engine::Node* node, float x)
{
    layoutRect.origin.x = x;
    // Integer halving: a width of 101 gives 50, so a whole x keeps a whole centre.
    layoutCenter.x = x + static_cast<float>(truncate(layoutRect.size.width) / 2);
    node->setPositionX(layoutCenter.x);
}

void BaseExtend::placeY(engine::Node* node, float y)
{
    layoutRect.origin.y = y;
    // With a visible height of 640, y 100 and height 51, the centre lands at 640 - (100 + 25) =
    // 515.
    layoutCenter.y = visibleHeight() - (y + static_cast<float>(truncate(layoutRect.size.height) / 2));
    node->setPositionY(layoutCenter.y);
}

void BaseExtend::placeAt(engine::Node* node, float x, float y)
{
    placeX(node, x);
    placeY(node, y);
}

std::optional<float> BaseExtend::layoutEdge(const picojson::object& element, const char* key, float correction)
{
    const std::optional<double> value = number(element, key);
    if (!value) {
        return std::nullopt;
    }
    // Truncates after adding: 10.6 with a correction of 0.5 gives 11, where truncating first would
    // give 10.
    return static_cast<float>(truncate(static_cast<double>(correction) + *value));
}

void BaseExtend::placeTopLeft(engine::Node* node, const engine::Vec2& point)
{
    placeAt(node, static_cast<float>(truncate(point.x)), static_cast<float>(truncate(point.y)));
}

void BaseExtend::placeFromElement(engine::Node* node, const picojson::object& element, const engine::Rect& fix)
{
    if (auto x = layoutEdge(element, "disp_x", fix.origin.x)) {
        placeX(node, *x);
    } else {
        // Without the key neither the correction nor half the width is applied; the centre itself
        // goes to 0.
        layoutRect.origin.x = layoutCenter.x = 0.0f;
        node->setPositionX(0.0f);
    }
    if (auto y = layoutEdge(element, "disp_y", fix.origin.y)) {
        placeY(node, *y);
    } else {
        layoutRect.origin.y = layoutCenter.y = 0.0f;
        node->setPositionY(0.0f);
    }
}

void BaseExtend::clearPlacement(engine::Node* node)
{
    layoutRect.origin = engine::Vec2(0.0f, 0.0f);
    layoutCenter = engine::Vec2(0.0f, 0.0f);
    node->setPosition(0.0f, 0.0f);
}
