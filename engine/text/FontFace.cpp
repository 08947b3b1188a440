/*
 * Loads font files through FreeType and renders their glyphs into coverage bitmaps. get finds a
 * face by path in a shared map or loads it there; metrics and glyph then bring it to the wanted
 * size before reading from it. That size is state both methods share, while finished glyphs are
 * kept by size and code point.
 */
#include "engine/text/FontFace.h"

#include "engine/files/FileUtils.h"
#include "engine/base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace engine {
namespace {

const char* const kTag = "FontFace";

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::error(kTag, "FreeType cannot start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

std::map<std::string, std::shared_ptr<FontFace>>& faces()
{
    static std::map<std::string, std::shared_ptr<FontFace>> loaded;
    return loaded;
}

// Converts pixels to FreeType's 26.6 format, 64 units to a pixel: 12.5 gives 800, and sizes under
// 1 count as 1. Sizes that round to the same number share their glyphs.
int toFixed(float pixelSize)
{
    return static_cast<int>(std::lround(std::max(1.0f, pixelSize) * 64.0f));
}

} // namespace

std::shared_ptr<FontFace> FontFace::get(const std::string& path)
{
    auto& loaded = faces();
    if (auto it = loaded.find(path); it != loaded.end()) {
        return it->second;
    }
    FT_Library lib = library();
    if (lib == nullptr) {
        return nullptr;
    }
    auto bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (!bytes || bytes->empty()) {
        Log::warning(kTag, "cannot read font " + path);
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace());
    face->path_ = path;
    // The bytes must sit in the face before FreeType opens them, because it goes on reading from
    // this buffer.
    face->bytes_ = std::move(*bytes);
    FT_Face ftFace = nullptr;
    if (FT_New_Memory_Face(lib, face->bytes_.data(), static_cast<FT_Long>(face->bytes_.size()), 0, &ftFace) != 0) {
        Log::warning(kTag, "not a font: " + path);
        return nullptr;
    }
    face->face_ = ftFace;
    FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);
    loaded[path] = face;
    return face;
}

void FontFace::releaseAll()
{
    faces().clear();
}

FontFace::~FontFace()
{
    // Runs before the members are destroyed, so FreeType lets go of the font while bytes_ still
    // exists.
    if (face_ != nullptr) {
        FT_Done_Face(static_cast<FT_Face>(face_));
    }
}

bool FontFace::setSize(float pixelSize)
{
    const int fixed = toFixed(pixelSize);
    if (fixed == currentSize_) {
        return true;
    }
    // At 72 dpi a point is a pixel, and the width of 0 means the same as the height.
    if (FT_Set_Char_Size(static_cast<FT_Face>(face_), 0, fixed, 72, 72) != 0) {
        return false;
    }
    currentSize_ = fixed;
    return true;
}

FontFace::Metrics FontFace::metrics(float pixelSize)
{
    Metrics m;
    if (!setSize(pixelSize)) {
        return m;
    }
    const FT_Size_Metrics& sm = static_cast<FT_Face>(face_)->size->metrics;
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = static_cast<float>(-sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    if (m.lineHeight <= 0.0f) {
        m.lineHeight = m.ascender + m.descender;
    }
    return m;
}

const FontFace::Glyph& FontFace::glyph(char32_t codePoint, float pixelSize)
{
    const auto key = std::make_pair(toFixed(pixelSize), codePoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    // Stored before rendering, so a glyph that fails stays cached as an empty one with no advance
    // and is not tried again. References to map entries survive later insertions.
    Glyph& g = glyphs_[key];
    if (!setSize(pixelSize)) {
        return g;
    }
    auto* face = static_cast<FT_Face>(face_);
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return g;
    }
    const FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer != nullptr) {
        g.width = static_cast<int>(bitmap.width);
        g.rows = static_cast<int>(bitmap.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y) {
            // Rows are copied one by one because the pitch may differ from the width. The copy is
            // needed since the next glyph loaded overwrites this slot.
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            std::copy(row, row + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
        }
    }
    return g;
}

} // namespace engine
