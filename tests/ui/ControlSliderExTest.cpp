/*
 * Drives a real slider with simulated touches and checks its value, thumb, bar and callbacks. The
 * fixture writes three pictures, builds a slider from JSON, gives it the range 0 to 100 and adds
 * it to the running scene. A touch goes through the harness to the slider, which turns its x into
 * a value; value changes raise a counter, and the lift adds a line to the call record. The last
 * tests turn to the JSON factory itself, with missing images and placement.
 */
#include "ui/ControlSliderEx.h"

#include "data/DataManager.h"
#include "engine/base/Scene.h"
#include "tests/ui/UiTestWorld.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

using engine::Color3B;
using engine::Size;
using engine::Vec2;

// A 400 × 20 track whose box has its top-left corner at (120, 400): on the 960-high
// screen the track runs from x 120 to 520 at y 550. The thumb is 40 wide.
class ControlSliderExTest : public ui_test::UiWorld {
protected:
    static constexpr const char* kSlider
        = R"({"bg": {"image": "track.png"}, "progress": {"image": "bar.png"}, "thumbnail": {"image": "thumb.png"}, "disp_x": 120, "disp_y": 400})";
    // 960 - (400 + 20 / 2): the box is measured down from the top of the screen, while world y
    // grows upwards.
    static constexpr float kTrackY = 550.0f;

    void SetUp() override
    {
        UiWorld::SetUp();
        putPicture("track.png", 400, 20);
        putPicture("bar.png", 400, 20, engine::Color4B(0, 0, 255, 255));
        putPicture("thumb.png", 40, 40, engine::Color4B(255, 255, 255, 255));
    }

    // A placed slider from 0 to 100 at `start`; lifts are recorded as "end <value>"
    // with the thumb's colour checked, value changes counted in `changes`.
    ControlSliderEx* addSlider(float start = 50.0f, const std::string& json = kSlider)
    {
        picojson::object e = ui_test::element(json);
        ControlSliderEx* slider = ControlSliderEx::createFromSettingJsonKey(e, false, [this](engine::Ref* sender) {
            auto* self = dynamic_cast<ControlSliderEx*>(sender);
            // A failed ASSERT_ leaves this lambda, not the test, which is enough to keep the lines
            // below off a null slider.
            ASSERT_NE(self, nullptr) << "the sender is the slider";
            EXPECT_EQ(self->getImage(2)->getColor(), Color3B::WHITE) << "the thumb is white again";
            std::ostringstream text;
            text << "end " << self->getValue();
            calls().record(text.str());
        });
        EXPECT_NE(slider, nullptr);
        if (slider != nullptr) {
            slider->setMinimumValue(0.0f);
            slider->setMaximumValue(100.0f);
            slider->setValue(start);
            // Registered after the range and the start value are set, so those setters do not
            // count as changes.
            slider->addTargetWithActionForControlEvents(
                slider, [this](engine::Ref*, engine::Control::EventType) { ++changes; },
                engine::Control::EventType::VALUE_CHANGED);
            scene()->addChild(slider);
        }
        return slider;
    }

    int changes = 0;
};

TEST_F(ControlSliderExTest, ATouchSetsTheValueAtItsPlaceOnTheTrack)
{
    struct Case {
        float x;
        float value;
    };
    // Half a thumb (20) beyond either end is still on the slider.
    for (const Case& c : {Case{220, 25}, Case{120, 0}, Case{100, 0}, Case{540, 100}, Case{520, 100}}) {
        // x 220 is 100 along the 400-wide track, and 100 / 400 of the range is 25. x 100 and 540
        // lie off the track and are clamped to 0 and 100.
        ControlSliderEx* slider = addSlider(50.0f);
        harness().touchDown(Vec2(c.x, kTrackY));
        EXPECT_FLOAT_EQ(slider->getValue(), c.value) << c.x;
        EXPECT_EQ(slider->getImage(2)->getColor(), Color3B::GRAY) << "held";
        harness().touchUp(Vec2(c.x, kTrackY));
        EXPECT_FLOAT_EQ(slider->getValue(), c.value) << c.x;
        // Removed so that the next round's slider does not share its place, and its touches, with
        // this one.
        slider->removeFromParent();
    }
}

TEST_F(ControlSliderExTest, TouchesBeyondHalfAThumbOrOnAHiddenOrDisabledSliderAreRefused)
{
    ControlSliderEx* slider = addSlider(50.0f);
    // Each point misses by one: x is accepted from 100 to 540, and the track's top edge is at 550
    // + 10 = 560, so y 561 is outside.
    for (const Vec2& point : {Vec2(99, kTrackY), Vec2(541, kTrackY), Vec2(300, kTrackY + 11)}) {
        harness().tap(point);
    }
    slider->setEnabled(false);
    harness().tap(Vec2(220, kTrackY));
    slider->setEnabled(true);
    slider->setVisible(false);
    harness().tap(Vec2(220, kTrackY));
    EXPECT_FLOAT_EQ(slider->getValue(), 50.0f);
    EXPECT_EQ(calls().joined(", "), "");
}

