#pragma once

#include "ui/OptionExtend.h"
#include "ui/SubWindowLayer.h"

// The base of the list windows that may need a download first (topics, replays,
// touch-game situations, voice sets): it knows its screen and holds the choice the
// screen reads once the window has closed.
class SituationSelectLayer : public PurchaseScene::SubWindowLayer, public OptionExtend {
public:
    // False without a screen.
    virtual bool init(PurchaseScene* owner);

    // -1: cancelled; 0: an entry was chosen (set by the subclass before it closes).
    int selectKind = -1;
    int selectId = -1;
    // A second value of the choice (the conversation list: the character to switch to).
    int selectValue = -1;
    PurchaseScene* scene = nullptr; // the screen the window lives on

protected:
    friend struct engine::RefAccess;
    SituationSelectLayer() = default;
    using WindowLayer::init;
};
