// The event tables of the sample characters: complete rows, voices that exist
// where the lookup finds them, and every trigger answered through the real choice.
#include "data/DataManager.h"

#include "android/AndroidDesktop.h"
#include "core/ResourceSearchPaths.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "home/EventControlConverse.h"
#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "engine/audio/OggDuration.h"
#include "save/SVOption.h"
#include "save/SaveManager.h"
#include "tests/data/EventTestWorld.h"
#include "tests/save/SaveTestFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ZipPackBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;

// The index is the character id. The names also serve to check which character a pack belongs to.
const char* const kCharaNames[] = {"akari", "tsubame", "shion"};

// The sample resources in place of the fixture's own files.
class SampleEventTablesTest : public data_test::EventTestWorld {
protected:
    // Takes the place of the base SetUp and does not call it. Resources are read from the sample
    // folder, while saves and downloads go to the temporary directory, so the tests leave the
    // samples unchanged.
    void SetUp() override
    {
        root = test_support::resourceDir();
        writable = dir.str() + "save/";
        download = writable + "download/";
        fs::create_directories(download);
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        files->setWritablePath(writable);
        files->setSearchPaths(resourceSearchPaths());
        android_desktop::registerAll();
        // A fixed clock keeps event choices that depend on the date the same from run to run.
        engine::DeviceClock::setFixedMillis(data_test::kNowMillis);
        tree() = save_test::defaultTree(3);
        // The paths and the save tree have to be set before this call, because the data is built
        // from them.
        initData();
        // Event tables are loaded in id order and loading ends at one without rows, so finding the
        // table of character 2 shows that 0 and 1 were loaded as well.
        ASSERT_TRUE(data()->eventManager.existEventJson(2));
    }

    // Zips every pack folder of the sample set into the download folder.
    void downloadAllPacks() const
    {
        // A folder becomes a zip of the same name, with its files side by side at the top level.
        // Subfolders are not descended into.
        for (const auto& folder : fs::directory_iterator(packsDir())) {
            test_support::ZipPackBuilder pack;
            for (const auto& file : fs::directory_iterator(folder.path())) {
                pack.add(file.path().filename().string(), test_support::readWholeFile(file.path()));
            }
            ASSERT_TRUE(pack.write(download + folder.path().filename().string() + ".zip"));
        }
    }

    static fs::path packsDir() { return fs::path(test_support::resourceDir()) / "server" / "packs"; }
    picojson::array& rows(int chara) { return *data()->eventManager.getEventList(chara); }
    std::vector<int> groups(int chara)
    {
        std::vector<int> found;
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // recorded and the list is returned as it is.
        EXPECT_TRUE(data()->registSituationGroup(&found, chara));
        return found;
    }
};

TEST_F(SampleEventTablesTest, EveryRowIsCompleteAndItsVoicesExistWhereTheyBelong)
{
    for (int chara = 0; chara < 3; ++chara) {
        SCOPED_TRACE(kCharaNames[chara]);
        std::set<std::string> actions;
        for (const picojson::value& value : rows(chara)) {
            const picojson::object& row = value.get<picojson::object>();
            const std::string& action = row.at("アクション名").get<std::string>();
            SCOPED_TRACE(action);
            // Converse questions find their answer by action name, so two rows of one character
            // with the same name could not be told apart.
            EXPECT_TRUE(actions.insert(action).second) << "duplicate action";
            EXPECT_GT(EventManager::getActionNumber(row), 0);
            EXPECT_FALSE(row.at("イベント名").get<picojson::object>().empty());
            // An alarm notice registers with the voice of its group, so every one has a group.
            for (const auto& [trigger, sub] : row.at("イベント名").get<picojson::object>()) {
                // This tests for a prefix, as the trigger names continue with the kind of alarm in
                // brackets.
                if (trigger.rfind("アラーム通知時", 0) == 0) {
                    EXPECT_TRUE(row.count("グループ番号") == 1 && row.at("グループ番号").is<double>()) << trigger;
                }
            }

            // Every row names a pack of its own character.
            const std::string& pack = row.at("セーブパック名").get<std::string>();
            EXPECT_EQ(JsonDataConversion::getPurchaseNameToCharaName(pack), kCharaNames[chara]);
            // Bit 0 of the item type marks a base pack, whose voices lie in the sample folder of
            // the resources. Type 3 has the bit and is looked up there, while type 2 does not and
            // is looked up in the folder named after the pack.
            const bool base = (JsonDataConversion::getPurchaseItemType(pack) & 1) != 0;
            const fs::path folder = base ? fs::path(test_support::resourceDir()) / "sample" : packsDir() / pack;

            const picojson::array& steps = row.at("events").get<picojson::array>();
            EXPECT_FALSE(steps.empty());
            for (const picojson::value& stepValue : steps) {
                const picojson::object& step = stepValue.get<picojson::object>();
                EXPECT_FALSE(step.at("details").get<picojson::array>().empty());
                const fs::path voice = folder / Util::getSoundFileName(chara, step.at("sound").get<std::string>());
                const std::optional<double> seconds = engine::OggDuration::read(voice.string());
                // The test stops here without a duration, because the next line reads the value.
                ASSERT_TRUE(seconds.has_value()) << voice;
                // Rejects a voice file that is readable but holds next to no sound.
                EXPECT_GT(*seconds, 0.3);
            }
        }
    }
}

