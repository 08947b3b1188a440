// The header bar: its clock, its title and its registry.
#include "tests/scenes/TabScreenWorld.h"

#include "engine/base/Director.h"
#include "scenes/SceneHeaderLayer.h"
#include "engine/render/Texture2D.h"
#include "ui/NumberLayer.h"
#include "ui/SpriteEx.h"

#include <cmath>

namespace {

// Reads the clock from the texture rectangles of its digit sprites, so the tests compare what is
// drawn and not a stored number.
class SceneHeaderLayerTest : public scenes_test::TabScreenWorld {
protected:
    // The digits a number shows, left to right, read from the sheet cells of its places.
    static std::string shown(const NumberLayer* number)
    {
        std::string text;
        const engine::Size cell = number->getCellSize();
        for (const SpriteEx* place : number->getDigitSprites()) {
            const engine::Rect& rect = place->getTextureRect();
            // Rounded, because the float division may end just below a whole number. The cell
            // index is the column plus the row times the columns: with 5 columns of cells 20 wide
            // and 30 high, a rectangle at (40, 30) gives 2 + 5 * 1 = 7.
            const int columns = static_cast<int>(std::lround(place->getTexture()->getContentSize().width / cell.width));
            const int digit = static_cast<int>(rect.origin.x / cell.width) +
                              columns * static_cast<int>(rect.origin.y / cell.height);
            // The sprites come with the lowest place first, so each digit goes in front: 5, then
            // 0, reads "05".
            text.insert(text.begin(), static_cast<char>('0' + digit));
        }
        return text;
    }

