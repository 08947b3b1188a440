/*
 * Test doubles for four callback interfaces that turn incoming calls into plain data: formatted
 * strings, raw values or bumped counters, held in public members a test reads directly. Nothing
 * here resets or answers anything, so results pile up in arrival order for as long as the listener
 * lives.
 */
#pragma once

#include "core/AppNativeAlarm.h"
#include "core/AppNativeDownload.h"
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
        // The voice goes in unquoted: kind 2, voice "v" and true give "2,v,true", and an empty
        // voice gives "2,,true".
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

// "list <result> <date>", "success", "failed", "cancel", "state <n>"; progress apart.
struct RecordingDownload : DownloadCallback {
    void onGetFileListEnd(int result, std::string date) override
    {
        events.push_back("list " + std::to_string(result) + " " + date);
    }
    void onDownloadSuccess() override { events.push_back("success"); }
    void onDownloadFailed() override { events.push_back("failed"); }
    void onDownloadCancel() override { events.push_back("cancel"); }
    void onDownloadStateCallback(AppNativeDownload::State state) override
    {
        // The text carries the enumerator's number, so reordering State changes the strings tests
        // compare with.
        events.push_back("state " + std::to_string(static_cast<int>(state)));
    }
    // Kept out of `events`, so the number of progress calls can't disturb a comparison of the
    // event list.
    void onDownloadProgress(float value) override { progress.push_back(value); }
    std::vector<std::string> events;
    std::vector<float> progress;
};

} // namespace test_support
