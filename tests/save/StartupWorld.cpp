/*
 * Replays the app's start-up against generated master data and a save file prepared by the test. A
 * test may first choose the master data and store a file, then calls boot(), which drops the
 * singletons and creates them again in launch order, so what it finds afterwards was rebuilt and
 * not left in memory.
 */
#include "tests/save/StartupWorld.h"

#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "save/SVLoginBonus.h"
#include "save/SVNewFlag.h"
#include "save/SVOption.h"
#include "save/SVSituation.h"
#include "save/SaveFileUtil.h"
#include "save/SaveManager.h"
#include "tests/support/FileBytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace save_test {

void StartupWorld::SetUp()
{
    DataTestWorld::SetUp();
    // Empties the root that the base set-up may have filled.
    tree().clear();
    Util::setAppliVersionSource([] { return std::string(kRunning); });
    useMaster(threeCharas());
}

void StartupWorld::TearDown()
{
    endProcess();
    // Empty functions take out the hooks, which would otherwise outlast this test.
    Util::setAppliVersionSource({});
    SaveFileUtil::setRenameStep({});
    DataTestWorld::TearDown();
}

std::vector<data_test::CharaSpec> StartupWorld::threeCharas()
{
    return {{0, "akari", true, true, {{0, true}, {1, false}}},
            {1, "tsubame", true, false, {{0, true}}},
            {2, "shion", false, false, {{0, true}}}};
}

void StartupWorld::useMaster(const std::vector<data_test::CharaSpec>& charas)
{
    data_test::writeMasterData(root, charas, {"p1", "p2"});
    // Tables already loaded would still show the earlier data; the next getInstance() starts from
    // the new files.
    JsonTableManager::releaseInstance();
}

void StartupWorld::storeFile(const engine::ValueMap& stored)
{
    // The qualified call picks the SaveFileUtil version even if SaveManager declares its own, and
    // it writes the given tree, not the manager's.
    ASSERT_TRUE(SaveManager::getInstance()->SaveFileUtil::writeSaveData(stored));
}

void StartupWorld::endProcess()
{
    DataManager::releaseInstance();
    SaveManager::releaseInstance();
    JsonTableManager::releaseInstance();
    SVCostume::releaseInstance();
    SVFirstFlag::releaseInstance();
    SVLoginBonus::releaseInstance();
    SVNewFlag::releaseInstance();
    SVOption::releaseInstance();
    SVSituation::releaseInstance();
}

bool StartupWorld::boot()
{
    endProcess();
    JsonTableManager::getInstance();
    // The save manager exists before the data manager's init() but runs its own init() after it.
    SaveManager* save = SaveManager::getInstance();
    DataManager::getInstance()->init();
    return save->init();
}

bool StartupWorld::fileExists(const std::string& name) const
{
    return std::filesystem::exists(writable + name);
}

std::string StartupWorld::fileBytes(const std::string& name) const
{
    return test_support::readWholeFile(writable + name);
}

std::vector<std::string> StartupWorld::files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(writable)) {
        // Subdirectories are left out, unlike their contents' names, which are not visited at all.
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace save_test
