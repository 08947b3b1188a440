// Who stands below the login-bonus card and what the balloon says, including a cast
// too small to draw from, a card day the card does not hold and a long present title.
#include "tests/scenes/LoginBonusWorld.h"

#include "engine/text/Label.h"
#include "ui/SpriteEx.h"

#include <string>
#include <vector>

namespace {

using scenes_test::LoginBonusWorld;
using Chibi = LoginBonusScene::Chibi;

class LoginBonusFiguresTest : public LoginBonusWorld {
protected:
    std::vector<int> ids()
    {
        std::vector<int> out;
        for (const Chibi& figure : screen->getFigures()) {
            out.push_back(figure.id);
        }
        return out;
    }
    std::vector<std::string> angles()
    {
        std::vector<std::string> out;
        for (const Chibi& figure : screen->getFigures()) {
            out.push_back(figure.angle);
        }
        return out;
    }
    // Left edges and the gaps between figures are all `gap`; every figure on the row.
    void expectEvenRow(float gap)
    {
        float left = gap;
        for (const Chibi& figure : screen->getFigures()) {
            EXPECT_NEAR(figure.picture->getPositionX() - 75.0f, left, 0.01f) << "figure " << figure.id;
            EXPECT_FLOAT_EQ(figure.picture->getPositionY(), 120.0f);
            left += 150.0f + gap;
        }
    }
};

TEST_F(LoginBonusFiguresTest, AFavouredPresentBringsItsCharacterAndAnUnfavouredOneTwoDrawnOnes)
{
    struct Case {
        int day;
        const char* present;
        std::vector<int> ids;
        std::vector<std::string> angles;
        const char* balloon;
        bool mirrored;
    };
    // Draws 4 and 1 pick characters 1 and 1 (a repeat, drawn again), then 2 picks 2.
    const Case cases[] = {
        // akari (0) favours flowers and stands at the right in the pose table.
        {0, "花束", {-1, 0}, {"l", "r"}, "login_balloon_0.png", false},
        // tsubame (1) favours cookies and stands at the left: the heroine goes right.
        {1, "クッキー", {1, -1}, {"l", "r"}, "login_balloon_0.png", true},
        // Nobody favours the plush: the smaller id, the heroine, the larger id.
        {6, "ぬいぐるみ", {1, -1, 2}, {"l", "l", "r"}, "login_balloon_1.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present);
        drawRandom({4, 1, 2});
        open(c.day);
        EXPECT_EQ(ids(), c.ids);
        EXPECT_EQ(angles(), c.angles);
        const float count = static_cast<float>(c.ids.size());
        expectEvenRow((640.0f - count * 150.0f) / (count + 1.0f));
        for (const Chibi& figure : screen->getFigures()) {
            EXPECT_TRUE(shows(figure.picture, figure.faces.at(Chibi::FACE_NORMAL)));
        }
        SpriteEx* balloon = screen->getBalloon();
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(shows(balloon, c.balloon));
        EXPECT_EQ(balloon->isFlippedX(), c.mirrored);
        // Right above the heroine (170 high at 120), in the middle of the screen.
        EXPECT_FLOAT_EQ(balloon->getPositionX(), 320.0f);
        EXPECT_FLOAT_EQ(balloon->getPositionY(), 120.0f + 85.0f + 65.0f);
        const std::string text = std::string("「") + c.present + "」を頂きました！\n「贈り物」に追加されたようです！";
        engine::Label* label = harness().findLabel(text, balloon);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->getStringNumLines(), 2);
    }
}

TEST_F(LoginBonusFiguresTest, AFigureKnowsItsFacesAndPose)
{
    open(0);
    const Chibi& heroine = screen->getFigures().at(0);
    const Chibi& akari = screen->getFigures().at(1);
    EXPECT_TRUE(heroine.isSorune());
    EXPECT_FALSE(akari.isSorune());
    EXPECT_EQ(heroine.faces.at(Chibi::FACE_REACTION), "chibi_sorune_1.png");
    EXPECT_EQ(akari.faces.at(Chibi::FACE_NORMAL), "chibi_akari_0.png");
    EXPECT_EQ(heroine.pose, "l");
    EXPECT_EQ(akari.pose, "r");
    Chibi empty(-1, nullptr, "chibi_<R1>_<R2>.png");
    EXPECT_FALSE(empty.changeFace(Chibi::FACE_REACTION));
    EXPECT_FALSE(empty.setAngle("r"));
}

TEST_F(LoginBonusFiguresTest, ACastTooSmallToDrawTwoStillShowsTheScreen)
{
    struct Case {
        std::size_t cast;
        std::vector<int> ids;
        std::vector<std::string> angles;
    };
    const Case cases[] = {
        // akari alone stands at the right: the pair as with a favourite.
        {1, {-1, 0}, {"l", "r"}},
        {0, {-1}, {"l"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cast << " characters");
        keepCharacters(c.cast);
        open(6); // the plush, which nobody favours
        EXPECT_EQ(ids(), c.ids);
        EXPECT_EQ(angles(), c.angles);
        const float count = static_cast<float>(c.ids.size());
        expectEvenRow((640.0f - count * 150.0f) / (count + 1.0f));
        ASSERT_NE(screen->getBalloon(), nullptr);
        EXPECT_TRUE(shows(screen->getBalloon(), "login_balloon_0.png"));
        EXPECT_FALSE(screen->getBalloon()->isFlippedX());
        stepTo(3.2);
        EXPECT_TRUE(shows(screen->getSorune()->picture, "chibi_sorune_1.png"));
    }
}

TEST_F(LoginBonusFiguresTest, ACardDayOutsideTheCardShowsNoStampOfTodayAndNoPresent)
{
    struct Case {
        int day;
        int stamped; // days shown stamped from the start
    };
    const Case cases[] = {{7, 7}, {12, 7}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card day " << c.day);
        open(c.day);
        int stamped = 0;
        for (const auto& [day, item] : screen->getItems()) {
            if (item.stamp != nullptr) {
                EXPECT_EQ(item.stamp->getOpacity(), 255) << "day " << day + 1;
                ++stamped;
            }
        }
        EXPECT_EQ(stamped, c.stamped);
        EXPECT_EQ(screen->getItems().size(), 7u);
        EXPECT_EQ(screen->getBalloon(), nullptr) << "no present to name";
        EXPECT_EQ(screen->getFigures().size(), 3u);
        stepTo(3.2);
        EXPECT_EQ(screen->getDarkOverlay()->getOpacity(), 192);
        stepTo(4.2);
        harness().tap({320.0f, 600.0f});
        EXPECT_TRUE(leaving());
        ASSERT_TRUE(harness().stepUntil([&] { return log().find("home changed") != std::string::npos; }, 2.0));
    }
}

bool wholeUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        i += length;
    }
    return true;
}

