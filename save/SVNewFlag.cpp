/*
 * Keeps named new flags in one flat branch of the save tree. Present items share a name prefix,
 * which lets the group calls find them by text search instead of a separate list. Changes stay in
 * memory until save is called.
 */
#include "save/SVNewFlag.h"

#include "save/SaveManager.h"

using engine::ValueMap;

namespace {

const char* const kPresentItem = "present_item_";

std::string presentItemName(int itemId)
{
    // Item 12 becomes "present_item_12", without padding.
    return kPresentItem + std::to_string(itemId);
}

} // namespace

SVNewFlag::~SVNewFlag() = default;

ValueMap* SVNewFlag::getRoot()
{
    return SaveManager::getInstance()->getSaveMapDic("new_flag_info");
}

bool SVNewFlag::set(const std::string& name, bool value)
{
    return storeBool(getRoot(), name, value);
}

bool SVNewFlag::get(const std::string& name)
{
    return readBool(getRoot(), name);
}

bool SVNewFlag::setPresentItem(int itemId, bool value)
{
    return itemId >= 0 && set(presentItemName(itemId), value);
}

bool SVNewFlag::getPresentItem(int itemId)
{
    return itemId >= 0 && get(presentItemName(itemId));
}

// The null entries that gets leave behind are no flags (the file drops them), so
// the walks below pass over them.
bool SVNewFlag::getKeys(std::vector<std::string>* names, const std::string& text)
{
    ValueMap* root = getRoot();
    if (names == nullptr || root == nullptr) {
        return false;
    }
    for (const auto& [name, value] : *root) {
        // The text may stand anywhere in the name, and an empty text matches every name. Matches
        // are appended to what the caller's list already holds.
        if (!value.isNull() && name.find(text) != std::string::npos) {
            names->push_back(name);
        }
    }
    return true;
}

bool SVNewFlag::getOneOrMore(const std::string& text)
{
    ValueMap* root = getRoot();
    if (root == nullptr) {
        return false;
    }
    for (const auto& [name, value] : *root) {
        if (name.find(text) != std::string::npos && value.asInt() != 0) {
            return true;
        }
    }
    return false;
}

bool SVNewFlag::getPresentItemOneOrMore()
{
    return getOneOrMore(kPresentItem);
}

bool SVNewFlag::setPresentItem(bool value)
{
    std::vector<std::string> names;
    // The names are collected first because set writes to the same map that getKeys walks. Only
    // flags already present are changed; none are created.
    if (!getKeys(&names, kPresentItem)) {
        return false;
    }
    for (const std::string& name : names) {
        set(name, value);
    }
    return true;
}
