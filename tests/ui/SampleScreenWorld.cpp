#include "tests/ui/SampleScreenWorld.h"

#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/files/FileUtils.h"
#include "save/SaveManager.h"
#include "tests/support/SnapshotFile.h"
#include "ui/MenuClone.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ui_test {

bool nearColour(const engine::Color4B& a, const engine::Color4B& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
        && std::abs(a.a - b.a) <= tolerance;
}

std::string colourText(const engine::Color4B& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", "
        + std::to_string(c.a) + ")";
}

void expectProbes(const engine::Image& shot, const std::vector<Probe>& probes, const std::string& snapshot,
                  int tolerance)
{
    for (const Probe& probe : probes) {
        const engine::Color4B got = test_support::pixelAt(shot, probe.x, probe.row);
        EXPECT_TRUE(nearColour(got, probe.expected, tolerance))
            << probe.what << " at (" << probe.x << ", " << probe.row << "): " << colourText(got) << ", expected "
            << colourText(probe.expected) << "; see " << test_support::snapshotPath(snapshot);
    }
}

void SampleScreenWorld::SetUp()
{
    SceneFixture::SetUp();
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(test_support::resourceDir());
    files->setSearchPaths({"image/", "image/in_bg/", "image/in_character/", "json/", "json/scene/", "json/script/",
                           "json/download/", "sample/", "text/", "text/about/"});
    files->setWritablePath(dir.str());
}

void SampleScreenWorld::TearDown()
{
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    MenuClone::_pExclusiveTouchMenu = nullptr;
    SceneFixture::TearDown();
    SaveManager::releaseInstance();
    DataManager::releaseInstance();
    JsonTableManager::releaseInstance();
}

} // namespace ui_test
