#pragma once

#include "scenes/LoginBonusScene.h"
#include "tests/ui/ScreenWorld.h"

#include <string>
#include <vector>

namespace scenes_test {

// The login-bonus screen on the sample set, opened on a granted card day, with the
// device clock on a spring morning, the home screen replaced by a recording screen
// ("home") and the random draws taken from a list the test gives.
class LoginBonusWorld : public ui_test::ScreenWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the screen (without doors: its timeline starts at once) on that card day.
    LoginBonusScene* open(int day);
    // Steps until `seconds` have passed since the screen was opened.
    void stepTo(double seconds);
    // The raw draws behind Util::getRandom, repeated from the start when used up.
    void drawRandom(const std::vector<uint32_t>& raws);
    // Makes the master data's character list hold only the first `count` characters.
    void keepCharacters(std::size_t count);
    // The local date and time that the device clock shows from now on.
    static void setLocalTime(int year, int month, int day, int hour);

    // Whether the sprite shows the picture of that name.
    static bool shows(const SpriteEx* sprite, const std::string& picture);
    // Whether the home screen is being changed to (the doors have started to close).
    bool leaving() const { return BaseScene::_changingScene; }

    LoginBonusScene* screen = nullptr;
    double openedAt = 0.0;
};

} // namespace scenes_test
