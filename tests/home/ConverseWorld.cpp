/*
 * Brings up the home screen in its conversation mode from zipped sample packs and steps it through
 * questions, answers and topic changes. The set-up reloads the tables and zips two packs first,
 * because a topic opened later takes its questions from them. The control is looked up in the
 * running scene on each call, so it follows a scene change, while the home pointer moves on only
 * when untilNewHome finds the next screen.
 */
#include "tests/home/ConverseWorld.h"

#include "android/ContentDownloader.h"
#include "core/PurchaseManager.h"
#include "core/SoundManager.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "save/SVFirstFlag.h"
#include "save/SaveManager.h"
#include "scenes/BaseScene.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipPackBuilder.h"
#include "ui/MenuEx.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace home_test {

namespace fs = std::filesystem;

void ConverseWorld::SetUp()
{
    MainSceneWorld::SetUp();
    // Read again over the whole sample set: the pack search table is in json/download/.
    JsonTableManager::releaseInstance();
    (void)JsonTableManager::getInstance();
    (void)SVFirstFlag::getInstance()->set("converse_tutorial", true);
    downloadPack("akari_base");
    downloadPack("akari_voice01");
}

// With converseFile given, the folder's entries whose names start with converse_ are left out and
// the text goes in as converse_akari.json instead.
void ConverseWorld::downloadPack(const std::string& pack, const std::string& converseFile)
{
    test_support::ZipPackBuilder zip;
    const fs::path folder = fs::path(test_support::resourceDir()) / "server" / "packs" / pack;
    for (const auto& file : fs::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        if (converseFile.empty() || name.rfind("converse_", 0) != 0) {
            zip.add(name, test_support::readWholeFile(file.path()));
        }
    }
    if (!converseFile.empty()) {
        zip.add("converse_akari.json", converseFile);
    }
    const std::string target = android_desktop::ContentDownloader::folder();
    fs::create_directories(target);
    ASSERT_TRUE(zip.write(target + "/" + pack + ".zip")) << pack;
    // On the device and current: the topic list asks for no download.
    ASSERT_TRUE(SaveManager::getInstance()->setDownloadDataVersion(pack + ".zip", 1));
    PurchaseManager::saveSuccessTimeConnectFileList();
}

// The topic travels as text in the return info, so topic 1 is passed as "1". If the screen settles
// in another mode, control() gives null.
EventControlConverse* ConverseWorld::openTopic(int topic)
{
    const MainScene::_tagReturnInfo info{MainScene::RETURN_CONVERSE, std::to_string(topic)};
    return open(&info) != nullptr ? control() : nullptr;
}

EventControlConverse* ConverseWorld::control() const
{
    auto* scene = dynamic_cast<MainScene*>(engine::Director::getInstance()->getRunningScene());
    return scene != nullptr ? dynamic_cast<EventControlConverse*>(scene->getEventControl()) : nullptr;
}

// infos and choices share their index, so the question found at infos[1] has its nodes in
// choices[1]. A miss fails the test but still has to return a reference, to one static entry that
// later misses share.
EventControlConverse::Choice& ConverseWorld::choice(const std::string& question)
{
    static EventControlConverse::Choice none;
    EventControlConverse* converse = control();
    if (converse != nullptr) {
        for (std::size_t i = 0; i < converse->infos.size(); ++i) {
            if (converse->infos[i].question == question && converse->choices.count(static_cast<int>(i)) != 0) {
                return converse->choices.at(static_cast<int>(i));
            }
        }
    }
    ADD_FAILURE() << "no question \"" << question << "\"";
    return none;
}

void ConverseWorld::hearAnswer(const std::string& question)
{
    harness().tapNode(choice(question).button);
    harness().stepSeconds(1.1);
    EXPECT_TRUE(home->eventPlayer->playing) << question;
    // At most 600 frames, or 10 s, for the answer to end; the 0.6 s after it bring the questions
    // back.
    for (int frame = 0; frame < 600 && home->eventPlayer->playing; ++frame) {
        harness().stepSeconds(1.0 / 60.0);
    }
    harness().stepSeconds(0.6);
}

int ConverseWorld::confirmTopic(const std::string& label)
{
    auto* list = dynamic_cast<ConverseSelectLayer*>(home->subWindow);
    MenuEx* topic = nullptr;
    for (MenuEx* button : list != nullptr ? list->getTopicButtons() : std::vector<MenuEx*>{}) {
        std::vector<std::string> payload;
        if (button->getOptionStrings(&payload) && payload.size() == 2 && payload[1] == label) {
            topic = button;
        }
    }
    if (topic == nullptr) {
        ADD_FAILURE() << "no topic \"" << label << "\" listed";
        return -1;
    }
    harness().tapNode(topic);
    harness().stepSeconds(0.6);
    // Read with the confirmation open but not yet answered, so a caller can compare it with the
    // volume 0.6 s after the yes.
    const int volume = SoundManager::getInstance()->getSoundBGMVolume();
    EXPECT_TRUE(harness().tapLabel("はい"));
    harness().stepSeconds(0.6);
    return volume;
}

MainScene* ConverseWorld::untilNewHome(MainScene* old)
{
    for (int frame = 0; frame < 600; ++frame) {
        harness().stepSeconds(1.0 / 60.0);
        auto* scene = dynamic_cast<MainScene*>(engine::Director::getInstance()->getRunningScene());
        // A scene counts only once it differs from the old one and the change flag is down. The
        // old pointer is compared but not followed, so that screen may already be gone.
        if (scene != nullptr && scene != old && !BaseScene::_changingScene) {
            home = scene;
            harness().stepSeconds(0.1);
            return scene;
        }
    }
    return nullptr;
}

} // namespace home_test
