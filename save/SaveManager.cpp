/*
 * Holds the save tree in memory and gives named access to its parts: home character, character
 * records, user data, dates, downloads and version information. Methods walk from the root
 * dictionary to a branch and then use the typed accessors inherited from SaveFileUtil. They do not
 * create missing branches, apart from the per-package download entries; a missing one shows as
 * false, -1, 0, an empty string or a null pointer. Pointers returned from here lead into the live
 * tree, so changes made through them are part of the next writeSaveData.
 */
#include "save/SaveManager.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr int kFavoriteMax = 30;
constexpr int kPresentCountMax = 999;

int clampedSum(int value, int delta, int low, int high)
{
    // Adds in 64 bits so that the sum cannot overflow before it is limited: 28 + 5 within 0 to 30
    // gives 30, and 3 - 10 gives 0.
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(value) + delta, low, high));
}

} // namespace

SaveManager::~SaveManager() = default;

bool SaveManager::writeSaveData()
{
    // An unreadable file that start-up could not keep aside is tried again at every
    // write; only a write that would replace it is refused.
    if (_keepUnreadableFile) {
        if (!keepUnreadableAside()) {
            engine::Log::error("SaveManager", "write refused: the unreadable save file could not be kept aside and "
                                              "would be replaced");
            return false;
        }
        // Cleared once the file is out of the way, so later writes skip the check.
        _keepUnreadableFile = false;
    }
    return SaveFileUtil::writeSaveData(_saveData);
}

ValueMap* SaveManager::getSaveMapDic(const std::string& key)
{
    // Null when the key holds no dictionary; callers have to test for that before using it.
    return getDicValue(_saveData, key);
}

ValueVector* SaveManager::getSaveMapArray(const std::string& key)
{
    return getArrayValue(_saveData, key);
}

// ---- Date text and number key ----------------------------------------------

bool SaveManager::setSaveDateFormat(ValueMap* dic, const std::string& key, const Util::Date& date)
{
    if (dic == nullptr || key.empty()) {
        return false;
    }
    // Large enough for any values: six ints of at most 11 characters, five slashes and the end
    // mark need 72 bytes.
    char text[96];
    // The parts are not padded, so the text looks like "2024/1/5/9/3/0" and does not sort by date
    // as text.
    std::snprintf(text, sizeof text, "%d/%d/%d/%d/%d/%d", date.year, date.month, date.day, date.hour, date.minute,
                  date.second);
    setStrValue(*dic, key, text);
    return true;
}

bool SaveManager::setSaveDateFormat(ValueMap* dic, const std::string& key)
{
    // Stores a default-constructed date, which resets the entry to the initial value of
    // Util::Date.
    return setSaveDateFormat(dic, key, Util::Date());
}

// Reads what setSaveDateFormat writes, and a date without a time as well. *date is touched only
// once the text has passed all checks.
bool SaveManager::getSaveDateFormat(Util::Date* date, ValueMap* dic, const std::string& key)
{
    if (date == nullptr || dic == nullptr || key.empty()) {
        return false;
    }
    const std::string text = getStrValue(*dic, key);
    std::vector<int> parts;
    if (text.empty() || !Util::splitVector(&parts, text, "/")) {
        return false;
    }
    // Six parts are a date with time, three a date alone; any other count is refused.
    if (parts.size() != 6 && parts.size() != 3) {
        return false;
    }
    date->year = parts[0];
    date->month = parts[1];
    date->day = parts[2];
    // With three parts, hour, minute and second keep the values the caller passed in.
    if (parts.size() == 6) {
        date->hour = parts[3];
        date->minute = parts[4];
        date->second = parts[5];
    }
    return true;
}

std::string SaveManager::getNumberSaveKey(int n)
{
    if (n < 0) {
        return std::string();
    }
    char text[16];
    // Five digits are a minimum and not a limit: 7 gives "00007" and 123456 stays "123456". The
    // longest int has 10 digits and fits the buffer.
    std::snprintf(text, sizeof text, "%05d", n);
    return text;
}

// ---- Home character --------------------------------------------------------

bool SaveManager::setNowCharaID(int id)
{
    // Stored without checking that a character record exists for the id.
    setIntValue(_saveData, "now_chara_id", id);
    return true;
}

int SaveManager::getNowCharaID()
{
    return getIntValue(_saveData, "now_chara_id");
}

bool SaveManager::setNowCostumeID(int id)
{
    setIntValue(_saveData, "now_costume_id", id);
    return true;
}

int SaveManager::getNowCostumeID()
{
    return getIntValue(_saveData, "now_costume_id");
}

// ---- Character records -----------------------------------------------------

ValueMap* SaveManager::getCharacter(int charaId)
{
    ValueVector* characters = getSaveMapArray("base_characters");
    // The id is the position in "base_characters", so with 10 records the valid ids are 0 to 9.
    // The sign is tested before the cast, which would turn a negative id into a huge index.
    if (characters == nullptr || charaId < 0 || static_cast<size_t>(charaId) >= characters->size()) {
        return nullptr;
    }
    return (*characters)[static_cast<size_t>(charaId)].asValueMapPtr();
}

