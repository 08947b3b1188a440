#pragma once

#include "core/ResourceSearchPaths.h"
#include "data/JsonTableManager.h"
#include "engine/files/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// Points the engine's files at a resource directory laid out as the launch sets
// it up, and drops the tables and the file utilities after each test.
class TableFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        JsonTableManager::releaseInstance();
        engine::FileUtils::destroyInstance();
    }

    void useResources(const std::string& root)
    {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        files->setWritablePath(writable.str());
        files->setSearchPaths(resourceSearchPaths());
    }

    // The bundled sample set.
    void useSampleResources() { useResources(test_support::resourceDir()); }
    // The odd tables beside the tests.
    void useOddTables() { useResources(std::string(CHARACLOCK_TEST_DATA_DIR) + "/tables/"); }

    static JsonTableManager* tables() { return JsonTableManager::getInstance(); }

    test_support::TempDir writable;
};

// The same on the odd tables beside the tests.
class OddTablesFixture : public TableFixture {
protected:
    void SetUp() override { useOddTables(); }
};
