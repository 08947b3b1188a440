/*
 * Lays out text in given sizes and widths and checks the measured size, the line breaks, the
 * choice of font and the position of the rasterized ink. Most tests build layouts through one
 * helper and compare them with each other or with the box width, so they depend little on the
 * exact metrics of the font. The fallback path, font faces and file access are shared state behind
 * static calls and are reset after each test.
 */
#include "engine/files/FileUtils.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextLayout.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::TextLayout;

// Encodes one code point of up to U+FFFF as one, two or three bytes. For example あ, U+3042,
// becomes E3 81 82: the top 4 bits, then two groups of 6.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        TextLayout::setFallbackFontPath("");
        engine::FontFace::releaseAll();
        engine::FileUtils::destroyInstance();
    }

    // With a width of 0 the text is not wrapped and width() is the measured width. With a positive
    // one the text wraps and width() is the box itself.
    TextLayout make(const std::string& text, float width = 0.0f, float size = 24.0f)
    {
        TextLayout layout;
        TextLayout::Options options;
        options.fontSize = size;
        options.width = width;
        EXPECT_TRUE(layout.layout(text, "TT_Greco-DB.ttf", options));
        return layout;
    }
};

TEST_F(TextLayoutTest, LongerTextIsWiderAndMeasuresTheSameEveryTime)
{
    TextLayout shortText = make("Hello");
    TextLayout longText = make("Hello, world");
    EXPECT_GT(shortText.width(), 0.0f);
    EXPECT_GT(longText.width(), shortText.width());
    EXPECT_EQ(shortText.lines().size(), 1u);
    // Height follows the number of lines and the font size, not the length of the text.
    EXPECT_FLOAT_EQ(shortText.height(), longText.height());
    EXPECT_EQ(make("Hello").width(), shortText.width());
    EXPECT_GT(make("Hello", 0.0f, 48.0f).width(), shortText.width());
    // Empty text counts as a successful layout, since the helper expects true, but it has no size.
    TextLayout empty = make("");
    EXPECT_EQ(empty.width(), 0.0f);
    EXPECT_EQ(empty.height(), 0.0f);
}

TEST_F(TextLayoutTest, JapaneseWrapsBetweenAnyTwoCharactersAndGrowsInHeight)
{
    const std::string text = "おはようございます。今日もいい天気ですね。お出かけの準備はできましたか？";
    TextLayout oneLine = make(text);
    TextLayout wrapped = make(text, 200.0f);
    ASSERT_EQ(oneLine.lines().size(), 1u);
    EXPECT_GT(wrapped.lines().size(), 2u);
    EXPECT_EQ(wrapped.width(), 200.0f);
    // The total is rounded up once, after multiplying; rounding each line first could give a
    // larger height.
    EXPECT_FLOAT_EQ(wrapped.height(), std::ceil(wrapped.lineHeight() * wrapped.lines().size()));
    EXPECT_GT(wrapped.height(), oneLine.height());
    std::u32string joined;
    for (const auto& line : wrapped.lines()) {
        EXPECT_LE(line.width, 200.0f);
        joined += line.text;
    }
    // Nothing is lost or added by wrapping Japanese text.
    EXPECT_EQ(joined, TextLayout::decodeUtf8(text));
    // A line ends only where the next character would not have fitted.
    const std::u32string all = TextLayout::decodeUtf8(text);
    // Index in the full text of the first character after the current line. Adding up line lengths
    // works only because wrapping drops no character here.
    size_t used = 0;
    // The last line is left out because it ends with the text and has no next character to
    // measure.
    for (size_t i = 0; i + 1 < wrapped.lines().size(); ++i) {
        const auto& line = wrapped.lines()[i];
        used += line.text.size();
        // The next character is laid out alone without wrapping, and its width plus that of the
        // line must exceed the 200 box. This catches lines that break too early, where the check
        // above catches those that run too long.
        const float next = make(utf8(all[used])).width();
        EXPECT_GT(line.width + next, 200.0f) << "line " << i;
    }
}

