/*
 * Checks how FirebaseSender builds the text of an event: each item is a name, a value and the
 * letter s joined by colons, and items are joined by an at sign. A fake Android class records what
 * SendEvent passes on, while the length limit is tested on joinItems directly.
 */
#include "core/FirebaseSender.h"

#include "tests/support/FakeAndroidClass.h"

#include <gtest/gtest.h>

namespace {

using engine::PlatformValue;
using test_support::FakeAndroidClass;

class FirebaseSenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fir.on("sendUserBehave", "(Ljava/lang/String;Ljava/lang/String;)V", PlatformValue());
    }
    void TearDown() override { engine::PlatformCall::reset(); }

    FakeAndroidClass fir{"AppNativeFIRAndroid"};
};

TEST_F(FirebaseSenderTest, ItemsAreJoinedWithoutATrailingSeparator)
{
    FirebaseSender::SendEvent("user", {FirebaseSender::makeItem("a", "1"), FirebaseSender::makeItem("b", "")});
    EXPECT_EQ(fir.argsOf("sendUserBehave"), "\"user\",\"a:1:s@b::s\"");
}

TEST_F(FirebaseSenderTest, NoItemsSendAnEmptyString)
{
    FirebaseSender::SendEvent("user", {});
    EXPECT_EQ(fir.argsOf("sendUserBehave"), "\"user\",\"\"");
}

TEST_F(FirebaseSenderTest, LongItemsAreCutTo510BytesAtACharacterBoundary)
{
    const std::string ascii(600, 'x');
    std::string kana;
    while (kana.size() < 600) {
        kana += "あ"; // three bytes each: 510 is a boundary, so cut at 510
    }
    // One byte plus 169 characters of three bytes make 508; another would reach 511 and pass the
    // limit.
    const std::string odd = "x" + kana; // the boundary falls at 508
    EXPECT_EQ(FirebaseSender::joinItems({ascii}).size(), 510u);
    EXPECT_EQ(FirebaseSender::joinItems({kana}).size(), 510u);
    EXPECT_EQ(FirebaseSender::joinItems({odd}).size(), 508u);
    // The limit holds for each item and not for the joined text, which here is 512 bytes long.
    EXPECT_EQ(FirebaseSender::joinItems({ascii, "y"}), std::string(510, 'x') + "@y");
}

} // namespace