bool SaveManager::setFavoriteValue(int value, int charaId)
{
    ValueMap* record = getCharacter(charaId);
    if (record == nullptr) {
        return false;
    }
    // Stored as given; the limit of kFavoriteMax applies only in addFavoriteValue.
    setIntValue(*record, "favorite_value", value);
    return true;
}

int SaveManager::getFavoriteValue(int charaId)
{
    ValueMap* record = getCharacter(charaId);
    return record == nullptr ? -1 : getIntValue(*record, "favorite_value");
}

bool SaveManager::addFavoriteValue(int delta, int charaId)
{
    const int value = getFavoriteValue(charaId);
    // getFavoriteValue gives -1 without a record, so this one test covers a bad id and also
    // refuses a stored negative value.
    if (value < 0) {
        return false;
    }
    // A value of 28 raised by 5 is stored as 30, and one of 3 lowered by 10 as 0.
    return setFavoriteValue(clampedSum(value, delta, 0, kFavoriteMax), charaId);
}

bool SaveManager::setCharaBootDate(const Util::Date& date, int charaId)
{
    ValueMap* record = getCharacter(charaId);
    return record != nullptr && setSaveDateFormat(record, "boot", date);
}

bool SaveManager::getCharaBootDate(Util::Date* date, int charaId)
{
    ValueMap* record = getCharacter(charaId);
    if (date == nullptr || record == nullptr) {
        return false;
    }
    // The result is not passed on: true means that the record exists, and *date stays as it was
    // when no readable date is stored.
    getSaveDateFormat(date, record, "boot");
    return true;
}

bool SaveManager::setCharaBootDiffDay(int days, int charaId)
{
    ValueMap* record = getCharacter(charaId);
    // Refusing negative days keeps -1 free as getCharaBootDiffDay's answer for a missing record.
    if (days < 0 || record == nullptr) {
        return false;
    }
    setIntValue(*record, "diffday", days);
    return true;
}

int SaveManager::getCharaBootDiffDay(int charaId)
{
    ValueMap* record = getCharacter(charaId);
    return record == nullptr ? -1 : getIntValue(*record, "diffday");
}

bool SaveManager::getRegistVoiceSet(std::map<int, int>* voiceSets, int charaId)
{
    ValueMap* record = getCharacter(charaId);
    if (voiceSets == nullptr || record == nullptr) {
        return false;
    }
    if (const ValueVector* list = getArrayValue(*record, "set_voice_list")) {
        for (const Value& id : *list) {
            // The map serves as a set with 1 as the value. emplace keeps entries the caller
            // already has and merges duplicates: a stored list of 4, 4, 9 adds the keys 4 and 9.
            voiceSets->emplace(id.asInt(), 1);
        }
    }
    return true;
}

bool SaveManager::setRegistVoiceSet(const std::map<int, int>& voiceSets, int charaId)
{
    ValueMap* record = getCharacter(charaId);
    if (record == nullptr) {
        return false;
    }
    ValueVector list;
    list.reserve(voiceSets.size());
    for (const auto& entry : voiceSets) {
        // Only the keys are stored, in ascending order as std::map yields them; the mapped values
        // are lost.
        list.emplace_back(entry.first);
    }
    setArrayValue(*record, "set_voice_list", list);
    return true;
}

ValueMap* SaveManager::getSecret(int charaId)
{
    ValueMap* record = getCharacter(charaId);
    return record == nullptr ? nullptr : getDicValue(*record, "secret");
}

ValueMap* SaveManager::getSkinship(int charaId)
{
    // Each level of the walk can be missing, so the null from getSecret is passed on instead of
    // being dereferenced.
    ValueMap* secret = getSecret(charaId);
    return secret == nullptr ? nullptr : getDicValue(*secret, "skinship");
}

// ---- User ------------------------------------------------------------------

ValueMap* SaveManager::getUser()
{
    return getSaveMapDic("user");
}

std::string SaveManager::getUserID()
{
    ValueMap* user = getUser();
    return user == nullptr ? std::string() : getStrValue(*user, "id");
}

bool SaveManager::setPresentCount(int itemId, int count)
{
    if (itemId < 0 || count < 0) {
        return false;
    }
    ValueMap* user = getUser();
    ValueMap* presents = user == nullptr ? nullptr : getDicValue(*user, "presents");
    if (presents == nullptr) {
        return false;
    }
    // Does not apply kPresentCountMax; only addPresentCount does.
    setIntValue(*presents, getNumberSaveKey(itemId), count);
    return true;
}

int SaveManager::getPresentCount(int itemId)
{
    if (itemId < 0) {
        return -1;
    }
    ValueMap* user = getUser();
    ValueMap* presents = user == nullptr ? nullptr : getDicValue(*user, "presents");
    return presents == nullptr ? -1 : getIntValue(*presents, getNumberSaveKey(itemId));
}

