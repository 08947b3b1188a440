#pragma once

#include "engine/base/Node.h"
#include "engine/text/TextLayout.h"

#include <string>

namespace engine {

class Texture2D;

// A TrueType label: UTF-8 text in a font file at a size, measured with FreeType so
// that its content size is the text's real size. With a width (dimensions) the text
// wraps inside it and the width is the content width; with a height too the box is
// fixed and the text aligns inside it vertically. Anchored at its centre. The text
// colour and the node's colour multiply; opacity fades it.
class Label : public Node {
public:
    ENGINE_CREATE_FUNC(Label)
    // A font file that is not among the resources (or a system font name) uses the
    // fallback font (TextLayout::setFallbackFontPath).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);

    ~Label() override;
    bool init() override;
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                             TextHAlignment hAlignment, TextVAlignment vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // Width 0: no wrapping and the width of the longest line; height 0: as tall as the lines.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(hAlignment_, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // Baseline distance; 0 restores the font's own.
    void setLineHeight(float height);
    float getLineHeight() const { return layout_.lineHeight(); }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    int getStringNumLines() const { return static_cast<int>(layout_.lines().size()); }
    // The font file actually used.
    std::string getResolvedFontPath() const { return TextLayout::resolveFontPath(fontFile_); }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    friend struct engine::RefAccess;
    Label();

private:
    void relayout();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    float lineHeight_ = 0.0f;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color4B textColor_ = Color4B::WHITE;
    TextLayout layout_;
    Texture2D* texture_ = nullptr; // the rendered text, made when first drawn
    bool textureDirty_ = true;
};

} // namespace engine