TEST_F(ControlSliderExTest, ADragFollowsTheFingerAndTheLiftReportsOnce)
{
    ControlSliderEx* slider = addSlider(50.0f);
    changes = 0;
    harness().touchDown(Vec2(220, kTrackY));
    // x 320 is 200 / 400 along the track, giving 50. The finger is now well above the track, but a
    // slider already held keeps following it.
    harness().touchMove(Vec2(320, kTrackY + 40));
    EXPECT_FLOAT_EQ(slider->getValue(), 50.0f) << "the height of a move does not matter";
    harness().touchMove(Vec2(420, kTrackY));
    EXPECT_FLOAT_EQ(slider->getValue(), 75.0f);
    // In the slider's own coordinates: 420 - 120 = 300.
    EXPECT_EQ(slider->getImage(2)->getPositionX(), 300.0f);
    EXPECT_EQ(slider->getImage(1)->getTextureRect().size.width, 300.0f) << "the bar grows to the thumb";
    EXPECT_EQ(changes, 3) << "down and two moves";
    harness().touchUp(Vec2(420, kTrackY));
    // The lift leaves the value at 75 and still sends a change event, so listeners must cope with
    // a repeated value.
    EXPECT_EQ(changes, 4) << "and once more at the end";
    EXPECT_EQ(calls().joined(", "), "end 75");
}

TEST_F(ControlSliderExTest, ATrackWithoutWidthOrAnEmptyRangeChangesNoValue)
{
    ControlSliderEx* flat = addSlider(
        30.0f,
        R"({"bg": {"image": "track.png", "disp_w": 0}, "progress": {"image": "bar.png"}, "thumbnail": {"image": "thumb.png"}, "disp_x": 120, "disp_y": 400})");
    ASSERT_NE(flat, nullptr);
    // The box is 0 wide, but the slider is centred by the 400-wide texture, so x 320 still hits
    // it. Dividing by that width would give no usable value, so the old one has to stay.
    harness().tap(Vec2(320, kTrackY));
    EXPECT_FLOAT_EQ(flat->getValue(), 30.0f);
    flat->removeFromParent();

    ControlSliderEx* empty = addSlider(30.0f);
    // So large that minimum + 1 is the minimum again.
    empty->setMinimumValue(1e30f);
    ASSERT_EQ(empty->getMinimumValue(), empty->getMaximumValue());
    harness().tap(Vec2(220, kTrackY));
    // The value has been pulled up from 30 to the new minimum.
    EXPECT_FLOAT_EQ(empty->getValue(), 1e30f);
    // With minimum and maximum equal, (value - minimum) / (maximum - minimum) would be 0 / 0 and
    // the thumb's place not a number.
    EXPECT_TRUE(std::isfinite(empty->getImage(2)->getPositionX()));
    // Both taps were accepted and reported their lift, although neither could change a value.
    EXPECT_EQ(calls().joined(", "), "end 30, end 1e+30");
}

TEST_F(ControlSliderExTest, AMissingImageGivesNoSlider)
{
    for (const char* json : {
             R"({"progress": {"image": "bar.png"}, "thumbnail": {"image": "thumb.png"}})",
             R"({"bg": {"image": "track.png"}, "thumbnail": {"image": "thumb.png"}})",
             R"({"bg": {"image": "track.png"}, "progress": {"image": "bar.png"}})",
             R"({"bg": {"image": "track.png"}, "progress": {"image": "gone.png"}, "thumbnail": {"image": "thumb.png"}})",
         }) {
        // Three of the elements leave out one part; the fourth has them all but names a picture
        // that was not written.
        picojson::object e = ui_test::element(json);
        EXPECT_EQ(ControlSliderEx::createFromSettingJsonKey(e, false, nullptr), nullptr) << json;
    }
}

TEST_F(ControlSliderExTest, APlacedSliderIsCentredOnItsBoxUncutAndASizedOneStays)
{
    DataManager::_displayMode = 0; // the 640x1136 corrections apply
    picojson::object e = ui_test::element(
        R"({"bg": {"image": "track.png", "disp_w": 300, "disp_h": 30}, "progress": {"image": "bar.png"}, "thumbnail": {"image": "thumb.png"},
            "disp_x": 120, "disp_y": 400, "640x1136": {"rev_x": 0.5, "rev_y": 0.25, "rev_w": 1}})");
    ControlSliderEx* placed = ControlSliderEx::createFromSettingJsonKey(e, false, nullptr);
    ASSERT_NE(placed, nullptr);
    // The correction's rev_w of 1 is not added here: the width is 300, not 301.
    EXPECT_EQ(placed->getContentSize(), Size(300, 30)) << "the track's layout size";
    EXPECT_EQ(placed->getImage(0)->getPosition(), Vec2(150, 15));
    EXPECT_EQ(placed->getImage(2)->getPosition(), Vec2(0, 15));
    EXPECT_FLOAT_EQ(placed->getPositionX(), 120.5f + 200.0f) << "the track's texture is 400 wide";
    // Half the texture's height (20 / 2) goes into y, not half the layout height of 30; the 400.25
    // is disp_y plus rev_y.
    EXPECT_FLOAT_EQ(placed->getPositionY(), visibleHeight() - (10.0f + 400.25f));
    EXPECT_EQ(placed->getImage(3), nullptr);

    ControlSliderEx* sized = ControlSliderEx::createFromSettingJsonKey(e, true, nullptr);
    ASSERT_NE(sized, nullptr);
    // With the second argument true, disp_x and disp_y do not move the slider.
    EXPECT_EQ(sized->getPosition(), Vec2(0, 0));
}

} // namespace
