#pragma once

#include "engine/base/Types.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture2D;

// The CPU renderer: nodes draw themselves through it into an RGBA canvas whose pixels
// are world (design) points, origin at the lower-left. Colours on the canvas are
// premultiplied by their alpha. A scissor rectangle, in world coordinates, limits
// every drawing while it is enabled.
class Renderer {
public:
    // A canvas of its own, cleared to transparent.
    Renderer(int width, int height);
    // Draws into caller-owned pixels (width × height × 4); rowsFromBottom says how
    // rows are stored (render textures keep the bottom row first).
    Renderer(unsigned char* pixels, int width, int height, bool rowsFromBottom);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    void clear(const Color4B& color);

    // Draws the part `textureRect` of the texture (pixels, origin at the texture's
    // top-left, y down) onto the rectangle `local` of a node whose space `transform`
    // maps to the world. `color` multiplies the texels (alpha = opacity).
    void drawTexture(const AffineTransform& transform, const Rect& local, const Texture2D* texture,
                     const Rect& textureRect, bool flipX, bool flipY, const Color4B& color);
    void drawSolidRect(const AffineTransform& transform, const Rect& local, const Color4B& color);

    // The scissor state, as a scroll view saves and restores it around its children.
    bool isScissorEnabled() const { return scissorEnabled_; }
    const Rect& getScissorRect() const { return scissor_; }
    void setScissorEnabled(bool enabled) { scissorEnabled_ = enabled; }
    void setScissorRect(const Rect& worldRect) { scissor_ = worldRect; }
    // Nested clipping: the new rectangle intersected with the one in force; popClip
    // restores the previous state.
    void pushClip(const Rect& worldRect);
    void popClip();

    // The pixel at (x, y), y from the bottom, premultiplied.
    Color4B pixelAt(int x, int y) const;
    // The canvas as straight-alpha RGBA rows from the top.
    std::vector<unsigned char> toStraightRGBA() const;

private:
    unsigned char* pixelPtr(int x, int y);
    const unsigned char* pixelPtr(int x, int y) const;
    // The pixel range a transformed rectangle may touch, after scissor and canvas.
    bool pixelBounds(const AffineTransform& transform, const Rect& local, int& x0, int& y0, int& x1, int& y1) const;

    std::vector<unsigned char> own_;
    unsigned char* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool rowsFromBottom_ = false;
    bool scissorEnabled_ = false;
    Rect scissor_;
    struct ClipState {
        bool enabled;
        Rect rect;
    };
    std::vector<ClipState> clipStack_;
};

} // namespace engine
