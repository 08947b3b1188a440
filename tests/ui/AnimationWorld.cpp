/*
 * Gives UI tests a small animation resource written as JSON text. Once the base world is up, the
 * data goes in under the name "btn", and the player elements built here point at it by that name.
 */
#include "tests/ui/AnimationWorld.h"

#include "engine/animation/AnimationResourceManager.h"

namespace ui_test {

void AnimationWorld::SetUp()
{
    UiWorld::SetUp();
    putAnimationData("btn");
}

void AnimationWorld::TearDown()
{
    // Goes before the base tear-down, so the manager is destroyed while the rest of the world
    // still stands.
    engine::AnimationResourceManager::destroyInstance();
    UiWorld::TearDown();
}

void AnimationWorld::putAnimationData(const std::string& name, const std::string& extraAnimation)
{
    std::string text = R"({"format": "characlock-parts-animation", "animations": {
        "button/normal": {"canvas": [400, 400], "frames": 20, "fps": 30},
        "button/pressed": {"canvas": [200, 80], "frames": 4, "fps": 30},
        "button/off": {"canvas": [100, 40], "frames": 2, "fps": 30})";
    if (!extraAnimation.empty()) {
        text += R"(, ")" + extraAnimation + R"(": {"canvas": [10, 10]})";
    }
    text += "}}";
    putFile("image/" + name + ".ssbp", std::vector<unsigned char>(text.begin(), text.end()));
}

std::string AnimationWorld::playerJson(const std::string& motion, const std::string& extra)
{
    // The comma is written along with a non-empty `extra`; after the last member it would make the
    // JSON invalid.
    return R"({"ssdata":"btn","ssae":"button","ssmotion":")" + motion + "\"" + (extra.empty() ? "" : ",") + extra
        + "}";
}

} // namespace ui_test
