/*
 * Builds a small world on disk for the data tests and ties the singletons to it. SetUp writes the
 * tables into a temporary folder, points the file system at it, fixes the clock and installs a
 * fresh save tree. The tables are not loaded until a test calls initData, which leaves room to
 * replace them first. TearDown releases the singletons, so no state passes from one test to the
 * next.
 */
#include "tests/data/DataTestWorld.h"

#include "android/AndroidDesktop.h"
#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "save/SaveManager.h"
#include "tests/support/SystemSingletons.h"

#include <filesystem>
#include <fstream>

namespace data_test {

using engine::ValueMap;

namespace {

// The gaps are deliberate test data: tsubame's costume ids skip 1, so an id differs from its list
// position, and one of its rows has no id.
const char* const kRelativeTable = R"({
  "base_characters": [
    {"chara_id": 0, "chara_name": "akari", "chara_title": "あかり", "prein": true, "prein_default": true,
     "event_file": "event_akari.json"},
    {"chara_id": 1, "chara_name": "tsubame", "chara_title": "つばめ", "event_file": "event_tsubame.json"},
    {"chara_id": 2, "chara_name": "shion", "chara_title": "しおん", "event_file": "event_shion.json"},
    {"chara_id": 3, "chara_name": "nokoe", "chara_title": "のこえ", "event_file": "event_nokoe.json"}
  ],
  "costumes": {
    "akari": [{"costume_id": 0, "costume_name": "akari_c00"}, {"costume_id": 1, "costume_name": "akari_c01"}],
    "tsubame": [{"costume_id": 0, "costume_name": "tsubame_c00"}, {"costume_id": 2, "costume_name": "tsubame_c02"},
                {"costume_name": "no_id"}],
    "nokoe": [{"costume_id": 0, "costume_name": "nokoe_c00"}]
  }
})";

// There is no entry for akari_c00, so a search in costume 0 falls through to the character's pack.
const char* const kResourceTable = R"({
  "akari": {"search": ["akari.zip"]},
  "akari_c01": {"search": ["akari_c01.zip"]},
  "common_res": {"search": ["common.zip"]}
})";

} // namespace

void DataTestWorld::SetUp()
{
    // The paths end in a slash because file names are appended to them directly.
    root = dir.str() + "res/";
    writable = dir.str() + "save/";
    download = writable + "download/";
    // The folders come first, since put does not create them.
    std::filesystem::create_directories(root + "json");
    std::filesystem::create_directories(download);
    put(root + "json/relative_table.json", kRelativeTable);
    put(root + "json/resource_table.json", kResourceTable);
    for (const char* name : {"akari", "tsubame", "shion"}) {
        put(root + "json/event_" + std::string(name) + ".json", R"({"イベントアクション": [{"アクション名": "event_001"}]})");
    }
    // Parses, but holds no rows: the loader stops at it and the character has no table.
    put(root + "json/event_nokoe.json", R"({"rows": []})");

    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root);
    files->setSearchPaths({"json/"});
    files->setWritablePath(writable);
    android_desktop::registerAll();
    engine::DeviceClock::setFixedMillis(kNowMillis);

    tree() = save_test::defaultTree(4);
}

void DataTestWorld::TearDown()
{
    test_support::releaseSystemSingletons();
}

void DataTestWorld::initData()
{
    // Called for its effect: the table manager exists before init runs.
    JsonTableManager::getInstance();
    DataManager::getInstance()->init();
}

ValueMap& DataTestWorld::tree()
{
    return SaveManager::getInstance()->getSaveData();
}

ValueMap& DataTestWorld::record(int chara)
{
    // The character must have a record, as the pointer is used unchecked. Changes through the
    // reference reach the live tree.
    return *SaveManager::getInstance()->getCharacter(chara);
}

ValueMap DataTestWorld::storedTree() const
{
    ValueMap stored;
    // Loads into a separate map, so the tree in memory can be compared with the file.
    SaveManager::getInstance()->loadSaveData(&stored);
    return stored;
}

void DataTestWorld::put(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace data_test
