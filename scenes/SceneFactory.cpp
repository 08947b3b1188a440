/*
 * Fills the table of screen builders that lets the base screen open or recognise screens without
 * including their classes. The entries set here and the ones reset restores are the same, so a
 * change to one must be made to the other.
 */
#include "scenes/SceneFactory.h"

#include "home/MainScene.h"
#include "scenes/BaseScene.h"
#include "scenes/LoginBonusScene.h"

namespace {

BaseScene* mainSceneWithReturnInfo(bool withDoors, int event, const std::string& option)
{
    MainScene::_tagReturnInfo info;
    info.event = event;
    info.option = option;
    return MainScene::createSceneWithReturnInfo(withDoors, info);
}

} // namespace

SceneFactory::_tagScreen SceneFactory::_mainScene = SceneFactory::of<MainScene>();
SceneFactory::_tagScreen SceneFactory::_menuTopScene;
std::function<BaseScene*(bool, int, const std::string&)> SceneFactory::_mainSceneWithReturnInfo = mainSceneWithReturnInfo;
SceneFactory::_tagScreen SceneFactory::_loginBonusScene = SceneFactory::of<LoginBonusScene>();
std::function<BaseScene*(bool, int, int)> SceneFactory::_charaSettingScene;
SceneFactory::_tagScreen SceneFactory::_charaTopScene;

bool SceneFactory::_tagScreen::is(const BaseScene* scene) const
{
    // The null test must come first, because typeid on a dereferenced null pointer throws.
    // typeid(void) marks an empty entry.
    return scene != nullptr && type != std::type_index(typeid(void)) && std::type_index(typeid(*scene)) == type;
}

void SceneFactory::reset()
{
    _mainScene = of<MainScene>();
    _mainSceneWithReturnInfo = mainSceneWithReturnInfo;
    _menuTopScene = {};
    _loginBonusScene = of<LoginBonusScene>();
    _charaSettingScene = nullptr;
    _charaTopScene = {};
}
