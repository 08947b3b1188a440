#include "scenes/BaseSceneBars.h"

#include "scenes/MenuTabbarLayer.h"
#include "scenes/SceneHeaderLayer.h"

void forgetSceneBars(BaseScene* scene)
{
    // Never create a registry only to find the screen absent.
    if (MenuTabbarManager* bars = MenuTabbarManager::peekInstance()) {
        (void)bars->removeTabbar(scene);
    }
    if (SceneHeaderManager* headers = SceneHeaderManager::peekInstance()) {
        (void)headers->removeHeader(scene);
    }
}
