#pragma once

#include "engine/files/Value.h"
#include "save/SVBase.h"

#include <vector>

// Costumes, branch "costume": per character the unlocked costumes ("unlocks"), the
// chosen one ("selects") and a pending unlock notice ("notices"), all keyed by the
// five-digit ids.
class SVCostume : public SVBase, public SVSingleton<SVCostume> {
public:
    ~SVCostume() override;

    engine::ValueMap* getRoot();
    engine::ValueMap* getUnlockRoot();
    engine::ValueMap* getSelectRoot();
    engine::ValueMap* getNoticeRoot();

    bool setSelectCostumeID(int charaId, int costumeId);
    // 0 when nothing is chosen; -1 for a negative id.
    int getSelectCostumeID(int charaId);
    bool setNoticeCostume(int charaId);
    bool resetNoticeCostume();
    // Appends the characters with a pending notice, then sorts the whole list.
    bool getNoticeCostume(std::vector<int>* charaIds);
    bool isUnlock(int charaId, int costumeId);
    bool setUnlock(int charaId, int costumeId, bool unlocked);

private:
    friend class engine::Singleton<SVCostume>;
    SVCostume() = default;
};