TEST_F(SampleEventTablesTest, EveryTriggerHasAPlayableEventForEveryCharacter)
{
    // Some rows can be chosen only while their pack is in the download folder, so all packs are
    // put there before asking.
    downloadAllPacks();
    SVOption::getInstance()->setBirthday(3, 5);
    // The second name is the subdivision of the trigger, and it is null for triggers that have
    // none.
    const std::pair<const char*, const char*> triggers[] = {
        {"起動時", nullptr}, {"タッチ時", nullptr}, {"誕生日", nullptr}, {"キャラ切替時", nullptr},
        {"贈り物", "良い"}, {"贈り物", "普通"},
        {"アラーム通知時（おはよう）", "通知した瞬間"}, {"アラーム通知時（おはよう）", "アプリを起動した時"},
        {"アラーム通知時（おでかけ）", "通知した瞬間"}, {"アラーム通知時（おでかけ）", "アプリを起動した時"},
        {"アラーム通知時（おやすみ）", "通知した瞬間"}, {"アラーム通知時（おやすみ）", "アプリを起動した時"},
    };
    // The touch game draws in its situation and skips the registration test.
    const EventManager::_tagOption touchGame{0, 1, false, true};
    const std::pair<const char*, const char*> touchTriggers[] = {
        {"触れ合う（開始）", nullptr}, {"触れ合う（タッチ）", "良い"}, {"触れ合う（タッチ）", "普通"},
        {"触れ合う（タッチ）", "悪い"}, {"触れ合う（結果）", "良い"}, {"触れ合う（結果）", "普通"},
        {"触れ合う（結果）", "悪い"},
    };
    for (int chara = 0; chara < 3; ++chara) {
        SCOPED_TRACE(kCharaNames[chara]);
        // The boot and alarm calls further down take no character, so the current one has to be
        // switched before they are asked.
        ASSERT_TRUE(data()->setNowChara(chara, 0));
        for (auto [trigger, sub] : triggers) {
            EXPECT_NE(data()->eventManager.getEvent(chara, trigger, sub), nullptr) << trigger << (sub ? sub : "");
        }
        for (auto [trigger, sub] : touchTriggers) {
            EXPECT_NE(data()->eventManager.getEvent(chara, trigger, sub, &touchGame), nullptr)
                << trigger << (sub ? sub : "");
        }
        EXPECT_NE(data()->getBootEvent(), nullptr);
        // Seven skipped days must produce an event and zero must not. Both values are tried on the
        // same character, so nothing but the day count can make the difference.
        ASSERT_TRUE(SaveManager::getInstance()->setCharaBootDiffDay(7, chara));
        EXPECT_NE(data()->getDiffBootEvent(), nullptr);
        ASSERT_TRUE(SaveManager::getInstance()->setCharaBootDiffDay(0, chara));
        EXPECT_EQ(data()->getDiffBootEvent(), nullptr) << "a skipped-days event must need skipped days";
        // Every alarm kind registers with its voice: wake-up, going out and bedtime.
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_FALSE(data()->getAlarmVoiceNoticeEvent(kind, 0).empty()) << "kind " << kind;
        }
    }
}

