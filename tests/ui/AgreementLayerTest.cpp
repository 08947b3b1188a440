/*
 * Tests the terms window on a running screen: its layout, the stacking of text files in its scroll
 * view, the close button and the bundled sample terms. The fixture adds text folders to the search
 * paths, so putText() can supply files by name. showWindow() then creates the window, shows it on
 * the current scene and steps time past its opening, after which the tests read positions, labels,
 * sounds and pixels.
 */
#include "ui/AgreementLayer.h"

#include "data/JsonTableManager.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/text/Label.h"
#include "tests/support/SnapshotFile.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ScreenWorld.h"
#include "ui/MenuEx.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollViewEx.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

// Counts the reports instead of setting a flag, so a second report for one closing would be
// noticed.
class Listener : public AgreementLayer::Callback {
public:
    void onClosedAgreement(AgreementLayer* /*window*/) override { ++closed; }
    int closed = 0;
};

// The terms window on a 640 × 960 screen of the sample set (no safe-area margins);
// the test's own texts lie under text/.
class AgreementLayerTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        std::filesystem::create_directories(root + "text");
        auto* fileUtils = engine::FileUtils::getInstance();
        std::vector<std::string> paths = fileUtils->getSearchPaths();
        // The test's own folder goes to the front and the samples to the end, so a text written by
        // a test is looked up before a bundled one of the same name.
        paths.insert(paths.begin(), "text/");
        paths.push_back(test_support::resourceDir() + "text/");
        fileUtils->setSearchPaths(paths);
        runScreen("splash");
    }

    void putText(const std::string& name, const std::string& text)
    {
        putFile("text/" + name, std::vector<unsigned char>(text.begin(), text.end()));
    }
    // lines("甲", 2) gives "甲0\n甲1\n". The word at the very start later tells which file a label
    // came from.
    static std::string lines(const std::string& word, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += word + std::to_string(i) + "\n";
        }
        return text;
    }
    // A shown window on the files, opened.
    AgreementLayer* showWindow(std::vector<picojson::value> names, int volume = 70)
    {
        // The list is kept in the fixture, so it still exists after this function returns; the
        // next call replaces it.
        files = std::move(names);
        AgreementLayer* window = AgreementLayer::create("利用規約", files, &listener, volume);
        EXPECT_NE(window, nullptr);
        if (window != nullptr) {
            // The cast is unchecked: the screen started in SetUp() has to be a BaseScene.
            EXPECT_TRUE(window->show(static_cast<BaseScene*>(scene())));
            harness().stepSeconds(0.12);
        }
        return window;
    }
    std::vector<engine::Label*> texts(AgreementLayer* window)
    {
        return harness().findAll<engine::Label>(window->getScrollView()->getContainer());
    }

    std::vector<picojson::value> files;
    Listener listener;
};

TEST_F(AgreementLayerTest, TheViewFillsTheScreenBetweenTheTitleAndTheCloseBands)
{
    putText("a.txt", "第1条");
    AgreementLayer* window = showWindow({picojson::value("a.txt")});
    ASSERT_NE(window, nullptr);
    ScrollViewEx* view = window->getScrollView();
    EXPECT_EQ(view->getViewSize(), Size(640, 721));
    // y counts from the bottom of the screen, so the view's lower edge lies at 960 - 120 - 721 =
    // 119, which leaves the band for the close button.
    EXPECT_EQ(view->getPosition(), Vec2(0, 960 - 120 - 721)) << "its top edge 120 below the screen's top";
    EXPECT_EQ(view->getDirection(), ScrollViewClone::VERTICAL);
    EXPECT_FALSE(view->isBounceable());
    engine::Label* title = harness().findLabel("利用規約");
    ASSERT_NE(title, nullptr);
    // The title sits in the middle of the top band, (840 + 960) / 2 = 900.
    EXPECT_EQ(harness().screenCentre(title), Vec2(320, 900));
    EXPECT_EQ(harness().screenCentre(window->getCloseButton()), Vec2(320, 60));
}

