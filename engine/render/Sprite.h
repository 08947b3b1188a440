#pragma once

#include "engine/base/Node.h"

#include <string>

namespace engine {

class Texture2D;

// A node showing a rectangle of a texture, anchored at its centre. Its colour tints
// the texels and its opacity fades them.
class Sprite : public Node {
public:
    // An empty sprite: no texture, size 0 × 0; it draws nothing until given one.
    ENGINE_CREATE_FUNC(Sprite)
    // The picture file through the texture cache; null when it gives no texture.
    static Sprite* create(const std::string& filename);
    // The whole texture; null without a texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    ~Sprite() override;
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    // `rect` is in texture pixels, origin at the texture's top-left.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithFile(const std::string& filename);

    // Changes the texture only; the texture rectangle and the size stay.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The part of the texture shown; the content size becomes its size. An empty
    // rectangle (zero width or height) is valid and shows nothing.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    friend struct RefAccess;
    Sprite();

private:
    RefPtr<Texture2D> texture_;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

} // namespace engine
