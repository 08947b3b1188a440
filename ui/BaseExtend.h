#pragma once

#include "engine/base/Types.h"

#include <picojson.h>

#include <optional>

namespace engine {
class Node;
} // namespace engine

// The layout record of every node built from a layout element, and the whole-pixel
// arithmetic of the layout rule that all those widgets share.
//
// Layout coordinates are design pixels from the top-left of the visible area, y down;
// engine coordinates start at the bottom-left, y up. Laid-out nodes keep their anchor
// at their centre, so a node's position is its centre.
class BaseExtend {
public:
    BaseExtend() = default;
    virtual ~BaseExtend();

    // x, y in layout coordinates; width, height the display size. Whole numbers
    // when the layout rule set them.
    engine::Rect layoutRect{0.0f, 0.0f, 0.0f, 0.0f};
    // The centre in engine coordinates, as the layout rule last set it.
    engine::Vec2 layoutCenter{0.0f, 0.0f};
    // The rest scale: maps the texture rectangle onto the display size.
    engine::Vec2 layoutScale{1.0f, 1.0f};
    // Sized but not placed; the owner places the node.
    bool scaleOnly = false;

    // The rule's int(): truncation toward zero, kept inside the int range (NaN gives 0).
    static int truncate(double value);
    // The one number reader of the widgets. The number under `key`; none when the
    // key is absent. A value of another type raises the JSON library's type error
    // (layouts ship with the app and are trusted); the key is never inserted.
    static std::optional<double> number(const picojson::object& element, const char* key);
    // A number the format requires: absent or of another type, it raises the JSON
    // library's type error, without inserting the key.
    static double requiredNumber(const picojson::object& element, const char* key);
    // The element's screen-variant correction for the current variant; zero without one.
    static engine::Rect displayFix(picojson::object& element);
    // The base length of one axis: int(requested) when it is above 0, else
    // int(element[key]) when the key is present, else int(fallback).
    static int baseLength(float requested, const picojson::object& element, const char* key, float fallback);
    // int(base + correction), the sum taken in float.
    static int correctedLength(int base, float correction);
    // The scale that shows `textureLength` texels as `length` pixels; 1 for an empty texture.
    static float scaleFor(int length, float textureLength);
    // int(correction + element[key]), the sum taken in double; none without the key.
    static std::optional<float> layoutEdge(const picojson::object& element, const char* key, float correction);
    // Height of the visible area in design pixels.
    static float visibleHeight();
    // Lower-left corner of a pressed image inside its item, relative to the released
    // image. Not enlarged: centred. Enlarged, by the flags: bit 0 left edges meet,
    // else bit 2 right edges; bit 1 top edges, else bit 3 bottom edges; else centred.
    static engine::Vec2 pressedImageOffset(const engine::Size& normal, const engine::Size& pressed, bool enlarged,
                                           int alignFlags);

protected:
    // x (layout) -> layoutRect.x, centre x = x + int(width) / 2, the node's x.
    void placeX(engine::Node* node, float x);
    // y (layout) -> layoutRect.y, centre y = V - (y + int(height) / 2), the node's y.
    void placeY(engine::Node* node, float y);
    // Both axes at a point in layout coordinates.
    void placeAt(engine::Node* node, float x, float y);
    // The same with the point truncated to whole pixels.
    void placeTopLeft(engine::Node* node, const engine::Vec2& point);
    // Each axis at the element's "disp_x" / "disp_y" corrected by `fix` and
    // truncated; an axis whose key is absent goes to 0.
    void placeFromElement(engine::Node* node, const picojson::object& element, const engine::Rect& fix);
    // layoutRect x, y, layoutCenter and the node's position back to 0.
    void clearPlacement(engine::Node* node);
};
