/*
 * Checks the animation kit from raw file bytes to a playing node, with files and textures served
 * from memory. A path put in files_ reaches registerData through the open hook, the parsed data
 * asks for its textures through the load hook, and a player then picks the data up by its
 * registered name. Each hook logs its calls in a vector of the fixture, so tests can compare the
 * exact requests. Playback is driven by explicit update calls, except in the last test, where the
 * frame loop does it.
 */
#include "engine/animation/AnimationKit.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationPlayerNode.h"
#include "engine/animation/AnimationResourceManager.h"
#include "engine/files/FileUtils.h"
#include "engine/base/Scene.h"
#include "engine/base/SingletonRegistry.h"

#include "tests/support/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::AnimationKit;
using engine::AnimationPlayer;
using engine::AnimationResourceManager;

// One loop of button/normal lasts 0.4 s (4 frames at 10 fps) and one of button/pressed 0.2 s. The
// second texture carries the name that the load hook below refuses.
const char* const kButtonData = R"({
  "format": "characlock-parts-animation",
  "textures": ["btn_cells.png", "missing.png"],
  "animations": {
    "button/normal": {"canvas": [400, 400], "frames": 4, "fps": 10},
    "button/pressed": {"canvas": [200, 80], "frames": 2, "fps": 10}
  }
})";

// Files and textures the hooks serve, and what the kit asked of them.
class AnimationKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests register this path and then use the name "btn", so the name comes from the path
        // without its folder and extension.
        files_["menu/btn.ssbp"] = kButtonData;
        installHooks();
    }
    // Kept apart from SetUp because the frame loop test has to install the hooks a second time,
    // after its harness has reset the singletons.
    void installHooks()
    {
        AnimationKit::initPlatform();
        AnimationKit::setFileOpenHook([this](const char* name, const char* mode, unsigned long* size) {
            // Logged before the lookup, so a request for an absent file is recorded too.
            opened_.push_back(std::string(name) + ":" + mode);
            auto it = files_.find(name);
            if (it == files_.end()) {
                *size = 0;
                return static_cast<unsigned char*>(nullptr);
            }
            // The buffer is handed over to the caller; the fixture keeps no pointer to it and does
            // not free it.
            auto* bytes = static_cast<unsigned char*>(std::malloc(it->second.size()));
            // No terminating zero is added, so the reader has to rely on the reported size.
            std::memcpy(bytes, it->second.data(), it->second.size());
            *size = it->second.size();
            return bytes;
        });
        AnimationKit::setTextureLoadHook([this](const char* name, int wrap, int filter) -> long {
            textureCalls_.push_back(std::string(name) + ":" + std::to_string(wrap) + ":" + std::to_string(filter));
            // Handle 0 stands for a failed load; every other name shares handle 42.
            return std::string(name) == "missing.png" ? 0 : 42;
        });
        AnimationKit::setTextureReleaseHook([this](long handle) { released_.push_back(handle); });
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so the singletons go while its vectors still exist: a
        // texture given back during the release can still be logged.
        engine::SingletonRegistry::releaseAll();
        engine::FileUtils::destroyInstance();
    }

    std::map<std::string, std::string> files_;
    std::vector<std::string> opened_;
    std::vector<std::string> textureCalls_;
    std::vector<long> released_;
};

TEST_F(AnimationKitTest, RegistrationReadsThroughTheHooksAndReleasesTexturesWithTheData)
{
    EXPECT_TRUE(AnimationKit::isPlatformInitialized());
    auto* manager = AnimationResourceManager::getInstance();
    ASSERT_TRUE(manager->registerData("menu/btn.ssbp"));
    EXPECT_TRUE(manager->isRegistered("btn"));
    EXPECT_EQ(opened_, (std::vector<std::string>{"menu/btn.ssbp:rb"}));
    // A texture that fails to load is requested like the others and does not make the registration
    // fail.
    EXPECT_EQ(textureCalls_, (std::vector<std::string>{"btn_cells.png:0:1", "missing.png:0:1"}));

    // A player keeps the data it uses; the texture goes back when both let go.
    AnimationPlayer player;
    ASSERT_TRUE(player.setData("btn"));
    // This drops the manager's hold on the data, while the player still has its own, so no texture
    // is released yet.
    manager->unregisterData("btn");
    EXPECT_FALSE(manager->isRegistered("btn"));
    EXPECT_TRUE(released_.empty());
    EXPECT_TRUE(player.play("button/normal", 1, 0));
    // Assigning a fresh player lets go of the last hold on the data. Just 42 comes back, since the
    // failed texture has no handle to release.
    player = AnimationPlayer();
    EXPECT_EQ(released_, (std::vector<long>{42}));
}

TEST_F(AnimationKitTest, UnreadableOrMalformedDataIsRefused)
{
    // Each text breaks one rule: not JSON, a number beyond the range of a double, a foreign format
    // name, no animations, a zero canvas side, a negative frame count, and a texture entry that is
    // not a string.
    const std::pair<const char*, const char*> cases[] = {
        {"not_json.ssbp", "\x01\x02 binary"},
        {"huge_number.ssbp", R"({"format": "characlock-parts-animation", "animations": {}, "x": 1e999})"},
        {"wrong_format.ssbp", R"({"format": "other", "animations": {}})"},
        {"no_animations.ssbp", R"({"format": "characlock-parts-animation"})"},
        {"bad_canvas.ssbp", R"({"format": "characlock-parts-animation", "animations": {"a/b": {"canvas": [0, 10]}}})"},
        {"bad_frames.ssbp",
         R"({"format": "characlock-parts-animation", "animations": {"a/b": {"canvas": [1, 1], "frames": -2}}})"},
        {"bad_texture.ssbp", R"({"format": "characlock-parts-animation", "textures": [3], "animations": {}})"},
    };
    auto* manager = AnimationResourceManager::getInstance();
    for (const auto& [name, text] : cases) {
        files_[name] = text;
        EXPECT_FALSE(manager->registerData(name)) << name;
    }
    // Here the open hook itself returns null with size 0, and a player can neither take nor play
    // data that was not registered.
    EXPECT_FALSE(manager->registerData("absent.ssbp"));
    AnimationPlayer player;
    EXPECT_FALSE(player.setData("absent"));
    EXPECT_FALSE(player.play("button/normal", 1, 0));
}

