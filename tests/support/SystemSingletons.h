#pragma once

// For the test programs that link the system library: releases every system
// singleton a fixture may have created and puts the test seams back, so the next
// test starts from nothing. Releasing one that was never created does nothing.

#include "core/Cipher.h"
#include "core/DownloadManager.h"
#include "core/SoundManager.h"
#include "core/ZipReader.h"
#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/audio/BackgroundMusicPlayer.h"
#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/PlatformCall.h"
#include "engine/audio/SoundPlayer.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "save/SVGame.h"
#include "save/SVLoginBonus.h"
#include "save/SVNewFlag.h"
#include "save/SVOption.h"
#include "save/SVSituation.h"
#include "save/SaveFileUtil.h"
#include "save/SaveManager.h"

namespace test_support {

// Users before what they use: sound, then data, then the save records and tree.
inline void releaseSystemSingletons()
{
    SoundManager::releaseInstance();
    engine::SoundPlayer::destroyInstance();
    engine::BackgroundMusicPlayer::destroyInstance();
    DataManager::releaseInstance();
    DataManager::_displayMode = -1;
    SVOption::releaseInstance();
    SVNewFlag::releaseInstance();
    SVLoginBonus::releaseInstance();
    SVFirstFlag::releaseInstance();
    SVGame::releaseInstance();
    SVSituation::releaseInstance();
    SVCostume::releaseInstance();
    SaveManager::releaseInstance();
    JsonTableManager::releaseInstance();
    DownloadManager::releaseInstance();
    ZipReader::clearCache();
    SaveFileUtil::setRenameStep({});
    Cipher::setKeySource({});
    engine::PlatformCall::reset();
    engine::FileUtils::destroyInstance();
    engine::DeviceClock::useSystemClock();
}

} // namespace test_support
