// The present list as a person uses it on the sample set: akari's levels give the
// items 0 (花束) 5 up-points, 1 (ケーキ) 3 and 2 (紅茶) 1.
#include "core/PurchaseManager.h"
#include "core/Util.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/network/HttpClient.h"
#include "engine/text/Label.h"
#include "home/PresentEditLayer.h"
#include "save/SVFirstFlag.h"
#include "save/SVNewFlag.h"
#include "save/SaveManager.h"
#include "tests/home/PresentWorld.h"
#include "tests/support/LoopbackServer.h"
#include "ui/DialogLayer.h"
#include "ui/EditBoxEx.h"
#include "ui/MenuEx.h"
#include "ui/NewIcon.h"
#include "ui/PageManualLayer.h"
#include "ui/ScrollViewEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using home_test::PresentWorld;

// Drives the present list through its row buttons and dialogs, then checks what was booked. Owned
// counts, points and flags are prepared first, because open() builds the rows from them; a tap on
// give raises a dialog, and its answer books the gift. The outcome shows in three places: the
// points and counts in SaveManager, the number of writes, and the window's result fields, which
// tell the owner what was given and to whom. Some tests skip the taps and call the window's
// callbacks directly, to feed it values the screen would not produce.
const char* const kTitles[] = {"花束", "ケーキ", "紅茶", "本", "リボン", "クッキー", "ぬいぐるみ"};
// The same text stands in each row, so a search for it returns one label per item, seven in all.
const char* const kCap = "※最大所持数　999個";

class PresentSelectLayerTest : public PresentWorld {
protected:
    SaveManager* save() { return SaveManager::getInstance(); }
    // Screen y grows upwards, so a higher row has the larger value. The sorting and comparing of
    // rows below depend on this.
    float screenY(const engine::Node* node) { return harness().screenCentre(node).y; }
    std::vector<SpriteEx*> favouriteMarks()
    {
        std::vector<SpriteEx*> marks;
        // Marks are told from other sprites by texture pointer, not by name. This works as long as
        // loading the file again yields the very texture the rows already use.
        engine::Texture2D* mark = SpriteEx::loadTextureFromPlatformFile("present_favorite_00.png");
        for (SpriteEx* sprite : harness().findAll<SpriteEx>(window->listView->getContainer())) {
            if (sprite->getTexture() == mark) {
                marks.push_back(sprite);
            }
        }
        return marks;
    }
    void closeList()
    {
        for (MenuEx* button : harness().findAll<MenuEx>(window.get())) {
            // The close button hangs directly on the window, whereas row buttons lie deeper,
            // inside the list. The touch block is also a direct child and must not be tapped.
            if (button->getParent() == window.get() && button != window->getTouchBlock()) {
                harness().tapNode(button);
            }
        }
        harness().stepSeconds(0.5);
    }
};

