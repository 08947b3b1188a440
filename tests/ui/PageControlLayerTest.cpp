// The pager over a paging scroll view, flicked with a finger as a person does: the
// page it settles on, the report and the lit icon in the plain mode; wrap-around
// and refills in the looping mode; animated page changes; the carousel arithmetic
// and the pager's own box.
#include "engine/base/Scene.h"
#include "engine/render/TextureCache.h"
#include "tests/ui/PagerTouches.h"
#include "tests/ui/ScrollWorld.h"
#include "ui/PageControlLayer.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

// Hears the pager; `then` runs after the page is recorded (a carousel's refill).
struct PageReports : PageControlLayer::Callback {
    void onChangedPageScroll(PageControlLayer* pager, int page) override
    {
        pages.push_back(page);
        if (then) {
            then(pager, page);
        }
    }
    std::vector<int> pages;
    std::function<void(PageControlLayer*, int)> then;
};

class PageControlTest : public ui_test::ScrollWorld {
protected:
    void SetUp() override
    {
        ScrollWorld::SetUp();
        putPicture("dot_off.png", 24, 24, engine::Color4B(128, 128, 128, 255));
        putPicture("dot_on.png", 24, 24, engine::Color4B(255, 0, 128, 255));
        layout = ui_test::element(R"({"icons": ["dot_off.png", "dot_on.png"]})");
    }

    // A 640 × 400 paging view at (0, 300) with `icons` 24-point icons in a row under
    // it, 40 apart from layout x 200, and its pager, readied over `slots` pages.
    PageControlLayer* addPager(int contents, int current, bool looping, int slots, int icons, float viewWidth = 640)
    {
        view = ScrollViewClone::create(Size(viewWidth, 400), nullptr);
        view->setPosition(0, 300);
        view->setDirection(ScrollViewClone::HORIZONTAL);
        view->setPaging(true);
        view->setBounceable(false);
        scene()->addChild(view);
        PageControlLayer::_tagPageInfo info;
        info.scrollView = view;
        info.layout = &layout;
        info.contentsCount = contents;
        info.currentPage = current;
        info.looping = looping;
        for (int i = 0; i < icons; ++i) {
            picojson::object e = ui_test::element(R"({"image": "dot_off.png", "disp_w": 24, "disp_h": 24,
                "disp_y": 680, "disp_x": )" + std::to_string(200 + 40 * i) + "}");
            SpriteEx* icon = SpriteEx::createFromSettingJsonKey(e, false);
            scene()->addChild(icon);
            info.pageIcons.push_back(icon);
        }
        PageControlLayer* pager = PageControlLayer::create(info);
        EXPECT_NE(pager, nullptr);
        pager->setCallback(&reports);
        scene()->addChild(pager);
        pager->readyScroll(viewWidth * static_cast<float>(slots));
        return pager;
    }

    // A strong flick towards later pages (finger to the left) or earlier ones.
    void flick(bool later) { ui_test::flickPages(harness(), later ? 600.0f : 40.0f, later ? -1.0f : 1.0f, 500); }

    // Which icons show the current-page picture.
    static std::vector<bool> lit(const PageControlLayer* pager)
    {
        engine::Texture2D* on = engine::TextureCache::getInstance()->getTextureForKey("dot_on.png");
        std::vector<bool> out;
        for (const SpriteEx* icon : pager->getInfo().pageIcons) {
            out.push_back(icon->getTexture() == on);
        }
        return out;
    }

    picojson::object layout;
    ScrollViewClone* view = nullptr;
    PageReports reports;
};

