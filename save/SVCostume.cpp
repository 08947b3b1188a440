/*
 * Keeps costume choices, unlocks and notices in three sub-branches of the save tree. Each call
 * looks its branch up again from the root, so no pointer is held between calls. Changes stay in
 * memory until save is called.
 */
#include "save/SVCostume.h"

#include "save/SaveManager.h"

#include <algorithm>

using engine::Value;
using engine::ValueMap;

namespace {

std::string key(int id)
{
    return SaveManager::getNumberSaveKey(id);
}

} // namespace

SVCostume::~SVCostume() = default;

ValueMap* SVCostume::getRoot()
{
    return SaveManager::getInstance()->getSaveMapDic("costume");
}

ValueMap* SVCostume::getUnlockRoot()
{
    return childDic(getRoot(), "unlocks");
}

ValueMap* SVCostume::getSelectRoot()
{
    return childDic(getRoot(), "selects");
}

ValueMap* SVCostume::getNoticeRoot()
{
    return childDic(getRoot(), "notices");
}

bool SVCostume::setSelectCostumeID(int charaId, int costumeId)
{
    return charaId >= 0 && costumeId >= 0 && storeInt(getSelectRoot(), key(charaId), costumeId);
}

int SVCostume::getSelectCostumeID(int charaId)
{
    // -1 marks a bad id, while 0 also covers an absent branch.
    return charaId < 0 ? -1 : readInt(getSelectRoot(), key(charaId), 0);
}

bool SVCostume::setNoticeCostume(int charaId)
{
    return charaId >= 0 && storeBool(getNoticeRoot(), key(charaId), true);
}

bool SVCostume::resetNoticeCostume()
{
    // An absent branch already means no notices, so this succeeds too.
    if (ValueMap* notices = getNoticeRoot()) {
        notices->clear();
    }
    return true;
}

bool SVCostume::getNoticeCostume(std::vector<int>* charaIds)
{
    if (charaIds == nullptr) {
        return false;
    }
    if (const ValueMap* notices = getNoticeRoot()) {
        for (const auto& [id, pending] : *notices) {
            if (pending.asInt() != 0) {
                // Turns the padded key back into a number, for example "00012" into 12.
                charaIds->push_back(Value(id).asInt());
            }
        }
    }
    std::sort(charaIds->begin(), charaIds->end());
    return true;
}

bool SVCostume::isUnlock(int charaId, int costumeId)
{
    if (charaId < 0 || costumeId < 0) {
        return false;
    }
    return readBool(childDic(getUnlockRoot(), key(charaId)), key(costumeId));
}

bool SVCostume::setUnlock(int charaId, int costumeId, bool unlocked)
{
    ValueMap* unlocks = getUnlockRoot();
    if (charaId < 0 || costumeId < 0 || unlocks == nullptr) {
        return false;
    }
    SaveManager* save = SaveManager::getInstance();
    // A character's first unlock has no map yet, and storeBool would refuse a null branch, so an
    // empty one is put in first and then fetched again from the tree.
    if (childDic(unlocks, key(charaId)) == nullptr) {
        save->setDicValue(*unlocks, key(charaId), ValueMap());
    }
    return storeBool(childDic(unlocks, key(charaId)), key(costumeId), unlocked);
}
