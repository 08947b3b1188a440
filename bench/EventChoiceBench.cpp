// Choosing an event for a trigger: 500 rows of which 50 answer it, every voice in
// a zip pack of the download folder, found through the real four-place lookup.
#include "android/AndroidDesktop.h"
#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Value.h"
#include "save/SaveManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipPackBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Builds a one-character data set in a temporary folder and times how the event manager picks from
// it. EventWorld is the fixture: its constructor writes the tables and packs, then points the file
// lookup at them, then fills the save data and lastly initialises the data manager, so that the
// later steps find what the earlier ones left. The benchmarks build one world before their loop
// and ask for character 0 and the touch trigger. They reach the event manager through a singleton
// that the world's destructor releases, so their reference is valid no longer than the world.
constexpr int kRows = 500;
// Has to divide kRows evenly, since the quotient is used as a step: 500 / 50 = 10, so rows 0, 10,
// 20 and so on up to 490 pass.
constexpr int kPassing = 50;
// Of the passing rows, these have no voice in any pack (the "missing" variant).
constexpr int kMissing = 40;

// Indexed by row % 5, so the length must stay five. The first entry gets 50 rows and the other
// four 100, because half of the multiples of five are passing rows.
const char* const kOtherTriggers[] = {"起動時", "隔日起動時", "誕生日", "キャラ切替時", "贈り物"};

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before the next step reads it. The folder must already exist.
void put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Gives the name both for a row's sound field and for the pack entry, which keeps the two in step:
// row 10 is akari_0010.ogg.
std::string voice(int row)
{
    char name[32];
    std::snprintf(name, sizeof(name), "akari_%04d.ogg", row);
    return name;
}

// The world: one character whose base pack holds the voices of the other rows and
// whose voice set (registered) holds those of the touch rows.
class EventWorld {
public:
    explicit EventWorld(bool someMissing)
    {
        const std::string root = dir.str() + "res/";
        const std::string writable = dir.str() + "save/";
        std::filesystem::create_directories(root + "json");
        std::filesystem::create_directories(writable + "download");
        // Purchase 2 is the voice set that the save data below registers for the character. Its
        // name matches the pack name written into the passing rows.
        put(root + "json/relative_table.json", R"({
          "base_characters": [{"chara_id": 0, "chara_name": "akari", "event_file": "event_akari.json"}],
          "costumes": {"akari": [{"costume_id": 0, "costume_name": "akari_c00"}]},
          "purchases": [
            {"purchase_id": 1, "purchase_name": "akari_base", "chara_name": "akari", "base_flag": true},
            {"purchase_id": 2, "purchase_name": "akari_voice01", "coherence_purchase_name": "akari_base",
             "voice_flag": true, "voice_type": 0, "situation_type": 1}]})");
        put(root + "json/resource_table.json", R"({
          "akari": {"search": ["akari_base.zip", "akari_voice01.zip"]},
          "akari_c00": {"search": ["akari_base.zip"]},
          "common_res": {"search": ["common_res.zip"]}})");

        std::string rows = R"({"イベントアクション": [)";
        test_support::ZipPackBuilder base;
        test_support::ZipPackBuilder voiceSet;
        const std::string ogg(3000, 'v');
        for (int i = 0; i < kRows; ++i) {
            // Every tenth row answers the touch trigger.
            const bool passing = i % (kRows / kPassing) == 0;
            // Row 7 takes entry 7 % 5 = 2 of the other triggers, while row 10 passes and takes the
            // touch trigger.
            const std::string trigger = passing ? "タッチ時" : kOtherTriggers[i % 5];
            char head[160];
            // Event names count from 1 and voices from 0, so row 0 is event_1 with akari_0000.ogg.
            // The Japanese text takes three bytes a character in UTF-8, and the longest head still
            // stays under 100 bytes.
            std::snprintf(head, sizeof(head), R"(%s{"アクション名": "event_%d", "イベント名": {"%s": ""}, )",
                          i == 0 ? "" : ", ", i + 1, trigger.c_str());
            rows += head;
            rows += passing ? R"("セーブパック名": "akari_voice01", )" : R"("セーブパック名": "akari_base", )";
            rows += R"("events": [{"sound": ")" + voice(i) + R"(", "voice_text": "…", "details": [{"face": "1"}]}]})";
            // Other rows go to the base pack in both variants. With missing voices, a passing row
            // is packed when i / 10 is at least 40, so rows 400 to 490 give ten voices and rows 0
            // to 390 give none.
            if (!passing) {
                base.add(voice(i), ogg);
            } else if (!someMissing || i / (kRows / kPassing) >= kMissing) {
                voiceSet.add(voice(i), ogg);
            }
        }
        put(root + "json/event_akari.json", rows + "]}");
        if (!base.write(writable + "download/akari_base.zip")
            || !voiceSet.write(writable + "download/akari_voice01.zip")) {
            std::abort();
        }

        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        // Lets the tables written under json/ be found by their bare file names.
        files->setSearchPaths({"json/", "sample/"});
        files->setWritablePath(writable);
        android_desktop::registerAll();
        using engine::Value;
        // The tree is set in memory, so no save file is needed. The 2 in the voice list is the
        // purchase id from the table above.
        SaveManager::getInstance()->getSaveData() = engine::ValueMap{
            {"base_characters", Value(engine::ValueVector{Value(engine::ValueMap{
                                    {"set_voice_list", Value(engine::ValueVector{Value(2)})}})})},
            {"costume", Value(engine::ValueMap{{"selects", Value(engine::ValueMap{})}})},
        };
        // Created after the resource root and search paths are set, and ahead of the data
        // manager's initialisation.
        JsonTableManager::getInstance();
        if (!DataManager::getInstance()->init()) {
            std::abort();
        }
    }
    ~EventWorld()
    {
        // Released in the reverse of their dependence: the data manager first, the file access
        // under them all last.
        DataManager::releaseInstance();
        SaveManager::releaseInstance();
        JsonTableManager::releaseInstance();
        engine::FileUtils::destroyInstance();
    }

private:
    // Destroyed after the destructor body has run, so the folder outlives the services that use
    // its files.
    test_support::TempDir dir;
};

void BM_GetEvent(benchmark::State& state)
{
    // Argument 0 packs all 50 passing voices, argument 1 packs ten of them.
    EventWorld world(state.range(0) != 0);
    EventManager& events = DataManager::getInstance()->eventManager;
    for (auto _ : state) {
        benchmark::DoNotOptimize(events.getEvent(0, "タッチ時"));
    }
}
BENCHMARK(BM_GetEvent)->ArgName("missing40of50")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The filtering alone, without the draw and the voice search.
void BM_RefineEvent(benchmark::State& state)
{
    EventWorld world(false);
    EventManager& events = DataManager::getInstance()->eventManager;
    std::vector<int> tickets;
    for (auto _ : state) {
        events.refineEvent(0, &tickets, "タッチ時", nullptr, nullptr);
        benchmark::DoNotOptimize(tickets.data());
    }
}
BENCHMARK(BM_RefineEvent)->Unit(benchmark::kMicrosecond);

} // namespace