TEST_F(PresentSelectLayerTest, EveryItemInMasterOrderAndAnUnownedRowIsGreyedAndIgnoresTaps)
{
    // Counts go by item id: 3 of item 0, none of item 1, 5 of item 2, and none of the rest. Rows 0
    // and 2 are therefore the only usable ones.
    own({3, 0, 5});
    ASSERT_TRUE(SVNewFlag::getInstance()->setPresentItem(2, true));
    ASSERT_TRUE(save()->setPresentFavorite(0, 0, true));
    ASSERT_TRUE(save()->setPresentFavorite(0, 1, true));
    ASSERT_NE(open(), nullptr);

    // Master order from the top, the first row 10 below the view's top.
    std::vector<float> ys;
    for (const char* title : kTitles) {
        engine::Label* label = harness().findLabel(title, window.get());
        ASSERT_NE(label, nullptr) << title;
        ys.push_back(screenY(label));
    }
    // Read from the back, the heights must rise, which means they fall from the first title to the
    // last.
    EXPECT_TRUE(std::is_sorted(ys.rbegin(), ys.rend())) << "rows out of master order";
    const float viewTop = window->listView->getPositionY() + window->listView->getViewSize().height;
    EXPECT_FLOAT_EQ(harness().screenBox(rowButtons(0)[1]).getMaxY(), viewTop - 10.0f);

    // Give counts only where something is owned; the cap note dark red when locked.
    EXPECT_EQ(window->giveCountLabels.count(0), 1u);
    EXPECT_EQ(window->giveCountLabels.count(1), 0u);
    // The give count starts at 1 although 5 are owned.
    EXPECT_EQ(window->giveCountLabels.at(2)->getString(), "1");
    std::vector<engine::Label*> caps = harness().findLabels(kCap, window.get());
    ASSERT_EQ(caps.size(), 7u);
    // Sorted from the top down, so that the index in the loop is the row number.
    std::sort(caps.begin(), caps.end(), [&](auto* a, auto* b) { return screenY(a) > screenY(b); });
    for (std::size_t i = 0; i < caps.size(); ++i) {
        const bool locked = i == 1 || i > 2;
        const engine::Color3B expected = locked ? engine::Color3B(140, 0, 0) : engine::Color3B(255, 0, 0);
        EXPECT_EQ(caps[i]->getColor(), expected) << "row " << i;
    }
    const std::vector<NewIcon*> badges = harness().findAll<NewIcon>(window.get());
    // Only item 2 was flagged as new, so there is one badge, and it must be animated.
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_GT(badges[0]->getImage()->getNumberOfRunningActions(), 0u);

    // The owned favourite pulses; the unowned one is greyed and still.
    const std::vector<SpriteEx*> marks = favouriteMarks();
    ASSERT_EQ(marks.size(), 2u);
    // Both marks share a texture, so height tells them apart: item 0 is owned and stands above the
    // unowned item 1.
    SpriteEx* owned = screenY(marks[0]) > screenY(marks[1]) ? marks[0] : marks[1];
    SpriteEx* locked = owned == marks[0] ? marks[1] : marks[0];
    EXPECT_GT(owned->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(locked->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(locked->getColor(), engine::Color3B(140, 140, 140));

    // Counted before the taps, because an ignored tap must not even play a sound. Comparing the
    // totals afterwards shows that none was added.
    const std::size_t sounds = engine::SoundPlayer::getInstance()->events().size();
    for (MenuEx* button : rowButtons(1)) {
        harness().tapNode(button);
        harness().stepSeconds(0.3);
    }
    EXPECT_EQ(harness().findFirst<DialogLayer>(), nullptr);
    EXPECT_EQ(harness().findFirst<PresentEditLayer>(), nullptr);
    EXPECT_EQ(engine::SoundPlayer::getInstance()->events().size(), sounds);
}

TEST_F(PresentSelectLayerTest, AGiftWithoutEditingGivesOneAndTheGaugeStopsAt30)
{
    // Item 0 brings 5 points, so 28 + 5 = 33 would pass the limit and has to stop at 30.
    ASSERT_TRUE(save()->setFavoriteValue(28, 0));
    own({3});
    ASSERT_NE(open(), nullptr);
    tapGive(0);
    ASSERT_TRUE(shows("花束1個を「あかり」に贈ります。"));
    answer("はい");
    EXPECT_EQ(save()->getFavoriteValue(0), 30);
    EXPECT_EQ(save()->getPresentCount(0), 2);
    EXPECT_TRUE(save()->getPresentFavorite(0, 0));
    // Points, count and favourite mark go out in a single write.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(window->resultItemId, 0);
    EXPECT_EQ(window->resultLevel, 2);
    EXPECT_EQ(window->resultCount, 1);
    // The value -1 tells the owner to keep the current character; a gift to another one puts that
    // character's number here.
    EXPECT_EQ(window->resultCharaId, -1);
    EXPECT_EQ(calls().joined(), "select selected");
    EXPECT_EQ(screen->current, nullptr);
}

TEST_F(PresentSelectLayerTest, AFullGaugeRefusesTheCountWindowAndTheGiveDialog)
{
    ASSERT_TRUE(save()->setFavoriteValue(30, 0));
    own({3});
    ASSERT_NE(open(), nullptr);
    const std::string full = "「あかり」の「触れ合う」ポイントが満タンなので贈り物を贈ることができません。\n"
                             "ポイントを消費すると、贈り物を贈ることができます。";
    // Both ways into a gift must be stopped by the same notice. It is answered at the end of each
    // pass, so that the second tap meets a free list.
    for (bool give : {false, true}) {
        SCOPED_TRACE(give ? "give" : "count");
        give ? tapGive(0) : tapCount(0);
        EXPECT_TRUE(shows(full));
        EXPECT_EQ(harness().findFirst<PresentEditLayer>(), nullptr);
        EXPECT_FALSE(harness().findFirst<DialogLayer>() != nullptr && !shows(full));
        answer("了解");
        EXPECT_EQ(harness().findFirst<DialogLayer>(), nullptr);
    }
    EXPECT_EQ(save()->getPresentCount(0), 3);
}

TEST_F(PresentSelectLayerTest, AGiftToAnotherCharacterSaysSoAndReportsThatCharacter)
{
    own({2});
    // The list is opened for character 1 while another is current, which adds the line about
    // switching to the dialog.
    ASSERT_NE(open(1), nullptr);
    tapGive(0);
    ASSERT_TRUE(shows("花束1個を「つばめ」に贈ります。\n\n※「つばめ」に切り替えます。"));
    answer("はい");
    EXPECT_EQ(window->resultCharaId, 1);
    EXPECT_EQ(window->resultLevel, 1);
    // The same item that brings the first character 5 points brings this one 3.
    EXPECT_EQ(save()->getFavoriteValue(1), 3);
}

TEST_F(PresentSelectLayerTest, ClosingWithoutAGiftClearsTheNewFlagsAndSavesOnce)
{
    own({1});
    ASSERT_TRUE(SVNewFlag::getInstance()->setPresentItem(2, true));
    ASSERT_NE(open(), nullptr);
    closeList();
    EXPECT_EQ(calls().joined(), "select selected");
    EXPECT_FALSE(SVNewFlag::getInstance()->getPresentItemOneOrMore());
    // Clearing the new flags is itself a change to save, so one write happens even without a gift.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(window->resultItemId, -1);
}

TEST_F(PresentSelectLayerTest, TheFirstOpeningShowsTheManualOnce)
{
    // The flag has to be down before opening. It reads true again right after open(), while the
    // manual is still on screen.
    ASSERT_TRUE(SVFirstFlag::getInstance()->save("present_tutorial", false));
    ASSERT_NE(open(), nullptr);
    EXPECT_NE(harness().findFirst<PageManualLayer>(), nullptr);
    EXPECT_TRUE(SVFirstFlag::getInstance()->get("present_tutorial"));
}

// The give count chosen in the count window reaches the row and the gift.
TEST_F(PresentSelectLayerTest, TheCountChosenIsShownAndGivenAndOfferedAgain)
{
    own({10});
    ASSERT_NE(open(), nullptr);
    tapCount(0);
    auto* countWindow = harness().findFirst<PresentEditLayer>();
    ASSERT_NE(countWindow, nullptr);
    // 4 passes uncorrected: it is below the 10 owned and below the need of 30 / 5 = 6.
    countWindow->countField->setText("4");
    countWindow->close();
    harness().stepSeconds(0.3);
    EXPECT_EQ(window->giveCountLabels.at(0)->getString(), "4");
    tapCount(0);
    // The second tap makes a new window, so the pointer is fetched again. Its field must start
    // from the row's stored 4 and not from 1.
    countWindow = harness().findFirst<PresentEditLayer>();
    ASSERT_NE(countWindow, nullptr);
    EXPECT_EQ(countWindow->countField->getText(), "4");
    countWindow->close();
    harness().stepSeconds(0.3);
    tapGive(0);
    ASSERT_TRUE(shows("花束4個を「あかり」に贈ります。"));
    answer("はい");
    // Four times 5 points makes 20, and 10 - 4 leaves 6.
    EXPECT_EQ(save()->getFavoriteValue(0), 20);
    EXPECT_EQ(save()->getPresentCount(0), 6);
    EXPECT_EQ(window->resultCount, 4);
}

// Only what is owned is given, an item is found by its id, and a gift never lowers
// the points.
TEST_F(PresentSelectLayerTest, TheBookingGivesOnlyOwnedItemsOfKnownIdsAndNeverLowersThePoints)
{
    ASSERT_TRUE(save()->setFavoriteValue(10, 0));
    own({3, 2});
    ASSERT_NE(open(), nullptr);

    // A dialog made by hand carries an item id that the list does not have. Calling onDialogClosed
    // with answer 0 takes the path of a confirmed gift.
    DialogLayer* stray = DialogLayer::createYN("?", window.get(), PresentSelectLayer::DIALOG_GIVE);
    stray->setOption(std::vector<int>{42});
    window->onDialogClosed(stray, PresentSelectLayer::DIALOG_GIVE, 0);
    harness().stepSeconds(0.3);
    EXPECT_TRUE(shows("贈り物を贈ることに失敗しました。\n恐れ入りますが、もう一度お試しください。"));
    // The lookup must not create an entry for the unknown id, as a map's index operator would.
    EXPECT_EQ(window->items.count(42), 0u);
    EXPECT_EQ(writes, 0);
    // The error notice has to go before the next row can be tapped.
    answer("了解");

    // A negative value is planted in the open window. Plain adding would give 10 - 1 = 9, but the
    // points must stay at 10, while the present is still used up and leaves 1 of 2.
    window->items.at(1).upPoints = -1;
    tapGive(1);
    answer("はい");
    EXPECT_EQ(save()->getFavoriteValue(0), 10);
    EXPECT_EQ(save()->getPresentCount(1), 1);
}

TEST_F(PresentSelectLayerTest, ACountAboveTheOwnedIsCutAtBooking)
{
    own({3});
    ASSERT_NE(open(), nullptr);
    // Reporting 50 directly goes round the count window, which would have limited it. The booking
    // must cut it to the 3 owned by itself, giving 3 x 5 = 15 points and leaving none.
    window->onPresentItemEdited(nullptr, 0, 50);
    tapGive(0);
    answer("はい");
    EXPECT_EQ(window->resultCount, 3);
    EXPECT_EQ(save()->getPresentCount(0), 0);
    EXPECT_EQ(save()->getFavoriteValue(0), 15);
}

// The owner's download flow: only "nothing to download" and "list unreachable but
// every file present" carry out the waiting tap.
TEST_F(PresentSelectLayerTest, OnlyTheEndsThatNeedNoDownloadCarryOutTheWaitingTap)
{
    own({3});
    ASSERT_NE(open(), nullptr);
    const struct {
        PurchaseScene::SuccessDownload kind;
        bool acts;
    } cases[] = {{PurchaseScene::SUCCESS_DOWNLOADED, false},
                 {PurchaseScene::SUCCESS_NOTHING_TO_DOWNLOAD, true},
                 {PurchaseScene::SUCCESS_DECLINED, false},
                 {PurchaseScene::SUCCESS_CANCELLED, false},
                 {PurchaseScene::SUCCESS_LIST_UNREACHABLE_ALL_PRESENT, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // This stands in for a tap that is waiting: the action to carry out and the item it
        // concerns. It is set again for each case, so that each ending finds something to act on.
        window->setOption(std::vector<int>{PresentSelectLayer::ACTION_EDIT, 0});
        window->onDownloadEndSuccess(c.kind);
        harness().stepSeconds(0.3);
        auto* countWindow = harness().findFirst<PresentEditLayer>();
        EXPECT_EQ(countWindow != nullptr, c.acts);
        if (countWindow != nullptr) {
            // A window left open would be found in the next case and look like a tap carried out
            // there.
            countWindow->close();
            harness().stepSeconds(0.3);
        }
    }
}

// A tap while the file list is due waits for the owner's download flow: with the
// server unreachable and the base pack present, the count window opens afterwards.
TEST_F(PresentSelectLayerTest, ATapWaitsForTheOwnersCheckOfTheBasePack)
{
    // The manager is released and the address changed before the list opens, so that the tap meets
    // a fresh manager whose server refuses connections.
    PurchaseManager::releaseInstance();
    Util::setServerBaseURL("http://127.0.0.1:" + std::to_string(test_support::LoopbackServer::refusedPort()));
    own({3});
    ASSERT_NE(open(), nullptr);
    // No frame passes: whatever the worker does, the owner has only started.
    harness().tapNode(rowButtons(0)[3]);
    EXPECT_EQ(screen->getExecMode(), PurchaseScene::MODE_DOWNLOAD);
    // The count window must not open yet: the tap has only been handed to the owner.
    EXPECT_EQ(harness().findFirst<PresentEditLayer>(), nullptr);
    bool opened = false;
    // The failed request ends on a worker thread at no fixed moment, so the test polls. With at
    // most 20 ms of waiting per pass, 1500 passes limit the waiting to about 30 seconds.
    for (int frame = 0; frame < 1500 && !opened; ++frame) {
        (void)engine::HttpClient::getInstance()->waitForWorker(std::chrono::milliseconds(20));
        // The window can appear only as frames pass, so waiting for the worker alone would not be
        // enough.
        harness().stepFrame();
        opened = harness().findFirst<PresentEditLayer>() != nullptr;
    }
    EXPECT_TRUE(opened);
}

} // namespace
