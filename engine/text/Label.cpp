/*
 * Lays text out, turns it into a texture and draws that tinted. A change to the text, font or box
 * runs relayout, which measures at once so that the content size is right, but only marks the
 * texture as stale. The next draw rebuilds it from the layout, so several changes between two
 * draws cost one bitmap. Colours are applied when drawing and need no rebuild.
 */
#include "engine/text/Label.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <new>

namespace engine {

Label::Label() = default;

Label::~Label()
{
    if (texture_ != nullptr) {
        texture_->release();
    }
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                            TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return createRefWith<Label>([&](Label& label) { return label.initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment); });
}

bool Label::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    // Named with its class so that an override of init in a subclass does not run here.
    if (!Label::init()) {
        return false;
    }
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

void Label::setString(const std::string& text)
{
    // An unchanged string keeps the layout and the bitmap; the other setters lay out again even
    // for an equal value.
    if (text != text_) {
        text_ = text;
        relayout();
    }
}

void Label::setFontFile(const std::string& fontFile)
{
    fontFile_ = fontFile;
    relayout();
}

void Label::setFontSize(float size)
{
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    dimensions_ = Size(width, height);
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment)
{
    setAlignment(hAlignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
}

void Label::setLineHeight(float height)
{
    lineHeight_ = height;
    relayout();
}

void Label::relayout()
{
    TextLayout::Options options;
    options.fontSize = fontSize_;
    options.width = dimensions_.width;
    options.height = dimensions_.height;
    options.lineHeight = lineHeight_;
    options.hAlign = hAlignment_;
    options.vAlign = vAlignment_;
    (void)layout_.layout(text_, fontFile_, options);
    // When no font loads, the layout keeps the fixed dimensions and an open side becomes 0.
    setContentSize(Size(layout_.width(), layout_.height()));
    textureDirty_ = true;
}

void Label::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (renderer == nullptr) {
        return;
    }
    if (textureDirty_) {
        // Cleared before the attempt, so text that gives no bitmap is not rasterised again on
        // every draw.
        textureDirty_ = false;
        if (texture_ != nullptr) {
            texture_->release();
            texture_ = nullptr;
        }
        int w = 0;
        int h = 0;
        std::vector<uint8_t> coverage = layout_.rasterize(w, h);
        if (!coverage.empty()) {
            // White text premultiplied by its coverage; the colours tint it when drawn.
            std::vector<unsigned char> rgba(coverage.size() * 4);
            // Each coverage byte fills all four channels: 128 becomes (128, 128, 128, 128), which
            // is half-covered white.
            for (size_t i = 0; i < coverage.size(); ++i) {
                std::fill_n(rgba.begin() + static_cast<ptrdiff_t>(i * 4), 4, coverage[i]);
            }
            texture_ = new Texture2D();
            if (!texture_->initWithData(rgba.data(), w, h, true)) {
                texture_->release();
                texture_ = nullptr;
            }
        }
    }
    if (texture_ == nullptr) {
        return;
    }
    const Color3B& node = getDisplayedColor();
    // Channels multiply as fractions of 255, rounded down: 200 under 128 gives 25600 / 255 = 100.
    const Color4B color(static_cast<uint8_t>(textColor_.r * node.r / 255), static_cast<uint8_t>(textColor_.g * node.g / 255),
                        static_cast<uint8_t>(textColor_.b * node.b / 255),
                        static_cast<uint8_t>(textColor_.a * getDisplayedOpacity() / 255));
    // One bitmap pixel per point, its top edge on the content's top edge.
    const float w = static_cast<float>(texture_->getPixelsWide());
    const float h = static_cast<float>(texture_->getPixelsHigh());
    // The bitmap's height is rounded up, so it can exceed the content: a box 20.5 high gets 21
    // rows, placed from -0.5 so that the tops still meet.
    renderer->drawTexture(transform, Rect(0.0f, getContentSize().height - h, w, h), texture_, Rect(0.0f, 0.0f, w, h), false,
                          false, color);
}

} // namespace engine
