/*
 * Drives the menu items, edit box and slider of the engine without a real display and checks the
 * state they show and the callbacks they fire. The two helpers at the top turn a width and height
 * into a plain white sprite, so sizes and positions can be worked out by hand. Callbacks write
 * into local counters and lists, which the tests compare after each group of actions. The fixture
 * starts a new scene before each test; the slider test needs it, because its simulated touches go
 * through the running scene.
 */
#include "engine/widgets/ControlSlider.h"
#include "engine/widgets/EditBox.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "engine/widgets/MenuItemLabel.h"
#include "engine/widgets/MenuItemSprite.h"
#include "engine/widgets/MenuItemToggle.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/base/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

#include "tests/support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::MenuItem;
using engine::Sprite;
using engine::Vec2;

// The cache key is built from the size, so two boxes of 80 x 40 both use "white80x40". A texture
// with other pixels would need a key of its own.
engine::Texture2D* whiteTexture(int w, int h)
{
    // Four bytes per pixel, all 255, give opaque white: 80 x 40 takes 12800 bytes. The cast comes
    // first so that the whole product is computed as size_t.
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 255);
    engine::Image image;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a pointer.
    EXPECT_TRUE(image.initWithRawData(rgba.data(), w, h, false));
    return engine::TextureCache::getInstance()->addImage(image, "white" + std::to_string(w) + "x" + std::to_string(h));
}

Sprite* box(int w, int h)
{
    return Sprite::createWithTexture(whiteTexture(w, h));
}

class WidgetTest : public test_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // The base set-up has to run first, since the scene is started through its harness.
        harness().runNewScene();
    }
};

TEST_F(WidgetTest, SpriteItemShowsTheImageOfItsState)
{
    int clicks = 0;
    Sprite* normal = box(80, 40);
    Sprite* pressed = box(88, 44);
    Sprite* disabled = box(80, 40);
    auto* item = engine::MenuItemSprite::create(normal, pressed, disabled, [&](engine::Ref* sender) {
        ++clicks;
        EXPECT_NE(dynamic_cast<engine::MenuItemSprite*>(sender), nullptr);
    });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(80, 40));
    EXPECT_EQ(normal->getParent(), item);
    // Joins one letter per visible image, so a single comparison also proves that the other two
    // are hidden: "ns" would mean that normal and pressed show together.
    auto shown = [&] {
        return std::string(normal->isVisible() ? "n" : "") + (pressed->isVisible() ? "s" : "") + (disabled->isVisible() ? "d" : "");
    };
    EXPECT_EQ(shown(), "n");
    item->selected();
    EXPECT_EQ(shown(), "s");
    item->unselected();
    EXPECT_EQ(shown(), "n");
    item->activate();
    EXPECT_EQ(clicks, 1);
    item->setEnabled(false);
    EXPECT_EQ(shown(), "d");
    // A disabled item swallows the activation, so the count stays at 1.
    item->activate();
    EXPECT_EQ(clicks, 1);
    item->setEnabled(true);
    EXPECT_EQ(shown(), "n");

    // Without pressed and disabled images the normal one stays.
    auto* plain = engine::MenuItemSprite::create(box(10, 10), nullptr);
    // With no pressed image to switch to, hiding the normal one would leave the item blank.
    plain->selected();
    plain->setEnabled(false);
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

TEST_F(WidgetTest, LabelItemGreysWhenDisabled)
{
    int clicks = 0;
    auto* label = engine::Label::createWithTTF("決定", "TT_Greco-B.ttf", 24);
    auto* item = engine::MenuItemLabel::create(label, [&](engine::Ref*) { ++clicks; });
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    item->activate();
    item->setEnabled(false);
    // The item colours the label itself, and enabling it again must bring back the white it had
    // before.
    EXPECT_EQ(label->getColor(), item->getDisabledColor());
    item->activate();
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), engine::Color3B::WHITE);
    // Of the two activations, the one made while disabled is not counted.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ToggleAdvancesThenCallsBackAndForwardsSelection)
{
    auto* on = engine::MenuItemSprite::create(box(50, 30), box(55, 33));
    auto* off = engine::MenuItemSprite::create(box(50, 30), box(55, 33));
    std::vector<unsigned int> seen;
    // Declared before it is assigned because the callback captures it by reference. The callback
    // reads it on activation, when the pointer is already set.
    engine::MenuItemToggle* toggle = nullptr;
    toggle = engine::MenuItemToggle::createWithCallback([&](engine::Ref*) { seen.push_back(toggle->getSelectedIndex()); },
                                                         engine::Vector<MenuItem*>{on, off});
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(on->getParent(), toggle);
    // The item that is not selected has no parent, so switching swaps the child instead of hiding
    // it.
    EXPECT_EQ(off->getParent(), nullptr);
    toggle->activate();
    toggle->activate();
    toggle->activate();
    // The index moves before the callback runs: from 0 to 1, round to 0 again, then to 1. A
    // callback that came first would have recorded 0, 1, 0.
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(on->getParent(), nullptr);

    toggle->selected();
    EXPECT_TRUE(off->isSelected());
    EXPECT_FALSE(on->isSelected());
    toggle->unselected();
    EXPECT_FALSE(off->isSelected());

    toggle->setSelectedIndex(7); // ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setEnabled(false);
    // "on" is detached at this point, so disabling must reach the items that are not showing as
    // well.
    EXPECT_FALSE(on->isEnabled());
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(seen.size(), 3u);
}

