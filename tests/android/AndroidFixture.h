/*
 * Builds the surroundings of an Android case: resource root, search path, a temporary writable
 * directory and the registered Android classes. The teardown releases the bridges first, then the
 * Android side, then the engine's singletons, and resets process-wide switches that would
 * otherwise leak into the next case. A derived fixture with its own SetUp or TearDown has to call
 * these as well, the base SetUp first and the base TearDown last.
 */
#pragma once

#include "android/AndroidDesktop.h"
#include "android/AppNativeAlarmAndroid.h"
#include "android/AppNativePlatformAndroid.h"
#include "android/AppNativeSoundAndroid.h"
#include "android/DeviceTrace.h"
#include "android/PermissionActivity.h"
#include "core/AppNativeAlarm.h"
#include "core/AppNativePlatform.h"
#include "core/AppNativeSound.h"
#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/PlatformCall.h"
#include "engine/audio/SoundPlayer.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace test_support {

// The system's bridges against the desktop Android part, in a fresh writable
// directory over the bundled resources.
class AndroidFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resourceDir());
        files->addSearchPath("json/");
        files->setWritablePath(writable.str());
        ASSERT_TRUE(android_desktop::registerAll());
    }

    void TearDown() override
    {
        AppNativeAlarm::releaseInstance();
        AppNativeSound::releaseInstance();
        android_desktop::AppNativeAlarmAndroid::shutdown();
        android_desktop::AppNativeSoundAndroid::shutdown();
        android_desktop::PermissionActivity::setNotificationGranted(true);
        android_desktop::AppNativePlatformAndroid::setNetworkConnected(true);
        android_desktop::DeviceTrace::clear();
        engine::PlatformCall::reset();
        engine::SoundPlayer::destroyInstance();
        engine::FileUtils::destroyInstance();
        // A case may have frozen the clock, which is shared by the whole process.
        engine::DeviceClock::useSystemClock();
    }

    TempDir writable;
};

} // namespace test_support
