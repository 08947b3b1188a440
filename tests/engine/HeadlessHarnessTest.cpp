/*
 * Checks the test harness itself: finding nodes and labels, tapping them, capturing the log,
 * stepping time and cleaning up. Each test builds its own harness as a local instead of using a
 * fixture, so it can choose the screen size and decide when the harness is destroyed. A scene is
 * started first, nodes are added to it, and searches and taps then work on that running scene.
 */
#include "engine/base/DeviceClock.h"
#include "engine/base/Director.h"
#include "engine/base/Layer.h"
#include "engine/base/Log.h"
#include "engine/base/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/text/Label.h"
#include "engine/widgets/MenuItemLabel.h"
#include "tests/support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(HeadlessHarnessTest, FindsNodesByTagNameAndType)
{
    test_support::HeadlessHarness h;
    Scene* scene = h.runNewScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Node* deep = Node::create();
    deep->setTag(7);
    deep->setName("deep");
    layer->addChild(Layer::create());
    layer->addChild(deep);
    EXPECT_EQ(h.findByTag(7), deep);
    EXPECT_EQ(h.findByName("deep"), deep);
    EXPECT_EQ(h.findByTag(8), nullptr);
    // A parent is found before its children, so the first layer is the outer one, not the empty
    // layer inside it.
    EXPECT_EQ(h.findFirst<Layer>(), layer);
    EXPECT_EQ(h.findAll<Layer>().size(), 2u);
    // The node where a search starts counts as well: the layer, the inner layer and "deep" make 3.
    EXPECT_EQ(h.findAll<Node>(layer).size(), 3u);
}

TEST(HeadlessHarnessTest, FindsLabelsByTheirExactTextAlsoInsideMenuItems)
{
    test_support::HeadlessHarness h;
    Scene* scene = h.runNewScene();
    Label* title = Label::createWithTTF("おはよう", "missing-font.ttf", 24.0f);
    Label* caption = Label::createWithTTF("はい", "missing-font.ttf", 24.0f);
    // Same text as the caption but a smaller font size, since the search goes by text alone.
    Label* again = Label::createWithTTF("はい", "missing-font.ttf", 20.0f);
    ASSERT_TRUE(title != nullptr && caption != nullptr && again != nullptr);
    Layer* layer = Layer::create();
    scene->addChild(title);
    scene->addChild(layer);
    layer->addChild(MenuItemLabel::create(caption));
    layer->addChild(again);
    EXPECT_EQ(h.findLabel("おはよう"), title);
    EXPECT_EQ(h.findLabel("はい"), caption); // the item's label, first in drawing order
    EXPECT_EQ(h.findLabels("はい").size(), 2u);
    // The second argument limits the search to the subtree of "おはよう", which holds no such label.
    EXPECT_EQ(h.findLabel("はい", title), nullptr);
    EXPECT_EQ(h.findLabel("おはよ"), nullptr); // exact text only
    // With no matching label there is nothing to tap, and the call reports that by returning
    // false.
    EXPECT_FALSE(h.tapLabel("いいえ"));
}

