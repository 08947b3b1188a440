#pragma once

#include "core/Util.h"
#include "engine/files/Value.h"
#include "save/SVBase.h"

#include <string>

// Login-bonus state, branch "login_bonus": the date of the last bonus, the day of
// the seven-day card (0..6) and the key of the bonus day whose dialog was shown.
// A bonus day runs from 05:00 to 05:00; its key is "%04d%02d%02d".
class SVLoginBonus : public SVBase, public SVSingleton<SVLoginBonus> {
public:
    ~SVLoginBonus() override;

    engine::ValueMap* getRoot();

    bool setBonusGetDate(const Util::Date& date);
    bool getBonusGetDate(Util::Date* date);
    bool setNowDay(int day);
    // -1 without the branch.
    int getNowDay();
    // False for a year of 0 or less.
    bool setDialogKey(const Util::Date& date);
    bool getDialogKey(std::string* key);
    // Whether the stored key is that of the date's bonus day.
    bool showedDialogKey(const Util::Date& date);

private:
    friend class engine::Singleton<SVLoginBonus>;
    SVLoginBonus() = default;

    // The key of the bonus day the date falls in.
    static std::string getBonusDayKey(const Util::Date& date);
};
