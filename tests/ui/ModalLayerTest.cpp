/*
 * Checks how modal layers are shown, counted, found by tag, closed and given touches, and what
 * DirectorEx reports about the scene stack. RecordingModal writes its closes and touches into the
 * recorder that the screens share, so one log shows who got an event and in what order. The shown
 * count and the screen that holds the layers are static state in ModalLayer, which outlives a
 * single layer. A layer counts until it is destroyed, not until it is closed or removed, so tests
 * step a frame before they expect it gone.
 */
#include "tests/ui/ScreenWorld.h"

#include "engine/base/Director.h"
#include "engine/base/Scene.h"
#include "ui/DirectorEx.h"
#include "ui/ModalLayer.h"

namespace {

using ui_test::RecordingScreen;

// A modal layer that records its close and, when asked, removes itself as a
// subclass's closing animation would at its end.
class RecordingModal : public ModalLayer {
public:
    static RecordingModal* create(test_support::CallRecorder* calls, const std::string& name)
    {
        // The recorder is stored as a plain pointer and used without a null check, so layers must
        // be made through create and the recorder must outlive them.
        auto* layer = engine::createRef<RecordingModal>();
        layer->calls_ = calls;
        layer->name_ = name;
        return layer;
    }
    void close() override
    {
        calls_->record(name_ + " close");
        // Without this call the layer would stay on its screen, as nothing else in this class
        // removes it after a close.
        hidden();
    }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override
    {
        calls_->record(name_ + " touch");
        return ModalLayer::onTouchBegan(touch, event);
    }

private:
    test_support::CallRecorder* calls_ = nullptr;
    std::string name_;
};

class ModalLayerTest : public ui_test::ScreenWorld {};

TEST_F(ModalLayerTest, ShowPlacesOnTheActiveScreenAndCountsOnce)
{
    RecordingScreen* screen = runScreen("home");
    RecordingModal* layer = RecordingModal::create(&calls(), "a");
    layer->setTag(500);
    ASSERT_TRUE(layer->show());
    EXPECT_EQ(layer->getParent(), screen);
    EXPECT_EQ(layer->getLocalZOrder(), 9996);
    EXPECT_TRUE(ModalLayer::isShow());
    EXPECT_TRUE(ModalLayer::isShow(500));
    EXPECT_EQ(ModalLayer::getLayer(500), layer);

    // A second show would count the layer twice and never uncount it.
    EXPECT_FALSE(layer->show(9997));
    // The refused call must leave the layer as it was: it keeps the default order 9996 and does
    // not take 9997.
    EXPECT_EQ(layer->getLocalZOrder(), 9996);

    layer->removeFromParent();
    harness().stepFrame();
    EXPECT_FALSE(ModalLayer::isShow());
    EXPECT_FALSE(ModalLayer::isShow(500));
}

TEST_F(ModalLayerTest, ShowWithoutABaseSceneIsRefused)
{
    harness().runNewScene(); // a plain engine scene
    EXPECT_EQ(BaseScene::getActiveScene(), nullptr);
    RecordingModal* layer = RecordingModal::create(&calls(), "a");
    EXPECT_FALSE(layer->show());
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_FALSE(ModalLayer::isShow());
}

TEST_F(ModalLayerTest, AClosingLayerStaysFoundUntilDestroyed)
{
    runScreen("home");
    // Created but not shown, so allClose must pass it by.
    RecordingModal* never = RecordingModal::create(&calls(), "never");
    (void)never;
    RecordingModal* first = RecordingModal::create(&calls(), "first");
    RecordingModal* second = RecordingModal::create(&calls(), "second");
    first->setTag(1);
    second->setTag(2);
    ASSERT_TRUE(first->show());
    ASSERT_TRUE(second->show());

    ModalLayer::allClose();
    EXPECT_EQ(calls().count("first close"), 1u);
    EXPECT_EQ(calls().count("second close"), 1u);
    EXPECT_EQ(calls().count("never close"), 0u);
    // Both layers have already run hidden() here, yet they are still found; only the time stepped
    // below lets them be destroyed.
    EXPECT_TRUE(ModalLayer::isShow(1));
    EXPECT_TRUE(ModalLayer::isShow());
    harness().stepSeconds(0.05);
    EXPECT_FALSE(ModalLayer::isShow(1));
    EXPECT_FALSE(ModalLayer::isShow(2));
    EXPECT_FALSE(ModalLayer::isShow());

    // Nothing shown: nothing to close.
    calls().clear();
    ModalLayer::allClose();
    EXPECT_TRUE(calls().calls().empty());
}

TEST_F(ModalLayerTest, AnyChildOfTheModalScreenIsFoundByTag)
{
    RecordingScreen* screen = runScreen("home");
    auto* other = engine::Node::create();
    screen->addChild(other, 0, 77);
    EXPECT_FALSE(ModalLayer::isShow(77)); // no modal screen kept yet
    ASSERT_TRUE(RecordingModal::create(&calls(), "a")->show());
    // The lookup goes through the children of the screen kept by the first show, so a plain node
    // with the tag counts as well. The same call returned false before that show.
    EXPECT_TRUE(ModalLayer::isShow(77));
}

TEST_F(ModalLayerTest, LayersAfterAScreenChangeGoToTheOldScreenWhileOneLives)
{
    RecordingScreen* first = runScreen("first");
    RecordingModal* kept = RecordingModal::create(&calls(), "kept");
    // The extra hold keeps the shown count above zero after the screen change, and that is what
    // ties later layers to the old screen.
    kept->retain(); // survives its screen, as a layer held elsewhere would
    ASSERT_TRUE(kept->show());

    RecordingScreen* second = makeScreen("second", false);
    // Keeps the pointer valid once the second screen replaces this one; released below, when the
    // test wants the old screen gone.
    first->retain();
    harness().runScene(second);
    RecordingModal* late = RecordingModal::create(&calls(), "late");
    ASSERT_TRUE(late->show());
    // The parent is the old screen, not the running one, because the kept layer is still alive.
    EXPECT_EQ(late->getParent(), first);

    // The old screen goes while the kept layer lives on: layers shown now go to the
    // running screen, not to the one that is gone.
    late->removeFromParent();
    kept->removeFromParent();
    first->release();
    harness().stepFrame();
    RecordingModal* after = RecordingModal::create(&calls(), "after");
    ASSERT_TRUE(after->show());
    EXPECT_EQ(after->getParent(), second);
    after->removeFromParent();
    // Balances the retain above. With the last layer destroyed the count falls to zero, and the
    // next show starts afresh on the running screen.
    kept->release();
    harness().stepFrame();
    EXPECT_FALSE(ModalLayer::isShow());
    RecordingModal* fresh = RecordingModal::create(&calls(), "fresh");
    ASSERT_TRUE(fresh->show());
    EXPECT_EQ(fresh->getParent(), second);
}

TEST_F(ModalLayerTest, TheTopmostLayerTakesTouchesAndNothingBelowGetsThem)
{
    runScreen("home");
    RecordingModal* high = RecordingModal::create(&calls(), "high");
    RecordingModal* low = RecordingModal::create(&calls(), "low");
    RecordingModal* later = RecordingModal::create(&calls(), "later");
    // The higher order wins although this layer is shown first. The other two share 9996, so once
    // it is gone the one shown last gets the touch.
    ASSERT_TRUE(high->show(9997));
    ASSERT_TRUE(low->show());
    ASSERT_TRUE(later->show());
    harness().tap({320.0f, 480.0f});
    EXPECT_EQ(log(), "high touch");

    high->removeFromParent();
    harness().stepFrame();
    calls().clear();
    harness().tap({320.0f, 480.0f});
    EXPECT_EQ(log(), "later touch");
}

TEST_F(ModalLayerTest, TheScreenBelowGetsNoTouchWhileALayerIsUp)
{
    runScreen("home");
    RecordingModal* layer = RecordingModal::create(&calls(), "a");
    ASSERT_TRUE(layer->show());
    harness().tap({100.0f, 100.0f});
    // A single entry proves two things: the layer got the touch and the screen below did not.
    EXPECT_EQ(log(), "a touch");
    layer->removeFromParent();
    harness().stepFrame();
    calls().clear();
    harness().tap({100.0f, 100.0f});
    EXPECT_EQ(log(), "home touch began, home touch ended");
}

TEST_F(ModalLayerTest, DirectorExSeesTheTopOfTheStack)
{
    DirectorEx* director = DirectorEx::getInstance();
    // Empties the scene stack, so that getLastScene is also tested with nothing on it; the end
    // takes effect in the next frame.
    director->end();
    harness().stepFrame();
    EXPECT_EQ(director->getLastScene(), nullptr);
    RecordingScreen* below = runScreen("below");
    EXPECT_EQ(director->getLastScene(), below);
    RecordingScreen* above = makeScreen("above", false);
    engine::Director::getInstance()->pushScene(above);
    // The stack holds the new top before the frame swaps it in.
    EXPECT_EQ(director->getLastScene(), above);
    EXPECT_EQ(BaseScene::getActiveScene(), above);
    // A pushed screen is both the active and the next scene until a frame swaps it in; afterwards
    // there is no next scene.
    EXPECT_EQ(BaseScene::getNextScene(), above);
    harness().stepFrame();
    EXPECT_EQ(BaseScene::getNextScene(), nullptr);
}

TEST_F(ModalLayerTest, StatisticsLabelsStayWithoutABottomMargin)
{
    DirectorEx* director = DirectorEx::getInstance();
    // The reference is read before the layout update, so the test demands that the label does not
    // move, without fixing a pixel value.
    const float before = director->getStatsLabel(engine::Director::STATS_FPS)->getPositionY();
    director->updateDisplayLayout();
    EXPECT_FLOAT_EQ(director->getStatsLabel(engine::Director::STATS_FPS)->getPositionY(), before);
}

} // namespace
