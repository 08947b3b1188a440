/*
 * Keeps a character's group rotation in the "situation" dictionary of that character's record: a
 * date, a list of groups with its maximum, and the current and next group. Each access starts from
 * the character id and looks the dictionary up again through SaveManager. Changes stay in memory
 * until SaveManager writes the tree.
 */
#include "save/SVSituation.h"

#include "save/SaveManager.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

SVSituation::~SVSituation() = default;

ValueMap* SVSituation::getRoot(int charaId)
{
    return SaveManager::getInstance()->getCharacter(charaId);
}

ValueMap* SVSituation::getSituation(int charaId)
{
    return childDic(getRoot(charaId), "situation");
}

bool SVSituation::setDate(const Util::Date& date, int charaId)
{
    // No null check is needed here, as setSaveDateFormat answers false for a null dictionary.
    return SaveManager::getInstance()->setSaveDateFormat(getSituation(charaId), "set_date", date);
}

bool SVSituation::getDate(Util::Date* date, int charaId)
{
    ValueMap* situation = getSituation(charaId);
    if (situation == nullptr) {
        return false;
    }
    // The parse result is dropped: true only means that the dictionary exists, and *date keeps its
    // old value when no readable date is stored.
    SaveManager::getInstance()->getSaveDateFormat(date, situation, "set_date");
    return true;
}

bool SVSituation::setRegist(const std::vector<int>& groups, int charaId)
{
    ValueMap* situation = getSituation(charaId);
    if (situation == nullptr) {
        return false;
    }
    ValueVector list;
    list.reserve(groups.size());
    for (int group : groups) {
        list.emplace_back(group);
    }
    // Replaces the whole stored list, so the caller passes all remaining groups and not just the
    // new ones.
    SaveManager::getInstance()->setArrayValue(*situation, "group_list", list);
    return true;
}

bool SVSituation::getRegist(std::vector<int>* groups, int charaId)
{
    ValueMap* situation = getSituation(charaId);
    if (groups == nullptr || situation == nullptr) {
        return false;
    }
    // A missing list is not a failure: nothing is appended and the result is still true.
    if (const ValueVector* list = SaveManager::getInstance()->getArrayValue(*situation, "group_list")) {
        for (const Value& group : *list) {
            groups->push_back(group.asInt());
        }
    }
    return true;
}

bool SVSituation::setGroupMax(int count, int charaId)
{
    // 0 has to stay allowed, as reset stores it.
    return count >= 0 && storeInt(getSituation(charaId), "group_list_max", count);
}

int SVSituation::getGroupMax(int charaId)
{
    return readInt(getSituation(charaId), "group_list_max", -1);
}

bool SVSituation::setGroup(int group, int charaId)
{
    return storeInt(getSituation(charaId), "now_group", group);
}

int SVSituation::getGroup(int charaId)
{
    return readInt(getSituation(charaId), "now_group", -1);
}

bool SVSituation::setNextGroup(int group, int charaId)
{
    return storeInt(getSituation(charaId), "next_group", group);
}

int SVSituation::getNextGroup(int charaId)
{
    return readInt(getSituation(charaId), "next_group", -1);
}

bool SVSituation::reset(int charaId)
{
    // setDate runs first and fails without the dictionary, so in that case nothing has been
    // changed.
    return setDate(Util::Date(), charaId) && setRegist({}, charaId) && setGroupMax(0, charaId) &&
           setGroup(-1, charaId) && setNextGroup(-1, charaId);
}
