/*
 * Builds the launch scene through SplashScene and passes its result on unchanged, null included.
 */
#include "core/FirstScene.h"

#include "scenes/SplashScene.h"

engine::Scene* createFirstScene()
{
    return SplashScene::createScene(false);
}
