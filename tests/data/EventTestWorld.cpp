/*
 * Builds a small two-character world on disk and in the singletons, and gives tests short calls to
 * change it and to read what an event draw did. SetUp writes the tables and a default save tree, a
 * test then adds rows, voices, packs or a clock time, and load() starts the data layer from those
 * files. Rows therefore have to be written before load(). Random numbers come from a script held
 * by the fixture, which lets reachable() list the outcomes of a draw by repeating it with one raw
 * value after another.
 */
#include "tests/data/EventTestWorld.h"

#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "save/SVOption.h"
#include "save/SVSituation.h"
#include "save/SaveManager.h"
#include "tests/data/EventRows.h"
#include "tests/save/SaveTestFixture.h"
#include "tests/support/ZipPackBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace data_test {

using engine::Value;
using engine::ValueVector;

namespace {

// The purchase ids are the numbers that registerVoiceSets takes: 2 and 3 are akari's voice sets,
// both linked to akari_base.
const char* const kRelativeTable = R"({
  "base_characters": [
    {"chara_id": 0, "chara_name": "akari", "event_file": "event_akari.json"},
    {"chara_id": 1, "chara_name": "tsubame", "event_file": "event_tsubame.json"}
  ],
  "costumes": {
    "akari": [{"costume_id": 0, "costume_name": "akari_c00"}],
    "tsubame": [{"costume_id": 0, "costume_name": "tsubame_c00"}]
  },
  "purchases": [
    {"purchase_id": 1, "purchase_name": "akari_base", "chara_name": "akari", "base_flag": true},
    {"purchase_id": 2, "purchase_name": "akari_voice01", "coherence_purchase_name": "akari_base",
     "voice_flag": true, "voice_type": 0, "situation_type": 1},
    {"purchase_id": 3, "purchase_name": "akari_voice02", "coherence_purchase_name": "akari_base",
     "voice_flag": true, "voice_type": 1, "situation_type": 2},
    {"purchase_id": 5, "purchase_name": "tsubame_base", "chara_name": "tsubame", "base_flag": true}
  ]
})";

// Akari's entry also searches her two voice archives, while her costume entry searches the base
// archive alone.
const char* const kResourceTable = R"({
  "akari": {"search": ["akari_base.zip", "akari_voice01.zip", "akari_voice02.zip"]},
  "akari_c00": {"search": ["akari_base.zip"]},
  "tsubame": {"search": ["tsubame_base.zip"]},
  "common_res": {"search": ["common_res.zip"]}
})";

} // namespace

// Both characters get an empty event table, because a missing event file makes DataManager::init()
// fail for everyone.
void EventTestWorld::SetUp()
{
    DataTestWorld::SetUp();
    std::filesystem::create_directories(root + "sample");
    put(root + "json/relative_table.json", kRelativeTable);
    put(root + "json/resource_table.json", kResourceTable);
    writeTable(0, "[]");
    writeTable(1, "[]");
    engine::FileUtils::getInstance()->setSearchPaths({"json/", "sample/"});
    tree() = save_test::defaultTree(2);
}

void EventTestWorld::TearDown()
{
    // The scripted source captures this fixture, so it is removed before the fixture goes away; a
    // later draw would otherwise read a dead object.
    Util::setRandomSource({});
    DataTestWorld::TearDown();
}

void EventTestWorld::writeTable(int chara, const std::string& rowsJson)
{
    // Any number other than 0 writes tsubame's file.
    const char* name = chara == 0 ? "akari" : "tsubame";
    put(root + "json/event_" + name + ".json", std::string(R"({"イベントアクション": )") + rowsJson + "}");
}

void EventTestWorld::load()
{
    initData();
    // A failed ASSERT leaves only this function; the calling test goes on with its next line.
    ASSERT_TRUE(data()->eventManager.existEventJson(0)) << "akari's table did not load";
    ASSERT_TRUE(data()->setNowChara(0, 0));
}

