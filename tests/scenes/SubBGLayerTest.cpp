// The tab screens' background: the season's picture, the strips of the screen's type
// and the season's falling effect.
#include "tests/scenes/TabScreenWorld.h"

#include "data/JsonTableManager.h"
#include "engine/render/TextureCache.h"
#include "scenes/FallEffectManager.h"
#include "scenes/SubBGLayer.h"
#include "ui/SpriteEx.h"

namespace {

class SubBGLayerTest : public scenes_test::TabScreenWorld {
protected:
    // Leaves subBG at its default of -1, so the screen adds no background of its own and the only
    // such layers are those the tests create.
    BaseScene* screen() { return runTabScreen(topSetup(3)); }
    static engine::Texture2D* cached(const std::string& name)
    {
        // Comparing a sprite's texture with the cached pointer tells which file it shows without
        // looking at pixels.
        return engine::TextureCache::getInstance()->getTextureForKey(name);
    }
    static SpriteEx* picture(SubBGLayer* layer, size_t index)
    {
        return dynamic_cast<SpriteEx*>(layer->getChildren().at(index));
    }
};

TEST_F(SubBGLayerTest, TheDateChoosesTheSeasonsBackground)
{
    // The days sit at the edge of a month, so a season that changed a day early or late would
    // show. The falling type is not the picture's number: picture 1 goes with type 2, 2 with 3 and
    // 3 with 4.
    const struct {
        int month, day;
        const char* picture;
        int fallType;
    } cases[] = {{3, 1, "bg_sub_0.png", 0},
                 {8, 31, "bg_sub_1.png", 2},
                 {11, 30, "bg_sub_2.png", 3},
                 {12, 31, "bg_sub_3.png", 4}};
    BaseScene* owner = screen();
    for (const auto& c : cases) {
        // The clock is set before create because each new layer is expected to carry the season of
        // the current date.
        setNow(2026, c.month, c.day);
        SubBGLayer* layer = SubBGLayer::create(owner, SubBGLayer::LyType{1});
        ASSERT_NE(layer, nullptr) << c.picture;
        // The count is asserted first because the checks below reach children by index: 0
        // background, 1 top strip, 2 bottom strip, 3 falling effect.
        ASSERT_EQ(layer->getChildren().size(), 4U) << "background, two strips, falling effect";
        SpriteEx* background = picture(layer, 0);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getTexture(), cached(c.picture));
        EXPECT_FLOAT_EQ(background->layoutRect.size.height, harness().visibleSize().height) << "fitted to the height";
        auto* falling = dynamic_cast<FallEffectManager*>(layer->getChildren().at(3));
        ASSERT_NE(falling, nullptr);
        EXPECT_EQ(falling->getType(), c.fallType);
        EXPECT_TRUE(falling->isRunning());
    }
}

TEST_F(SubBGLayerTest, TheTypePicksTheStripsAlongTheEdges)
{
    SubBGLayer* layer = SubBGLayer::create(screen(), SubBGLayer::LyType{3});
    ASSERT_NE(layer, nullptr);
    SpriteEx* top = picture(layer, 1);
    SpriteEx* bottom = picture(layer, 2);
    EXPECT_EQ(top->getTexture(), cached("sub_pattern_03_top.png"));
    EXPECT_EQ(bottom->getTexture(), cached("sub_pattern_03_bottom.png"));
    const float height = harness().visibleSize().height;
    // Positions are taken as sprite centres with y growing upwards, so half the height is added to
    // reach the upper edge. In a 960-high view, a strip 40 high would have to sit at 940 here, and
    // the bottom one at 20.
    EXPECT_FLOAT_EQ(top->getPositionY() + top->layoutRect.size.height / 2.0f, height) << "on the top edge";
    EXPECT_FLOAT_EQ(bottom->getPositionY() - bottom->layoutRect.size.height / 2.0f, 0.0f) << "on the bottom edge";
    EXPECT_FLOAT_EQ(top->getPositionX(), harness().visibleSize().width / 2.0f);
}

TEST_F(SubBGLayerTest, WithoutAScreenATypeOrTheSeasonsPictureThereIsNoLayer)
{
    BaseScene* owner = screen();
    EXPECT_EQ(SubBGLayer::create(nullptr, SubBGLayer::LyType{0}), nullptr);
    EXPECT_EQ(SubBGLayer::create(owner, SubBGLayer::LyType{4}), nullptr);
    EXPECT_EQ(SubBGLayer::create(owner, SubBGLayer::LyType{-1}), nullptr);
    // Only the entry for season 0 goes, so April has no picture while July, later in this test,
    // still has one.
    JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_SUB_BG, "bg_list")->erase("0");
    setNow(2026, 4, 1);
    EXPECT_EQ(SubBGLayer::create(owner, SubBGLayer::LyType{1}), nullptr);
    // A screen adding it that way gets nothing added, and goes on.
    const size_t children = owner->getChildren().size();
    EXPECT_EQ(SubBGLayer::addTo(owner, SubBGLayer::LyType{1}), nullptr);
    EXPECT_EQ(owner->getChildren().size(), children);
    setNow(2026, 7, 1);
    // The same owner and type succeed in July, which ties the refusals above to the missing
    // picture alone.
    SubBGLayer* summer = SubBGLayer::addTo(owner, SubBGLayer::LyType{1});
    ASSERT_NE(summer, nullptr);
    EXPECT_EQ(summer->getParent(), owner);
}

} // namespace
