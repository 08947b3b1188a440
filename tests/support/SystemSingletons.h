#pragma once

// For the test programs that link the system library: releases every singleton a
// fixture may have created (system and engine, through the one release list of
// engine::SingletonRegistry, newest first) and puts the test seams back, so the
// next test starts from nothing. Releasing one that was never created does nothing.

#include "core/Cipher.h"
#include "core/ZipReader.h"
#include "data/DataManager.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/SingletonRegistry.h"
#include "save/SaveFileUtil.h"

namespace test_support {

inline void releaseSystemSingletons()
{
    engine::SingletonRegistry::releaseAll();
    DataManager::_displayMode = -1;
    ZipReader::clearCache();
    SaveFileUtil::setRenameStep({});
    Cipher::setKeySource({});
    engine::DeviceClock::useSystemClock();
}

} // namespace test_support
