/*
 * Turns UTF-8 text into measured, wrapped lines and then paints them into an 8-bit coverage
 * bitmap. layout has to run first: it stores the options, the font path that loaded, the metrics,
 * the lines and the box, and rasterize reads nothing else but the glyphs. Both take advances from
 * the same FontFace, so the measured widths agree with where the pen moves. A new layout replaces
 * the earlier lines and box.
 */
#include "engine/text/TextLayout.h"

#include "engine/files/FileUtils.h"
#include "engine/text/FontFace.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const char* const kTag = "TextLayout";
constexpr int kMaxBitmapSide = 8192;

std::string& fallbackPath()
{
    static std::string path = CHARACLOCK_FALLBACK_FONT;
    return path;
}

bool isSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// Latin letters, digits and punctuation form words that do not break inside;
// everything from the CJK ranges on may break next to anything.
bool isWordChar(char32_t c)
{
    return !isSpace(c) && c < 0x2E80;
}

// A break may go on either side of a space and next to a character from 0x2E80 on, but not between
// two word characters: "ab" holds together.
bool canBreakBetween(char32_t before, char32_t after)
{
    return isSpace(before) || !isWordChar(before) || !isWordChar(after);
}

} // namespace

std::string TextLayout::resolveFontPath(const std::string& fontFile)
{
    std::string found = FileUtils::getInstance()->fullPathForFilename(fontFile);
    return found.empty() ? getFallbackFontPath() : found;
}

void TextLayout::setFallbackFontPath(const std::string& path)
{
    fallbackPath() = path.empty() ? std::string(CHARACLOCK_FALLBACK_FONT) : path;
}

std::string TextLayout::getFallbackFontPath()
{
    return fallbackPath();
}

std::u32string TextLayout::decodeUtf8(const std::string& text)
{
    std::u32string out;
    // Enough room for any input, since each code point uses up at least one byte.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The lead byte gives the length. Continuation bytes, 0xC0, 0xC1 and anything above 0xF4
        // cannot start a sequence and get 0.
        size_t len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = len != 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) {
            valid = (s[i + k] & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (valid && len > 1) {
            // A value that would fit a shorter sequence is refused, as are surrogates: E0 80 AF
            // decodes to 0x2F, which is below 0x800.
            const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            valid = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (valid) {
            out += cp;
            i += len;
        } else {
            out += U'\uFFFD';
            // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A
            // broken sequence may therefore give several replacement characters.
            ++i;
        }
    }
    return out;
}

bool TextLayout::layout(const std::string& utf8, const std::string& fontFile, const Options& options)
{
    options_ = options;
    // Reset before the font is looked up, so a failed layout leaves no lines from the previous
    // text.
    lines_.clear();
    width_ = std::max(0.0f, options.width);
    height_ = std::max(0.0f, options.height);
    fontPath_ = resolveFontPath(fontFile);
    std::shared_ptr<FontFace> face = FontFace::get(fontPath_);
    // Covers a file that exists but is not a usable font; resolveFontPath has already dealt with a
    // missing one.
    if (!face && fontPath_ != getFallbackFontPath()) {
        fontPath_ = getFallbackFontPath();
        face = FontFace::get(fontPath_);
    }
    if (!face) {
        Log::warning(kTag, "no usable font for " + fontFile);
        return false;
    }
    const float size = options.fontSize;
    FontFace::Metrics metrics = face->metrics(size);
    ascender_ = metrics.ascender;
    fontLineHeight_ = metrics.lineHeight;
    lineHeight_ = options.lineHeight > 0.0f ? options.lineHeight : metrics.lineHeight;
    const float maxWidth = options.width;

    // Asking for the advance also renders and caches the glyph, which rasterize then finds ready.
    auto advance = [&](char32_t c) { return face->glyph(c, size).advance; };
    auto measured = [&](const std::u32string& text) {
        size_t end = text.size();
        // Trailing spaces do not count, so a wrapped line is centred or right-aligned by its
        // visible text.
        while (end > 0 && isSpace(text[end - 1])) {
            --end;
        }
        float w = 0.0f;
        for (size_t k = 0; k < end; ++k) {
            w += advance(text[k]);
        }
        return w;
    };
    auto emit = [&](std::u32string text) {
        Line line;
        line.width = measured(text);
        line.text = std::move(text);
        lines_.push_back(std::move(line));
    };

    std::u32string all = decodeUtf8(utf8);
    // Empty text has no lines, and a side without a fixed size stays 0.
    if (all.empty()) {
        return true;
    }
    size_t paragraphStart = 0;
    // The test includes the end of the text so that a final newline opens one more, empty line:
    // "a\n" gives two lines.
    while (paragraphStart <= all.size()) {
        size_t paragraphEnd = all.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string::npos) {
            paragraphEnd = all.size();
        }
        std::u32string paragraph = all.substr(paragraphStart, paragraphEnd - paragraphStart);
        // Drops the carriage return of a CRLF line end, which would otherwise be measured and
        // drawn as a glyph.
        if (!paragraph.empty() && paragraph.back() == U'\r') {
            paragraph.pop_back();
        }
        if (maxWidth <= 0.0f) {
            emit(paragraph);
        } else {
            size_t start = 0;
            while (true) {
                // Greedy fill: remember the last place a break may go.
                float w = 0.0f;
                size_t lastBreak = 0; // break before this index; 0 = none yet
                size_t k = start;
                size_t breakAt = paragraph.size();
                for (; k < paragraph.size(); ++k) {
                    const char32_t c = paragraph[k];
                    if (k > start && canBreakBetween(paragraph[k - 1], c)) {
                        lastBreak = k;
                    }
                    const float a = advance(c);
                    // Spaces may hang over the edge, and the first character of a line is taken
                    // even when it is too wide, so each pass moves forward and the loop ends.
                    if (!isSpace(c) && k > start && w + a > maxWidth) {
                        // With advances of 10 and a width of 50, "abc def" overflows at "e" and
                        // breaks before "d", the last place allowed. "abcdefgh" has no such place
                        // and is cut at the overflow, after "abcde".
                        breakAt = lastBreak > start ? lastBreak : k;
                        break;
                    }
                    w += a;
                }
                if (k >= paragraph.size()) {
                    emit(paragraph.substr(start));
                    break;
                }
                emit(paragraph.substr(start, breakAt - start));
                start = breakAt;
                // Spaces at a wrap are dropped from the next line, while those that open a
                // paragraph stay.
                while (start < paragraph.size() && isSpace(paragraph[start])) {
                    ++start;
                }
                if (start >= paragraph.size()) {
                    break;
                }
            }
        }
        paragraphStart = paragraphEnd + 1;
    }

    if (options.width <= 0.0f) {
        float widest = 0.0f;
        for (const Line& line : lines_) {
            widest = std::max(widest, line.width);
        }
        width_ = std::ceil(widest);
    }
    // Measured from the line distance, not from the glyphs: 3 lines at 14.4 make 43.2, rounded up
    // to 44.
    if (options.height <= 0.0f) {
        height_ = std::ceil(lineHeight_ * static_cast<float>(lines_.size()));
    }
    return true;
}

