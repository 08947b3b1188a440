#pragma once

#include "engine/base/Node.h"

#include <string>

namespace engine {

class Sprite;
class Texture2D;

// A nine-slice image: a source rectangle of a texture cut by its centre slice (the cap
// insets, relative to the source rectangle, y down). Stretched by its content size:
// the corners keep their size, the edges stretch along one axis and the centre both
// ways; when the content is smaller than two caps, the caps shrink to fit.
class Scale9Sprite : public Node {
public:
    // An empty nine-slice node that draws nothing.
    ENGINE_CREATE_FUNC(Scale9Sprite)
    // The picture file through the texture cache; its whole picture when `rect` is empty.
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);

    ~Scale9Sprite() override;
    bool init() override;
    // The source rectangle is in texture pixels from the top-left; a rotated source is
    // not supported (false). Empty cap insets take the middle third. The content size
    // becomes the source rectangle's size.
    virtual bool initWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    const Rect& getSourceRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }
    Texture2D* getTexture() const { return texture_.get(); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    friend struct RefAccess;
    Scale9Sprite();

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    Rect capInsets_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

} // namespace engine
