/*
 * Keeps a table of event rows per character and picks the row to play for a trigger. A draw first
 * turns the table into a list of tickets, in which a row's index appears as often as its weight
 * says, then draws tickets until one names a row whose voice files are found. The voice-set
 * registration, the birthday and the date are gathered in one Filter at the start of a call, so
 * its rows are judged by the same values. Lookups find nothing until setEventJsons has filled the
 * tables.
 */
#include "data/EventManager.h"

#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "engine/base/Log.h"
#include "save/SVOption.h"
#include "save/SaveManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

const char* const kLogTag = "EventManager";

// Row keys as strings: every row is searched for several of them on each draw.
const std::string kRowsKey = "イベントアクション";
const std::string kTriggersKey = "イベント名";
const std::string kActionKey = "アクション名";
const std::string kPackKey = "セーブパック名";
const std::string kDiffDayKey = "隔日";
const std::string kGroupKey = "グループ番号";
const std::string kWeightKey = "候補数";
const std::string kStepsKey = "events";
const std::string kSoundKey = "sound";
// With no sub given, this trigger passes on the player's stored birthday alone; see passesTrigger.
const std::string kBirthdayTrigger = "誕生日";

// A base pack's rows belong to the character whatever voice sets are registered.
constexpr int kBaseFlag = 1;
// The registration that admits rows naming no pack.
constexpr int kNoPackVoiceSet = -1;

// A content pack as the voice-set gate sees it.
struct PackInfo {
    // Negative when the master data has no pack of the name; passesVoiceSet then rejects the row.
    int id;
    bool base;
};

// What every row of one refineEvent call is tested against.
struct Filter {
    // A reference to the caller's string, so a Filter must not outlive the refineEvent call that
    // builds it.
    const std::string& trigger;
    const char* sub; // null for none
    EventManager::_tagOption option;
    // Keyed by pack id, plus kNoPackVoiceSet for rows without a pack; the gate looks at the keys
    // and ignores the values.
    std::map<int, int> registered;
    // Set when voiceSetOnly is asked for and something is registered; it shuts out base packs and
    // rows without a pack.
    bool restricted = false;
    int birthMonth = 0;
    int birthDay = 0;
    Util::Date today;
    // The master data does not change within one call; rows share few packs.
    std::map<std::string, PackInfo> packs;
};

const picojson::value* member(const picojson::object& object, const std::string& key)
{
    auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}

// Resolves a pack name through two scans of the master data on first use and answers from
// filter.packs afterwards. Unknown names are cached too, as a negative id. The reference stays
// valid while further packs are added, since a std::map does not move its elements.
const PackInfo& packInfo(const std::string& name, Filter& filter)
{
    auto it = filter.packs.find(name);
    if (it == filter.packs.end()) {
        const int id = JsonDataConversion::getPurchaseNameToID(name);
        const bool base = id >= 0 && (JsonDataConversion::getPurchaseItemType(id) & kBaseFlag) != 0;
        it = filter.packs.emplace(name, PackInfo{id, base}).first;
    }
    return it->second;
}

// Base packs need no registration, other packs need their id among the registered keys, and a row
// without a pack needs the key -1. With keys {12, -1}, pack 12 and rows without a pack pass while
// pack 13 fails; voiceSetOnly then also drops the base packs and the rows without a pack, leaving
// pack 12.
bool passesVoiceSet(const picojson::object& row, Filter& filter)
{
    if (const picojson::value* pack = member(row, kPackKey)) {
        const PackInfo& info = packInfo(pack->get<std::string>(), filter);
        if (info.id < 0) {
            return false;
        }
        // Tested before ignoreVoiceSet, so with both options set and something registered a base
        // pack is still out.
        if (info.base && filter.restricted) {
            return false;
        }
        return filter.option.ignoreVoiceSet || info.base || filter.registered.count(info.id) > 0;
    }
    if (filter.restricted) {
        return false;
    }
    return filter.option.ignoreVoiceSet || filter.registered.count(kNoPackVoiceSet) > 0;
}

