#pragma once

#include "engine/base/Layer.h"

#include <cstdint>
#include <map>

namespace engine {
class Event;
class LayerColor;
class Node;
class Touch;
} // namespace engine

class BaseScene;

// A full-screen layer over a screen that takes every touch its own children do
// not, so nothing beneath can be touched while it is up. The dialog, the loading
// indicator and the news window build on it. Every layer that has been shown is
// registered until it is destroyed, so any code can ask whether one is up, find one
// by tag, or close them all before an alarm notice.
class ModalLayer : public engine::Layer {
public:
    // The common level of modal layers and windows on a screen.
    static constexpr int kZOrder = 9996;

    static ModalLayer* create();
    ~ModalLayer() override;

    bool init() override;
    // Claims every touch that reaches the layer.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // show(9996).
    virtual bool show();
    // Adds the layer to the modal screen (the active screen when none is kept) and
    // counts and registers it. False, nothing changed, without a screen, and for a
    // layer already shown (it would be counted twice).
    virtual bool show(int zOrder);
    // Hooks of the subclasses' opening and closing animations.
    virtual void open();
    virtual void close();
    // Removes the layer from its parent 0.01 s later; true.
    virtual bool hidden();

    bool isShown() const { return shown; }

    // Whether any counted layer lives (also while it closes).
    static bool isShow();
    // Any child of the modal screen with that tag, or null.
    static engine::Node* getLayer(int tag);
    static bool isShow(int tag);
    // Starts the closing of every registered layer; they leave the registry only
    // when destroyed.
    static void allClose();
    // A screen that goes stops being the modal screen, even while a layer that was
    // shown on it lives on elsewhere.
    static void forgetScene(const BaseScene* scene);

protected:
    friend struct engine::RefAccess;
    ModalLayer() = default;

    bool shown = false;
    // The dimming backdrop; a child made by the subclass.
    engine::LayerColor* dimLayer = nullptr;
    uint8_t dimOpacity = 255;
    int animeCount = 0;

private:
    static std::map<ModalLayer*, int> _modals;
    static int _showCount;
    // The screen that receives modal layers: kept while any counted layer lives.
    static BaseScene* _pScene;
};
