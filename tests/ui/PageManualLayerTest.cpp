// The paged manual over a screen, paged with a finger and closed with its button as
// a person does: the must-read lock, the icon row, entries joined into one manual,
// the report after the closing fade, and manuals that cannot be built.
#include "data/JsonTableManager.h"
#include "engine/base/GLView.h"
#include "tests/ui/PagerTouches.h"
#include "tests/ui/ScreenWorld.h"
#include "ui/MenuEx.h"
#include "ui/PageManualLayer.h"
#include "ui/ScrollViewClone.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Keeps the pointer from each closing report in order, so that no report, one report and a
// repeated one can be told apart. An entry is null when showOn could not build a manual. The
// pointers are only compared, as a reported manual may already have left the screen.
struct ClosedReports : PageManualLayer::Callback {
    void onClosedPageManual(PageManualLayer* manual) override { closed.push_back(manual); }
    std::vector<PageManualLayer*> closed;
};

// Runs each test over a recording screen. showManual() builds a manual from an entry, shows it and
// lets time pass; flick() then turns its pages, and litIcons() tells which page the icon row
// marks.
class PageManualTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        harness().view()->setDPI(160);
        screen = runScreen("home");
    }

    static picojson::object& entry(const std::string& key)
    {
        picojson::object* found = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::MANUAL_TABLE, key);
        EXPECT_NE(found, nullptr) << key;
        return *found;
    }

    // An entry of `pages` sample pages in a page area of the given size.
    picojson::object& madeEntry(int pages, int width = 560, int height = 600)
    {
        // Two pages give two image objects parted by a comma; zero pages give an empty list, from
        // which no manual can be made.
        std::string list;
        for (int i = 0; i < pages; ++i) {
            list += std::string(i > 0 ? ", " : "") + R"({"image": "manual_main_top_01.png"})";
        }
        made.push_back(ui_test::element(R"({"list": [)" + list + R"(], "scroll_area": {"disp_w": )"
                                        + std::to_string(width) + R"(, "disp_h": )" + std::to_string(height) + "}}"));
        return made.back();
    }

    // Returns null after noting the failure, so callers assert on the result before using it. The
    // 0.3 s pass before the test touches the manual.
    PageManualLayer* showManual(picojson::object& manualEntry, bool mustRead)
    {
        PageManualLayer* manual = PageManualLayer::create(manualEntry, &reports, mustRead, 0);
        EXPECT_NE(manual, nullptr);
        if (manual != nullptr) {
            EXPECT_TRUE(manual->show(screen));
            harness().stepSeconds(0.3);
        }
        return manual;
    }

    // A flick across the pages (the 560 × 600 area stands from x 40, y 241.5 up).
    void flick(bool later) { ui_test::flickPages(harness(), later ? 560.0f : 80.0f, later ? -1.0f : 1.0f, 540); }

    // Compares texture pointers, not pictures. This relies on the loader giving the same texture
    // for page_icon_on.png that the lit icon already uses.
    static std::vector<bool> litIcons(PageManualLayer* manual)
    {
        std::vector<bool> lit;
        engine::Texture2D* on = SpriteEx::loadTextureFromPlatformFile("page_icon_on.png");
        for (const SpriteEx* icon : manual->getPager()->getInfo().pageIcons) {
            lit.push_back(icon->getTexture() == on);
        }
        return lit;
    }

    ui_test::RecordingScreen* screen = nullptr;
    ClosedReports reports;
    // A deque: entries made earlier stay where they are.
    std::deque<picojson::object> made;
};

