/*
 * Writes a small placeholder file for each archive the download manager lists for the packs,
 * stores version 1 for it, and saves the file list's time last; a failed store ends the function
 * before that.
 */
#include "tests/home/DownloadedPacks.h"

#include "android/ContentDownloader.h"
#include "core/DownloadManager.h"
#include "core/PurchaseManager.h"
#include "save/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace home_test {

void standInDownloadedPacks(const std::vector<std::string>& packs)
{
    const std::string folder = android_desktop::ContentDownloader::folder();
    std::filesystem::create_directories(folder);
    for (const std::string& archive : DownloadManager::getInstance()->getOwnedDownloadDataPathList(packs)) {
        std::ofstream(folder + "/" + archive) << "stand-in";
        ASSERT_TRUE(SaveManager::getInstance()->setDownloadDataVersion(archive, 1));
    }
    PurchaseManager::saveSuccessTimeConnectFileList();
}

} // namespace home_test
