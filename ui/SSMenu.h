#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "ui/BaseExtend.h"

#include <picojson.h>

#include <array>
#include <functional>

class MenuEx;
class SSPlayerControlEx;

// A button drawn by animation players: one each for the normal, pressed and
// disabled states, stacked over an invisible button that takes the taps. A state
// without a player of its own shows the normal player tinted.
//
// Layout element: "button" (player element of the normal state, required),
// "button_tapped" / "button_disable" (player elements of the other states),
// "scale_fix" (absent or 0: the pressed player is 1.1 times the normal one and
// placed by the alignment flags), "play_count" inside each player element (its
// loop count, below 0 counts as 0), "disp_w" / "disp_h" (default: the normal
// animation's canvas), "disp_x" / "disp_y" (top-left corner, default 0).
class SSMenu : public engine::Layer, public BaseExtend {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    // The layout element of the invisible button; every factory gives null while
    // it is unset. Not owned; it must outlive the buttons built from it.
    static picojson::object* _pDummyBtnJson;

    static SSMenu* create();
    static SSMenu* createFromSettingJsonKey(picojson::object& element, bool sizedOnly, const engine::Color3B& tint,
                                            int alignFlags, const Callback& click, const Callback& press,
                                            const Callback& release);
    // Placed; the pressed player centred.
    static SSMenu* createFromSettingJsonKey(picojson::object& element, const engine::Color3B& tint,
                                            const Callback& click);
    // Sized only, at (0, 0); the caller places it.
    static SSMenu* createFromSettingJsonKeyScale(picojson::object& element, const engine::Color3B& tint,
                                                 const Callback& click);

    ~SSMenu() override;
    bool init() override;

    // Builds the players anew; false, nothing changed, without "button" or when
    // its player cannot be made.
    bool changeSSFromJson(picojson::object& element, bool sizedOnly, const engine::Color3B& tint,
                          int alignFlags = 48);
    // Reads the element's "play_count" into the count of player 0-2; -1 for
    // another index.
    int setPlayCount(int index, picojson::object& element);

    // Shows and restarts that state's player, or tints the normal one when the
    // state has none; false for an index outside 0-2.
    bool showPlayer(int index);
    void hidePlayers();
    void setEnabled(bool enabled);
    void updatePosition(const engine::Vec2& topLeft);
    // The invisible button's tag and the layer's.
    void setTag(int tag) override;

    void clickCallback(engine::Ref* sender);
    void clickSelectedCallback(engine::Ref* sender);
    void clickUnSelectedCallback(engine::Ref* sender);

    // 0 normal, 1 pressed, 2 disabled; null for a state without a player.
    SSPlayerControlEx* getPlayer(int index) const;
    int getPlayCount(int index) const;
    MenuEx* getButton() const { return button_; }

protected:
    SSMenu() = default;
    friend struct engine::RefAccess;

private:
    static constexpr int kStates = 3;

    // Children of the layer, not retained here.
    std::array<SSPlayerControlEx*, kStates> players_{};
    std::array<int, kStates> playCounts_{};
    MenuEx* button_ = nullptr; // child
    engine::Color3B tint_ = engine::Color3B::WHITE;
    Callback click_;
    Callback press_;
    Callback release_;
};