// Puts all the edit box notifications into one list, which makes their order testable as well as
// their content.
class RecordingDelegate : public engine::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(engine::EditBox*) override { events.push_back("begin"); }
    void editBoxTextChanged(engine::EditBox*, const std::string& text) override { events.push_back("text:" + text); }
    void editBoxEditingDidEndWithAction(engine::EditBox*, EndAction action) override
    {
        events.push_back(action == EndAction::RETURN ? "end:return" : "end");
    }
    // Reads the text from the box at the time of the call, which shows that the final text is
    // already in place when return is reported.
    void editBoxReturn(engine::EditBox* box) override { events.push_back("return:" + box->getText()); }
    std::vector<std::string> events;
};

TEST_F(WidgetTest, EditBoxRecordsTheKeyboardAndCutsTypingToItsMaximum)
{
    auto* background = engine::Scale9Sprite::create();
    auto* editBox = engine::EditBox::create(engine::Size(300, 51), background);
    ASSERT_NE(editBox, nullptr);
    EXPECT_EQ(background->getContentSize(), engine::Size(300, 51));
    RecordingDelegate delegate;
    editBox->setDelegate(&delegate);
    editBox->setMaxLength(3);
    editBox->setInputMode(engine::EditBox::InputMode::NUMERIC);
    editBox->setReturnType(engine::EditBox::KeyboardReturnType::DONE);
    editBox->setFont("TT_Greco-DB.ttf", 24);
    editBox->setFontColor(engine::Color3B::BLACK);
    // The delegate is already set here, yet the expected list below starts with "begin": setting
    // text from code is not reported.
    editBox->setText("1");

    engine::EditBoxImpl* impl = editBox->getImpl();
    impl->insertText("9"); // keyboard closed: ignored
    EXPECT_EQ(editBox->getText(), "1");
    EXPECT_FALSE(impl->isKeyboardOpen());
    impl->openKeyboard();
    EXPECT_TRUE(impl->isKeyboardOpen());
    EXPECT_EQ(impl->getOpenCount(), 1);
    // "1" plus "2345" would be five characters. Three fit, so "123" remains and one change is
    // reported, with the text already cut.
    impl->insertText("2345");
    EXPECT_EQ(editBox->getText(), "123");
    // The box is full, so this insertion changes nothing and leaves no event. The deletion then
    // gives "12".
    impl->insertText("6");
    impl->deleteBackward();
    impl->pressReturn();
    EXPECT_FALSE(impl->isKeyboardOpen());
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"begin", "text:123", "text:12", "end:return", "return:12"}));

    // Characters, not bytes, count towards the maximum.
    editBox->setText("");
    impl->openKeyboard();
    // Four characters of three bytes each in UTF-8. Three of them are kept, whereas a limit of
    // three bytes would leave just one.
    impl->insertText("あいうえ");
    EXPECT_EQ(editBox->getText(), "あいう");
    // Closing without the return key ends with the plain "end" and no return event after it.
    impl->closeKeyboard();
    EXPECT_EQ(impl->getOpenCount(), 2);
    EXPECT_EQ(delegate.events.back(), "end");
}

TEST_F(WidgetTest, SliderClampsItsValueAndTellsItsTargets)
{
    auto* slider = engine::ControlSlider::create(box(400, 20), box(400, 20), box(30, 30));
    ASSERT_NE(slider, nullptr);
    std::vector<float> values;
    slider->addTargetWithActionForControlEvents(
        slider, [&](engine::Ref* sender, engine::Control::EventType) {
            values.push_back(static_cast<engine::ControlSlider*>(sender)->getValue());
        },
        engine::Control::EventType::VALUE_CHANGED);
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    slider->setValue(150);
    EXPECT_EQ(slider->getValue(), 100.0f);
    slider->setValue(-5);
    EXPECT_EQ(slider->getValue(), 0.0f);
    slider->setValue(25);
    // A value of 25 out of 0 to 100 on a track 400 wide puts the thumb at 100, and the progress
    // image is cut to the same width.
    EXPECT_EQ(slider->getThumbSprite()->getPosition().x, 100.0f);
    EXPECT_EQ(slider->getProgressSprite()->getContentSize().width, 100.0f);
    EXPECT_EQ(values.back(), 25.0f);

    // Touches: the allowed range limits what a finger can choose.
    slider->setPosition(Vec2(320, 480)); // track from x 120 to 520
    scene()->addChild(slider);
    harness().stepFrame();
    slider->setMaximumAllowedValue(80);
    // The finger is 50 to the right of the track's start at 120, and 50 / 400 of the range 0 to
    // 100 is 12.5.
    harness().touchDown(Vec2(170, 480));
    EXPECT_TRUE(slider->isSelected());
    EXPECT_EQ(slider->getValue(), 12.5f);
    // Beyond the track's end at 520 the value would be 100, but the allowed maximum holds it at
    // 80.
    harness().touchMove(Vec2(600, 480));
    EXPECT_EQ(slider->getValue(), 80.0f);
    harness().touchUp(Vec2(600, 480));
    EXPECT_FALSE(slider->isSelected());
    // Half of the 30 wide thumb is 15, so a touch 10 to the left of the track still counts and
    // gives the minimum.
    harness().touchDown(Vec2(110, 480)); // within half a thumb of the track
    EXPECT_EQ(slider->getValue(), 0.0f);
    harness().touchUp(Vec2(110, 480));
    slider->setEnabled(false);
    // The middle of the track would give 50 if the slider were enabled.
    harness().touchDown(Vec2(320, 480));
    EXPECT_EQ(slider->getValue(), 0.0f);
    harness().touchUp(Vec2(320, 480));

    slider->removeTargetWithActionForControlEvents(slider, static_cast<int>(engine::Control::EventType::VALUE_CHANGED));
    const size_t count = values.size();
    // This moves the value from 0 to 50, a change that the removed target would have recorded.
    slider->setValue(50);
    EXPECT_EQ(values.size(), count);
}

} // namespace
