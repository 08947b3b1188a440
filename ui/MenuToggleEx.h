#pragma once

#include "engine/widgets/MenuItem.h"
#include "ui/MenuClone.h"

#include <picojson.h>

namespace engine {
class MenuItemToggle;
} // namespace engine

class SpriteEx;

// The two-state button of the option and alarm screens: a tap switches it between
// "on" and "off" and reports the new state. It shares the app-wide press lock: a
// press that began while another button held the lock switches nothing. With
// stayOn, once on it stays on.
//
// Layout element: "on" (required), "on_tapped", "off", "off_tapped" (image
// elements), "scale_fix" (absent or 0: the pressed images are 1.1 times larger),
// "disp_w" and "disp_h" (required), "disp_x" and "disp_y" (not cut to whole pixels).
class MenuToggleEx : public MenuClone {
public:
    using Callback = engine::MenuItem::Callback;

    // An empty toggle that reports to `click`.
    static MenuToggleEx* create(const Callback& click);
    // Null without "on" (or when its "on" element has no "image"), and null, with
    // the element in the log, without "disp_w" or "disp_h".
    static MenuToggleEx* createFromSettingJsonKey(picojson::object& element, bool sizedOnly, const engine::Color3B& colour,
                                                  int alignFlags, const Callback& click, bool stayOn);
    static MenuToggleEx* createFromSettingJsonKey(picojson::object& element, const engine::Color3B& colour,
                                                  const Callback& click, bool stayOn);
    static MenuToggleEx* createFromSettingJsonKeyScale(picojson::object& element, const engine::Color3B& colour,
                                                       const Callback& click, bool stayOn);

    ~MenuToggleEx() override;

    // Whether it shows "on"; false without its toggle item.
    bool getSelected() const;
    // Shows the state without reporting it.
    void setSelected(bool on);
    // 0 on, 1 on pressed, 2 off, 3 off pressed; null for any other index.
    SpriteEx* getImage(int index) const;
    // Places the pressed image on the released one by the pressed-image rule; false
    // when either is null.
    bool setAlign(bool enlarged, int alignFlags, SpriteEx* released, SpriteEx* pressed);

    void setTag(int tag) override;
    // The toggle and each of its images.
    void setColor(const engine::Color3B& colour) override;

    // The sub-items' selected and unselected callbacks (press lock) and the toggle
    // item's callback (after it switched).
    void clickSelectedCallback(engine::Ref* sender);
    void clickUnSelectedCallback(engine::Ref* sender);
    void clickCallback(engine::Ref* sender);

    Callback onClick;
    bool stayOn = false;
    // The last accepted state (true = on).
    bool lastSelected = false;
    // Children of the sub-items, not retained here.
    SpriteEx* onImage = nullptr;
    SpriteEx* onTappedImage = nullptr;
    SpriteEx* offImage = nullptr;
    SpriteEx* offTappedImage = nullptr;

protected:
    friend struct engine::RefAccess;
    MenuToggleEx() = default;

private:
    // The toggle item: the child that carries the toggle's tag.
    engine::MenuItemToggle* findToggle() const;
};
