#pragma once

#include "engine/widgets/MenuItem.h"
#include "ui/BaseExtend.h"
#include "ui/MenuClone.h"

#include <picojson.h>

class Scale9SpriteEx;

// The push button whose three state images are nine-slice frames, so one small
// frame picture serves buttons of any size. It shares the app-wide press lock.
class Menu9SpriteEx : public MenuClone, public BaseExtend {
public:
    using Callback = engine::MenuItem::Callback;

    // An empty button, used by the factory.
    static Menu9SpriteEx* create();
    // Null without "button" (or when one of its images has no "image"). A missing
    // pressed or disabled image is the normal one drawn with `colour`; a size
    // component above 0 beats "disp_w"/"disp_h"; sizedOnly leaves it at (0, 0).
    static Menu9SpriteEx* createFromSettingJsonKey(picojson::object& element, bool sizedOnly, const engine::Color3B& colour,
                                                   int alignFlags, const Callback& click, const Callback& selected,
                                                   const Callback& unselected, const engine::Size& size);
    static Menu9SpriteEx* createFromSettingJsonKey(picojson::object& element, const engine::Color3B& colour, const Callback& click);
    static Menu9SpriteEx* createFromSettingJsonKeyScale(picojson::object& element, const engine::Color3B& colour,
                                                        const Callback& click);

    ~Menu9SpriteEx() override;

    // The item keeps the button's tag, so it is found by it.
    void setTag(int tag) override;
    // A disabled button shows its disabled image and takes no press.
    void setEnabled(bool on) override;

    // The item's selected, activate and unselected callbacks (press lock).
    void clickSelectedCallback(engine::Ref* sender);
    void clickCallback(engine::Ref* sender);
    void clickUnSelectedCallback(engine::Ref* sender);

    // Children of the item, not retained here. Whether the current press is blocked
    // by another button's lock is MenuClone's pressBlocked.
    Scale9SpriteEx* normalImage = nullptr;
    Scale9SpriteEx* tappedImage = nullptr;
    Scale9SpriteEx* disabledImage = nullptr;
    Callback onClick;
    Callback onSelected;
    Callback onUnselected;

protected:
    friend struct engine::RefAccess;
    Menu9SpriteEx() = default;
};
