#pragma once

#include "engine/base/Node.h"

#include <memory>
#include <string>

namespace engine {

class Image;
class Sprite;
class Texture2D;

// An off-screen picture that nodes are drawn into: begin, visit the nodes, end. Its
// texture keeps the bottom row first, as a GPU render target does, so its sprite is
// flipped vertically to show the picture upright (and a sprite made from the texture
// needs the same flip). Nodes drawn into it use their own position as if they had no
// parent: (0, 0) is the picture's lower-left corner.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    virtual bool initWithWidthAndHeight(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws the node and its children into the picture (only between begin and end).
    void visitNode(Node* node);
    void end();
    void clear(float r, float g, float b, float a);
    // The renderer drawing into the picture between begin and end; null otherwise.
    Renderer* getRenderer() const { return renderer_.get(); }

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const;

    // The picture upright, straight alpha.
    Image newImage() const;
    // Writes the picture upright as a PNG.
    bool saveToFile(const std::string& path) const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    friend struct RefAccess;
    RenderTexture();

private:
    Sprite* sprite_ = nullptr; // retained; shows the texture
    std::unique_ptr<Renderer> renderer_;
};

} // namespace engine
