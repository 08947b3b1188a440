// The conversation topic list as a person uses it: the topics and their columns,
// the entry under the screen's touch block, the first-time manual, the download of
// a topic's pack and the confirmation.
#include "tests/home/ConverseSelectWorld.h"

#include "data/JsonTableManager.h"
#include "save/SVFirstFlag.h"
#include "ui/DialogLayer.h"
#include "ui/MenuEx.h"
#include "ui/PageManualLayer.h"
#include "ui/ScrollViewEx.h"

#include <gtest/gtest.h>

namespace {

using home_test::ConverseSelectWorld;
using Report = std::array<int, 3>;

class ConverseSelectLayerTest : public ConverseSelectWorld {
protected:
    // Lists the topics' labels from first to last. The layer keeps its buttons in the opposite
    // order, so each label is put in front of those already gathered.
    std::vector<std::string> labels() const
    {
        std::vector<std::string> shown;
        for (MenuEx* button : list->getTopicButtons()) {
            std::vector<std::string> payload;
            EXPECT_TRUE(button->getOptionStrings(&payload));
            // The second string of a button's payload is its label; at() throws if the payload is
            // shorter.
            shown.insert(shown.begin(), payload.at(1));
        }
        return shown;
    }
    bool dialogShown() { return harness().findFirst<DialogLayer>() != nullptr; }
    // Adds a pack row of akari's to the loaded master data.
    static void addAkariPack(int id, const std::string& name, const std::string& title, bool voice, int voiceType,
                             int topic)
    {
        // Points into the loaded table itself, so a row has to be added before openList() for the
        // list to show it.
        picojson::array* packs = JsonTableManager::getInstance()->getJsonArray(JsonTableManager::RELATIVE_TABLE,
                                                                               "purchases");
        ASSERT_NE(packs, nullptr);
        picojson::object row{{"purchase_id", picojson::value(static_cast<double>(id))},
                             {"purchase_name", picojson::value(name)},
                             {"purchase_title", picojson::value(title)},
                             {"coherence_purchase_name", picojson::value(std::string("akari_base"))},
                             {"voice_flag", picojson::value(voice)},
                             {"voice_type", picojson::value(static_cast<double>(voiceType))},
                             {"situation_type", picojson::value(static_cast<double>(topic))}};
        packs->push_back(picojson::value(row));
    }
};

TEST_F(ConverseSelectLayerTest, TheSelfIntroductionThenTheVoicePacksOfTypeZeroInPackOrder)
{
    // The label is what follows "：", with "ボイス" cut out: "日常ボイス" becomes "日常". A title without "："
    // is used whole, the word is cut from its middle too, and nothing may be left at all.
    EXPECT_EQ(ConverseSelectLayer::topicLabel("キャラA：日常ボイス"), "日常");
    EXPECT_EQ(ConverseSelectLayer::topicLabel("季節のボイス集"), "季節の集");
    EXPECT_EQ(ConverseSelectLayer::topicLabel("：ボイス"), "");

    addAkariPack(20, "akari_voice03", "あかり会話ボイス", true, 0, 7); // no "：": the whole title
    // This row and the next two each miss one condition: no name, a voice type other than 0, no
    // voice flag. None of them may turn up in the list.
    addAkariPack(21, "", "あかり：名無しボイス", true, 0, 8);
    addAkariPack(22, "akari_voice04", "あかり：特別ボイス", true, 2, 9);
    addAkariPack(23, "akari_extra", "あかり：おまけボイス", false, 0, 10);
    openList(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(labels(), (std::vector<std::string>{"自己紹介", "日常", "あかり会話"}));
    ASSERT_EQ(list->voiceItems.size(), 3u);
    // The self-introduction stands for the character's base pack, comes first and has the id 0.
    EXPECT_TRUE(list->voiceItems[0].isBase);
    EXPECT_EQ(list->voiceItems[0].purchaseName, "akari_base");
    EXPECT_EQ(list->voiceItems[0].converseId, 0);
    EXPECT_EQ(list->voiceItems[1].purchaseName, "akari_voice01");
    EXPECT_EQ(list->voiceItems[1].converseId, 1);
    // The id is the row's situation_type, 7, and not its place in the list, which is 2.
    EXPECT_EQ(list->voiceItems[2].converseId, 7);
    EXPECT_FALSE(list->voiceItems[2].isBase);
}

TEST_F(ConverseSelectLayerTest, TwoTopicsStaggerInTwoColumnsAndTheViewShrinksToTheContent)
{
    openList(0);
    ASSERT_EQ(list->getTopicButtons().size(), 2u);
    MenuEx* first = topic("自己紹介");
    MenuEx* second = topic("日常");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const engine::Vec2 a = harness().screenCentre(first);
    const engine::Vec2 b = harness().screenCentre(second);
    // half = int(120 × 0.5): the second half a button lower, in the right column.
    EXPECT_FLOAT_EQ(a.y - b.y, 60.0f);
    // The two columns start at x 20 and 260, so the centres of equally wide buttons are 240 apart.
    EXPECT_FLOAT_EQ(b.x - a.x, 260.0f - 20.0f);
    EXPECT_EQ(first->getOpacity(), 204);
    // Each topic starts 60 below the one before and is 120 high, so n topics need (n + 1) * 60,
    // plus a margin of 10. Two topics give 190, and the view is 1 higher at 191.
    EXPECT_FLOAT_EQ(list->scrollView->getContainer()->getContentSize().height, 3 * 60 + 10);
    EXPECT_FLOAT_EQ(list->scrollView->getViewSize().height, 3 * 60 + 10 + 1);
    // The title band's bottom and the character's top bound the list.
    EXPECT_FLOAT_EQ(list->listHeight, 880.0f - 230.0f);
}

TEST_F(ConverseSelectLayerTest, TheEntryHoldsTouchesAndTheFirstOpeningShowsTheManualOnce)
{
    // With false the helper returns while the buttons are still arriving, which is the state the
    // next checks need.
    openList(0, false);
    ASSERT_NE(screen->getTouchBlock(), nullptr);
    EXPECT_TRUE(list->holdsTouchBlock());
    harness().stepSeconds(0.1);
    EXPECT_EQ(harness().findFirst<PageManualLayer>(), nullptr) << "the manual waits for the last button";
    harness().stepSeconds(0.5);
    // Both buttons have arrived after 0.6 s; the touch block is gone and the manual is up.
    EXPECT_EQ(list->shownCount, 2);
    EXPECT_EQ(screen->getTouchBlock(), nullptr);
    EXPECT_NE(harness().findFirst<PageManualLayer>(), nullptr);
    // The flag is saved with the first showing, which is what keeps the manual away at the second
    // opening.
    EXPECT_TRUE(SVFirstFlag::getInstance()->get("converse_tutorial"));

    // Removed by hand, or the search after the second opening would find this one.
    harness().findFirst<PageManualLayer>()->removeFromParent();
    list->close();
    harness().stepSeconds(0.2);
    openList(0);
    EXPECT_EQ(harness().findFirst<PageManualLayer>(), nullptr);
}

// Closed or taken away while its buttons arrive, the list leaves no block behind,
// nor one the screen has put up since.
TEST_F(ConverseSelectLayerTest, TheTouchBlockGoesWithTheListWhenItEndsDuringTheEntry)
{
    // Three ways to end early: the list closes itself, its parent drops it, or it closes after the
    // screen has put up another block.
    for (const char* how : {"closed", "removed", "screen block"}) {
        SCOPED_TRACE(how);
        reports.clear();
        openList(0, false);
        harness().stepSeconds(0.05);
        // Makes sure that the entry is still running at 0.05 s; without a block held, the cases
        // would prove nothing.
        ASSERT_TRUE(list->holdsTouchBlock());
        if (std::string(how) == "closed") {
            list->close();
            harness().stepSeconds(0.3);
            // Closing without a choice reports -1 in all three places, also in the middle of the
            // entry.
            EXPECT_EQ(reports, (std::vector<Report>{{-1, -1, -1}}));
            EXPECT_EQ(screen->getTouchBlock(), nullptr);
        } else if (std::string(how) == "removed") {
            list->removeFromParent();
            harness().stepFrame();
            EXPECT_EQ(screen->getTouchBlock(), nullptr);
        } else {
            // Puts up a block that belongs to the screen. The list must tell it from its own when
            // it closes, so the pointer is compared and not just the presence of a block.
            screen->addTouchBlock();
            MenuEx* own = screen->getTouchBlock();
            list->close();
            harness().stepSeconds(0.3);
            EXPECT_EQ(screen->getTouchBlock(), own);
            // The list has rightly left this block alone, so the test takes it down.
            screen->removeTouchBlock();
        }
        EXPECT_EQ(harness().findFirst<PageManualLayer>(), nullptr);
    }
}

TEST_F(ConverseSelectLayerTest, NoCancelsAndYesReportsTheTopicAndTheCharacterToSwitchTo)
{
    // In a report the second number is the topic's id and the third the character to switch to, or
    // -1 to stay. So {0, 1, 1} is topic 1 with a switch to character 1.
    struct Case {
        int chara;
        const char* name;
        const char* label;
        std::string message;
        Report report;
    };
    const Case cases[] = {
        {0, "akari", "自己紹介", "「自己紹介」を選択します。\nよろしいですか？", {0, 0, -1}},
        {1, "tsubame", "日常", "「日常」を選択します。\nよろしいですか？\n\n※「つばめ」に切り替えます。", {0, 1, 1}},
    };
    // Marks the manual as seen, so that it doesn't open over the list and take the taps.
    SVFirstFlag::getInstance()->save("converse_tutorial", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // With the character's packs in place a tap leads straight to the confirmation and not to
        // a download.
        putPacksOf(c.name);
        openList(c.chara);
        harness().tapNode(topic(c.label));
        ASSERT_TRUE(waitForDialog(c.message));
        answer("いいえ");
        EXPECT_TRUE(reports.empty());
        // Refusing leaves the list on the screen, so the same topic can be tapped again below.
        EXPECT_EQ(list->getParent(), screen);

        harness().tapNode(topic(c.label));
        ASSERT_TRUE(waitForDialog(c.message));
        answer("はい");
        harness().stepSeconds(0.3);
        EXPECT_EQ(reports, (std::vector<Report>{c.report}));
        // After a confirmed choice the screen no longer has a current list.
        EXPECT_EQ(screen->current, nullptr);
    }

    reports.clear();
    openList(0);
    harness().tapNode(harness().findFirst<MenuEx>(list)); // the close button, the window's only button
    harness().stepSeconds(0.3);
    EXPECT_EQ(reports, (std::vector<Report>{{-1, -1, -1}}));
}

// A missing pack is downloaded first and the tap that started it is not confirmed;
// a tap on another topic meanwhile changes nothing; the next tap confirms.
TEST_F(ConverseSelectLayerTest, AMissingPackDownloadsFirstAndATapMeanwhileIsIgnored)
{
    SVFirstFlag::getInstance()->save("converse_tutorial", true);
    // The packs are on offer from the server but not yet in the download folder, which is what
    // makes the tap below start a download.
    serve({{"akari_base.zip", kMiB}, {"akari_voice01.zip", kMiB}});
    openList(0);
    harness().tapNode(topic("日常"));
    ASSERT_TRUE(waitForDialog("はい"));
    EXPECT_NE(screen->getExecMode(), PurchaseScene::kModeIdle);
    // Called directly, so that the second choice reaches the list while the dialog is open.
    list->clickSelectCallback(topic("自己紹介"));
    std::vector<std::string> payload;
    ASSERT_TRUE(list->getOptionStrings(&payload));
    // The list still holds the payload of the topic tapped first; a replaced payload would tie the
    // running download to the wrong topic.
    EXPECT_EQ(payload.at(1), "日常");
    EXPECT_EQ(harness().findAll<DialogLayer>().size(), 1u) << "only the download offer";

    answer("はい");
    ASSERT_TRUE(stepUntil([&] { return calls().count("screen success 0") > 0; }));
    // Leaves time for a confirmation to open by itself after the download; none may appear.
    harness().stepSeconds(0.5);
    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(hasDownloaded("akari_voice01.zip"));

    // With the pack downloaded, the same tap now asks for the confirmation.
    harness().tapNode(topic("日常"));
    ASSERT_TRUE(waitForDialog("「日常」を選択します。\nよろしいですか？"));
    answer("はい");
    harness().stepSeconds(0.3);
    EXPECT_EQ(reports, (std::vector<Report>{{0, 1, -1}}));
}

TEST_F(ConverseSelectLayerTest, ALongListScrollsAndStartsAtItsTop)
{
    // Ten packs join the self-introduction and the pack already there, which makes 12 topics.
    for (int i = 0; i < 10; ++i) {
        addAkariPack(30 + i, "akari_talk" + std::to_string(i), "あかり：話" + std::to_string(i), true, 0, 10 + i);
    }
    openList(0);
    ASSERT_EQ(list->getTopicButtons().size(), 12u);
    // The same sum as for two topics: (12 + 1) * 60 + 10 = 790.
    const float length = 13 * 60 + 10;
    // Content longer than the list's space no longer sets the view's height; the space does, plus
    // the same 1.
    EXPECT_FLOAT_EQ(list->scrollView->getViewSize().height, list->listHeight + 1.0f);
    // A negative offset lets the content hang out below the view so that the tops meet. With a
    // space of 650 that is 651 - 790 = -139; an offset of 0 would show the end of the list first.
    EXPECT_FLOAT_EQ(list->scrollView->getContentOffset().y, list->listHeight + 1.0f - length);
    // The self-introduction shows 10 points below the view's top edge, the title band's bottom.
    const float viewTop = list->scrollView->getPositionY() + list->scrollView->getViewSize().height;
    EXPECT_FLOAT_EQ(viewTop, 880.0f);
    EXPECT_NEAR(harness().screenBox(topic("自己紹介")).getMaxY(), viewTop - 10.0f, 1.0f);
}

} // namespace
