/*
 * Stores and reads the seen flag of a touch-game event in a character's "skinship" branch. Both
 * methods derive the same five-digit key from the row, so action number 7 is found under "00007",
 * and a negative number yields false.
 */
#include "save/SaveManager.h"

#include "data/EventManager.h"

using engine::ValueMap;

bool SaveManager::setSkinshipUnlock(int charaId, const picojson::object& row, bool unlock)
{
    ValueMap* skinship = getSkinship(charaId);
    const std::string key = getNumberSaveKey(EventManager::getActionNumber(row));
    if (skinship == nullptr || key.empty()) {
        return false;
    }
    setBoolValue(*skinship, key, unlock);
    return true;
}

bool SaveManager::isSkinshipUnlock(int charaId, const picojson::object& row)
{
    ValueMap* skinship = getSkinship(charaId);
    const std::string key = getNumberSaveKey(EventManager::getActionNumber(row));
    if (skinship == nullptr || key.empty()) {
        return false;
    }
    return getBoolValue(*skinship, key);
}