TEST_F(SampleEventTablesTest, EveryTopicOfTheListHasQuestionsThatTheCharacterAnswers)
{
    picojson::object* icon = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_CONVERSE, "icon");
    ASSERT_NE(icon, nullptr);
    // The template from which readInfos builds the icon file names. Taking it from the layout
    // table means the existence check below covers the names that really result.
    const std::string nameTemp = icon->at("name_temp").get<std::string>();
    for (int chara = 0; chara < 3; ++chara) {
        SCOPED_TRACE(kCharaNames[chara]);
        const picojson::object* row = JsonDataConversion::getCharaIDToJson(chara);
        ASSERT_NE(row, nullptr);
        // The file travels in the character's base pack.
        const fs::path file = packsDir() / JsonDataConversion::getCharaIDToCharaItemName(chara) /
                              row->at("converse").get<std::string>();
        const std::string text = test_support::readWholeFile(file);
        picojson::object topics;
        std::string error;
        // The text is also parsed here, apart from readInfos, to have the raw entries to compare
        // its result with.
        ASSERT_TRUE(Util::parsePicojson(text, &topics, &error)) << file << ": " << error;

        // The topics the list shows: the self-introduction and every everyday voice pack.
        std::vector<int> listed{0};
        for (int id : JsonDataConversion::getCharaIDToPurchaseIDs(chara)) {
            const picojson::object* pack = JsonDataConversion::getPurchaseIDToJson(id);
            // Bit 1 of the item type marks a pack with voices, and voice type 0 narrows these to
            // the everyday ones. The situation type of such a pack is the number of its topic.
            if (pack != nullptr && (JsonDataConversion::getPurchaseItemType(*pack) & 2) != 0 &&
                JsonDataConversion::getVoiceType(*pack) == 0) {
                listed.push_back(static_cast<int>(pack->at("situation_type").get<double>()));
            }
        }
        // Equal counts catch a topic in the file that the list would not offer. The opposite case,
        // a listed topic without questions in the file, is caught in the loop below.
        EXPECT_EQ(topics.size(), listed.size());
        for (int topic : listed) {
            SCOPED_TRACE(topic);
            std::vector<EventControlConverse::_tagInfo> infos;
            ASSERT_TRUE(EventControlConverse::readInfos(text, topic, nameTemp, &infos));
            // Topic numbers are text keys in the file, so topic 0 is found under "0". A smaller
            // count would mean that readInfos dropped an entry it could not use.
            EXPECT_EQ(infos.size(), topics.at(std::to_string(topic)).get<picojson::array>().size()) << "none left out";
            for (const EventControlConverse::_tagInfo& info : infos) {
                // A question whose action name has no row in the character's event table would
                // stay without an answer.
                EXPECT_NE(data()->eventManager.getEventFromAction(chara, info.actionName), nullptr) << info.actionName;
                EXPECT_TRUE(fs::exists(fs::path(test_support::resourceDir()) / "image" / info.iconFile)) << info.iconFile;
            }
        }
    }
}

TEST_F(SampleEventTablesTest, VoiceSetRowsNeedTheirDownloadedPack)
{
    const EventManager::_tagOption touchGame{0, 1, false, true};
    // The row itself is in the table, as the second call shows, so the missing pack is the reason
    // for the null.
    EXPECT_EQ(data()->eventManager.getEvent(0, "触れ合う（タッチ）", "良い", &touchGame), nullptr);
    downloadAllPacks();
    // Nothing is loaded again in between, so the presence of the pack is checked when the event is
    // asked for and not when the tables are read.
    EXPECT_NE(data()->eventManager.getEvent(0, "触れ合う（タッチ）", "良い", &touchGame), nullptr);
}

TEST_F(SampleEventTablesTest, SituationGroupsFollowTheRegisteredVoiceSets)
{
    // Without a registered voice set a character falls back on its base groups, and how many there
    // are differs between characters.
    EXPECT_EQ(groups(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(groups(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(groups(2), (std::vector<int>{0})); // shion's base wake-up rows are group 0
    // A registered set takes the place of the base groups instead of adding to them, so 0, 1 and 2
    // disappear from the result.
    ASSERT_TRUE(SaveManager::getInstance()->setRegistVoiceSet({{2, 1}}, 0));
    EXPECT_EQ(groups(0), (std::vector<int>{3, 4}));
    ASSERT_TRUE(SaveManager::getInstance()->setRegistVoiceSet({{3, 1}}, 0));
    // The second registration replaces the first one. If they added up, the groups 3 and 4 would
    // still be listed.
    EXPECT_EQ(groups(0), (std::vector<int>{5}));
    ASSERT_TRUE(SaveManager::getInstance()->setRegistVoiceSet({{9, 1}}, 2));
    // Group numbers count separately for each character, so another set of another character can
    // give 3 and 4 again.
    EXPECT_EQ(groups(2), (std::vector<int>{3, 4}));
}

} // namespace
