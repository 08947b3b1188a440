/*
 * Enters the home screen as tab 1's target, asking its music anew each time.
 */
#include "scenes/MenuTabbarSceneManager.h"

#include "home/MainScene.h"

MenuTabbarSceneManager::MenuTabbarSceneManager()
{
    targets_[1] = _tagTarget{&MainScene::createScene, MainScene::getTopBGMName(),
                             [] { return std::string(MainScene::getTopBGMName()); }};
}
