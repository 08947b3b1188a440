// The desktop run: the platform's part, the launch through the application object,
// then the script.
#include "app/DesktopRunner.h"

#include "android/AndroidDesktop.h"
#include "android/AppNativeAlarmAndroid.h"
#include "android/AppNativeSoundAndroid.h"
#include "android/ContentServer.h"
#include "core/AppTrace.h"
#include "core/CharaclockApplication.h"
#include "core/SSPlatformHooks.h"
#include "core/Util.h"
#include "core/ZipReader.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "save/SaveFileUtil.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace desktop_app {
namespace {

std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

} // namespace

DesktopRunner::DesktopRunner(RunOptions options, std::ostream& out) : options_(std::move(options)), trace_(out)
{
}

DesktopRunner::~DesktopRunner()
{
    traceTo(false);
    shownScene_.reset();
    // The application object releases the alarm and voice bridges; on a phone the
    // rest lives to the end of the process and is released here.
    releaseHeldApplication();
    Util::setAppliVersionSource({});
    ZipReader::clearCache();
    // The desktop Android part stops its voices and its alarm clock while the
    // director and the sound player it uses still stand.
    android_desktop::AppNativeSoundAndroid::shutdown();
    android_desktop::AppNativeAlarmAndroid::shutdown();
    SSResetTextureSlots();
    // Every singleton, the system's and the engine's, through the one release list,
    // newest first: users go before what they use.
    engine::SingletonRegistry::releaseAll();
    contentServer_.reset();
    Util::setServerBaseURL("");
    // Whatever stopping the server touched again.
    engine::SingletonRegistry::releaseAll();
    engine::Log::setSink({});
}

bool DesktopRunner::prepare()
{
    auto* files = engine::FileUtils::getInstance();
    const std::string resources = withSlash(options_.resources);
    if (!files->isDirectoryExist(resources)) {
        trace_.fail("run", "no resource directory " + resources);
        return false;
    }
    files->setResourceRoot(resources);
    if (!options_.writable.empty()) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(options_.writable, ec);
        files->setWritablePath(withSlash(ec ? options_.writable : absolute.string()));
    }
    const std::string writable = files->getWritablePath();
    if (!files->createDirectory(writable)) {
        trace_.fail("run", "cannot create the writable directory " + writable);
        return false;
    }
    // The device clock runs with the frames, so dates follow the virtual time.
    const int64_t start = options_.startMillis.value_or(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    engine::DeviceClock::setFixedMillis(start);

    // Warnings and errors belong to the story of the run; the rest stays on stderr.
    engine::Log::setSink([this](engine::LogLevel level, const std::string& tag, const std::string& message) {
        if (level >= engine::LogLevel::Warning) {
            trace_.line("log", std::string(level == engine::LogLevel::Error ? "error" : "warning") + " [" + tag + "] "
                                   + message);
        } else if (tag != "android") { // the trace already shows what the Android part did
            std::cerr << (level == engine::LogLevel::Debug ? "D/" : "I/") << tag << ": " << message << '\n';
        }
    });

    trace_.note("characlock desktop run");
    trace_.note("  resources " + resources);
    trace_.note("  writable  " + writable);
    if (!android_desktop::registerAll()) {
        trace_.fail("android", "a desktop Android class refused a method");
        return false;
    }
    trace_.line("android", "desktop Android part registered");

    // The content server's address is the base address setting a phone reads from
    // its configuration.
    contentServer_ = std::make_unique<android_desktop::ContentServer>(options_.content);
    if (!contentServer_->start()) {
        trace_.fail("server", "cannot serve the content in " + options_.content);
        return false;
    }
    Util::setServerBaseURL(contentServer_->baseURL());
    trace_.line("server", "content server at " + contentServer_->baseURL() + " (the base address), serving "
                              + options_.content);

    // The running version the save data records; on a phone the package's.
    Util::setAppliVersionSource([] { return std::string(CHARACLOCK_VERSION_NAME); });
    traceTo(true);
    return true;
}

void DesktopRunner::traceTo(bool on)
{
    if (!on) {
        AppTrace::setSink({});
        SaveFileUtil::setRenameStep({});
        return;
    }
    AppTrace::setSink([this](const std::string& topic, const std::string& text) {
        if (topic == "download") {
            traceDownload(text);
        } else {
            trace_.line(topic, text);
        }
    });
    // Every write of the save file passes here last.
    SaveFileUtil::setRenameStep([this](const std::string& from, const std::string& to) {
        const bool ok = engine::FileUtils::getInstance()->renameFile(from, to);
        if (std::filesystem::path(to).filename() == SaveFileUtil::kScrambledFileName) {
            if (ok) {
                std::error_code ec;
                const auto size = std::filesystem::file_size(to, ec);
                trace_.line("save", "save file written (" + std::to_string(ec ? 0 : size) + " bytes)");
            } else {
                trace_.fail("save", "the save file could not be put in place; the previous one stays");
            }
        }
        return ok;
    });
}