TEST_F(LoginBonusFiguresTest, TheBalloonTextStopsAtTwoHundredFiftyFiveBytesBetweenCharacters)
{
    const std::string full = "「花束」を頂きました！\n「贈り物」に追加されたようです！";
    EXPECT_EQ(LoginBonusScene::balloonText("花束"), full);
    // Titles that bring the text to 254, 255, 256 and far beyond 255 bytes, in
    // characters of one and three bytes.
    const std::size_t frame = full.size() - std::string("花束").size();
    const std::string titles[] = {std::string(254 - frame, 'a'), std::string(255 - frame, 'a'),
                                  std::string(256 - frame, 'a'), "あ" + std::string(255 - frame - 2, 'a'),
                                  [] {
                                      std::string many;
                                      for (int i = 0; i < 100; ++i) {
                                          many += "あ";
                                      }
                                      return many;
                                  }()};
    for (const std::string& title : titles) {
        const std::string text = LoginBonusScene::balloonText(title);
        const std::string whole = "「" + title + "」を頂きました！\n「贈り物」に追加されたようです！";
        SCOPED_TRACE(testing::Message() << whole.size() << " bytes in full");
        EXPECT_LE(text.size(), 255u);
        EXPECT_GT(text.size(), 252u);
        EXPECT_EQ(whole.compare(0, text.size(), text), 0) << "a start of the whole text";
        EXPECT_TRUE(wholeUtf8(text));
        if (whole.size() <= 255) {
            EXPECT_EQ(text, whole);
        }
    }
}

} // namespace