TEST_F(TextLayoutTest, LatinWrapsAtSpacesAndNewlinesBreakLines)
{
    TextLayout wrapped = make("alpha beta gamma delta", 130.0f);
    ASSERT_GE(wrapped.lines().size(), 2u);
    for (const auto& line : wrapped.lines()) {
        // Words stay whole; the breaking space is not carried to the next line.
        EXPECT_NE(line.text.front(), U' ');
        EXPECT_LE(line.width, 130.0f);
    }
    // Comparing just the first five characters leaves open whether the breaking space stays at the
    // end of its line.
    EXPECT_EQ(wrapped.lines()[0].text.substr(0, 5), U"alpha");

    TextLayout lines = make("one\ntwo\n\nfour");
    ASSERT_EQ(lines.lines().size(), 4u);
    EXPECT_EQ(lines.lines()[1].text, U"two");
    EXPECT_EQ(lines.lines()[2].text, U"");
    // The blank line between the two newlines takes up a full line height, so four lines are
    // counted, not three.
    EXPECT_FLOAT_EQ(lines.height(), std::ceil(lines.lineHeight() * 4));
    EXPECT_GT(lines.height(), make("one").height() * 3);

    // A word longer than the width is cut rather than overflowing.
    TextLayout longWord = make("abcdefghijklmnopqrstuvwxyz", 60.0f);
    EXPECT_GT(longWord.lines().size(), 2u);
    for (const auto& line : longWord.lines()) {
        EXPECT_LE(line.width, 60.0f);
    }
}

TEST_F(TextLayoutTest, UnknownAndSystemFontNamesUseTheFallback)
{
    EXPECT_EQ(TextLayout::resolveFontPath("Arial"), std::string(CHARACLOCK_FALLBACK_FONT));
    EXPECT_EQ(TextLayout::resolveFontPath("TT_Greco-B.ttf"), std::string(CHARACLOCK_FALLBACK_FONT));
    test_support::TempDir dir;
    // With the fallback pointing at a file that does not exist, there is no font left to load:
    // layout() returns false and the width stays 0.
    TextLayout::setFallbackFontPath(dir.str() + "missing.ttf");
    TextLayout layout;
    EXPECT_FALSE(layout.layout("x", "Arial", TextLayout::Options{}));
    EXPECT_EQ(layout.width(), 0.0f);
}

TEST_F(TextLayoutTest, RasterizedGlyphsFollowTheAlignment)
{
    // Finds the first and last column with any ink. The start values w and -1 lie outside the
    // bitmap, so a blank one ends with left greater than right.
    auto inkColumns = [](const TextLayout& layout, int& left, int& right) {
        int w = 0;
        int h = 0;
        auto bitmap = layout.rasterize(w, h);
        left = w;
        right = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Pixels are stored row by row. The cast comes before the multiplication, so the
                // index is computed in size_t.
                if (bitmap[static_cast<size_t>(y) * w + x] > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
    };
    TextLayout::Options options;
    options.fontSize = 24.0f;
    options.width = 300.0f;
    int leftL = 0, rightL = 0, leftC = 0, rightC = 0, leftR = 0, rightR = 0;
    TextLayout left;
    ASSERT_TRUE(left.layout("あい", "x.ttf", options));
    inkColumns(left, leftL, rightL);
    options.hAlign = engine::TextHAlignment::Center;
    TextLayout centre;
    ASSERT_TRUE(centre.layout("あい", "x.ttf", options));
    inkColumns(centre, leftC, rightC);
    options.hAlign = engine::TextHAlignment::Right;
    TextLayout right;
    ASSERT_TRUE(right.layout("あい", "x.ttf", options));
    inkColumns(right, leftR, rightR);
    // Two full-width characters at size 24 take roughly 48 of the 300 columns. Left-aligned ink
    // therefore ends before 60, centred ink has its middle near 150, and right-aligned ink starts
    // after 240 and stays within the last column, 299.
    EXPECT_LT(rightL, 60);
    EXPECT_NEAR((leftC + rightC) / 2.0, 150.0, 3.0);
    EXPECT_GT(leftR, 240);
    EXPECT_LE(rightR, 299);
}

} // namespace