void DesktopRunner::traceDownload(const std::string& text)
{
    // Progress comes many times a second; a person reads it in tenths.
    const std::string progress = "progress ";
    if (text.rfind(progress, 0) == 0) {
        const int tenth = std::atoi(text.c_str() + progress.size()) / 10;
        if (tenth == progressTenth_) {
            return;
        }
        progressTenth_ = tenth;
    } else {
        progressTenth_ = -1;
    }
    trace_.line("download", text);
}

bool DesktopRunner::launch()
{
    const std::string saveFile = SaveFileUtil::getSaveDirectory() + SaveFileUtil::kScrambledFileName;
    trace_.line("launch", engine::FileUtils::getInstance()->isFileExist(saveFile)
                              ? "save file found: " + saveFile
                              : "no save file yet: starting from the defaults");
    appStartupEntry(nullptr);
    CharaclockApplication* app = heldApplication();
    app->setFrameSize(options_.frame);
    if (!app->launch()) {
        trace_.fail("launch", "the launch callback reported a failure");
        return false;
    }
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : {CharaclockApplication::kBackgroundEvent, CharaclockApplication::kForegroundEvent}) {
        events->addCustomEventListener(name, [this, name](engine::EventCustom*) {
            trace_.line("app", std::string(name) + " posted");
        });
    }
    showLaunch();
    return trace_.failures() == 0;
}

int DesktopRunner::run(const RunScript& script)
{
    if (!prepare() || !launch()) {
        trace_.line("run", "stopped after a failed launch step");
        return 1;
    }
    showState();
    stepFrame();
    for (const RunScript::Step& step : script.steps()) {
        trace_.line("script", "line " + std::to_string(step.line) + ": " + step.text);
        if (!runStep(step)) {
            trace_.line("run", "stopped at script line " + std::to_string(step.line));
            return 1;
        }
    }
    trace_.drainDevice();
    engine::Director* director = engine::Director::getInstance();
    trace_.line("run", "done after " + std::to_string(director->getTotalFrames()) + " frames; "
                           + std::to_string(trace_.failures()) + " failed steps");
    return trace_.failures() == 0 ? 0 : 1;
}

bool DesktopRunner::runStep(const RunScript::Step& step)
{
    const int failuresBefore = trace_.failures();
    using Kind = RunScript::Step::Kind;
    switch (step.kind) {
    case Kind::Wait:
        stepSeconds(step.seconds);
        break;
    case Kind::Time:
        engine::DeviceClock::setFixedMillis(step.millis);
        trace_.line("clock", "device clock set");
        break;
    case Kind::Alarm:
        registerAlarm(step.alarmKind, step.hour, step.minute);
        break;
    case Kind::Background:
    case Kind::Foreground:
        setBackground(step.kind == Kind::Background);
        break;
    case Kind::Snapshot:
        takeSnapshot(step.path);
        break;
    case Kind::Tap:
        tap({step.x, step.y});
        break;
    case Kind::TapButton:
        tapButton(step.words);
        break;
    case Kind::Drag:
        drag({step.x, step.y}, {step.toX, step.toY});
        break;
    case Kind::Back:
        pressBack();
        break;
    case Kind::ExpectScreen:
        expectScreen(step.words);
        break;
    case Kind::ExpectText:
        expectText(step.words);
        break;
    }
    trace_.drainDevice();
    return trace_.failures() == failuresBefore;
}

void DesktopRunner::setBackground(bool background)
{
    const bool already = background == CharaclockApplication::isInBackground();
    if (background) {
        heldApplication()->enterBackground();
    } else {
        heldApplication()->enterForeground();
    }
    const bool running = engine::Director::getInstance()->isAnimating();
    trace_.line("app", std::string(already ? "already in the " : "to the ") + (background ? "background" : "foreground")
                           + (already ? ", nothing posted" : "") + "; frame loop " + (running ? "running" : "stopped"));
}

void DesktopRunner::stepFrame()
{
    heldApplication()->stepFrame();
    if (!engine::Director::getInstance()->isAnimating()) {
        // The Android part's alarms ring while the app is paused; the system hears
        // of it when its frame loop runs again.
        android_desktop::AppNativeAlarmAndroid::update();
    }
    watchScreen();
    trace_.drainDevice();
}

void DesktopRunner::stepFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        stepFrame();
    }
}

void DesktopRunner::stepSeconds(double seconds)
{
    const auto frames = static_cast<long>(std::ceil(seconds / CharaclockApplication::kFrameInterval - 1e-6));
    for (long i = 0; i < frames; ++i) {
        stepFrame();
    }
}

} // namespace desktop_app
