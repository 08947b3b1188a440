/*
 * Gives the save records access to single keys of a branch through SaveManager, with a null branch
 * tolerated throughout. Because childDic passes null on, records can chain lookups and check only
 * the final result.
 */
#include "save/SVBase.h"

#include "save/SaveManager.h"

using engine::ValueMap;

SVBase::~SVBase() = default;

bool SVBase::save()
{
    return SaveManager::getInstance()->writeSaveData();
}

ValueMap* SVBase::childDic(ValueMap* branch, const std::string& key)
{
    return branch == nullptr ? nullptr : SaveManager::getInstance()->getDicValue(*branch, key);
}

bool SVBase::storeInt(ValueMap* branch, const std::string& key, int value)
{
    if (branch == nullptr) {
        return false;
    }
    SaveManager::getInstance()->setIntValue(*branch, key, value);
    return true;
}

int SVBase::readInt(ValueMap* branch, const std::string& key, int missing)
{
    // The missing value covers only an absent branch; for an absent key the result is whatever
    // getIntValue gives.
    return branch == nullptr ? missing : SaveManager::getInstance()->getIntValue(*branch, key);
}

bool SVBase::storeBool(ValueMap* branch, const std::string& key, bool value)
{
    if (branch == nullptr) {
        return false;
    }
    SaveManager::getInstance()->setBoolValue(*branch, key, value);
    return true;
}

bool SVBase::readBool(ValueMap* branch, const std::string& key)
{
    return branch != nullptr && SaveManager::getInstance()->getBoolValue(*branch, key);
}