void EventTestWorld::loadRows(const std::string& rowsJson)
{
    writeTable(0, rowsJson);
    load();
}

void EventTestWorld::shipVoices(std::initializer_list<std::string> names)
{
    for (const std::string& name : names) {
        // Four bytes, the signature that starts an Ogg page, stand in for a voice; there is no
        // audio to play.
        put(root + "sample/" + name, "OggS");
    }
}

void EventTestWorld::shipVoicesOf(std::initializer_list<int> numbers)
{
    for (int n : numbers) {
        put(root + "sample/" + voiceOf(n), "OggS");
    }
}

void EventTestWorld::downloadPack(const std::string& archive, std::initializer_list<std::string> names)
{
    test_support::ZipPackBuilder pack;
    for (const std::string& name : names) {
        pack.add(name, "OggS");
    }
    // The archive name must be one that the resource table searches if its voices are to be found.
    ASSERT_TRUE(pack.write(download + archive)) << archive;
}

void EventTestWorld::registerVoiceSets(int chara, std::vector<int> ids)
{
    ValueVector list;
    for (int id : ids) {
        list.emplace_back(id);
    }
    // Replaces the whole list, so ids from an earlier call are not kept.
    record(chara)["set_voice_list"] = Value(list);
}

void EventTestWorld::setBirthday(int month, int day)
{
    SVOption::getInstance()->setBirthday(month, day);
}

void EventTestWorld::setNow(int year, int month, int day, int hour, int minute)
{
    const double seconds = Util::convDateToTime(year, month, day, hour, minute, 0);
    // The fraction is cut off while the value is still in seconds, so the clock stands on a whole
    // second.
    engine::DeviceClock::setFixedMillis(static_cast<int64_t>(seconds) * 1000);
}

// The values must not be empty, since the last one is looked up by size() - 1. With {3, 7} the
// draws give 3, 7, 7 and so on, and draws() counts them from this call on.
void EventTestWorld::scriptDraws(std::vector<uint32_t> values)
{
    draws_ = 0;
    Util::setRandomSource([this, values = std::move(values)]() {
        const size_t at = std::min(static_cast<size_t>(draws_), values.size() - 1);
        ++draws_;
        return values[at];
    });
}

int EventTestWorld::action(const picojson::object* row)
{
    return row == nullptr ? -1 : EventManager::getActionNumber(*row);
}

std::set<int> EventTestWorld::reachable(const std::function<picojson::object*()>& draw)
{
    std::set<int> actions;
    for (uint32_t value = 0; value < 16; ++value) {
        // The script restarts for each value, so every random number within one pass is the same.
        // Repeated results merge in the set, and a pass that draws no row adds -1.
        scriptDraws({value});
        actions.insert(action(draw()));
    }
    return actions;
}

EventTestWorld::Situation EventTestWorld::situation(int chara)
{
    SVSituation* record = SVSituation::getInstance();
    Situation now{record->getGroup(chara), record->getNextGroup(chara), record->getGroupMax(chara), {}};
    record->getRegist(&now.bag, chara);
    return now;
}

void EventTestWorld::storeSituation(const Util::Date& setDate, int group, int next, int max, std::vector<int> bag,
                                    int chara)
{
    SVSituation* record = SVSituation::getInstance();
    // A set date that cannot be stored ends the call here, with the groups and the bag unchanged.
    ASSERT_TRUE(record->setDate(setDate, chara));
    record->setGroup(group, chara);
    record->setNextGroup(next, chara);
    record->setGroupMax(max, chara);
    record->setRegist(bag, chara);
}

std::vector<int> EventTestWorld::tickets(const std::string& trigger, const char* sub,
                                         const EventManager::_tagOption* option)
{
    std::vector<int> list;
    if (!events().refineEvent(0, &list, trigger, sub, option)) {
        // An empty list would be a valid answer, so a refusal gets a value of its own.
        return {-1};
    }
    return list;
}

} // namespace data_test
