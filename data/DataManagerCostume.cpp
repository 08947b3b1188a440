// Costumes tied to content packs: an entry of the unlock table unlocks its costume
// once enough of the packs it lists exist.
#include "data/DataManager.h"

#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "save/SVCostume.h"

#include <cmath>

namespace {

// Whether enough of the listed names are content packs; a negative "or_more"
// asks for all of them.
bool conditionHolds(const picojson::object& condition)
{
    const picojson::array& purchases = condition.at("purchases").get<picojson::array>();
    size_t packs = 0;
    for (const picojson::value& name : purchases) {
        if (JsonDataConversion::getPurchaseNameToID(name.get<std::string>()) != -1) {
            ++packs;
        }
    }
    // Compared as a double: a whole-number part beyond the int range must not wrap.
    const double needed = std::trunc(condition.at("or_more").get<double>());
    if (needed >= 0) {
        return static_cast<double>(packs) >= needed;
    }
    return packs >= purchases.size();
}

} // namespace

bool DataManager::checkUnlockCostume(int chara)
{
    const picojson::object* conditions =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::COSTUME_UNLOCK_TABLE, "conditions");
    if (conditions == nullptr) {
        return false;
    }
    auto member = conditions->find(JsonDataConversion::getCharaIDToName(chara));
    if (member == conditions->end()) {
        return false;
    }
    SVCostume* costumes = SVCostume::getInstance();
    bool unlocked = false;
    for (const picojson::value& value : member->second.get<picojson::array>()) {
        const picojson::object& entry = value.get<picojson::object>();
        const int costume = JsonDataConversion::getCostumeNameToID(chara, entry.at("unlock").get<std::string>());
        if (costume < 0 || costumes->isUnlock(chara, costume)) {
            continue;
        }
        if (!conditionHolds(entry.at("condition").get<picojson::object>())) {
            continue;
        }
        costumes->setUnlock(chara, costume, true);
        if (costume != 0) {
            costumes->setNoticeCostume(chara);
        }
        unlocked = true;
    }
    return unlocked;
}
