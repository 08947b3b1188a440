#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One TrueType/OpenType font file loaded with FreeType, shared by every label that
// uses it, with the glyphs it has rendered kept per size. Main thread only.
class FontFace {
public:
    struct Glyph {
        float advance = 0.0f; // pen movement in pixels
        int left = 0;         // bitmap offset from the pen
        int top = 0;          // bitmap top above the baseline
        int width = 0;
        int rows = 0;
        std::vector<uint8_t> coverage; // rows × width, 0–255
    };
    struct Metrics {
        float ascender = 0.0f;   // above the baseline, pixels
        float descender = 0.0f;  // below the baseline, pixels (positive)
        float lineHeight = 0.0f; // baseline to baseline
    };

    // The face of a font file, loaded on first use; null when the file cannot be read
    // or is not a font.
    static std::shared_ptr<FontFace> get(const std::string& path);
    // Forgets every loaded face (faces still held by labels stay valid).
    static void releaseAll();

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    Metrics metrics(float pixelSize);
    // A code point the font lacks renders as the font's missing-glyph shape.
    const Glyph& glyph(char32_t codePoint, float pixelSize);

private:
    FontFace() = default;
    bool setSize(float pixelSize);

    std::string path_;
    std::vector<unsigned char> bytes_; // FreeType reads the face from this memory
    void* face_ = nullptr;             // FT_Face
    int currentSize_ = -1;             // 26.6 fixed point
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
};

} // namespace engine
