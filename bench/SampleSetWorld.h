#pragma once

#include "android/AndroidDesktop.h"
#include "core/ResourceSearchPaths.h"
#include "data/DataManager.h"
#include "engine/files/FileUtils.h"
#include "save/SaveManager.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/SystemSingletons.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

// The app's services on the sample set, a fresh save in a temporary folder and a
// headless harness; `ok` when the master data and the save file loaded.
struct SampleSetWorld {
    SampleSetWorld()
    {
        harness = std::make_unique<test_support::HeadlessHarness>();
        const std::string writable = dir.str() + "save/";
        std::filesystem::create_directories(writable + "download");
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(CHARACLOCK_RESOURCE_DIR "/");
        files->setSearchPaths(resourceSearchPaths());
        files->setWritablePath(writable);
        android_desktop::registerAll();
        ok = DataManager::getInstance()->init() && SaveManager::getInstance()->init();
    }
    ~SampleSetWorld()
    {
        harness.reset();
        test_support::releaseSystemSingletons();
    }
    SampleSetWorld(const SampleSetWorld&) = delete;
    SampleSetWorld& operator=(const SampleSetWorld&) = delete;

    test_support::TempDir dir;
    std::unique_ptr<test_support::HeadlessHarness> harness;
    bool ok = false;
};

} // namespace bench
