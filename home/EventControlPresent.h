#pragma once

#include "home/EventControl.h"

#include <string>
#include <vector>

// The home screen's mode after a present was given: the character reacts to it,
// the user is told how many touch-game points it brought, and a fresh home screen
// follows. The points were added by the present list before it reported the gift.
class EventControlPresent : public EventControl {
public:
    enum Tag : int { TAG_PRESENT = 0 };
    // The affection value at which the gauge is full.
    static constexpr int kFullFavorite = 30;

    EventControlPresent() = default;

    int getBGNum() override;
    bool onChangedScene() override;
    void onAlarm(int kind, std::string voice) override;
    bool onEventFinished(EventPlayer* player, int tag) override;

    using EventControl::init;
    // The option "item id/level/count/points per item", four whole numbers.
    bool init(MainScene* owner, const std::vector<std::string>& args);

    // "普通" for levels 0 and 1, "良い" for 2, null for any other level.
    static const char* grade(int level);
    // What the points dialog says for that favourite value and gift.
    static std::string pointsMessage(int favorite, int upPoints, int count);

    int itemId = -1;
    int itemLevel = -1;
    int itemCount = 0;
    int upPoints = 0;

private:
    // The points dialog; when it closes, a fresh home screen.
    void showPointsDialog();
};