TEST(HeadlessHarnessTest, TapsANodeWhereItStandsOnTheScreenThroughTheDispatcher)
{
    // A 1080-pixel-wide screen: design points and frame pixels differ.
    test_support::HeadlessHarness h({1080, 1920});
    Scene* scene = h.runNewScene();
    Node* parent = Node::create();
    parent->setPosition(Vec2(50.0f, 20.0f));
    parent->setScale(2.0f);
    scene->addChild(parent);
    Node* target = Node::create();
    target->setContentSize(Size(100.0f, 50.0f));
    target->setAnchorPoint(Vec2(0.5f, 0.5f));
    target->setPosition(Vec2(100.0f, 200.0f));
    parent->addChild(target);

    // Centre: parent (50, 20) + 2 × (100, 200); box 200 × 100 around it.
    const Rect box = h.screenBox(target);
    // The centre is 50 + 2 × 100 = 250 and 20 + 2 × 200 = 420; half of 200 × 100 taken off gives
    // the corner (150, 370).
    EXPECT_NEAR(box.getMinX(), 150.0f, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 370.0f, 1e-3f);
    EXPECT_NEAR(box.size.width, 200.0f, 1e-3f);
    EXPECT_NEAR(box.size.height, 100.0f, 1e-3f);

    std::vector<Vec2> began;
    int ended = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // There is no hit test here: the listener claims a touch wherever it lands, which lets it
    // record the later tap on the label too.
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        began.push_back(touch->getLocation());
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    h.tapNode(target);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_NEAR(began[0].x, 250.0f, 1e-2f);
    EXPECT_NEAR(began[0].y, 420.0f, 1e-2f);
    EXPECT_EQ(ended, 1);

    // A node holding menu items stands where its items stand (its origin is their centre).
    Node* menu = Node::create();
    // The menu's own box would have its centre at (320 + 150, 600 + 40) = (470, 640). The expected
    // (320, 600) can therefore only come from the item.
    menu->setContentSize(Size(300.0f, 80.0f));
    menu->setPosition(Vec2(320.0f, 600.0f));
    scene->addChild(menu);
    Label* text = Label::createWithTTF("はい", "missing-font.ttf", 24.0f);
    ASSERT_NE(text, nullptr);
    MenuItemLabel* item = MenuItemLabel::create(text);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    menu->addChild(item);
    const Vec2 centre = h.screenCentre(menu);
    EXPECT_NEAR(centre.x, 320.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 600.0f, 1e-3f);
    // The label is tapped at its own centre, the item's centre.
    EXPECT_TRUE(h.tapLabel("はい"));
    ASSERT_EQ(began.size(), 2u);
    EXPECT_NEAR(began[1].x, 320.0f, 1e-2f);
    EXPECT_NEAR(began[1].y, 600.0f, 1e-2f);
}

TEST(HeadlessHarnessTest, CapturesTheLogAndStepsUntilAConditionHolds)
{
    test_support::HeadlessHarness h({1080, 1920});
    // 1920 / 1137.78 = 1.6875 pixels per design point, which makes the 1080 pixels of width 640
    // points.
    EXPECT_NEAR(h.visibleSize().height, 1137.78f, 0.01f);
    Log::warning("Probe", "value 3");
    EXPECT_TRUE(h.log().contains("Probe: value 3"));
    EXPECT_EQ(h.log().count(LogLevel::Warning), 1u);

    Scene* scene = h.runNewScene();
    bool fired = false;
    scene->scheduleOnce([&](float) { fired = true; }, 0.5f, "later");
    // The limit is in seconds of stepped time: 0.25 s ends before the timer fires, so the answer
    // is false.
    EXPECT_FALSE(h.stepUntil([&] { return fired; }, 0.25));
    EXPECT_TRUE(h.stepUntil([&] { return fired; }, 1.0));
    // The total covers both waits and comes to 31 frames of 1/60 s, one more than the 30 that make
    // 0.5 s.
    EXPECT_NEAR(h.elapsedSeconds(), 0.5 + 1.0 / 60.0, 1e-4);
}

TEST(HeadlessHarnessTest, TearDownReleasesSingletonsObjectsAndTheFixedClock)
{
    {
        test_support::HeadlessHarness h;
        Scene* scene = h.runNewScene();
        DeviceClock::setFixedMillis(5000);
        scene->addChild(Node::create());
        h.stepFrames(3);
        // Stepping moves the fixed clock along as well: 3 frames of 1/60 s are 50 ms.
        EXPECT_EQ(DeviceClock::nowMillis(), 5050);
        EXPECT_GT(h.liveObjectsSinceStart(), 0);
    }
    // The inner scope has just destroyed the first harness. A director or a fixed clock left
    // behind would leak into later tests.
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_FALSE(DeviceClock::isFixed());
    test_support::HeadlessHarness again;
    // The count is relative to the new harness, so the nodes of the first one must not show up in
    // it.
    EXPECT_EQ(again.liveObjectsSinceStart(), 1); // its view
}

} // namespace
