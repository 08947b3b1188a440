#pragma once

#include "engine/base/Singleton.h"

#include <cstdint>

// Decides when the content server's file list must be fetched again: at the first
// download flow of every run, and later once 24 hours have passed since the last
// successful fetch.
class PurchaseManager : public engine::Singleton<PurchaseManager> {
public:
    static constexpr uint64_t kFileListIntervalMillis = 86'400'000;

    virtual ~PurchaseManager() = default;

    // True when not fetched in this run, or when more than the interval has passed
    // since the stored time of the last success (a time in the future counts as
    // long ago).
    static bool isNeedConnectFileList();
    // Notes the fetch for this run, stores now as the time of the last success and
    // writes the save file.
    static void saveSuccessTimeConnectFileList();

private:
    friend class engine::Singleton<PurchaseManager>;
    PurchaseManager() = default;

    bool _fileListFetched = false;
};