// The row must list the trigger among its event names. A sub must equal the text stored there;
// without one the value is not read, and being listed is enough except on the birthday trigger.
bool passesTrigger(const picojson::object& row, const Filter& filter)
{
    const picojson::value* triggers = member(row, kTriggersKey);
    if (triggers == nullptr) {
        return false;
    }
    const picojson::value* value = member(triggers->get<picojson::object>(), filter.trigger);
    if (value == nullptr) {
        return false;
    }
    // Comes before the birthday test, so a birthday call with a sub is decided by the text and not
    // by the date.
    if (filter.sub != nullptr) {
        return value->get<std::string>() == filter.sub;
    }
    if (filter.trigger == kBirthdayTrigger) {
        // A month of 0, the starting value, counts as no birthday set and matches no day.
        return filter.birthMonth > 0 && filter.birthMonth == filter.today.month && filter.birthDay == filter.today.day;
    }
    return true;
}

// Tickets of a passing row, 0 when a test fails.
int ticketsOf(const picojson::object& row, Filter& filter)
{
    if (!passesVoiceSet(row, filter) || !passesTrigger(row, filter)) {
        return 0;
    }
    if (const picojson::value* diffDay = member(row, kDiffDayKey)) {
        // A row asking for 3 days is out at 2 and in at 3. With the default of 0, a row asking for
        // any positive number of days is out.
        if (filter.option.diffDay < diffDay->get<double>()) {
            return 0;
        }
    }
    if (filter.option.group >= 0) {
        // A row without a group number fits whichever group is asked for.
        if (const picojson::value* group = member(row, kGroupKey)) {
            if (group->get<double>() != filter.option.group) {
                return 0;
            }
        }
    }
    const picojson::value* weight = member(row, kWeightKey);
    if (weight == nullptr) {
        return 1;
    }
    // The weight is cut to its whole part: 2.9 gives 2 tickets, 0.9 gives none. The negated
    // comparison below also turns NaN into 0.
    const double whole = std::trunc(weight->get<double>());
    if (!(whole >= 1)) {
        return 0;
    }
    // Capped before the cast, because converting a double beyond the int range is undefined.
    return whole >= INT_MAX ? INT_MAX : static_cast<int>(whole);
}

