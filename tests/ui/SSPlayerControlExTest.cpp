/*
 * Checks a widget that wraps one animation player: how it is built from a JSON element, sized
 * against the animation's canvas, placed on the screen, and how it marks sound cues while it
 * plays. The element names the data, the file and the motion, and a widget comes out only when
 * these are strings. Cues are handed over after creation, and a timer compares the player's frame
 * with each cue's frame to set its mark. Playing and that timer are separate: play does not clear
 * marks or start a stopped timer, while stop and the end of playing halt it.
 */
#include "ui/SSPlayerControlEx.h"

#include "data/DataManager.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationResourceManager.h"
#include "engine/base/Scene.h"
#include "tests/ui/AnimationWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Size;
using engine::Vec2;
using ui_test::element;

// The element in make is a local that is gone when the function returns, so the tests use their
// widgets without it.
class SSPlayerControlExTest : public ui_test::AnimationWorld {
protected:
    SSPlayerControlEx* make(const std::string& json, bool scaleOnly = false, Size size = Size::ZERO)
    {
        picojson::object e = element(json);
        return SSPlayerControlEx::createFromSettingJsonKey(e, scaleOnly, size);
    }
    // Asks the resource manager for the name given as "ssdata", which shows whether creation got
    // as far as registering the data.
    static bool registered(const std::string& name)
    {
        return engine::AnimationResourceManager::getInstance()->isRegistered(name);
    }
};

TEST_F(SSPlayerControlExTest, ElementsWithoutStringNamesGiveNoWidgetAndRegisterNothing)
{
    const char* cases[] = {
        R"({"ssae":"button","ssmotion":"normal"})",
        R"({"ssdata":7,"ssae":"button","ssmotion":"normal"})",
        R"({"ssdata":"btn","ssmotion":"normal"})",
        R"({"ssdata":"btn","ssae":["button"],"ssmotion":"normal"})",
        R"({"ssdata":"btn","ssae":"button","ssmotion":null})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(make(json), nullptr);
        // Three of the cases do carry a valid "btn", so this shows that the names are checked
        // before the data is registered.
        EXPECT_FALSE(registered("btn"));
    }
    // The counterpart: a complete element registers the same name, so the refusals above really
    // tested something.
    ASSERT_NE(make(playerJson("normal")), nullptr);
    EXPECT_TRUE(registered("btn"));
}

// The scale is the laid-out size over the canvas of 400 × 400: 200 × 100 gives 0.5 and 0.25. The
// element's 100.9 is cut to 100 and gives 0.25. In the variant case the height is 300 - 100 = 200,
// and the absent width falls back to the canvas. An unknown motion has no canvas to divide by, so
// its scale stays 1.
TEST_F(SSPlayerControlExTest, SizeComesFromTheArgumentTheElementOrTheCanvas)
{
    struct Case {
        const char* name;
        std::string json;
        Size size;
        Size laid;
        Vec2 scale;
    };
    const Case cases[] = {
        {"explicit size wins", playerJson("normal", R"("disp_w":80,"disp_h":80)"), Size(200, 100), Size(200, 100),
         Vec2(0.5f, 0.25f)},
        {"element size", playerJson("normal", R"("disp_w":100.9,"disp_h":300)"), Size::ZERO, Size(100, 300),
         Vec2(0.25f, 0.75f)},
        {"canvas size", playerJson("normal"), Size::ZERO, Size(400, 400), Vec2(1.0f, 1.0f)},
        {"variant correction", playerJson("normal", R"("disp_h":300,"640x1136":{"rev_h":-100})"), Size::ZERO,
         Size(400, 200), Vec2(1.0f, 0.5f)},
        {"unknown motion: no canvas, scale 1", playerJson("missing", R"("disp_w":50,"disp_h":50)"), Size::ZERO,
         Size(50, 50), Vec2(1.0f, 1.0f)},
    };
    // Set here so that the case with the "640x1136" correction does not depend on a value that
    // this static had before.
    DataManager::_displayMode = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSPlayerControlEx* widget = make(c.json, true, c.size);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->layoutRect.size, c.laid);
        EXPECT_FLOAT_EQ(widget->getScaleX(), c.scale.x);
        EXPECT_FLOAT_EQ(widget->getScaleY(), c.scale.y);
    }
}

TEST_F(SSPlayerControlExTest, PlacedByItsCentreUnlessSizedOnly)
{
    const std::string json = playerJson("normal", R"("disp_x":100,"disp_y":50)");
    SSPlayerControlEx* placed = make(json, false, Size(200, 100));
    ASSERT_NE(placed, nullptr);
    // The corner (100, 50) is measured from the top left, and half the size leads to the centre: x
    // is 100 + 100 = 200, and y is 960 - (50 + 50) = 860. The layout rectangle keeps the corner as
    // it was given.
    EXPECT_EQ(placed->getPosition(), Vec2(200, 860));
    EXPECT_EQ(placed->layoutCenter, Vec2(200, 860));
    EXPECT_EQ(placed->layoutRect.origin, Vec2(100, 50));

    SSPlayerControlEx* sized = make(json, true, Size(200, 100));
    ASSERT_NE(sized, nullptr);
    EXPECT_TRUE(sized->scaleOnly);
    EXPECT_EQ(sized->getPosition(), Vec2(0, 0));

    SSPlayerControlEx* onlyX = make(playerJson("normal", R"("disp_x":100)"), false, Size(200, 100));
    ASSERT_NE(onlyX, nullptr);
    // If an absent disp_y counted as 0, y would be 960 - 50 = 910; here each axis is placed only
    // when its key is there.
    EXPECT_EQ(onlyX->getPosition(), Vec2(200, 0)) << "an absent disp_y leaves y unset";
}