TEST_F(PageControlTest, ThreePlainPagesFlickOnePageAtATimeLightingTheIcon)
{
    PageControlLayer* pager = addPager(3, 0, false, 3, 3);
    EXPECT_EQ(lit(pager), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(view->isTouchEnabled());

    flick(true);
    EXPECT_EQ(reports.pages, std::vector<int>{1});
    EXPECT_EQ(view->getContentOffset(), Vec2(-640, 0));
    EXPECT_EQ(pager->getCurrentPage(), 1);
    EXPECT_EQ(lit(pager), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(pager->isLastPage());

    flick(true);
    EXPECT_EQ(reports.pages, (std::vector<int>{1, 2}));
    EXPECT_TRUE(pager->isLastPage());
    EXPECT_EQ(lit(pager), (std::vector<bool>{false, false, true}));

    flick(false);
    EXPECT_EQ(reports.pages, (std::vector<int>{1, 2, 1}));
    EXPECT_FALSE(pager->isLastPage());
    EXPECT_FALSE(pager->isMoving()) << "a drag is not a page change";
}

TEST_F(PageControlTest, OnePageDoesNotScroll)
{
    addPager(1, 0, false, 1, 1);
    EXPECT_FALSE(view->isTouchEnabled());
}

// Four contents in five slots; the owner refills around the new page and readies
// the view again, which jumps back to the middle slot.
TEST_F(PageControlTest, ALoopingPagerWrapsRoundAndKeepsItsPageWhenTheFlickFallsBack)
{
    PageControlLayer* pager = addPager(4, 3, true, 5, 4);
    std::vector<int> firstSlots;
    reports.then = [&](PageControlLayer* p, int page) {
        firstSlots.push_back(p->getStartContentsIndex(page));
        p->readyScroll(3200);
    };
    EXPECT_EQ(view->getContentOffset(), Vec2(-1280, 0));

    flick(true);
    EXPECT_EQ(reports.pages, std::vector<int>{0});
    EXPECT_EQ(view->getContentOffset(), Vec2(-1280, 0)) << "back on the middle slot";
    EXPECT_EQ(lit(pager), (std::vector<bool>{true, false, false, false}));

    flick(false);
    EXPECT_EQ(reports.pages, (std::vector<int>{0, 3}));
    EXPECT_EQ(firstSlots, (std::vector<int>{2, 1}));

    // A slow drag of 90 points falls back onto the middle slot: the page stays.
    harness().touchDown(Vec2(400, 500));
    harness().touchMove(Vec2(390, 500));
    harness().touchMove(Vec2(300, 500));
    harness().touchMove(Vec2(299.5f, 500));
    harness().touchUp(Vec2(299.5f, 500));
    harness().stepSeconds(0.5);
    EXPECT_EQ(reports.pages, (std::vector<int>{0, 3, 3}));
    EXPECT_EQ(view->getContentOffset(), Vec2(-1280, 0));
}

TEST_F(PageControlTest, AChangeOfPageRefusesASecondUntilItHasStopped)
{
    PageControlLayer* pager = addPager(3, 0, false, 3, 3);
    EXPECT_TRUE(pager->changePage(1));
    EXPECT_TRUE(pager->isMoving());
    EXPECT_FALSE(pager->changePage(1));
    harness().stepSeconds(0.1);
    EXPECT_FALSE(pager->changePage(1));
    EXPECT_TRUE(reports.pages.empty());
    harness().stepSeconds(0.1);
    EXPECT_EQ(reports.pages, std::vector<int>{1});
    EXPECT_FALSE(pager->isMoving());
    EXPECT_EQ(lit(pager), (std::vector<bool>{false, true, false}));

    // No move at all still animates for 0.15 s and reports the page it is on.
    EXPECT_TRUE(pager->changePage(0));
    harness().stepSeconds(0.1);
    EXPECT_EQ(reports.pages.size(), 1u);
    harness().stepSeconds(0.1);
    EXPECT_EQ(reports.pages, (std::vector<int>{1, 1}));

    view->setPaging(false);
    EXPECT_FALSE(pager->changePage(1));
    EXPECT_FALSE(pager->isMoving());
}

TEST_F(PageControlTest, CarouselSlotsWrapRoundAndNeverDivideByZero)
{
    struct Case {
        int contents;
        int max;
        int centre;
        std::vector<int> slots; // contents shown in the slots when page 0 is current
    };
    const Case cases[] = {
        {4, 5, 2, {2, 3, 0, 1, 2}},
        {2, 5, 2, {0, 1, 0, 1, 0}},
        {1, 1, 0, {0}},
        {0, 1, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        PageControlLayer* pager = addPager(c.contents, 0, true, c.max, 1);
        EXPECT_EQ(pager->getContentsMax(), c.max);
        EXPECT_EQ(pager->getContentsCenterIndex(), c.centre);
        std::vector<int> slots;
        int index = pager->getStartContentsIndex(0);
        for (int slot = 0; slot < pager->getContentsMax(); ++slot) {
            slots.push_back(index);
            index = pager->getNextContentsIndex(index);
        }
        EXPECT_EQ(slots, c.slots);
    }
}

TEST_F(PageControlTest, ALoopingPagerWithoutContentsOrIconsReportsPageZero)
{
    PageControlLayer* pager = addPager(0, 0, true, 1, 0);
    EXPECT_EQ(pager->getContentSize(), Size(640, 400)) << "the page area alone";
    // A page change lands beside the one slot, which wraps round nothing.
    ASSERT_TRUE(pager->changePage(1));
    harness().stepSeconds(0.2);
    EXPECT_EQ(reports.pages, std::vector<int>{0});
    EXPECT_EQ(pager->getCurrentPage(), 0);
}

TEST_F(PageControlTest, ItsBoxSpansThePagesAndTheIconRow)
{
    struct Case {
        float viewWidth;
        int icons;
        float width;
    };
    // Icons 24 wide from layout x 200, 40 apart: the row of three spans 104 points.
    const Case cases[] = {{640, 3, 640}, {100, 3, 104}, {104, 3, 104}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewWidth);
        PageControlLayer* pager = addPager(3, 0, false, 3, c.icons, c.viewWidth);
        // Icons centred at layout y 692, engine y 960 − 692 = 268, bottom 256; the
        // view's top edge is at 700.
        EXPECT_EQ(pager->getPagePositionTop(), 700.0f);
        EXPECT_EQ(pager->getPagePositionBottom(), 256.0f);
        EXPECT_EQ(pager->getContentSize(), Size(c.width, 444));
    }
}

TEST_F(PageControlTest, APageOutsideTheIconsLightsNone)
{
    PageControlLayer* pager = addPager(3, 0, false, 3, 3);
    pager->updatePageIcon(3);
    EXPECT_EQ(lit(pager), (std::vector<bool>{false, false, false}));
    pager->updatePageIcon(-1);
    EXPECT_EQ(lit(pager), (std::vector<bool>{false, false, false}));
    pager->updatePageIcon(2);
    EXPECT_EQ(lit(pager), (std::vector<bool>{false, false, true}));
}

} // namespace