TEST_F(PageManualTest, AMustReadManualUnlocksItsButtonOnTheLastPageAndKeepsItUnlocked)
{
    PageManualLayer* manual = showManual(entry("main_top"), true);
    ASSERT_NE(manual, nullptr);
    MenuEx* button = manual->getCloseButton();
    EXPECT_FALSE(button->isEnabled());
    // Page 0 of 3 is showing, so the must-read lock is still on and this tap must have no effect.
    harness().tapNode(button);
    harness().stepSeconds(0.3);
    EXPECT_TRUE(reports.closed.empty()) << "a locked button does not close";

    struct Step {
        bool later;
        int page;
        bool enabled;
    };
    // Page 2 is the last of the three and unlocks the button. The two flicks back to pages 1 and 0
    // check that the lock does not return.
    const Step steps[] = {{true, 1, false}, {true, 2, true}, {false, 1, true}, {false, 0, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        flick(s.later);
        EXPECT_EQ(manual->getPager()->getCurrentPage(), s.page);
        EXPECT_EQ(button->isEnabled(), s.enabled);
        std::vector<bool> lit(3, false);
        lit[static_cast<size_t>(s.page)] = true;
        EXPECT_EQ(litIcons(manual), lit);
    }

    // Closing reports after the fade, never before; the window goes 0.01 s later.
    harness().tapNode(button);
    // The checks fall 0.05, 0.12 and 0.17 s after the tap: still fading, reported, and gone from
    // the scene. The last check also makes sure that removal brings no second report.
    harness().stepSeconds(0.05);
    EXPECT_TRUE(reports.closed.empty());
    harness().stepSeconds(0.07);
    EXPECT_EQ(reports.closed, std::vector<PageManualLayer*>{manual});
    harness().stepSeconds(0.05);
    EXPECT_EQ(harness().findFirst<PageManualLayer>(), nullptr);
    EXPECT_EQ(reports.closed.size(), 1u);
    // One sound for the whole test means that the earlier tap on the locked button played none.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_03@30"});
}

// With a single page the first page is also the last, so the must-read condition is met on
// opening, and there is nothing to scroll to.
TEST_F(PageManualTest, OnePageUnlocksAtOnceAndDoesNotScroll)
{
    PageManualLayer* manual = showManual(entry("login_bonus"), true);
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->getCloseButton()->isEnabled());
    EXPECT_FALSE(manual->getPager()->getInfo().scrollView->isTouchEnabled());
}

TEST_F(PageManualTest, WithoutMustReadTheButtonIsFreeAndNoListenerHearsNothing)
{
    PageManualLayer* manual = PageManualLayer::create(entry("converse"), nullptr, false, 0);
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(manual->show(screen));
    harness().stepSeconds(0.3);
    EXPECT_TRUE(manual->getCloseButton()->isEnabled());
    // The entry has two pages, numbered 0 and 1, so 2 lies just past the end and is refused.
    EXPECT_TRUE(manual->updatePage(0));
    EXPECT_FALSE(manual->updatePage(2));
    harness().tapNode(manual->getCloseButton());
    harness().stepSeconds(0.3);
    EXPECT_EQ(harness().findFirst<PageManualLayer>(), nullptr);
}

TEST_F(PageManualTest, FourFortyPointIconsUnderA560AreaStepByFifty)
{
    // The change goes straight into the loaded layout table, so it must come before showManual,
    // which builds the icons from that template.
    picojson::object* cursor = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON,
                                                                              "page_cursor");
    ASSERT_NE(cursor, nullptr);
    picojson::object& icon = cursor->at("template").get<picojson::object>();
    icon["disp_w"] = picojson::value(40.0);
    icon["disp_h"] = picojson::value(40.0);
    PageManualLayer* manual = showManual(madeEntry(4), false);
    ASSERT_NE(manual, nullptr);
    const PageControlLayer::_tagPageInfo& info = manual->getPager()->getInfo();
    const float left = info.scrollView->getPositionX();
    EXPECT_EQ(left, 40.0f);
    ASSERT_EQ(info.pageIcons.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Each icon counts as a full 50-point step, the gap after the last one included: four take
        // 200, and (560 - 200) / 2 puts the row 180 in. Half an icon, 20, leads to the first
        // centre, so the centres stand at 240, 290, 340 and 390.
        EXPECT_EQ(info.pageIcons[i]->getPositionX(), left + 180.0f + 20.0f + 50.0f * static_cast<float>(i));
        // The pages reach down 600 from the block's top, then come the gap of 5 and half an icon,
        // 20, which makes 625.
        EXPECT_EQ(info.pageIcons[i]->getPositionY(), -625.0f) << "5 below the pages";
    }
    // The button's top edge 30 below the icons; the whole block centred on the screen.
    EXPECT_EQ(manual->getCloseButton()->getPositionY(), -645.0f - 30.0f - 32.0f);
    // Pages, gap, icons, gap and button add up to 739. That leaves 110.5 above and below on a
    // height of 960, so the block's top stands at 849.5.
    const float depth = 600.0f + 5.0f + 40.0f + 30.0f + 64.0f;
    EXPECT_EQ(info.scrollView->getParent()->getPositionY(), 960.0f - (960.0f - depth) / 2.0f);
}

