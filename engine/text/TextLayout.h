#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Lays out UTF-8 text in one font and size: explicit "\n" breaks, wrapping inside a
// width (between words of Latin text, after spaces, and between any two characters
// of Japanese and other wide text), measured with FreeType; and renders the result
// as an 8-bit coverage bitmap.
class TextLayout {
public:
    struct Options {
        float fontSize = 12.0f;
        float width = 0.0f;      // > 0: lines wrap inside it and it is the layout's width
        float height = 0.0f;     // > 0: a fixed box height; 0: as tall as the lines
        float lineHeight = 0.0f; // > 0: baseline distance; 0: the font's own
        TextHAlignment hAlign = TextHAlignment::Left;
        TextVAlignment vAlign = TextVAlignment::Top;
    };
    struct Line {
        std::u32string text;
        float width = 0.0f; // trailing spaces not counted
    };

    // The font file a label names: a file found on the search paths, else the fallback.
    static std::string resolveFontPath(const std::string& fontFile);
    // The font used when a label's file is not among the resources (default: the
    // build's configured Japanese font).
    static void setFallbackFontPath(const std::string& path);
    static std::string getFallbackFontPath();

    // False when neither the named font nor the fallback can be loaded; the layout is
    // then empty (size 0 × 0, or the fixed box).
    bool layout(const std::string& utf8, const std::string& fontFile, const Options& options);

    float width() const { return width_; }
    float height() const { return height_; }
    const std::vector<Line>& lines() const { return lines_; }
    float lineHeight() const { return lineHeight_; }

    // Renders into a bitmap of ceil(width) × ceil(height), rows from the top. Empty
    // for an empty layout or one larger than 8192 pixels on a side.
    std::vector<uint8_t> rasterize(int& bitmapWidth, int& bitmapHeight) const;

    static std::u32string decodeUtf8(const std::string& text);

private:
    std::string fontPath_;
    Options options_;
    std::vector<Line> lines_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float lineHeight_ = 0.0f;
    float ascender_ = 0.0f;
    float fontLineHeight_ = 0.0f;
};

} // namespace engine
