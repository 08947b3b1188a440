// Full-screen windows and the sub-window slot of a downloading screen.
#include "tests/ui/ScreenWorld.h"

#include "engine/base/Director.h"
#include "engine/render/LayerColor.h"
#include "scenes/PurchaseScene.h"
#include "ui/MenuEx.h"
#include "ui/SituationSelectLayer.h"

namespace {

// A downloading screen with its sub-window variable.
class SlotScreen : public PurchaseScene {
public:
    static SlotScreen* create() { return engine::createRef<SlotScreen>(); }
    using BaseScene::init;
    // The slot is registered only after the base init succeeded. The comma operator drops that
    // call's own result, so init() then returns true.
    bool init() override { return BaseScene::init(nullptr, false) && (setSubWindowCallback(&current), true); }
    SubWindowLayer* current = nullptr;
};

// A list window with one button "ok" in the middle (registered to fade), recording
// its hooks; closed() also notes whether the owner still points to it.
class RecordingWindow : public SituationSelectLayer {
public:
    static RecordingWindow* create(PurchaseScene* owner, test_support::CallRecorder* calls)
    {
        auto* window = engine::createRef<RecordingWindow>(owner);
        if (window != nullptr) {
            // Set only after init() has run, so nothing may be recorded during init(). The
            // button's lambda captures the window and reads calls_ when it is tapped, by which
            // time it is set.
            window->calls_ = calls;
        }
        return window;
    }
    bool init(PurchaseScene* owner) override
    {
        if (!SituationSelectLayer::init(owner)) {
            return false;
        }
        // The box's centre is 270 + 50 = 320 across and 455 + 25 = 480 down, the point that
        // middle() taps.
        picojson::object element = ui_test::element(
            R"({"button": {"image": "btn_pink.png"}, "disp_w": 100, "disp_h": 50, "disp_x": 270, "disp_y": 455})");
        button = MenuEx::createFromSettingJsonKey(element, engine::Color3B::WHITE,
                                                  [this](engine::Ref*) { calls_->record("ok"); });
        addChild(button);
        animeNodes.pushBack(button);
        return true;
    }
    void opened() override { calls_->record("opened"); }
    void closed() override
    {
        // The cast holds because the fixture creates its windows with a SlotScreen as owner. The
        // screen must still be alive when this hook runs.
        auto* owner = static_cast<SlotScreen*>(scene);
        // The suffix appears only when the slot has not been cleared before the hook. The expected
        // logs below contain a plain "closed", so they check that order as well.
        calls_->record(std::string("closed") + (owner->current == this ? " still current" : ""));
    }
    void addFading(engine::Node* node) { animeNodes.pushBack(node); }

    MenuEx* button = nullptr;

private:
    using SituationSelectLayer::init;
    test_support::CallRecorder* calls_ = nullptr;
};

class WindowLayerTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        // A step of 5 ms is fine enough for the checks at 0.09 s and 0.11 s to fall on either side
        // of the opening's end.
        engine::Director::getInstance()->setAnimationInterval(0.005f);
        screen = SlotScreen::create();
        harness().runScene(screen);
    }
    RecordingWindow* makeWindow() { return RecordingWindow::create(screen, &calls()); }
    // Shows the window as the screen's current sub-window.
    RecordingWindow* showCurrent(bool noAnime = false)
    {
        RecordingWindow* window = makeWindow();
        // The slot is filled before show(), so the window is already the current one when its
        // opening begins.
        screen->current = window;
        screen->setSubWindowCallback(&screen->current);
        EXPECT_TRUE(window->show(screen, noAnime));
        return window;
    }
    static engine::Vec2 middle() { return {320.0f, 480.0f}; }

    SlotScreen* screen = nullptr;
};

TEST_F(WindowLayerTest, TheTouchBlockLivesExactlyForTheOpening)
{
    RecordingWindow* window = showCurrent();
    EXPECT_EQ(window->getParent(), screen);
    EXPECT_EQ(window->getLocalZOrder(), 9996);
    ASSERT_NE(window->getTouchBlock(), nullptr);
    EXPECT_EQ(window->getDimLayer()->getOpacity(), 0);
    // Tapped before any time has passed; the empty log below proves that the block swallowed it.
    harness().tap(middle()); // the button is under the block
    harness().stepSeconds(0.09);
    EXPECT_NE(window->getTouchBlock(), nullptr);
    EXPECT_EQ(log(), "");
    // 0.11 s in total: the block is gone, and the backdrop and the button have reached their final
    // opacity.
    harness().stepSeconds(0.02);
    EXPECT_EQ(window->getTouchBlock(), nullptr);
    EXPECT_EQ(window->getDimLayer()->getOpacity(), 216);
    EXPECT_EQ(window->button->getOpacity(), 255);
    harness().stepSeconds(0.5);
    EXPECT_EQ(log(), "opened");
    // The same tap as before now reaches the button, so the block was what had stopped it.
    harness().tap(middle());
    EXPECT_EQ(log(), "opened, ok");
}

