/*
 * Builds animated buttons from JSON elements and checks which of their players is shown, how it is
 * sized, placed and tinted, and which functions a touch calls. A button holds up to three players:
 * 0 for the normal state, 1 for pressed and 2 for disabled, of which the normal one is required.
 * The factories also need a shared dummy button element, which the fixture sets before a test and
 * clears after it. Touches go through the harness to the inner button, and the callbacks write to
 * one shared list, so their order can be compared as text.
 */
#include "ui/SSMenu.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Scene.h"
#include "tests/ui/AnimationWorld.h"
#include "ui/MenuEx.h"
#include "ui/SSPlayerControlEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color3B;
using engine::Size;
using engine::Vec2;
using ui_test::element;

// The three parts differ from one another and from 255, so swapped channels or a tint that was not
// applied show up in a comparison.
const Color3B kTint(100, 110, 120);

// Holds the JSON elements as members, so that they live as long as the test that uses them.
class SSMenuTest : public ui_test::AnimationWorld {
protected:
    void SetUp() override
    {
        AnimationWorld::SetUp();
        putPicture("touch.png", 10, 10);
        dummy_ = element(R"({"button":{"image":"touch.png"}})");
        // SSMenu keeps a bare static pointer, so dummy_ must stay alive while it is set.
        SSMenu::_pDummyBtnJson = &dummy_;
    }
    void TearDown() override
    {
        // Cleared before the fixture goes away; otherwise the static would point to a destroyed
        // dummy_ when the next test runs.
        SSMenu::_pDummyBtnJson = nullptr;
        AnimationWorld::TearDown();
    }
    // Makes a callback that adds the given word to the call list. It also checks that the sender
    // is the SSMenu itself and not the inner button that took the touch.
    SSMenu::Callback recorder(const std::string& what)
    {
        return [this, what](engine::Ref* sender) {
            EXPECT_NE(dynamic_cast<SSMenu*>(sender), nullptr) << "the sender is the animated button";
            calls().record(what);
        };
    }
    // Goes through the long factory with a recorder for click, press and release. The parsed
    // element is kept in element_ until the next call replaces it. By default the menu is sized
    // but not placed, and flags of 48 leave the pressed player unshifted.
    SSMenu* make(const std::string& json, bool sizedOnly = true, int alignFlags = 48)
    {
        element_ = element(json);
        return SSMenu::createFromSettingJsonKey(element_, sizedOnly, kTint, alignFlags, recorder("click"),
                                               recorder("press"), recorder("release"));
    }
    // The extra text is put behind the player's object, inside the menu's own element, so it must
    // begin with a comma: ,"disp_w":120 gives {"button":{...},"disp_w":120}.
    static std::string button(const std::string& extra = "")
    {
        return R"({"button":)" + playerJson("normal") + extra + "}";
    }
    // Packs the player's red and blue into one Vec2, so a single comparison covers both; green is
    // not compared. An untinted player gives (255, 255).
    static Vec2 colourOf(const SSPlayerControlEx* player)
    {
        return Vec2(static_cast<float>(player->getPlayer()->getColorRed()),
                    static_cast<float>(player->getPlayer()->getColorBlue()));
    }

    picojson::object dummy_;
    picojson::object element_;
};

