/*
 * Sets up pictures and real buttons for tests that touch them. A button is built from a JSON
 * element with one recorder for each of its three callbacks, then named and added to a parent, so
 * a touch leaves its sequence in the world's call record.
 */
#include "tests/ui/ButtonWorld.h"

#include "engine/base/Scene.h"

namespace ui_test {

void ButtonWorld::SetUp()
{
    UiWorld::SetUp();
    putPicture("btn.png", 100, 50, engine::Color4B(255, 0, 0, 255));
    putPicture("btn_on.png", 100, 50, engine::Color4B(0, 0, 255, 255));
}

MenuEx::Callback ButtonWorld::recorder(const std::string& name, const std::string& what)
{
    // Captures `this`, so the world must outlive the buttons that hold the callback.
    return [this, name, what](engine::Ref* sender) {
        calls().record(name + " " + what);
        EXPECT_NE(dynamic_cast<MenuEx*>(sender), nullptr) << "the sender is the button";
    };
}

MenuEx* ButtonWorld::addButton(const std::string& name, float x, float y, engine::Node* parent)
{
    picojson::object e = element(R"({"button":{"image":"btn.png"},"disp_w":100,"disp_h":50,"disp_x":)"
                                 + std::to_string(x) + R"(,"disp_y":)" + std::to_string(y) + "}");
    MenuEx* button = MenuEx::createFromSettingJsonKey(e, false, engine::Color3B::GRAY, 48, recorder(name, "click"),
                                                      recorder(name, "selected"), recorder(name, "unselected"),
                                                      engine::Size::ZERO);
    EXPECT_NE(button, nullptr);
    // EXPECT_NE does not stop the test, so a null button skips the placing and goes back to the
    // caller.
    if (button != nullptr) {
        button->setName(name);
        (parent != nullptr ? parent : static_cast<engine::Node*>(scene()))->addChild(button);
    }
    return button;
}

engine::Vec2 ButtonWorld::centre(const MenuEx* button)
{
    // The button's local origin serves as its centre; the parents' transforms are included.
    return button->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
}

} // namespace ui_test
