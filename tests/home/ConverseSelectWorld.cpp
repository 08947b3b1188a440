/*
 * Opens the topic list over a downloading screen and gathers what it reports. The set-up empties
 * the saved flags and starts the screen, openList makes the list the screen's sub-window, and the
 * list then calls back into the fixture, which adds to its reports. A topic can be looked up only
 * once a list is open, because the search goes through that list's buttons.
 */
#include "tests/home/ConverseSelectWorld.h"

#include "core/PurchaseManager.h"
#include "save/SaveManager.h"
#include "ui/MenuEx.h"

#include <gtest/gtest.h>

namespace home_test {

void ConverseSelectWorld::SetUp()
{
    PurchaseWorld::SetUp();
    // An empty map drops whatever an earlier test stored under this key.
    SaveManager::getInstance()->getSaveData()["first_flag_info"] = engine::Value(engine::ValueMap{});
    runDownloadScreen(false);
}

void ConverseSelectWorld::onConverseSelected(ConverseSelectLayer* layer)
{
    reports.push_back({layer->selectKind, layer->selectId, layer->selectValue});
}

ConverseSelectLayer* ConverseSelectWorld::openList(int charaId, bool throughEntry)
{
    list = ConverseSelectLayer::create(screen, charaId, this);
    EXPECT_NE(list, nullptr);
    if (list == nullptr) {
        return nullptr;
    }
    screen->current = list;
    screen->setSubWindowCallback(&screen->current);
    EXPECT_TRUE(list->show(screen));
    harness().stepSeconds(0.15);
    if (throughEntry) {
        harness().stepSeconds(1.0);
    }
    return list;
}

void ConverseSelectWorld::putPacksOf(const std::string& charaName)
{
    for (const char* pack : {"_base.zip", "_voice01.zip"}) {
        putDownloaded(charaName + pack, 1);
    }
    PurchaseManager::saveSuccessTimeConnectFileList();
}

MenuEx* ConverseSelectWorld::topic(const std::string& label) const
{
    for (MenuEx* button : list->getTopicButtons()) {
        std::vector<std::string> payload;
        // A topic button carries two strings, the second being its label.
        if (button->getOptionStrings(&payload) && payload.size() == 2 && payload[1] == label) {
            return button;
        }
    }
    return nullptr;
}

} // namespace home_test
