#include "save/SVFirstFlag.h"

#include "save/SaveManager.h"

#include <vector>

using engine::ValueMap;

SVFirstFlag::~SVFirstFlag() = default;

ValueMap* SVFirstFlag::getRoot()
{
    return SaveManager::getInstance()->getSaveMapDic("first_flag_info");
}

bool SVFirstFlag::set(const std::string& name, bool value)
{
    return !name.empty() && storeBool(getRoot(), name, value);
}

bool SVFirstFlag::set(bool value)
{
    ValueMap* root = getRoot();
    if (root == nullptr) {
        return false;
    }
    // Null entries left by gets are no flags; the file drops them.
    for (auto& [name, flag] : *root) {
        if (!flag.isNull()) {
            flag = engine::Value(value ? 1 : 0);
        }
    }
    return true;
}

bool SVFirstFlag::get(const std::string& name)
{
    return !name.empty() && readBool(getRoot(), name);
}

// A failed commit leaves the flag changed in memory; the next commit stores it.
bool SVFirstFlag::save(const std::string& name, bool value)
{
    if (value != get(name) && set(name, value)) {
        SVBase::save();
    }
    return true;
}

bool SVFirstFlag::saveAll(bool value)
{
    if (set(value)) {
        SVBase::save();
    }
    return true;
}
