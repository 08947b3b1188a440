// Start-up of the save tree: defaults for every missing branch, costume unlocks,
// per-character lists, migrations by the version that wrote the file, and the
// hand-over of the saved home character.
#include "save/SaveManager.h"

#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "engine/base/Log.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

const char* const kTag = "SaveManager";

constexpr int kDefaultCharaVolume = 80;
constexpr int kDefaultBgmVolume = 20;
constexpr int kDefaultSeVolume = 20;

// Versions whose files need a migration step.
const char* const kCostumeUnlockVersion = "1.2.0";
const char* const kAlarmTutorialVersion = "1.2.2";
const char* const kNewUserIdVersion = "1.2.3";

// Master list entries that carry an id, in list order.
std::vector<int> masterCharaIds()
{
    // Negative ids are dropped here, so the cast to size_t in characterSlots cannot turn one into
    // a huge slot count.
    std::vector<int> ids;
    if (const picojson::array* rows = JsonDataConversion::getCharaList()) {
        for (const picojson::value& row : *rows) {
            const int id = JsonDataConversion::getCharaJsonToID(row.get<picojson::object>());
            if (id >= 0) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

// Records are found by id as position, so the lists must reach the largest id,
// whatever the number of rows.
size_t characterSlots()
{
    const picojson::array* rows = JsonDataConversion::getCharaList();
    size_t slots = rows == nullptr ? 0 : rows->size();
    for (int id : masterCharaIds()) {
        // With three rows whose ids are 0, 1 and 7, the row count alone gives 3, but id 7 raises
        // it to 8, so that position 7 exists.
        slots = std::max(slots, static_cast<size_t>(id) + 1);
    }
    return slots;
}

} // namespace

// A key that holds null counts as missing and gets its default. A value of the wrong type counts
// as present and is left as it is.
bool SaveManager::isMissing(const ValueMap& tree, const std::string& key)
{
    auto it = tree.find(key);
    return it == tree.end() || it->second.isNull();
}

bool SaveManager::init()
{
    _saveData.clear();
    _keepUnreadableFile = false;
    bool unreadableLeft = false;
    loadSaveData(&_saveData, &unreadableLeft);
    // Must be set before writeSaveData runs below: while it is true, a write first has to keep the
    // unreadable file aside.
    _keepUnreadableFile = unreadableLeft;
    initSaveData(_saveData);
    const bool written = writeSaveData();
    if (!written) {
        engine::Log::error(kTag, "start-up state kept in memory only: the save file was not written");
    }
    return written;
}

void SaveManager::initSaveData(ValueMap& tree)
{
    const Util::Date start(true);
    if (isMissing(tree, "now_chara_id")) {
        setIntValue(tree, "now_chara_id", JsonDataConversion::getDefaultPreinCharaID());
    }
    // Both home ids are read into locals here, so restoreNowChara at the end tries the values the
    // tree held at the start, whatever the steps between have stored.
    const int nowChara = getIntValue(tree, "now_chara_id");
    if (isMissing(tree, "now_costume_id")) {
        setIntValue(tree, "now_costume_id", 0);
    }
    const int nowCostume = getIntValue(tree, "now_costume_id");

    // Comes before the unlocks, so the "costume" branch with its "unlocks" map is in the tree by
    // the time SVCostume is called.
    fillMissingBranches(tree);
    unlockPreinCostumes();

    if (isMissing(tree, "appli_info")) {
        ValueMap info;
        setSaveDateFormat(&info, "boot");
        setDicValue(tree, "appli_info", info);
    }
    std::string previous;
    ValueMap* info = getDicValue(tree, "appli_info");
    if (info != nullptr) {
        // The zero date given to a new branch above lasts only until here; each start stores its
        // own date over the last one.
        setSaveDateFormat(info, "boot", start);
        // Read before the running name overwrites it below. On a first launch there is no name, so
        // previous stays empty and no migration runs.
        if (!isMissing(*info, "version_name")) {
            previous = getStrValue(*info, "version_name");
        }
    }

    if (isMissing(tree, "ntp_info")) {
        ValueMap ntp;
        setSaveDateFormat(&ntp, "ntp_date");
        setSaveDateFormat(&ntp, "local_date");
        setDicValue(tree, "ntp_info", ntp);
    }
    for (const char* key : {"first_flag_info", "new_flag_info"}) {
        if (isMissing(tree, key)) {
            setDicValue(tree, key, ValueMap());
        }
    }

    // The order matters: the lists are lengthened first, so each master id has its record before
    // the migrations and the costume checks go through those ids.
    lengthenCharacterLists(tree);
    checkPrevAppVer(previous);
    unlockCostumesOfEveryCharacter();

    // The name in the tree changes only after the migrations have run. If it is stored empty, the
    // next start finds an empty previous name and checkPrevAppVer returns at once.
    const std::string running = Util::getAppliVersionName();
    if (running.empty()) {
        engine::Log::warning(kTag, "the running version name is unknown; stored empty");
    }
    // Fetched again: the steps above may have replaced entries of the tree.
    if ((info = getDicValue(tree, "appli_info")) != nullptr) {
        setStrValue(*info, "version_name", running);
    }
    restoreNowChara(nowChara, nowCostume);
}

void SaveManager::fillMissingBranches(ValueMap& tree)
{
    // Takes the dictionary by value and returns the changed copy, so that a default with date keys
    // can still be written as one expression.
    auto zeroDated = [this](ValueMap dic, std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            setSaveDateFormat(&dic, key);
        }
        return dic;
    };
    // The table holds functions, not ready values, so a default is built only when its branch is
    // missing. This matters for "user": generateUserID is not called while a stored user branch
    // exists.
    const std::pair<const char*, std::function<Value()>> branches[] = {
        {"purchase_info", [] { return Value(ValueMap{{"conn_succ_filelist_time", Value("0")}}); }},
        {"base_characters", [] { return Value(ValueVector{}); }},
        {"option",
         [] {
             return Value(ValueMap{
                 {"birthday", Value(ValueMap{{"month", Value(0)}, {"day", Value(0)}})},
                 {"volumes", Value(ValueMap{{"bgm", Value(kDefaultBgmVolume)},
                                            {"se", Value(kDefaultSeVolume)},
                                            {"charas", Value(ValueVector{})}})},
                 {"event_skip", Value(1)},
                 {"touch_effect", Value(1)},
             });
         }},
        {"user",
         [] {
             return Value(ValueMap{{"presents", Value(ValueMap{})},
                                   {"favorites", Value(ValueMap{})},
                                   {"id", Value(Util::generateUserID())}});
         }},
        {"login_bonus",
         [&] {
             return Value(zeroDated(ValueMap{{"now_day", Value(0)}, {"last_dialog_key", Value("")}}, {"get_date"}));
         }},
        {"game",
         [] {
             return Value(ValueMap{{"skinship", Value(ValueMap{{"playing", Value(0)},
                                                               {"chara_id", Value(-1)},
                                                               {"situation", Value(-1)},
                                                               {"touch", Value(0)},
                                                               {"pts", Value(0)}})}});
         }},
        {"download", [] { return Value(ValueMap{}); }},
        {"costume",
         [] {
             return Value(ValueMap{{"unlocks", Value(ValueMap{})},
                                   {"selects", Value(ValueMap{})},
                                   {"notices", Value(ValueMap{})}});
         }},
    };
    // Only whole top-level branches are filled. A stored "user" without "favorites" counts as
    // present and does not get that map here, so a key newly added to a default does not reach
    // older files through this loop.
    for (const auto& [key, makeDefault] : branches) {
        if (isMissing(tree, key)) {
            tree[key] = makeDefault();
        }
    }
}

// Runs at every start and only ever sets unlocks to true. A character that is pre-installed still
// gets just those costumes that isCostumePrein accepts, and one without a costume list is skipped.
void SaveManager::unlockPreinCostumes()
{
    std::vector<int> preinstalled;
    for (int id : masterCharaIds()) {
        if (JsonDataConversion::isPrein(id)) {
            preinstalled.push_back(id);
        }
    }
    SVCostume* costumes = SVCostume::getInstance();
    for (int id : preinstalled) {
        const picojson::array* rows = JsonDataConversion::getCostumeList(id);
        if (rows == nullptr) {
            continue;
        }
        for (const picojson::value& row : *rows) {
            const int costume = JsonDataConversion::getCostumeID(row.get<picojson::object>());
            if (JsonDataConversion::isCostumePrein(id, costume)) {
                costumes->setUnlock(id, costume, true);
            }
        }
    }
}

void SaveManager::lengthenCharacterLists(ValueMap& tree)
{
    const size_t slots = characterSlots();
    if (ValueVector* characters = getArrayValue(tree, "base_characters")) {
        // The record given to each new slot; -1 in the two group fields stands beside an empty
        // group list. The dates are added before the dictionary is copied into its parent, since
        // later changes to the local would not reach that copy.
        ValueMap situation{{"group_list", Value(ValueVector{})},
                           {"group_list_max", Value(0)},
                           {"now_group", Value(-1)},
                           {"next_group", Value(-1)}};
        setSaveDateFormat(&situation, "set_date");
        ValueMap record{{"diffday", Value(0)},
                        {"favorite_value", Value(0)},
                        {"set_voice_list", Value(ValueVector{})},
                        {"situation", Value(situation)},
                        {"secret", Value(ValueMap{{"skinship", Value(ValueMap{})}})}};
        setSaveDateFormat(&record, "boot");
        // Lists only grow. With 5 stored records and 8 slots, positions 5 to 7 get the default
        // record and the first 5 stay untouched; a list longer than the master list keeps its
        // extra records.
        if (characters->size() < slots) {
            characters->resize(slots, Value(record));
        }
    }
    ValueMap* option = getDicValue(tree, "option");
    // Each step passes null on, so a stored branch of another type ends in a null charaVolumes and
    // no lengthening.
    ValueMap* volumes = option == nullptr ? nullptr : getDicValue(*option, "volumes");
    ValueVector* charaVolumes = volumes == nullptr ? nullptr : getArrayValue(*volumes, "charas");
    if (charaVolumes != nullptr && charaVolumes->size() < slots) {
        charaVolumes->resize(slots, Value(kDefaultCharaVolume));
    }
}

void SaveManager::unlockCostumesOfEveryCharacter()
{
    DataManager* data = DataManager::getInstance();
    for (int id : masterCharaIds()) {
        data->checkUnlockCostume(id);
    }
}

// Each step runs for files strictly older than its own version, so the steps add up. As long as
// the version values order as the names do, a file from 1.2.1 skips the costume step but gets the
// flag and the new user id, and one from 1.2.2 gets only the id.
void SaveManager::checkPrevAppVer(const std::string& previous)
{
    if (previous.empty() || previous == Util::getAppliVersionName()) {
        return;
    }
    const int version = Util::getAppliVersionValue(previous);
    if (version < Util::getAppliVersionValue(kCostumeUnlockVersion)) {
        unlockCostumesOfEveryCharacter();
    }
    if (version < Util::getAppliVersionValue(kAlarmTutorialVersion)) {
        SVFirstFlag::getInstance()->save("alarm_tutorial", false);
    }
    if (version < Util::getAppliVersionValue(kNewUserIdVersion)) {
        if (ValueMap* user = getUser()) {
            // Replaces the id the file already held, unlike fillMissingBranches, which generates
            // one only for a missing branch.
            setStrValue(*user, "id", Util::generateUserID());
        }
    }
}

// The app must never run with a current character the data manager refuses: the
// saved one, the saved one in its first costume, the default pre-installed one,
// then the first one accepted in master-list order.
void SaveManager::restoreNowChara(int chara, int costume)
{
    DataManager* data = DataManager::getInstance();
    // The candidates below are gathered only after the saved pair has been refused.
    if (data->setNowChara(chara, costume)) {
        return;
    }
    std::vector<std::pair<int, int>> candidates;
    // With costume 0 the same pair was just refused, so it is not queued again.
    if (costume != 0) {
        candidates.emplace_back(chara, 0);
    }
    // List order is the order of trial. For saved character 3 in costume 2 and a default id of 0,
    // the attempts are (3,2), (3,0), (0,0), then each costume row of each master character.
    candidates.emplace_back(JsonDataConversion::getDefaultPreinCharaID(), 0);
    for (int id : masterCharaIds()) {
        if (const picojson::array* rows = JsonDataConversion::getCostumeList(id)) {
            for (const picojson::value& row : *rows) {
                candidates.emplace_back(id, JsonDataConversion::getCostumeID(row.get<picojson::object>()));
            }
        }
    }
    for (const auto& [id, dress] : candidates) {
        if (data->setNowChara(id, dress)) {
            engine::Log::warning(kTag, "saved home character " + std::to_string(chara) + " in costume "
                                           + std::to_string(costume) + " refused; character " + std::to_string(id)
                                           + " in costume " + std::to_string(dress) + " made current instead");
            return;
        }
    }
    // This ends in a log line only: initSaveData returns normally and init still writes the tree.
    engine::Log::error(kTag, "no character can be made current: none is known with a costume and an event table");
}