TEST_F(AgreementLayerTest, TheTextsStackInOrderFromTheTopAndAnUnreadableFileIsLeftOut)
{
    putText("a.txt", lines("甲", 30));
    putText("b.txt", lines("乙", 20));
    // The file that does not exist stands between the other two, so a gap left for it would shift
    // the positions checked below.
    AgreementLayer* window = showWindow({picojson::value("a.txt"), picojson::value("gone.txt"), picojson::value("b.txt")});
    ASSERT_NE(window, nullptr);
    std::vector<engine::Label*> labels = texts(window);
    ASSERT_EQ(labels.size(), 2u);
    // The order in which labels are found is not relied on. rfind(text, 0) == 0 is true only when
    // the string starts with the text.
    engine::Label* a = labels[0]->getString().rfind("甲", 0) == 0 ? labels[0] : labels[1];
    engine::Label* b = a == labels[0] ? labels[1] : labels[0];
    const float ha = a->getContentSize().height;
    const float hb = b->getContentSize().height;
    EXPECT_EQ(a->getContentSize().width, 580.0f) << "the view's width less 60";
    // Half the height is cut to a whole number: a label 725 high is placed at 362, not 362.5. The
    // last text lies at the bottom of the container, and the one before it starts at its height.
    EXPECT_FLOAT_EQ(b->getPositionY(), static_cast<float>(static_cast<int>(hb) / 2));
    EXPECT_FLOAT_EQ(a->getPositionY(), hb + static_cast<float>(static_cast<int>(ha) / 2)) << "a above b";
    EXPECT_EQ(a->getPositionX(), 320.0f);

    ScrollViewEx* view = window->getScrollView();
    EXPECT_FLOAT_EQ(view->getContentSize().height, ha + hb);
    ASSERT_GT(ha + hb, 721.0f) << "the texts are taller than the view";
    // The offset is negative when the content is taller than the view: for 1500 it is 721 - 1500 =
    // -779, which brings the top of the content to the top of the view.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 721.0f - (ha + hb)) << "the view starts at the top of a";
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_TRUE(view->getScrollBar()->getBar()->isVisible());
}

TEST_F(AgreementLayerTest, ShortOrMissingTextsLeaveTheViewStill)
{
    putText("a.txt", "第1条");
    // Three cases with nothing to scroll: one short text, one unreadable file and an empty list.
    // The window must still be created in each.
    for (const std::vector<picojson::value>& names :
         {std::vector<picojson::value>{picojson::value("a.txt")}, std::vector<picojson::value>{picojson::value("gone.txt")},
          std::vector<picojson::value>{}}) {
        AgreementLayer* window = showWindow(names);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->getScrollView()->isTouchEnabled());
        EXPECT_FALSE(window->getScrollView()->getScrollBar()->getBar()->isVisible());
        // Takes this window off the screen before the next round puts up another and replaces the
        // file list.
        window->removeFromParent();
    }
}

TEST_F(AgreementLayerTest, TheCloseButtonSoundsAtTheVolumeGivenAtCreationAndReportsAfterClosing)
{
    putText("a.txt", "第1条");
    AgreementLayer* window = showWindow({picojson::value("a.txt")}, 70);
    ASSERT_NE(window, nullptr);
    // Closing takes the window off its parent; this reference keeps it alive for the getParent()
    // check at the end.
    const engine::RefPtr<AgreementLayer> keep(window);
    harness().tapNode(window->getCloseButton());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_03@70"}) << "not the option's 30";
    EXPECT_EQ(listener.closed, 0) << "not before the closing has ended";
    harness().stepSeconds(0.2);
    EXPECT_EQ(listener.closed, 1);
    EXPECT_EQ(window->getParent(), nullptr);

    std::vector<picojson::value> names{picojson::value("a.txt")};
    // Without a volume argument the window falls back to the option's value. No listener is given
    // either, which create() accepts.
    AgreementLayer* byOption = AgreementLayer::create("利用規約", names, nullptr);
    ASSERT_NE(byOption, nullptr);
    EXPECT_EQ(byOption->getSEVolume(), 30);
}

TEST_F(AgreementLayerTest, TheSampleTermsReadInTheOrderTheOptionLayoutLists)
{
    picojson::array* tos = JsonTableManager::getInstance()->getJsonArray(JsonTableManager::LAYOUT_OPTION_TOP, "tos");
    ASSERT_NE(tos, nullptr);
    AgreementLayer* window = showWindow(*tos);
    ASSERT_NE(window, nullptr);
    std::vector<engine::Label*> labels = texts(window);
    // One label for each listed file, so none of the sample texts was left out as unreadable.
    ASSERT_EQ(labels.size(), tos->size());
    engine::Label* first = nullptr;
    for (engine::Label* label : labels) {
        // y grows upwards, so the label with the greatest y is the one read first.
        if (first == nullptr || label->getPositionY() > first->getPositionY()) {
            first = label;
        }
    }
    EXPECT_EQ(first->getString().rfind("第1条", 0), 0u) << "the first file reads first";

    const engine::Image shot = shoot("agreement_window");
    // White ink of the first lines just under the title band.
    int bright = 0;
    // Rows count from the top here, so the probe starts 5 pixels below the title band, and column
    // 30 is the left edge of a 580 wide text centred on 640. Of the 35 * 270 = 9450 pixels more
    // than 50 must be bright, which shows that text was drawn without fixing its exact shapes.
    for (int row = 125; row < 160; ++row) {
        for (int x = 30; x < 300; ++x) {
            const engine::Color4B c = test_support::pixelAt(shot, x, row);
            bright += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 50);
}

} // namespace