bool SaveManager::addPresentCount(int itemId, int delta)
{
    if (itemId < 0) {
        return false;
    }
    // 995 plus 10 is stored as 999, and 5 minus 8 as 0. Without the "presents" branch
    // getPresentCount gives -1, but setPresentCount then misses the same branch and returns false,
    // so nothing is stored.
    return setPresentCount(itemId, clampedSum(getPresentCount(itemId), delta, 0, kPresentCountMax));
}

bool SaveManager::setPresentFavorite(int charaId, int itemId, bool favorite)
{
    // getNumberSaveKey gives an empty string for negative ids, so without this test all negative
    // ids would share one key.
    if (charaId < 0 || itemId < 0) {
        return false;
    }
    ValueMap* user = getUser();
    ValueMap* favorites = user == nullptr ? nullptr : getDicValue(*user, "favorites");
    if (favorites == nullptr) {
        return false;
    }
    // Character 3 and item 12 give the key "00003_00012"; getPresentFavorite has to build it in
    // exactly the same way.
    setBoolValue(*favorites, getNumberSaveKey(charaId) + "_" + getNumberSaveKey(itemId), favorite);
    return true;
}

bool SaveManager::getPresentFavorite(int charaId, int itemId)
{
    if (charaId < 0 || itemId < 0) {
        return false;
    }
    ValueMap* user = getUser();
    ValueMap* favorites = user == nullptr ? nullptr : getDicValue(*user, "favorites");
    return favorites != nullptr &&
           getBoolValue(*favorites, getNumberSaveKey(charaId) + "_" + getNumberSaveKey(itemId));
}

// ---- Server time -----------------------------------------------------------

void SaveManager::setNTPDate(const Util::Date& date)
{
    ValueMap* ntp = getSaveMapDic("ntp_info");
    if (ntp == nullptr) {
        return;
    }
    setSaveDateFormat(ntp, "ntp_date", date);
    // Written together with the server date so that the two entries form a pair; setLocalDate
    // replaces only this half.
    setSaveDateFormat(ntp, "local_date", Util::Date(true));
}

void SaveManager::getNTPDate(Util::Date* date)
{
    // A missing branch or unreadable text leaves *date unchanged, and the caller is not told.
    getSaveDateFormat(date, getSaveMapDic("ntp_info"), "ntp_date");
}

void SaveManager::setLocalDate(const Util::Date& date)
{
    setSaveDateFormat(getSaveMapDic("ntp_info"), "local_date", date);
}

void SaveManager::getLocalDate(Util::Date* date)
{
    getSaveDateFormat(date, getSaveMapDic("ntp_info"), "local_date");
}

// ---- Content file list and downloaded packages -----------------------------

ValueMap* SaveManager::getPurchaseInfo()
{
    return getSaveMapDic("purchase_info");
}

bool SaveManager::setConnSuccFileListTime(uint64_t millis)
{
    ValueMap* info = getPurchaseInfo();
    if (info == nullptr) {
        return false;
    }
    // Kept as decimal text, since stored integers have only 32 bits.
    setULongLongValue(*info, "conn_succ_filelist_time", millis);
    return true;
}

uint64_t SaveManager::getConnSuccFileListTime()
{
    ValueMap* info = getPurchaseInfo();
    // 0 also stands for a missing branch, so a caller cannot tell that from a stored 0.
    return info == nullptr ? 0 : getULongLongValue(*info, "conn_succ_filelist_time");
}

bool SaveManager::setDownloadDataVersion(const std::string& packageName, int version)
{
    ValueMap* download = getSaveMapDic("download");
    if (packageName.empty() || version < 0 || download == nullptr) {
        return false;
    }
    ValueMap* entry = getDicValue(*download, packageName);
    if (entry == nullptr) {
        setDicValue(*download, packageName, ValueMap());
        // Fetched again because the earlier lookup gave null; the new handle points at the
        // dictionary now in the tree, where the version must go.
        entry = getDicValue(*download, packageName);
    }
    setIntValue(*entry, "fileVersion", version);
    return true;
}

int SaveManager::getDownloadDataVersion(const std::string& packageName)
{
    if (packageName.empty()) {
        return -1;
    }
    ValueMap* download = getSaveMapDic("download");
    ValueMap* entry = download == nullptr ? nullptr : getDicValue(*download, packageName);
    // -1 means that no version was recorded for the package; setDownloadDataVersion refuses
    // negative versions, so the two cannot be mixed up.
    return entry == nullptr ? -1 : getIntValue(*entry, "fileVersion");
}

// ---- "appli_info"/"force_update" -------------------------------------------

ValueMap* SaveManager::getForceUpdate()
{
    ValueMap* info = getSaveMapDic("appli_info");
    return info == nullptr ? nullptr : getDicValue(*info, "force_update");
}

void SaveManager::setAppliVersionName(const std::string& versionName)
{
    // Without the branch the name is dropped silently, and getAppliVersionName then gives an empty
    // string.
    if (ValueMap* forceUpdate = getForceUpdate()) {
        setStrValue(*forceUpdate, "version_name", versionName);
    }
}

std::string SaveManager::getAppliVersionName()
{
    ValueMap* forceUpdate = getForceUpdate();
    return forceUpdate == nullptr ? std::string() : getStrValue(*forceUpdate, "version_name");
}
