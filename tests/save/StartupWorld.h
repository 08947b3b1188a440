#pragma once

#include "engine/files/Value.h"
#include "tests/data/DataTestWorld.h"
#include "tests/data/MasterData.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

namespace save_test {

// The data layer over generated master data: a save file stored beforehand, then
// the start-up the launch runs (tables, save manager, data manager, save data).
class StartupWorld : public data_test::DataTestWorld {
protected:
    // The version the running app reports.
    static constexpr const char* kRunning = "1.3.0";

    void SetUp() override;
    void TearDown() override;

    // akari (0, the default, costumes 0 pre-installed and 1), tsubame (1, costume 0)
    // and shion (2, not pre-installed, costume 0 marked pre-installed).
    static std::vector<data_test::CharaSpec> threeCharas();
    void useMaster(const std::vector<data_test::CharaSpec>& charas);
    // Writes the tree as the save file, as an earlier run of the app would have.
    void storeFile(const engine::ValueMap& stored);
    // Drops every singleton of the data layer, as a new process would start.
    void endProcess();
    // The launch sequence's data steps; SaveManager::init's result.
    bool boot();

    bool fileExists(const std::string& name) const;
    std::string fileBytes(const std::string& name) const;
    // Regular files in the writable directory, sorted.
    std::vector<std::string> files() const;

    test_support::LogCapture log;
};

} // namespace save_test
