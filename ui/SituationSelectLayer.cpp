/*
 * Binds a list window to its screen once the window base has initialised.
 */
#include "ui/SituationSelectLayer.h"

bool SituationSelectLayer::init(PurchaseScene* owner)
{
    if (!WindowLayer::init() || owner == nullptr) {
        return false;
    }
    scene = owner;
    return true;
}
