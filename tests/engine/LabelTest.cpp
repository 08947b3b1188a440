/*
 * Measures labels created under the headless fixture and compares their sizes with each other, so
 * that few expectations depend on the metrics of a particular font. Size follows from text, font,
 * dimensions and line height, and each setter is expected to show in getContentSize at once, with
 * no frame stepped in between. A zero in the dimensions leaves that side to be worked out from the
 * text.
 */
#include "engine/text/Label.h"

#include "tests/support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::Label;
using engine::Size;

class LabelTest : public test_support::HeadlessFixture {};

TEST_F(LabelTest, OneLineTextIsMeasuredAndLongerTextIsWider)
{
    Label* shorter = Label::createWithTTF("了解", "TT_Greco-B.ttf", 24);
    Label* longer = Label::createWithTTF("了解しました", "TT_Greco-B.ttf", 24);
    ASSERT_NE(shorter, nullptr);
    ASSERT_NE(longer, nullptr);
    EXPECT_GT(shorter->getContentSize().width, 0.0f);
    EXPECT_GT(longer->getContentSize().width, shorter->getContentSize().width);
    // Height comes from the line count and the font, not from which characters are in the line.
    EXPECT_EQ(longer->getContentSize().height, shorter->getContentSize().height);
    EXPECT_EQ(shorter->getStringNumLines(), 1);
    // The same text in the same font always measures the same.
    EXPECT_EQ(Label::createWithTTF("了解", "TT_Greco-B.ttf", 24)->getContentSize(), shorter->getContentSize());
    EXPECT_EQ(Label::createWithTTF("了解", "Arial", 24)->getContentSize(), shorter->getContentSize());
    // The requested font resolves to the fallback, which is why asking for Arial above gives the
    // same size.
    EXPECT_EQ(shorter->getResolvedFontPath(), std::string(CHARACLOCK_FALLBACK_FONT));

    const Size before = shorter->getContentSize();
    shorter->setString("了解しました");
    EXPECT_EQ(shorter->getContentSize(), longer->getContentSize());
    // An empty string collapses to zero in both directions and does not keep the height of one
    // line.
    shorter->setString("");
    EXPECT_EQ(shorter->getContentSize(), Size(0, 0));
    shorter->setString("了解");
    EXPECT_EQ(shorter->getContentSize(), before);
}

TEST_F(LabelTest, WidthBoundJapaneseWrapsAndGrowsWithItsLines)
{
    const std::string message = "ダウンロードに失敗しました。通信環境の良いところでもう一度お試しください。";
    Label* single = Label::createWithTTF("あ", "TT_Greco-DB.ttf", 24, Size(540, 0));
    // Width 300 is the wrapping bound and height 0 lets the label grow downwards with its lines.
    Label* label = Label::createWithTTF(message, "TT_Greco-DB.ttf", 24, Size(300, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getStringNumLines(), 1);
    // The bound itself is reported as the width, even if no wrapped line fills it exactly.
    EXPECT_EQ(label->getContentSize().width, 300.0f);
    EXPECT_GT(label->getContentSize().height, single->getContentSize().height);

    const float twoLines = Label::createWithTTF(message, "TT_Greco-DB.ttf", 24, Size(500, 0))->getContentSize().height;
    // The narrower bound breaks the same message into more lines, so 300 must come out taller than
    // 500.
    EXPECT_GT(label->getContentSize().height, twoLines);

    // A fixed box keeps its size whatever the text.
    label->setDimensions(300, 100);
    EXPECT_EQ(label->getContentSize(), Size(300, 100));
}

TEST_F(LabelTest, NewlineStartsALineAndLineHeightSpacesThem)
{
    Label* one = Label::createWithTTF("はい", "TT_Greco-DB.ttf", 24);
    Label* two = Label::createWithTTF("はい\nいいえ", "TT_Greco-DB.ttf", 24);
    EXPECT_EQ(two->getStringNumLines(), 2);
    // One unit of slack absorbs rounding of the font's natural line height.
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height, 1.0f);
    two->setLineHeight(40);
    EXPECT_EQ(two->getLineHeight(), 40.0f);
    // An explicit line height replaces the natural one: 2 lines * 40 = 80, exactly.
    EXPECT_EQ(two->getContentSize().height, 80.0f);
    // Zero means no override and brings the natural height back.
    two->setLineHeight(0);
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height, 1.0f);
}

} // namespace
