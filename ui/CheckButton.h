#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Label;
} // namespace engine

// A system-font label that toggles a "✓" in front of its title on each tap and
// reports the tap to its owner.
class CheckButton : public engine::Layer {
public:
    using Changed = std::function<void(engine::Ref* sender)>;

    static CheckButton* create();
    ~CheckButton() override;
    bool init() override;

    // The label is `width` wide, right-aligned. Without a function object the
    // taps do nothing.
    bool initLayout(const char* title, float fontSize, float width, bool marked, const Changed& changed);

    bool isCheck() const { return marked_; }
    // Redraws the label; the owner is not called.
    void setCheck(bool marked);
    void updateTitle();

protected:
    CheckButton() = default;
    friend struct engine::RefAccess;

private:
    void onTap();

    Changed changed_;
    bool marked_ = false;
    std::string title_;
    engine::Label* titleLabel_ = nullptr; // child of the item
};