std::vector<uint8_t> TextLayout::rasterize(int& bitmapWidth, int& bitmapHeight) const
{
    bitmapWidth = static_cast<int>(std::ceil(width_));
    bitmapHeight = static_cast<int>(std::ceil(height_));
    std::vector<uint8_t> bitmap;
    // A box that cannot be drawn gives an empty vector and both sizes 0, so callers need to test
    // only the vector.
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || bitmapWidth > kMaxBitmapSide || bitmapHeight > kMaxBitmapSide || lines_.empty()) {
        bitmapWidth = bitmapHeight = 0;
        return bitmap;
    }
    // Found again by path because the layout keeps no face; if the loaded faces were released
    // meanwhile, this loads it anew.
    std::shared_ptr<FontFace> face = FontFace::get(fontPath_);
    if (!face) {
        bitmapWidth = bitmapHeight = 0;
        return bitmap;
    }
    bitmap.assign(static_cast<size_t>(bitmapWidth) * bitmapHeight, 0);
    const float textHeight = lineHeight_ * static_cast<float>(lines_.size());
    float top = 0.0f;
    if (options_.vAlign == TextVAlignment::Center) {
        top = (height_ - textHeight) / 2.0f;
    } else if (options_.vAlign == TextVAlignment::Bottom) {
        // Text taller than the box makes this negative, and the lines above the top edge are
        // clipped below.
        top = height_ - textHeight;
    }
    const float size = options_.fontSize;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        float pen = 0.0f;
        if (options_.hAlign == TextHAlignment::Center) {
            pen = (width_ - line.width) / 2.0f;
        } else if (options_.hAlign == TextHAlignment::Right) {
            pen = width_ - line.width;
        }
        // A line height other than the font's is split evenly above and below: at 30 against 20,
        // with an ascender of 16, the first baseline lies at 0 + 5 + 16 = 21.
        const float baseline = top + static_cast<float>(i) * lineHeight_ + (lineHeight_ - fontLineHeight_) / 2.0f + ascender_;
        const int baselineRow = static_cast<int>(std::lround(baseline));
        for (char32_t c : line.text) {
            const FontFace::Glyph& g = face->glyph(c, size);
            // The pen keeps its fraction and only the drawing position is rounded, so errors do
            // not add up: advances of 7.4 put glyphs at 0, 7 and 15.
            const int x0 = static_cast<int>(std::lround(pen)) + g.left;
            const int y0 = baselineRow - g.top;
            for (int gy = 0; gy < g.rows; ++gy) {
                const int y = y0 + gy;
                // Glyphs may reach outside the box, and without these tests the write would leave
                // the bitmap.
                if (y < 0 || y >= bitmapHeight) {
                    continue;
                }
                for (int gx = 0; gx < g.width; ++gx) {
                    const int x = x0 + gx;
                    if (x < 0 || x >= bitmapWidth) {
                        continue;
                    }
                    uint8_t& dst = bitmap[static_cast<size_t>(y) * bitmapWidth + x];
                    // Where glyphs overlap the stronger coverage stays; a plain write would let
                    // the faint edge of one erase the other.
                    dst = std::max(dst, g.coverage[static_cast<size_t>(gy) * g.width + gx]);
                }
            }
            pen += g.advance;
        }
    }
    return bitmap;
}

} // namespace engine
