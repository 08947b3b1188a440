#include "scenes/SceneFactory.h"

#include "scenes/BaseScene.h"
#include "scenes/LoginBonusScene.h"

SceneFactory::_tagScreen SceneFactory::_mainScene;
SceneFactory::_tagScreen SceneFactory::_menuTopScene;
std::function<BaseScene*(bool, int, const std::string&)> SceneFactory::_mainSceneWithReturnInfo;
SceneFactory::_tagScreen SceneFactory::_loginBonusScene = SceneFactory::of<LoginBonusScene>();

bool SceneFactory::_tagScreen::is(const BaseScene* scene) const
{
    return scene != nullptr && type != std::type_index(typeid(void)) && std::type_index(typeid(*scene)) == type;
}

void SceneFactory::reset()
{
    _mainScene = {};
    _mainSceneWithReturnInfo = nullptr;
    _menuTopScene = {};
    _loginBonusScene = of<LoginBonusScene>();
}
