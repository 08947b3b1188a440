#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <picojson.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MenuEx;

// A row of two-state buttons: the tab rows of the screens, or (with radio off) a
// group of check boxes. After every tap the bar reports itself to its one callback;
// the owner then reads the selection.
//
// Tab element: "on" and "off" (button elements of the selected and unselected look,
// both required), "disp_w" / "disp_h" (the size of both buttons; absent: 0, each
// button keeps its own).
class TabEx : public engine::Layer {
public:
    using Callback = std::function<void(engine::Ref*)>;

    // One entry: an "on" button shown while selected and an "off" button shown
    // otherwise; only the visible one takes taps. Owned by its bar once added.
    class Toggle {
    public:
        // Either button may be null.
        Toggle(MenuEx* on, MenuEx* off);
        Toggle(const Toggle&) = delete;
        Toggle& operator=(const Toggle&) = delete;

        void setSelected(bool selected);
        [[nodiscard]] bool isSelected() const { return selected_; }
        void setEnabled(bool enabled);
        void setPosition(float x, float y);
        // Those of the on button; zero without one.
        [[nodiscard]] engine::Vec2 getPosition() const;
        [[nodiscard]] engine::Size getContentSize() const;
        // Each present button shows its file; a missing button counts as success.
        bool changeTextureFromFile(const std::string& onFile, const std::string& offFile);

        [[nodiscard]] MenuEx* getOnButton() const { return on_.get(); }
        [[nodiscard]] MenuEx* getOffButton() const { return off_.get(); }

    private:
        engine::RefPtr<MenuEx> on_;
        engine::RefPtr<MenuEx> off_;
        bool selected_ = false;
    };

    static TabEx* create(const Callback& callback);
    ~TabEx() override;
    bool init() override;

    // A new entry reporting to this bar, not added: the caller places it and hands it
    // to addTab. Null without "on" or "off". A positive size replaces "disp_w" /
    // "disp_h" per axis.
    Toggle* createFromSettingJsonKey(picojson::object& element, const engine::Color3B& tint, int alignFlags,
                                     const engine::Size& size);
    // Takes the entry: its off button, then its on button (drawn above) become children.
    void addTab(Toggle* toggle);

    // Selects the entry and deselects every other one; nothing out of range. Reports nothing.
    void setSelected(int index);
    // One check box's state; only with radio off and in range. The last tapped entry stays.
    void setSelected(int index, bool on);
    [[nodiscard]] bool getSelected(int index) const;
    // The entry selected or tapped last; -1 without one.
    [[nodiscard]] int getSelected() const;
    [[nodiscard]] Toggle* getSelectedToggle() const;
    [[nodiscard]] Toggle* getToggle(int index) const;
    [[nodiscard]] int getToggleNo(const Toggle* toggle) const;
    [[nodiscard]] Toggle* getToggleFromButton(const MenuEx* button) const;
    [[nodiscard]] int getToggleCount() const { return static_cast<int>(toggles_.size()); }
    // The order of the entries (their indices); nothing moves on screen.
    void reverse();
    void setEnabled(bool enabled);

    // Radio (the default): a tap selects the tapped entry only. Off: a tap flips it.
    void setRadio(bool on) { radio = on; }
    [[nodiscard]] bool isRadio() const { return radio; }

    // The click function of every button the bar builds.
    void clickCallback(engine::Ref* sender);

protected:
    friend struct engine::RefAccess;
    TabEx() = default;

private:
    Callback callback_;
    std::vector<std::unique_ptr<Toggle>> toggles_;
    // One of toggles_, or null.
    Toggle* lastTapped = nullptr;
    bool radio = true;
};
