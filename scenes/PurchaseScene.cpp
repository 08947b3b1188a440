#include "scenes/PurchaseScene.h"

#include "ui/SubWindowLayer.h"

PurchaseScene::~PurchaseScene()
{
    // Windows still on the screen outlive this part of it: they must not write into
    // the variable of a screen that is going away.
    if (subWindowSlot_ == nullptr) {
        return;
    }
    for (engine::Node* child : getChildren()) {
        if (auto* window = dynamic_cast<SubWindowLayer*>(child)) {
            window->detachOwnerSlot(subWindowSlot_);
        }
    }
}

void PurchaseScene::setSubWindowCallback(SubWindowLayer** slot)
{
    subWindowSlot_ = slot;
    if (slot != nullptr && *slot != nullptr) {
        (*slot)->setOwnerSlot(slot);
    }
}
