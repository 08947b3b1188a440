#pragma once

#include "engine/widgets/MenuItem.h"

namespace engine {

// A menu item showing a label (any node) as its only child; its size is the label's.
// Disabled, the label takes the disabled colour (grey by default).
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    virtual bool initWithLabel(Node* label, const Callback& callback);

    void setEnabled(bool enabled) override;

    virtual void setLabel(Node* label);
    Node* getLabel() const { return label_; }
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    const Color3B& getDisabledColor() const { return disabledColor_; }

protected:
    friend struct RefAccess;
    MenuItemLabel() = default;

private:
    Node* label_ = nullptr; // child
    Color3B colorBackup_ = Color3B::WHITE;
    Color3B disabledColor_ = Color3B(126, 126, 126);
};

} // namespace engine
