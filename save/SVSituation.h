#pragma once

#include "core/Util.h"
#include "engine/files/Value.h"
#include "save/SVBase.h"

#include <vector>

// A character's rotation of situation groups: the "situation" dictionary of the
// character record. The character id comes last in the setters.
class SVSituation : public SVBase, public SVSingleton<SVSituation> {
public:
    ~SVSituation() override;

    // The character record, or null.
    engine::ValueMap* getRoot(int charaId);
    engine::ValueMap* getSituation(int charaId);

    bool setDate(const Util::Date& date, int charaId);
    bool getDate(Util::Date* date, int charaId);
    // The groups not drawn yet, in stored order.
    bool setRegist(const std::vector<int>& groups, int charaId);
    // Appends to *groups.
    bool getRegist(std::vector<int>* groups, int charaId);
    bool setGroupMax(int count, int charaId);
    int getGroupMax(int charaId);
    bool setGroup(int group, int charaId);
    int getGroup(int charaId);
    bool setNextGroup(int group, int charaId);
    int getNextGroup(int charaId);
    // Back to the initial rotation; stops at the first step that fails.
    bool reset(int charaId);

private:
    friend class engine::Singleton<SVSituation>;
    SVSituation() = default;
};
