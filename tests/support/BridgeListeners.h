#pragma once

#include "core/AppNativeAlarm.h"
#include "core/AppNativePlatform.h"
#include "core/AppNativeSound.h"

#include <string>
#include <vector>

namespace test_support {

// Listeners of the Android bridges that record what reached them.
struct RecordingAlarm : AlarmCallback {
    // "kind,voice,true|false"
    void onAlarm(int kind, std::string voice, bool flag) override
    {
        alarms.push_back(std::to_string(kind) + "," + voice + "," + (flag ? "true" : "false"));
    }
    void onReceiveResumeAlarm() override { ++resumes; }
    std::vector<std::string> alarms;
    int resumes = 0;
};

struct CountingPermission : PermissionCallback {
    void onPermission() override { ++count; }
    int count = 0;
};

struct RecordingVoice : VoiceCallback {
    void onVoiceStop(int value) override { values.push_back(value); }
    std::vector<int> values;
};

} // namespace test_support
