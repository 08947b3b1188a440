#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

class BaseScene;

// The screens the base screen changes to or tells apart without knowing them: the
// home screen, the menu tab, the login-bonus screen and the character settings. The
// home and login-bonus entries are filled here; the others when their screens exist;
// tests install screens of their own. An empty entry builds nothing and matches no
// screen.
class SceneFactory {
public:
    struct _tagScreen {
        std::function<BaseScene*(bool)> create;
        std::type_index type = typeid(void);

        // Exactly this screen's type, not a subclass of it.
        bool is(const BaseScene* scene) const;
    };

    template <class T>
    static _tagScreen of()
    {
        return _tagScreen{[](bool withDoors) -> BaseScene* { return T::createScene(withDoors); }, typeid(T)};
    }

    static _tagScreen _mainScene;
    // The home screen started in a mode: doors, the return request's event kind and
    // its parameter text (MainScene::createSceneWithReturnInfo).
    static std::function<BaseScene*(bool, int, const std::string&)> _mainSceneWithReturnInfo;
    static _tagScreen _menuTopScene;
    static _tagScreen _loginBonusScene;
    // One character's settings: doors, the character id and the costume to show (-1
    // the one worn).
    static std::function<BaseScene*(bool, int, int)> _charaSettingScene;
    // The list of characters to set up.
    static _tagScreen _charaTopScene;

    // Back to the built-in entries: the home and login-bonus screens, the others empty.
    static void reset();
};
