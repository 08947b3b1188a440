#pragma once

#include "engine/base/Layer.h"

#include <functional>
#include <string>

namespace engine {
class Label;
} // namespace engine

class EditBoxEx;
class Menu9SpriteEx;
class MenuEx;
class MenuToggleEx;
class Scale9SpriteEx;
class SpriteEx;

// The widget kit's sample screen: a background, a nine-slice frame with a caption,
// push buttons (one disabled) with a badge, a nine-slice button, a toggle and a text
// field, all built from layout_common's "widget_sample" elements and the sample
// pictures. The desktop run shows it until the screens are built; its snapshot test
// checks the kit's layout on a real screen.
class WidgetSampleLayer : public engine::Layer {
public:
    // The font every caption uses: not among the resources, so the system's fallback
    // font draws it (design §7).
    static constexpr const char* kFont = "TT_Greco-DB.ttf";

    // Null when the common layout has no "widget_sample" or a widget cannot be built.
    static WidgetSampleLayer* create();

    // Told the name of the element whose button was clicked ("button_yes",
    // "button_no", "button_nine", "toggle").
    std::function<void(const std::string&)> onTap;

    // Children of this layer, not retained here.
    SpriteEx* background = nullptr;
    Scale9SpriteEx* plate = nullptr;
    engine::Label* caption = nullptr;
    MenuEx* yesButton = nullptr;
    MenuEx* noButton = nullptr;
    MenuEx* disabledButton = nullptr;
    Menu9SpriteEx* nineButton = nullptr;
    MenuToggleEx* toggle = nullptr;
    EditBoxEx* field = nullptr;
    SpriteEx* badge = nullptr;

protected:
    friend struct engine::RefAccess;
    WidgetSampleLayer() = default;
    bool init() override;

private:
    // A caption centred on `at` (engine coordinates), added above the widgets.
    engine::Label* addCaption(const std::string& text, float size, const engine::Vec2& at);
    void tapped(const std::string& name);
};
