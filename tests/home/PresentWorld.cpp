/*
 * Sets up tests of the present list: SetUp prepares the save flags, counts save commits and runs a
 * PresentScreen, then open() puts a PresentSelectLayer on it. open() clears the recorded calls and
 * the write count last, so a test sees what its own taps caused. The tap helpers find a row's
 * buttons through their option value and then step the harness clock so the result has happened on
 * return.
 */
#include "tests/home/PresentWorld.h"

#include "engine/files/FileUtils.h"
#include "save/SVFirstFlag.h"
#include "save/SVNewFlag.h"
#include "save/SaveFileUtil.h"
#include "save/SaveManager.h"
#include "tests/home/DownloadedPacks.h"
#include "ui/MenuEx.h"
#include "ui/ScrollViewEx.h"

namespace home_test {

PresentScreen* PresentScreen::create(test_support::CallRecorder* calls)
{
    return engine::createRef<PresentScreen>(calls);
}

bool PresentScreen::init(test_support::CallRecorder* calls)
{
    calls_ = calls;
    return PurchaseScene::init(nullptr, false);
}

bool PresentScreen::onPresentItemSelect(PresentSelectLayer* window)
{
    // Recorded before the default runs, so "select" stands ahead of whatever the default leads to.
    calls_->record("select");
    return PresentSelectLayer::Callback::onPresentItemSelect(window);
}

void PresentScreen::onPresentItemSelected(PresentSelectLayer* /*window*/)
{
    calls_->record("selected");
}

void PresentWorld::SetUp()
{
    CharacterWorld::SetUp();
    standInDownloadedPacks({"akari_base", "tsubame_base"});
    ASSERT_TRUE(SVFirstFlag::getInstance()->save("present_tutorial", true));
    (void)SVNewFlag::getInstance()->setPresentItem(false);
    // The real rename still runs after the count, so commits reach the disk as usual.
    SaveFileUtil::setRenameStep([this](const std::string& from, const std::string& to) {
        ++writes;
        return engine::FileUtils::getInstance()->renameFile(from, to);
    });
    screen = PresentScreen::create(&calls());
    harness().runScene(screen);
}

void PresentWorld::TearDown()
{
    // The installed step captures this fixture, so it must go before the fixture does.
    SaveFileUtil::setRenameStep(nullptr);
    window.reset();
    CharacterWorld::TearDown();
}

void PresentWorld::own(const std::vector<int>& counts)
{
    // Items past the end of the list are set to 0: {2, 5} gives item 0 two, item 1 five and items
    // 2 to 6 none.
    for (int id = 0; id < 7; ++id) {
        const int count = id < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(id)] : 0;
        ASSERT_TRUE(SaveManager::getInstance()->setPresentCount(id, count));
    }
}

PresentSelectLayer* PresentWorld::open(int chara)
{
    window.reset(PresentSelectLayer::create(screen, chara, screen));
    if (!window) {
        ADD_FAILURE() << "no present list";
        return nullptr;
    }
    screen->current = window.get();
    screen->setSubWindowCallback(&screen->current);
    EXPECT_TRUE(window->show(screen));
    harness().stepSeconds(0.3);
    calls().clear();
    writes = 0;
    return window.get();
}

std::vector<MenuEx*> PresentWorld::rowButtons(int itemId)
{
    std::vector<MenuEx*> row;
    for (MenuEx* button : harness().findAll<MenuEx>(window->listView->getContainer())) {
        int id = -1;
        if (button->getOptionValue(&id) && id == itemId) {
            row.push_back(button);
        }
    }
    return row;
}

void PresentWorld::tapGive(int itemId)
{
    std::vector<MenuEx*> row = rowButtons(itemId);
    // Stops before row[2] is read from a shorter row.
    ASSERT_EQ(row.size(), 4u) << "item " << itemId;
    harness().tapNode(row[2]);
    harness().stepSeconds(0.3);
}

void PresentWorld::tapCount(int itemId)
{
    std::vector<MenuEx*> row = rowButtons(itemId);
    ASSERT_EQ(row.size(), 4u) << "item " << itemId;
    harness().tapNode(row[3]);
    harness().stepSeconds(0.3);
}

void PresentWorld::answer(const std::string& caption)
{
    EXPECT_TRUE(harness().tapLabel(caption)) << "no button " << caption;
    harness().stepSeconds(0.5);
}

} // namespace home_test
