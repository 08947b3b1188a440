#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "scenes/PurchaseScene.h"

#include <cstdint>

namespace engine {
class Event;
class LayerColor;
class Node;
class Touch;
} // namespace engine

class BaseScene;
class MenuEx;
class ScrollViewEx;

// The base of full-screen windows (manual, terms, pickers, lists, settings): a
// black backdrop, a touch listener that takes whatever the content does not, fades
// of 0.1 s in and out of the backdrop and the registered content, a touch block
// over the window's own buttons while it animates, and hooks when the opening or
// the closing has ended. Not a modal layer: it goes to the screen it is given.
class WindowLayer : public engine::Layer {
public:
    static constexpr int kZOrder = 9996;
    static constexpr float kAnimeSeconds = 0.1f;

    ~WindowLayer() override;
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // show(scene, false) through the virtual slot.
    virtual bool show(BaseScene* scene);
    // Adds the window to the screen and opens it; false without a screen.
    virtual bool show(BaseScene* scene, bool noAnime);
    // Removes the window from its parent 0.01 s later; true.
    virtual bool hidden();
    // Without animation the window shows at once and opened() is not called.
    virtual void open(bool noAnime);
    virtual void opened();
    // A window closes once; a close during the opening supersedes it.
    virtual void close();
    virtual void closed();
    virtual void startAnime(bool open, float duration);
    virtual void startAnimeNodes(bool open, float duration, const engine::Vector<engine::Node*>& nodes);

    // False while an animation runs; else starts the close.
    bool closeWindow();
    // The end of one animation action.
    void checkAnimated(bool open);

    // The owner's variable that points to this window; cleared when the closing
    // has ended or the window goes, as long as it still points here.
    void setOwnerSlot(PurchaseScene::SubWindowLayer** slot) { ownerSlot = slot; }
    // Forgets the variable when it is `slot` (its owner is going).
    void detachOwnerSlot(PurchaseScene::SubWindowLayer** slot);
    PurchaseScene::SubWindowLayer** getOwnerSlot() const { return ownerSlot; }

    engine::LayerColor* getDimLayer() const { return dimLayer; }
    MenuEx* getTouchBlock() const { return touchBlock.get(); }
    int getAnimeCount() const { return animeCount; }

protected:
    friend struct engine::RefAccess;
    WindowLayer() = default;

    void addTouchBlock();
    void removeTouchBlock();
    // Adds a vertical list with its scroll bar, both fading with the window, and gives
    // it an empty layer as its container; false when the bar cannot be built.
    bool addScrollList(ScrollViewEx* list);
    // Clears the owner's variable when it still points to this window.
    void clearOwnerSlot();

    engine::LayerColor* dimLayer = nullptr; // the first child
    uint8_t dimOpacity = 255;
    int animeCount = 0;
    // Content that fades with the window (also children).
    engine::Vector<engine::Node*> animeNodes;
    engine::RefPtr<MenuEx> touchBlock;
    PurchaseScene::SubWindowLayer** ownerSlot = nullptr;

private:
    // Bumped by every animation so that a superseded one's ends are ignored.
    int animeGeneration = 0;
    bool closeStarted = false;
};
