/*
 * Views the engine's single director as a DirectorEx to read the top of its scene stack and shift
 * its statistics labels.
 */
#include "ui/DirectorEx.h"

#include "core/AppNativePlatform.h"
#include "engine/base/Node.h"
#include "engine/base/Scene.h"

DirectorEx* DirectorEx::getInstance()
{
    // DirectorEx adds no state and no virtual functions, so the view is exact.
    return static_cast<DirectorEx*>(engine::Director::getInstance());
}

engine::Scene* DirectorEx::getLastScene() const
{
    const auto& stack = getSceneStack();
    return stack.empty() ? nullptr : stack.back();
}

void DirectorEx::updateDisplayLayout()
{
    // The margin is added to wherever the labels stand now, so each further call lifts them again.
    const float bottom = AppNativePlatform::getMargin().bottom;
    for (auto which : {STATS_FPS, STATS_DRAW_CALLS, STATS_VERTICES}) {
        engine::Node* label = getStatsLabel(which);
        if (label != nullptr) {
            label->setPositionY(label->getPositionY() + bottom);
        }
    }
}