    SceneHeaderLayer* header(int key, bool hideFrame = false)
    {
        SceneHeaderLayer* made = SceneHeaderLayer::create(SceneHeaderLayer::TitleKey{key}, hideFrame, nullptr, nullptr);
        // The scene keeps the header alive; headers from earlier calls in the same test stay
        // beside it.
        scene()->addChild(made);
        return made;
    }
};

TEST_F(SceneHeaderLayerTest, TheClockShowsHoursColonMinutesAndFollowsTheTime)
{
    setNow(2026, 4, 10, 9, 5);
    SceneHeaderLayer* bar = header(2);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(shown(bar->getHours()), "09");
    EXPECT_EQ(shown(bar->getColon()), "3") << "the colon is cell 3 of its sheet";
    EXPECT_EQ(shown(bar->getMinutes()), "05");
    EXPECT_FALSE(bar->updateLayout()) << "nothing changes within the minute";

    // Right to left from 10 before the frame's right end, each part touching the next.
    const float right = bar->getTitleFrame()->layoutRect.size.width - 10.0f;
    EXPECT_FLOAT_EQ(bar->getMinutes()->getPositionX(), right);
    const float colonHalf = bar->getColon()->getContentSize().width / 2.0f;
    // The numbers are placed by their right edge and the colon by its centre, and both the colon
    // and the hours move 5 to the right. With right = 300, minutes 40 wide and a colon 20 wide,
    // the colon sits at 300 - 40 - 10 + 5 = 255 and the hours end at 255 - 10 + 5 = 250.
    EXPECT_FLOAT_EQ(bar->getColon()->getPositionX(), right - bar->getMinutes()->getContentSize().width - colonHalf + 5.0f);
    EXPECT_FLOAT_EQ(bar->getHours()->getPositionX(), bar->getColon()->getPositionX() - colonHalf + 5.0f);

    setNow(2026, 4, 10, 23, 59, 59);
    harness().stepSeconds(0.1);
    EXPECT_EQ(shown(bar->getHours()), "23");
    // 0.1 + 0.95 is 1.05 s after 23:59:59, so midnight is only 0.05 s past when the digits are
    // read.
    harness().stepSeconds(0.95);
    EXPECT_EQ(shown(bar->getHours()), "00") << "midnight shown within 0.1 s";
    EXPECT_EQ(shown(bar->getMinutes()), "00");
}

TEST_F(SceneHeaderLayerTest, AtMidnightTheFirstRefreshShowsTheTimeNotEights)
{
    // Midnight is the one time with both numbers zero. A first refresh that took zero for
    // "unchanged" would leave the opening digits standing.
    setNow(2026, 4, 10, 0, 0);
    SceneHeaderLayer* bar = header(4);
    EXPECT_EQ(shown(bar->getHours()), "00");
    EXPECT_EQ(shown(bar->getMinutes()), "00");
}

TEST_F(SceneHeaderLayerTest, OnlyKeysOfTheTitleListShowATitle)
{
    // The frame and the three clock parts are always there; a title adds two pictures.
    const struct {
        // 0 and -1 lie on either side of the list's start, 6 and 7 on either side of its end. The
        // counts are the 4 fixed children, plus 2 when there is a title.
        int key;
        size_t children;
    } cases[] = {{0, 6}, {4, 6}, {6, 6}, {7, 4}, {-1, 4}, {100, 4}};
    for (const auto& c : cases) {
        SceneHeaderLayer* bar = header(c.key);
        ASSERT_NE(bar, nullptr) << "key " << c.key;
        EXPECT_EQ(bar->getChildren().size(), c.children) << "key " << c.key;
    }
    // The title's main picture starts at the frame's left edge, the sub picture right after it.
    SceneHeaderLayer* bar = header(1);
    // Relies on the order of the children: the title's pictures are at 1 and 2.
    auto* main = dynamic_cast<SpriteEx*>(bar->getChildren().at(1));
    auto* sub = dynamic_cast<SpriteEx*>(bar->getChildren().at(2));
    ASSERT_TRUE(main != nullptr && sub != nullptr);
    // Positions are centres, so half the width is taken off to get the left edge. A main picture
    // 200 wide sits at x = 100, and a sub picture 60 wide starts at 200 and sits at 230.
    EXPECT_FLOAT_EQ(main->getPositionX() - main->layoutRect.size.width / 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(sub->getPositionX() - sub->layoutRect.size.width / 2.0f, main->layoutRect.size.width);
    EXPECT_FLOAT_EQ(sub->getPositionY(), bar->getTitleFrame()->getPositionY());
}

TEST_F(SceneHeaderLayerTest, AHiddenFrameStillPlacesTheHeader)
{
    SceneHeaderLayer* bar = header(0, true);
    const float height = harness().visibleSize().height;
    EXPECT_FALSE(bar->getTitleFrame()->isVisible());
    const float frameHeight = bar->getTitleFrame()->layoutRect.size.height;
    // The same edge measured in two directions: with a screen 1000 high and a frame 100 high, it
    // is 900 from the bottom and 100 from the top.
    EXPECT_FLOAT_EQ(bar->getHeaderPositionBottom(), height - frameHeight);
    EXPECT_FLOAT_EQ(bar->getHeader2DPositionBottom(), frameHeight);
}

TEST_F(SceneHeaderLayerTest, TheRegistryKeepsTheFirstHeaderUntilItsScreenGoes)
{
    SceneHeaderManager* headers = SceneHeaderManager::getInstance();
    EXPECT_EQ(headers->arrangementHeader(SceneHeaderLayer::TitleKey{0}, nullptr, false, nullptr, nullptr), nullptr);
    scenes_test::TabScreenSetup setup = topSetup(3);
    setup.titleKey = 2;
    scenes_test::TabScreen* screen = runTabScreen(setup);
    SceneHeaderLayer* first = headers->getHeader(screen);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), screen);
    // The refused header is still a child of the scene, but the registry goes on returning the
    // first.
    EXPECT_FALSE(headers->addHeader(screen, header(5)));
    EXPECT_EQ(headers->getHeader(screen), first);
    EXPECT_EQ(headers->getHeader(nullptr), nullptr);

    runTabScreen(topSetup(2));
    harness().stepFrames(2);
    // The screen has been destroyed by now, so its pointer serves only as a lookup key and must
    // not be dereferenced.
    EXPECT_EQ(headers->getHeader(screen), nullptr) << "the base screen's destructor unregisters it";
    // False, because the entry is already gone.
    EXPECT_FALSE(headers->removeHeader(screen));
}

} // namespace
