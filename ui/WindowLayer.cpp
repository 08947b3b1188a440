/*
 * Runs a window's life: show() attaches it to a screen, open() fades it in, close() fades it out,
 * and hidden() removes it. startAnime() starts one fade for the backdrop and one for each
 * registered node and its descendants, counting them in animeCount. Each fade ends in
 * checkAnimated(), and the last one lifts the touch block and calls the hooks. A generation number
 * separates the current animation from one it replaced.
 */
#include "ui/WindowLayer.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/render/LayerColor.h"
#include "scenes/BaseScene.h"
#include "ui/MenuEx.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollViewEx.h"
#include "ui/SubWindowLayer.h"
#include "ui/TouchBlock.h"
#include "ui/TouchForwarding.h"

namespace {

constexpr uint8_t kDim = 216;

} // namespace

WindowLayer::~WindowLayer()
{
    removeTouchBlock();
}

bool WindowLayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDim), visible.width, visible.height);
    addChild(dimLayer);
    // Kept apart from the layer's current opacity, which changes during fades: this is the value
    // an opening ends at and a closing starts from.
    dimOpacity = kDim;
    dimLayer->setOpacity(kDim);

    forwardTouches(this);
    return true;
}

bool WindowLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    // Claims the touch, and as the listener swallows, nothing behind the window receives it.
    return true;
}

void WindowLayer::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void WindowLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void WindowLayer::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

bool WindowLayer::show(BaseScene* scene)
{
    return show(scene, false);
}

bool WindowLayer::show(BaseScene* scene, bool noAnime)
{
    if (scene == nullptr) {
        return false;
    }
    scene->addChild(this, kZOrder);
    open(noAnime);
    return true;
}

bool WindowLayer::hidden()
{
    // The closing ends inside a callback of an action on the window's content, so the removal is
    // left to a later action instead of happening within that callback.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::RemoveSelf::create(true)));
    return true;
}

void WindowLayer::open(bool noAnime)
{
    if (!noAnime) {
        startAnime(true, kAnimeSeconds);
        return;
    }
    // No fade starts here, so animeCount is untouched and no touch block is added.
    dimLayer->setOpacity(dimOpacity);
}

void WindowLayer::opened() {}

void WindowLayer::close()
{
    startAnime(false, kAnimeSeconds);
}

void WindowLayer::closed() {}

bool WindowLayer::closeWindow()
{
    if (animeCount != 0) {
        return false;
    }
    close();
    return true;
}

void WindowLayer::startAnime(bool open, float duration)
{
    if (!open) {
        // A second close would report to the owner twice.
        if (closeStarted) {
            return;
        }
        closeStarted = true;
    }
    ++animeGeneration;
    addTouchBlock();
    // An opening goes from 0 to 216, a closing from 216 to 0. A close that interrupts an opening
    // at 100 therefore jumps to 216 before it fades.
    const uint8_t from = open ? 0 : dimOpacity;
    const uint8_t to = open ? dimOpacity : 0;
    // Fades of a replaced animation no longer count: their callbacks carry an older generation and
    // do not reach checkAnimated().
    animeCount = 0;
    dimLayer->stopAllActions();
    dimLayer->setOpacity(from);
    const int generation = animeGeneration;
    dimLayer->runAction(engine::Sequence::create(engine::FadeTo::create(duration, to),
                                                 engine::CallFunc::create([this, generation, open] {
                                                     if (generation == animeGeneration) {
                                                         checkAnimated(open);
                                                     }
                                                 })));
    ++animeCount;
    // Only content registered by now takes part, so animeNodes must be filled before the window
    // opens.
    startAnimeNodes(open, duration, animeNodes);
}

void WindowLayer::startAnimeNodes(bool open, float duration, const engine::Vector<engine::Node*>& nodes)
{
    const int generation = animeGeneration;
    for (engine::Node* node : nodes) {
        node->stopAllActions();
        // Nodes fade between 0 and 255 whatever opacity they had, so an opening leaves them fully
        // opaque.
        node->setOpacity(open ? 0 : 255);
        node->runAction(engine::Sequence::create(engine::FadeTo::create(duration, open ? 255 : 0),
                                                 engine::CallFunc::create([this, generation, open] {
                                                     if (generation == animeGeneration) {
                                                         checkAnimated(open);
                                                     }
                                                 })));
        // Descendants count too: one registered node with two children adds 3, which with the
        // backdrop makes 4 ends to wait for.
        ++animeCount;
        startAnimeNodes(open, duration, node->getChildren());
    }
}

void WindowLayer::checkAnimated(bool open)
{
    if (--animeCount != 0) {
        return;
    }
    removeTouchBlock();
    if (open) {
        opened();
        return;
    }
    // The owner's variable is cleared before closed() runs, so that hook already finds it free;
    // the removal comes last.
    clearOwnerSlot();
    closed();
    hidden();
}

void WindowLayer::detachOwnerSlot(PurchaseScene::SubWindowLayer** slot)
{
    // A different slot registered since then is kept.
    if (ownerSlot == slot) {
        ownerSlot = nullptr;
    }
}

void WindowLayer::clearOwnerSlot()
{
    // The owner may have moved on to another window meanwhile.
    if (ownerSlot != nullptr && static_cast<WindowLayer*>(*ownerSlot) == this) {
        *ownerSlot = nullptr;
    }
    ownerSlot = nullptr;
}

void WindowLayer::addTouchBlock()
{
    // Drops the block of an interrupted animation, so the window holds one at most.
    removeTouchBlock();
    MenuEx* block = createTouchBlock();
    if (block != nullptr) {
        // Above the content added before it at the same z-order.
        addChild(block, 0);
        touchBlock.reset(block);
    }
}

void WindowLayer::removeTouchBlock()
{
    if (touchBlock) {
        touchBlock->removeFromParent();
        touchBlock.reset();
    }
}

bool WindowLayer::addScrollList(ScrollViewEx* list)
{
    list->setDirection(ScrollViewClone::VERTICAL);
    addChild(list);
    animeNodes.pushBack(list);
    // The bar is made for the list and added after it, so it is drawn on top.
    ScrollBar* bar = ScrollBar::create(list, ScrollBar::BAR_DEFAULT);
    if (bar == nullptr) {
        return false;
    }
    addChild(bar);
    list->setScrollBar(bar);
    animeNodes.pushBack(bar);
    list->clearMenuArray();
    list->setContainer(engine::Layer::create());
    return true;
}
