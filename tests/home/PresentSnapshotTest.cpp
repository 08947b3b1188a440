// The present list with owned, unowned and new items, and the count window over it,
// as a person sees them (build/snapshots/present_list.png, present_count_window.png).
#include "home/PresentEditLayer.h"
#include "save/SVNewFlag.h"
#include "save/SaveManager.h"
#include "tests/home/PresentWorld.h"
#include "tests/support/SnapshotFile.h"
#include "ui/MenuEx.h"
#include "ui/NewIcon.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

namespace {

using engine::Color4B;
using test_support::colourNear;
using test_support::colourText;
using test_support::pixelAt;

class PresentSnapshotTest : public home_test::PresentWorld {
protected:
    // The pixel 10 points inside a node's top-left corner.
    Color4B insideCorner(const engine::Image& shot, const engine::Node* node)
    {
        const engine::Rect box = harness().screenBox(node);
        return pixelAt(shot, static_cast<int>(box.getMinX()) + 10, 960 - static_cast<int>(box.getMaxY()) + 10);
    }
};

TEST_F(PresentSnapshotTest, TheListAndTheCountWindowOverIt)
{
    own({3, 0, 5, 1});
    ASSERT_TRUE(SVNewFlag::getInstance()->setPresentItem(2, true));
    ASSERT_TRUE(SaveManager::getInstance()->setPresentFavorite(0, 0, true));
    ASSERT_NE(open(), nullptr);

    const engine::Image list = test_support::keepSnapshot(scene(), "present_list");
    ASSERT_GT(list.getWidth(), 0);
    // An owned row's face is paper white; the unowned one's is grey.
    const Color4B owned = insideCorner(list, rowButtons(0)[1]);
    const Color4B locked = insideCorner(list, rowButtons(1)[1]);
    EXPECT_TRUE(colourNear(owned, Color4B(255, 253, 248, 255))) << colourText(owned);
    EXPECT_TRUE(locked.r < 160 && std::abs(locked.r - locked.b) < 10) << colourText(locked);
    // The new badge on the third row.
    NewIcon* badge = harness().findFirst<NewIcon>(window.get());
    ASSERT_NE(badge, nullptr);
    const engine::Vec2 centre = harness().screenCentre(badge->getImage());
    const Color4B ink = pixelAt(list, static_cast<int>(centre.x), 960 - static_cast<int>(centre.y));
    EXPECT_FALSE(colourNear(ink, Color4B(255, 253, 248, 255))) << colourText(ink);

    tapCount(0);
    auto* countWindow = harness().findFirst<PresentEditLayer>();
    ASSERT_NE(countWindow, nullptr);
    const engine::Image over = test_support::keepSnapshot(scene(), "present_count_window");
    ASSERT_GT(over.getWidth(), 0);
    // The window's cream frame stands centred 50 above the middle: 560 x 500 from
    // (40, 180) in layout coordinates.
    const Color4B frame = pixelAt(over, 60, 200);
    EXPECT_TRUE(colourNear(frame, Color4B(255, 250, 240, 255))) << colourText(frame);
    const Color4B outside = pixelAt(over, 60, 170);
    EXPECT_FALSE(colourNear(outside, Color4B(255, 250, 240, 255))) << colourText(outside);
}

} // namespace