TEST_F(WindowLayerTest, WithoutAnimationItShowsAtOnceAndStillClosesFully)
{
    RecordingWindow* window = showCurrent(true);
    // Closing takes the window out of its parent. This reference keeps it alive for the
    // getParent() check at the end.
    engine::RefPtr<RecordingWindow> keep(window);
    EXPECT_EQ(window->getTouchBlock(), nullptr);
    EXPECT_EQ(window->getDimLayer()->getOpacity(), 216);
    harness().stepSeconds(0.3);
    // Without the animation the opened() hook is not called, even after the time an opening would
    // have taken.
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(window->closeWindow());
    harness().stepSeconds(0.3);
    EXPECT_EQ(log(), "closed");
    EXPECT_EQ(window->getParent(), nullptr);
}

TEST_F(WindowLayerTest, CloseWindowWaitsForTheOpening)
{
    RecordingWindow* window = showCurrent();
    // Refused while the opening runs, and without effect on it: "opened" is still recorded. A
    // direct close() at this moment would suppress it, as OverlappingClosesEndOnce shows.
    EXPECT_FALSE(window->closeWindow());
    harness().stepSeconds(0.2);
    EXPECT_TRUE(window->closeWindow());
    harness().stepSeconds(0.3);
    EXPECT_EQ(log(), "opened, closed");
}

TEST_F(WindowLayerTest, EveryDescendantFadesFully)
{
    RecordingWindow* window = makeWindow();
    auto* group = engine::Node::create();
    auto* half = engine::Node::create();
    half->setOpacity(115); // 45 %
    group->addChild(half);
    window->addChild(group);
    // Only the group is registered. The half-transparent node is reached as its child, which is
    // what this test is about.
    window->addFading(group);
    ASSERT_TRUE(window->show(screen));
    // Backdrop, button (with its item and images), group and its child: all counted.
    EXPECT_GT(window->getAnimeCount(), 3);
    harness().stepSeconds(0.2);
    // The fade ends at full opacity and does not return to the 115 the node started with.
    EXPECT_EQ(half->getOpacity(), 255);
}

TEST_F(WindowLayerTest, OverlappingClosesEndOnce)
{
    struct Case {
        const char* name;
        std::function<void(RecordingWindow*)> act;
        const char* expected;
    };
    // In the first case close() cuts the opening short, so "opened" never appears. In the second
    // the window is fully open, and the second close() arrives 0.05 s into the closing; it must
    // not lead to another "closed".
    const Case cases[] = {
        {"close while opening", [](RecordingWindow* w) { w->close(); }, "closed"},
        {"close twice",
         [this](RecordingWindow* w) {
             harness().stepSeconds(0.2);
             w->close();
             harness().stepSeconds(0.05);
             w->close();
         },
         "opened, closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one screen and one recorder, so each starts with an empty log.
        calls().clear();
        RecordingWindow* window = showCurrent();
        c.act(window);
        harness().stepSeconds(0.5);
        EXPECT_EQ(log(), c.expected);
        EXPECT_EQ(screen->current, nullptr);
    }
}

TEST_F(WindowLayerTest, TheOwnerSlotIsClearedOnlyWhileItPointsToTheWindow)
{
    // Cleared before closed() runs, so the screen stops telling a closed window.
    RecordingWindow* first = showCurrent();
    harness().stepSeconds(0.2);
    first->close();
    harness().stepSeconds(0.3);
    EXPECT_EQ(log(), "opened, closed");
    EXPECT_EQ(screen->current, nullptr);

    // The screen moved on to another window: closing the old one leaves it.
    calls().clear();
    RecordingWindow* old = showCurrent();
    // This overwrites the slot while the old window is still opening, so the old one closes when
    // the variable no longer points to it.
    RecordingWindow* next = showCurrent();
    old->close();
    harness().stepSeconds(0.3);
    EXPECT_EQ(screen->current, next);

    // A window destroyed without closing lets go of the variable too.
    next->removeFromParent();
    // The window leaves without close(), and the variable is checked one frame after the removal.
    harness().stepFrame();
    EXPECT_EQ(screen->current, nullptr);
}

TEST_F(WindowLayerTest, AWindowOutlivingItsScreenWritesNothingIntoIt)
{
    RecordingWindow* window = showCurrent();
    // This extra reference lets the window survive its screen; the release() at the end balances
    // it.
    window->retain();
    harness().runNewScene(); // the screen goes; the window is still held
    harness().stepFrame();
    // The slot's address lies inside the screen, which is gone, so a write through it would hit
    // freed memory. The fixture's screen pointer dangles here too and must not be used.
    EXPECT_EQ(window->getOwnerSlot(), nullptr);
    window->release();
}

TEST_F(WindowLayerTest, ShowNeedsAScreenAndTheListNeedsAnOwner)
{
    RecordingWindow* window = makeWindow();
    EXPECT_FALSE(window->show(nullptr));
    // A refused show() leaves the selection at -1, and scene still holds the owner given at
    // creation.
    EXPECT_EQ(window->selectKind, -1);
    EXPECT_EQ(window->selectId, -1);
    EXPECT_EQ(window->selectValue, -1);
    EXPECT_EQ(window->scene, screen);
    // Without an owner init() fails, and create() passes the null on without touching calls_.
    EXPECT_EQ(RecordingWindow::create(nullptr, &calls()), nullptr);
}

} // namespace