// The pages add up, 2 + 3 = 5, but the size comes from the first entry alone. The second entry's
// 400 × 300 is ignored, and the content is 5 × 560 = 2800 wide.
TEST_F(PageManualTest, TwoEntriesMakeOneManualOnTheFirstEntrysPageArea)
{
    std::vector<picojson::object*> entries{&madeEntry(2, 560, 600), &madeEntry(3, 400, 300)};
    PageManualLayer* manual = PageManualLayer::create(entries, &reports, true, 0);
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(manual->show(screen));
    harness().stepSeconds(0.3);
    EXPECT_EQ(manual->getPageCount(), 5u);
    const PageControlLayer::_tagPageInfo& info = manual->getPager()->getInfo();
    EXPECT_EQ(info.pageIcons.size(), 5u);
    EXPECT_EQ(info.scrollView->getViewSize(), engine::Size(560, 600));
    EXPECT_EQ(info.scrollView->getContentSize().width, 2800.0f);
    // The button is checked before each flick, so it is seen locked on pages 0 to 3. That includes
    // page 1, where the first entry ends: only the last page of the joined manual unlocks it.
    for (int page = 1; page < 5; ++page) {
        EXPECT_FALSE(manual->getCloseButton()->isEnabled()) << page;
        flick(true);
    }
    EXPECT_EQ(manual->getPager()->getCurrentPage(), 4);
    EXPECT_TRUE(manual->getCloseButton()->isEnabled());
}

TEST_F(PageManualTest, AManualWithoutPagesIsNotMadeAndAWaitingScreenCarriesOn)
{
    // Three ways to have no pages: no entries at all, an entry without a "list", and entries whose
    // lists are empty.
    std::vector<picojson::object*> none;
    EXPECT_EQ(PageManualLayer::create(none, &reports, true, 0), nullptr);
    picojson::object noList = ui_test::element(R"({"scroll_area": {"disp_w": 560, "disp_h": 600}})");
    EXPECT_EQ(PageManualLayer::create(noList, &reports, true, 0), nullptr);
    picojson::object& empty = madeEntry(0);
    std::vector<picojson::object*> empties{&empty, &madeEntry(0)};
    EXPECT_EQ(PageManualLayer::create(empties, &reports, true, 0), nullptr);
    // A failed create only returns null; it does not call the listener.
    EXPECT_TRUE(reports.closed.empty());

    // Shown through showOn, the screen hears at once that it has closed.
    EXPECT_EQ(PageManualLayer::showOn(screen, &empty, &reports, true, 0), nullptr);
    // The null pointer in the report says that no manual was built, and lets a screen waiting for
    // the close go on.
    EXPECT_EQ(reports.closed, std::vector<PageManualLayer*>{nullptr});
    EXPECT_EQ(harness().findFirst<PageManualLayer>(), nullptr);
    EXPECT_TRUE(harness().log().contains("going on as if it had closed"));

    PageManualLayer* shown = PageManualLayer::showOn(screen, &entry("present"), &reports, true, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), screen);
    // The count is still the 1 from the failed call: a manual that opens properly reports nothing
    // until it is closed.
    EXPECT_EQ(reports.closed.size(), 1u);
}

TEST_F(PageManualTest, EverySampleEntryOpensOnItsOwnPictures)
{
    struct Case {
        const char* key;
        size_t pages;
    };
    const Case cases[] = {{"main_top", 3}, {"converse", 2}, {"present", 2}, {"alarm_top", 2},
                          {"game_skinship", 3}, {"chara_setting", 2}, {"login_bonus", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        PageManualLayer* manual = PageManualLayer::create(entry(c.key), nullptr, true, 0);
        ASSERT_NE(manual, nullptr);
        EXPECT_EQ(manual->getPageCount(), c.pages);
        const ScrollViewClone* view = manual->getPager()->getInfo().scrollView;
        EXPECT_EQ(view->getViewSize(), engine::Size(560, 600));
        // An assertion, because the loop below uses this count to index the children.
        ASSERT_EQ(view->getContainer()->getChildrenCount(), c.pages);
        for (size_t i = 0; i < c.pages; ++i) {
            auto* page = dynamic_cast<SpriteEx*>(view->getContainer()->getChildren().at(i));
            ASSERT_NE(page, nullptr);
            char name[64];
            // The number in the file name starts at 1 and has two digits: child 0 of "main_top"
            // must show manual_main_top_01.png. The order of the pages is checked this way too.
            std::snprintf(name, sizeof name, "manual_%s_%02zu.png", c.key, i + 1);
            EXPECT_EQ(page->getTexture(), SpriteEx::loadTextureFromPlatformFile(name)) << name;
            // Needed beside the comparison above, since two failed loads would both be null and
            // count as equal.
            EXPECT_NE(page->getTexture(), nullptr) << name;
        }
    }
}

} // namespace