TEST_F(SSMenuTest, FactoriesGiveNullWhileTheButtonElementIsUnset)
{
    // Takes back what SetUp did. The element below is valid, so the missing dummy button is the
    // one reason for the nulls.
    SSMenu::_pDummyBtnJson = nullptr;
    picojson::object e = element(button());
    EXPECT_EQ(SSMenu::create(), nullptr);
    EXPECT_EQ(SSMenu::createFromSettingJsonKey(e, false, kTint, 48, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(SSMenu::createFromSettingJsonKey(e, kTint, nullptr), nullptr);
    EXPECT_EQ(SSMenu::createFromSettingJsonKeyScale(e, kTint, nullptr), nullptr);
}

TEST_F(SSMenuTest, ANormalPlayerIsRequired)
{
    EXPECT_EQ(make(R"({"button_tapped":)" + playerJson("pressed") + "}"), nullptr);
    EXPECT_EQ(make(R"({"button":{"ssae":"button","ssmotion":"normal"}})"), nullptr) << "no player can be made";

    SSMenu* menu = make(button());
    ASSERT_NE(menu, nullptr);
    SSPlayerControlEx* normal = menu->getPlayer(0);
    // Here the pressed player is valid and the normal one is missing. The change is refused as a
    // whole: player 1 stays null, so nothing of the refused element is taken over.
    picojson::object broken = element(R"({"button_tapped":)" + playerJson("pressed") + "}");
    EXPECT_FALSE(menu->changeSSFromJson(broken, true, kTint));
    EXPECT_EQ(menu->getPlayer(0), normal) << "nothing changed";
    EXPECT_EQ(menu->getPlayer(1), nullptr);
}

TEST_F(SSMenuTest, PlayCountsAreReadPerPlayer)
{
    SSMenu* menu = make(R"({"button":)" + playerJson("normal", R"("play_count":-3)") + R"(,"button_tapped":)"
                        + playerJson("pressed", R"("play_count":2)") + R"(,"button_disable":)" + playerJson("off")
                        + "}");
    ASSERT_NE(menu, nullptr);
    // A negative count is read as 0, which loops, just as an absent one does.
    EXPECT_EQ(menu->getPlayCount(0), 0);
    EXPECT_EQ(menu->getPlayCount(1), 2);
    EXPECT_EQ(menu->getPlayCount(2), 0) << "absent";
    scene()->addChild(menu);
    harness().stepSeconds(3.0);
    EXPECT_TRUE(menu->getPlayer(0)->getPlayer()->isPlaying()) << "count 0 loops";

    picojson::object other = element(R"({"play_count":5})");
    // Only indices 0 to 2 name a player. Others give -1 and leave the counts alone, while a valid
    // index returns the count it has just read from the element.
    EXPECT_EQ(menu->setPlayCount(3, other), -1);
    EXPECT_EQ(menu->setPlayCount(-1, other), -1);
    EXPECT_EQ(menu->getPlayCount(0), 0);
    EXPECT_EQ(menu->setPlayCount(2, other), 5);
}

// The pressed player grows by a tenth, 200 × 80 to 220 × 88, and moves by half the growth, 10 and
// 4, to keep the flagged edges in line. With left and top flagged its left edge stays at 10 - 110
// = -100 and its top edge at -4 + 44 = 40, the same as the normal player's. With scale_fix nothing
// grows, so there is no shift to make.
TEST_F(SSMenuTest, PressedPlayerIsEnlargedAndShiftedByTheFlags)
{
    struct Case {
        const char* name;
        const char* extra;
        int flags;
        Size pressed;
        Vec2 at;
    };
    // The normal player is laid out 200 × 80, the pressed one 1.1 times that.
    const Case cases[] = {
        {"centred", "", 48, Size(220, 88), Vec2(0, 0)},
        {"left and top edges", "", 1 | 2, Size(220, 88), Vec2(10, -4)},
        {"right and bottom edges", "", 4 | 8, Size(220, 88), Vec2(-10, 4)},
        {"left wins over right, top over bottom", "", 15, Size(220, 88), Vec2(10, -4)},
        {"scale_fix keeps the size at the centre", R"(,"scale_fix":1)", 1 | 2, Size(200, 80), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSMenu* menu = make(R"({"button":)" + playerJson("normal", R"("disp_w":200,"disp_h":80)")
                                + R"(,"button_tapped":)" + playerJson("pressed") + c.extra + "}",
                            true, c.flags);
        ASSERT_NE(menu, nullptr);
        SSPlayerControlEx* pressed = menu->getPlayer(1);
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(pressed->layoutRect.size, c.pressed);
        EXPECT_EQ(pressed->getPosition(), c.at);
        EXPECT_FALSE(pressed->isVisible());
        EXPECT_EQ(menu->getPlayer(0)->getPosition(), Vec2(0, 0));
    }
}

TEST_F(SSMenuTest, SizedFromTheElementOrTheNormalCanvasAndPlacedByItsCorner)
{
    SSMenu* canvas = make(button());
    ASSERT_NE(canvas, nullptr);
    // Without disp_w and disp_h the size is that of the normal animation's canvas, and the inner
    // button takes it too, so the touch area matches the picture.
    EXPECT_EQ(canvas->getContentSize(), Size(400, 400));
    EXPECT_EQ(canvas->getButton()->getContentSize(), Size(400, 400));
    EXPECT_EQ(canvas->getPosition(), Vec2(0, 0));

    SSMenu* placed = make(button(R"(,"disp_w":120,"disp_h":60,"disp_x":30,"disp_y":40)"), false);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->layoutRect, engine::Rect(30, 40, 120, 60));
    // disp_x and disp_y give the top left corner, measured down from the top, while the node is
    // placed by its centre with y upwards: x is 30 + 120 / 2 = 90, and y is the height less 40 +
    // 60 / 2 = 70.
    EXPECT_EQ(placed->getPosition(), Vec2(90, visibleHeight() - 70));

    SSMenu* corner = make(button(R"(,"disp_w":120,"disp_h":60)"), false);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getPosition(), Vec2(60, visibleHeight() - 30)) << "absent disp_x, disp_y count as 0";
}

TEST_F(SSMenuTest, APressWithoutAPressedPlayerTintsTheNormalOne)
{
    SSMenu* menu = make(button(R"(,"disp_w":200,"disp_h":100,"disp_x":100,"disp_y":100)"), false);
    ASSERT_NE(menu, nullptr);
    scene()->addChild(menu);
    SSPlayerControlEx* normal = menu->getPlayer(0);
    // Lets the animation leave frame 0 first; without this, the restart on release could not be
    // told from a player that had not moved.
    harness().stepSeconds(0.3);
    ASSERT_GT(normal->getPlayer()->getFrameNo(), 0);

    const Vec2 at = harness().screenCentre(menu->getButton());
    harness().touchDown(at);
    EXPECT_EQ(colourOf(normal), Vec2(kTint.r, kTint.b));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_GT(normal->getPlayer()->getFrameNo(), 0) << "it keeps playing";
    harness().touchUp(at);
    EXPECT_EQ(colourOf(normal), Vec2(255, 255));
    EXPECT_EQ(normal->getPlayer()->getFrameNo(), 0) << "restarted";
    // On lifting the finger, click comes before release.
    EXPECT_EQ(calls().joined(", "), "press, click, release");
}

TEST_F(SSMenuTest, StatesWithPlayersShowOnlyTheirOwn)
{
    // No size is given, so the canvas of 400 × 400 is used. With its corner at 0, 0 the whole
    // button lies at the top left of the screen, where the touches can reach it.
    SSMenu* menu = make(R"({"button":)" + playerJson("normal") + R"(,"button_tapped":)" + playerJson("pressed")
                            + R"(,"button_disable":)" + playerJson("off") + R"(,"disp_x":0,"disp_y":0})",
                        false);
    ASSERT_NE(menu, nullptr);
    scene()->addChild(menu);
    const Vec2 at = harness().screenCentre(menu->getButton());
    // Writes the visibility of players 0, 1 and 2 as three digits, so "010" means that just the
    // pressed one shows. The three players must exist, as none is checked for null.
    auto visible = [menu] {
        std::string shown;
        for (int i = 0; i < 3; ++i) {
            shown += menu->getPlayer(i)->isVisible() ? "1" : "0";
        }
        return shown;
    };
    harness().touchDown(at);
    EXPECT_EQ(visible(), "010");
    EXPECT_TRUE(menu->getPlayer(1)->getPlayer()->isPlaying());
    // Leaving a state stops its player as well as hiding it.
    EXPECT_FALSE(menu->getPlayer(0)->getPlayer()->isPlaying());
    harness().touchUp(at);
    EXPECT_EQ(visible(), "100");

    menu->setEnabled(false);
    EXPECT_EQ(visible(), "001");
    // Drops what the first tap recorded, so an empty list below speaks for the disabled button
    // alone.
    calls().clear();
    harness().tap(at);
    EXPECT_EQ(calls().joined(), "") << "a disabled button takes no taps";
    menu->setEnabled(true);
    EXPECT_EQ(visible(), "100");

    menu->setTag(7);
    EXPECT_EQ(menu->getTag(), 7);
    // The tag is passed on to the inner button, so both nodes answer with the same one.
    EXPECT_EQ(menu->getButton()->getTag(), 7);
}

TEST_F(SSMenuTest, ShortFormsTapWithoutPressOrReleaseFunctions)
{
    picojson::object e = element(button(R"(,"disp_w":100,"disp_h":100,"disp_x":10,"disp_y":10)"));
    SSMenu* placed = SSMenu::createFromSettingJsonKey(e, kTint, recorder("click"));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getPosition(), Vec2(60, visibleHeight() - 60));
    scene()->addChild(placed);
    // The press and release phases run here with no function set for them, and the tap still gives
    // its click.
    harness().tapNode(placed->getButton());
    EXPECT_EQ(calls().joined(), "click");

    // The same element carries disp_x and disp_y of 10, but this form applies the size alone and
    // leaves the position at 0, 0.
    SSMenu* sized = SSMenu::createFromSettingJsonKeyScale(e, kTint, nullptr);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(sized->scaleOnly);
}

} // namespace