TEST_F(AnimationKitTest, CountedPlayEndsOnItsLastFrameWithOneEndNotice)
{
    ASSERT_TRUE(AnimationResourceManager::getInstance()->registerData("menu/btn.ssbp"));
    AnimationPlayer player;
    ASSERT_TRUE(player.setData("btn"));
    EXPECT_EQ(player.getAnimationCanvasWidth("button/normal"), 400);
    EXPECT_EQ(player.getAnimationCanvasHeight("button/pressed"), 80);
    // An unknown animation name gives size 0 rather than an error.
    EXPECT_EQ(player.getAnimationCanvasWidth("button/none"), 0);

    int ends = 0;
    player.setPlayEndCallback([&](AnimationPlayer* p) {
        EXPECT_EQ(p, &player);
        ++ends;
    });
    ASSERT_TRUE(player.play("button/normal", 2, 0)); // 4 frames at 10 fps, twice: 0.8 s
    std::vector<int> frames;
    // Twelve steps cover 1.2 s, four more than the play needs, so a repeated end notice would show
    // up in the count.
    for (int step = 0; step < 12; ++step) {
        player.update(0.1f);
        frames.push_back(player.getFrameNo());
    }
    // The fourth update reaches 0.4 s and wraps to frame 0 for the second loop. The eighth reaches
    // 0.8 s, where the play ends and holds frame 3 instead of wrapping again.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(AnimationKitTest, EndlessPlayLoopsAndStopSendsNoNotice)
{
    ASSERT_TRUE(AnimationResourceManager::getInstance()->registerData("menu/btn.ssbp"));
    AnimationPlayer player;
    ASSERT_TRUE(player.setData("btn"));
    int ends = 0;
    player.setPlayEndCallback([&](AnimationPlayer*) { ++ends; });
    // A loop count of 0 plays without end. With 2 frames the highest index is 1, so start frame 7
    // becomes 1.
    ASSERT_TRUE(player.play("button/pressed", 0, 7)); // start frame clamped to the last
    EXPECT_EQ(player.getFrameNo(), 1);
    // 50 steps of 0.1 s make 5 s, or 25 loops of 0.2 s, without an end notice.
    for (int step = 0; step < 50; ++step) {
        player.update(0.1f);
    }
    EXPECT_TRUE(player.isPlaying());
    player.stop();
    int frame = player.getFrameNo();
    player.update(1.0f);
    EXPECT_EQ(player.getFrameNo(), frame);
    EXPECT_EQ(ends, 0);
}

TEST_F(AnimationKitTest, ColourIsKeptPerPlayerAndClamped)
{
    AnimationPlayer player;
    EXPECT_EQ(player.getColorRed(), 255);
    // Each channel is limited to 0..255 on its own: -4 becomes 0, 300 becomes 255, and 128 stays.
    player.setColor(128, -4, 300);
    EXPECT_EQ(player.getColorRed(), 128);
    EXPECT_EQ(player.getColorGreen(), 0);
    EXPECT_EQ(player.getColorBlue(), 255);
}

TEST_F(AnimationKitTest, WithoutHooksFilesComeFromTheSearchPathsAndNoTextureLoads)
{
    // Shutting down discards the hooks from SetUp; the platform is then started again without any.
    AnimationKit::shutdown();
    AnimationKit::initPlatform();
    EXPECT_FALSE(AnimationKit::openFile("no/such/file.ssbp").has_value());
    EXPECT_EQ(AnimationKit::loadTexture("btn_cells.png", 0, 1), 0);
}

// The player node advances its player on the frame loop and may be removed by its end notice.
TEST_F(AnimationKitTest, PlayerNodeRunsOnTheFrameLoop)
{
    test_support::HeadlessHarness harness; // starts from released singletons
    installHooks();
    // A manager outside the singleton: the second argument sets the name explicitly, and data
    // registered here stays invisible to the shared instance.
    AnimationResourceManager own;
    ASSERT_TRUE(own.registerData("menu/btn.ssbp", "own"));
    engine::Scene* scene = harness.runNewScene();

    auto* node = engine::AnimationPlayerNode::create(&own);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->getPlayer()->setData("own"));
    EXPECT_FALSE(AnimationResourceManager::getInstance()->isRegistered("own"));
    int ends = 0;
    node->getPlayer()->setPlayEndCallback([&](AnimationPlayer*) {
        ++ends;
        // The node is taken out of the scene from inside its own player's notice, while the frame
        // loop is still updating it.
        node->removeFromParent();
    });
    ASSERT_TRUE(node->getPlayer()->play("button/pressed", 1, 0)); // 2 frames at 10 fps
    scene->addChild(node);
    harness.stepFrames(6); // 0.1 s
    EXPECT_EQ(node->getPlayer()->getFrameNo(), 1);
    // Twelve more frames bring the total to 0.3 s, past the 0.2 s end. The two last frames below
    // show that the loop goes on after the removal.
    harness.stepFrames(12);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    harness.stepFrames(2);
}

} // namespace