// Cuts toward zero, so 2.7 gives 2, and clamps first so that the cast stays within the int range.
int wholeNumber(const picojson::value& value)
{
    const double whole = std::trunc(value.get<double>());
    return static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

bool EventManager::init()
{
    return true;
}

bool EventManager::setEventJsons(std::map<int, picojson::object>& files)
{
    // From here on, row pointers handed out earlier dangle, even if the load then fails.
    eventJsons.clear();
    for (auto& [chara, file] : files) {
        const picojson::value* rows = member(file, kRowsKey);
        if (rows == nullptr) {
            engine::Log::error(kLogTag,
                               "event table of character " + std::to_string(chara) + " has no \"" + kRowsKey + "\"");
            return false;
        }
        // The rows are copied, so the tables do not depend on files afterwards.
        eventJsons[chara] = rows->get<picojson::array>();
    }
    return true;
}

bool EventManager::existEventJson(int chara) const
{
    return eventJsons.count(chara) > 0;
}

picojson::array* EventManager::getEventList(int chara)
{
    auto it = eventJsons.find(chara);
    return it == eventJsons.end() ? nullptr : &it->second;
}

int EventManager::getActionNumber(const picojson::object& row)
{
    const picojson::value* action = member(row, kActionKey);
    if (action == nullptr) {
        return -1;
    }
    // "event_012" becomes "012" and reads as 12; base 10 keeps the leading zero from meaning
    // octal.
    const std::string digits = Util::stringReplace(action->get<std::string>(), "event_", "");
    const long number = std::strtol(digits.c_str(), nullptr, 10);
    // long can be wider than int, so the value is clamped before it is narrowed.
    return static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
}

picojson::object* EventManager::getEventFromAction(int chara, const std::string& action)
{
    picojson::array* rows = getEventList(chara);
    if (rows == nullptr) {
        return nullptr;
    }
    for (picojson::value& value : *rows) {
        picojson::object& row = value.get<picojson::object>();
        // Rows without an action name are skipped, not treated as an error.
        const picojson::value* name = member(row, kActionKey);
        if (name != nullptr && name->get<std::string>() == action) {
            return &row;
        }
    }
    return nullptr;
}

picojson::object* EventManager::getEventFromAction(const std::string& action)
{
    return getEventFromAction(DataManager::getInstance()->nowCharaID, action);
}

// Tests the rows in table order and appends each index as often as ticketsOf says. Three rows
// worth 2, 0 and 1 tickets give {0, 0, 2}. The indices refer to getEventList of the same
// character. True with an empty list means that no row passed.
bool EventManager::refineEvent(int chara, std::vector<int>* tickets, const std::string& trigger, const char* sub,
                               const _tagOption* option)
{
    picojson::array* rows = getEventList(chara);
    if (rows == nullptr || tickets == nullptr) {
        return false;
    }
    // Cleared after the table check: without a table the caller's list keeps its contents, while a
    // failed registration read leaves it empty.
    tickets->clear();
    Filter filter{trigger, sub != nullptr && sub[0] != '\0' ? sub : nullptr, option != nullptr ? *option : _tagOption{},
                  {}, false, 0, 0, Util::Date(true), {}};
    // Read even under ignoreVoiceSet, so a failure here ends the call whatever the options say.
    if (!SaveManager::getInstance()->getRegistVoiceSet(&filter.registered, chara)) {
        return false;
    }
    // Needs the registration read above. With nothing registered, voiceSetOnly has no effect and
    // base packs stay available.
    filter.restricted = filter.option.voiceSetOnly && !filter.registered.empty();
    SVOption::getInstance()->getBirthday(&filter.birthMonth, &filter.birthDay);

    for (size_t i = 0; i < rows->size(); ++i) {
        const int count = ticketsOf((*rows)[i].get<picojson::object>(), filter);
        tickets->insert(tickets->end(), static_cast<size_t>(count), static_cast<int>(i));
    }
    return true;
}

bool EventManager::refineEvent(std::vector<int>* tickets, const std::string& trigger, const char* sub,
                               const _tagOption* option)
{
    return refineEvent(DataManager::getInstance()->nowCharaID, tickets, trigger, sub, option);
}

// Stops at the first step whose sound is not found. The "events" member itself must exist, even if
// its list is empty, because at() throws on a missing key.
bool EventManager::existEventVoices(const Util::SearchCharaInfo& info, int chara, const picojson::object& row)
{
    for (const picojson::value& step : row.at(kStepsKey).get<picojson::array>()) {
        const std::string& sound = step.get<picojson::object>().at(kSoundKey).get<std::string>();
        if (Util::searchFileExist(info, Util::getSoundFileName(chara, sound), nullptr, nullptr, Util::SEARCH_ALL) < 0) {
            return false;
        }
    }
    return true;
}

// Draws without putting failed tickets back, so the loop ends after at most as many draws as there
// are tickets. Voice files are looked up for drawn rows alone, not for the whole table.
picojson::object* EventManager::getEvent(int chara, const std::string& trigger, const char* sub,
                                         const _tagOption* option, _tagResult* result)
{
    std::vector<int> tickets;
    if (!refineEvent(chara, &tickets, trigger, sub, option)) {
        return nullptr;
    }
    // The dereference holds because refineEvent returns true only when the character has a table.
    picojson::array& rows = *getEventList(chara);
    // The pack keys do not change within one draw; the packs are searched afresh.
    Util::SearchCharaInfo info;
    info.set(chara, Util::SEARCH_ALL);

    picojson::object* chosen = nullptr;
    while (!tickets.empty()) {
        // A position among the tickets, not a row index: for {0, 0, 2}, positions 0 and 1 both
        // lead to row 0, giving it twice the chance of row 2.
        const auto position = static_cast<size_t>(Util::getRandom(0, static_cast<int>(tickets.size()) - 1));
        picojson::object& row = rows[static_cast<size_t>(tickets[position])].get<picojson::object>();
        if (existEventVoices(info, chara, row)) {
            chosen = &row;
            break;
        }
        // A failing row loses only the drawn ticket; its other tickets
        // stay and may be drawn and tested again.
        tickets.erase(tickets.begin() + static_cast<std::ptrdiff_t>(position));
    }
    if (chosen == nullptr) {
        return nullptr;
    }
    if (result != nullptr) {
        if (const picojson::value* group = member(*chosen, kGroupKey)) {
            result->group = wholeNumber(*group);
        }
        // at() finds the member because passesTrigger lets no row through without it.
        Util::existPicojsonKey(chosen->at(kTriggersKey).get<picojson::object>(), trigger, &result->eventNames);
    }
    return chosen;
}

// Resolves the current character once and hands that id on, so the filtering and the draw work on
// the same table.
picojson::object* EventManager::getEvent(const std::string& trigger, const char* sub, const _tagOption* option,
                                         _tagResult* result)
{
    return getEvent(DataManager::getInstance()->nowCharaID, trigger, sub, option, result);
}
