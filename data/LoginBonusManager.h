#pragma once

#include "core/Util.h"
#include "engine/base/Singleton.h"

// The daily login bonus: a seven-day stamp card of present items, one stamp per
// logical day (05:00 to 05:00) on which the app is opened. Both operations take
// the server-corrected now, as the callers obtain it.
class LoginBonusManager : public engine::Singleton<LoginBonusManager> {
public:
    virtual ~LoginBonusManager() = default;
    LoginBonusManager(const LoginBonusManager&) = delete;
    LoginBonusManager& operator=(const LoginBonusManager&) = delete;

    // Whether a later logical day than the last grant has begun; never without a
    // valid now, always when nothing was granted yet.
    bool canBeLoginBonus(const Util::Date& now);
    // Grants the card day's item, moves the card on a day, marks today's notice as
    // shown and writes the save file. Call only when canBeLoginBonus holds. True.
    bool execLoginBonus(const Util::Date& now);

    // The card day of this process's last grant (0 before any); the login-bonus
    // screen places its stamp there.
    int grantedDay = 0;

private:
    friend class engine::Singleton<LoginBonusManager>;
    LoginBonusManager() = default;
};
