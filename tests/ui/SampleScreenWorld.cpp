/*
 * Compares chosen pixels of a picture with their expected colours, and gives a scene the bundled
 * resources to read and a temporary directory to write to. A probe that misses does not stop the
 * loop, so one run reports them all. The singletons are released only after the scene is down, as
 * its nodes may still use them.
 */
#include "tests/ui/SampleScreenWorld.h"

#include "core/ResourceSearchPaths.h"
#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/files/FileUtils.h"
#include "save/SaveManager.h"
#include "tests/support/SnapshotFile.h"
#include "ui/MenuClone.h"

#include <gtest/gtest.h>

namespace ui_test {

void expectProbes(const engine::Image& shot, const std::vector<Probe>& probes, const std::string& snapshot,
                  int tolerance)
{
    for (const Probe& probe : probes) {
        const engine::Color4B got = test_support::pixelAt(shot, probe.x, probe.row);
        EXPECT_TRUE(test_support::colourNear(got, probe.expected, tolerance))
            << probe.what << " at (" << probe.x << ", " << probe.row << "): " << test_support::colourText(got) << ", expected "
            << test_support::colourText(probe.expected) << "; see " << test_support::snapshotPath(snapshot);
    }
}

void SampleScreenWorld::SetUp()
{
    SceneFixture::SetUp();
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(test_support::resourceDir());
    files->setSearchPaths(resourceSearchPaths());
    files->setWritablePath(dir.str());
}

void SampleScreenWorld::TearDown()
{
    // The check is non-fatal, so a press left holding the lock fails this test and is then cleared
    // before the next one.
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    MenuClone::_pExclusiveTouchMenu = nullptr;
    SceneFixture::TearDown();
    SaveManager::releaseInstance();
    DataManager::releaseInstance();
    JsonTableManager::releaseInstance();
}

} // namespace ui_test