TEST_F(SSPlayerControlExTest, LongAnimationNamesAreKeptWhole)
{
    // Together with "/run" the full name has 304 characters, so a shortened copy would no longer
    // match the registered animation.
    const std::string file(300, 'a');
    putAnimationData("long", file + "/run");
    SSPlayerControlEx* widget = make(R"({"ssdata":"long","ssae":")" + file + R"(","ssmotion":"run"})");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getAnimationName(), file + "/run");
    // The width is that of the animation's own data, which shows that the long name was found and
    // not merely stored.
    EXPECT_EQ(widget->getCanvasWidth(), 10);
    widget->play(0, 0);
    EXPECT_TRUE(widget->getPlayer()->isPlaying());
}

TEST_F(SSPlayerControlExTest, CueIsMarkedOnceAtTheFirstTickAtItsFrame)
{
    SSPlayerControlEx* widget = make(playerJson("normal"));
    ASSERT_NE(widget, nullptr);
    scene()->addChild(widget);
    // The list is copied out of the temporary element, so it stays valid after this statement.
    // Only the first entry has both a string name and a numeric frame.
    std::vector<picojson::value> cues = element(R"({"list":[
        {"name":"se_01","frame":10.7}, 3, {"name":5,"frame":1}, {"name":"se_02"}, {"name":"se_03","frame":"4"}]})")
                                            .at("list")
                                            .get<picojson::array>();
    widget->setSEInfo(cues);
    ASSERT_EQ(widget->getSEInfo().size(), 1u) << "entries of the wrong shape are skipped";
    // A fractional frame is cut, not rounded: 10.7 becomes 10.
    EXPECT_EQ(widget->getSEInfo()[0].frame, 10);

    // The second argument is the frame to start at. Calling the timer by hand with no elapsed time
    // tests one exact frame: 9 is still before the cue, 10 reaches it.
    widget->play(0, 9);
    widget->updateTimer(0.0f);
    EXPECT_FALSE(widget->getSEInfo()[0].reached);
    widget->play(0, 10);
    widget->updateTimer(0.0f);
    EXPECT_TRUE(widget->getSEInfo()[0].reached);
    widget->play(0, 0);
    widget->updateTimer(0.0f);
    EXPECT_TRUE(widget->getSEInfo()[0].reached) << "play keeps the marks";

    // On the clock: not before the player's frame comes to 10, and at the tick it does.
    widget->setSEInfo(cues);
    widget->play(0, 0);
    // Handing over the cues again gave fresh marks. The limit of 40 frames ends the loop even if
    // the cue is missed.
    for (int i = 0; i < 40; ++i) {
        harness().stepFrame();
        // Compares both ways at every frame, so a mark that comes too early fails as well as one
        // that comes too late.
        EXPECT_EQ(widget->getSEInfo()[0].reached, widget->getPlayer()->getFrameNo() >= 10)
            << "at frame " << widget->getPlayer()->getFrameNo();
        if (widget->getSEInfo()[0].reached) {
            break;
        }
    }
    // Needed because the loop would also pass if the player never came to frame 10, with both
    // sides false throughout.
    EXPECT_TRUE(widget->getSEInfo()[0].reached);
}

TEST_F(SSPlayerControlExTest, StopAndPlayEndStopTheCueTimer)
{
    std::vector<picojson::value> cues = element(R"({"list":[{"name":"se_01","frame":2}]})")
                                            .at("list")
                                            .get<picojson::array>();
    SSPlayerControlEx* stopped = make(playerJson("normal"));
    ASSERT_NE(stopped, nullptr);
    scene()->addChild(stopped);
    stopped->setSEInfo(cues);
    // Stopped before the first play, so the timer is already off when the animation starts.
    stopped->stop();
    stopped->play(0, 0);
    harness().stepSeconds(0.5);
    // Makes sure that the cue's frame was really passed; otherwise the missing mark would prove
    // nothing.
    EXPECT_GE(stopped->getPlayer()->getFrameNo(), 2);
    EXPECT_FALSE(stopped->getSEInfo()[0].reached) << "play does not restart the timer";

    SSPlayerControlEx* ended = make(playerJson("pressed"));
    ASSERT_NE(ended, nullptr);
    scene()->addChild(ended);
    ended->setPlayEndCallback([this, ended](SSPlayerControlEx* widget) {
        EXPECT_EQ(widget, ended);
        calls().record("end");
    });
    std::vector<picojson::value> late = element(R"({"list":[{"name":"se_01","frame":10}]})")
                                            .at("list")
                                            .get<picojson::array>();
    ended->setSEInfo(late);
    // Plays once, so the end comes within the half second, and the list shows that the end was
    // reported a single time.
    ended->play(1, 0);
    harness().stepSeconds(0.5);
    EXPECT_EQ(calls().joined(), "end");
    // A longer animation on the same player passes the cue's frame after the end.
    ended->getPlayer()->play("button/normal", 0, 0);
    harness().stepSeconds(0.5);
    EXPECT_GE(ended->getPlayer()->getFrameNo(), 10);
    EXPECT_FALSE(ended->getSEInfo()[0].reached);
}

} // namespace
