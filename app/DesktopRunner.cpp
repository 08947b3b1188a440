// The launch of the desktop run: the services in launch order, then the script.
#include "app/DesktopRunner.h"

#include "android/AndroidDesktop.h"
#include "android/AppNativeAlarmAndroid.h"
#include "android/AppNativeSoundAndroid.h"
#include "android/ContentServer.h"
#include "core/AppNativeSound.h"
#include "core/DownloadManager.h"
#include "core/FirebaseManager.h"
#include "core/ResourceSearchPaths.h"
#include "core/SSPlatformHooks.h"
#include "core/SoundManager.h"
#include "core/ZipReader.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/LoginBonusManager.h"
#include "data/JsonTableManager.h"
#include "engine/animation/AnimationKit.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/platform/PlatformCall.h"
#include "engine/base/SingletonRegistry.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "save/SVGame.h"
#include "save/SVLoginBonus.h"
#include "save/SVNewFlag.h"
#include "save/SVOption.h"
#include "save/SVSituation.h"
#include "save/SaveManager.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <iterator>

namespace desktop_app {
namespace {

constexpr const char* kVariantNames[] = {"640x1136", "640x1024", "640x960", "640x853", "640x1386"};

std::string sizeText(const engine::Size& size)
{
    return std::to_string(std::lround(size.width)) + "x" + std::to_string(std::lround(size.height));
}

std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

} // namespace

void DesktopAlarmListener::onAlarm(int kind, std::string voice, bool flag)
{
    trace_.line("alarm", "notice reached the system: kind " + std::to_string(kind) + ", voice \"" + voice + "\""
                             + (flag ? ", snooze" : ""));
}

void DesktopAlarmListener::onReceiveResumeAlarm()
{
    trace_.line("alarm", "the app was opened from an alarm");
}

DesktopRunner::DesktopRunner(RunOptions options, std::ostream& out)
    : options_(std::move(options)), trace_(out), alarmListener_(trace_)
{
}

DesktopRunner::~DesktopRunner()
{
    AppNativeAlarm::clearAlarmCallback(&alarmListener_);
    SaveFileUtil::setRenameStep({});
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

int DesktopRunner::screenVariant(const engine::Size& frame)
{
    const float ratio = frame.height / frame.width;
    const double wide = ratio;
    if (wide >= 2.16) {
        return 4;
    }
    if (wide >= 1.77) {
        return 0;
    }
    if (wide >= 1.59) {
        return 1;
    }
    if (wide >= 1.49) {
        return 2;
    }
    return 3;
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

    // Every write of the save file passes here last; the trace shows it.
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
    return true;
}

bool DesktopRunner::boot()
{
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        engine::GLView* view = engine::GLView::createWithFrameSize("main_view", options_.frame);
        if (view == nullptr) {
            trace_.fail("launch", "no view of " + sizeText(options_.frame));
            return false;
        }
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    FirebaseManager::init();

    engine::GLView* view = director->getOpenGLView();
    const int variant = screenVariant(view->getFrameSize());
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FIXED_WIDTH);
    DataManager::_displayMode = variant;
    trace_.line("launch", "view \"" + view->getViewName() + "\" " + sizeText(view->getFrameSize())
                              + " px, design " + sizeText(view->getDesignResolutionSize())
                              + " (fixed width), screen variant " + std::to_string(variant) + " ("
                              + kVariantNames[variant] + "), 60 frames per second");

    auto* files = engine::FileUtils::getInstance();
    for (const std::string& path : resourceSearchPaths()) {
        files->addSearchPath(path);
    }
    trace_.line("launch", std::to_string(files->getSearchPaths().size()) + " search paths, the resource root first");

    engine::AnimationKit::initPlatform();
    SSInstallPlatformHooks();

    AppNativeAlarm::getInstance();
    const std::size_t holidays = android_desktop::AppNativeAlarmAndroid::scheduler().holidays().size();
    if (holidays == 0) {
        trace_.fail("launch", "alarm bridge: the Android part knows no public holiday (no holiday table)");
    } else {
        trace_.line("launch", "alarm bridge: holiday table handed to the Android part, " + std::to_string(holidays)
                                  + " public holidays");
    }
    AppNativeSound::getInstance();
    trace_.line("launch", "voice bridge ready");

    // Layout tables of screens not built yet are shipped empty; the master data
    // must be there, since every later step reads it.
    JsonTableManager* tables = JsonTableManager::getInstance();
    int filled = 0;
    for (int type = 0; type <= JsonTableManager::COSTUME_UNLOCK_TABLE; ++type) {
        const picojson::object* table = tables->getJsonObject(static_cast<JsonTableManager::JsonType>(type));
        filled += table != nullptr && !table->empty() ? 1 : 0;
    }
    const picojson::object* master = tables->getJsonObject(JsonTableManager::RELATIVE_TABLE);
    if (master == nullptr || master->empty()) {
        trace_.fail("launch", "the master data (relative_table.json) is missing or unreadable");
        return false;
    }
    trace_.line("launch", "JSON tables loaded, " + std::to_string(filled) + " of "
                              + std::to_string(JsonTableManager::COSTUME_UNLOCK_TABLE + 1) + " with content");

    SaveManager* save = SaveManager::getInstance();
    if (!DataManager::getInstance()->init()) {
        trace_.fail("launch", "the event tables did not load");
        return false;
    }
    trace_.line("launch", "event tables loaded");

    const std::string saveFile = SaveFileUtil::getSaveDirectory() + SaveFileUtil::kScrambledFileName;
    const bool hadFile = files->isFileExist(saveFile);
    trace_.line("launch", hadFile ? "save file found: " + saveFile : "no save file yet: starting from the defaults");
    if (!save->init()) {
        trace_.fail("launch", "the save data could not be written back after start-up");
    }
    const engine::ValueVector* charas = save->getSaveMapArray("base_characters");
    engine::ValueMap* info = save->getSaveMapDic("appli_info");
    trace_.line("launch", "save data ready: version " + (info != nullptr ? save->getStrValue(*info, "version_name") : "")
                              + ", "
                              + std::to_string(charas != nullptr ? charas->size() : 0) + " character records");

    FirebaseManager::sendAppliBoot();
    trace_.drainDevice();
    trace_.line("launch", "the first screen (splash) and the screens after it are not built yet; what runs so far:");
    return true;
}

int DesktopRunner::run(const RunScript& script)
{
    if (!prepare() || !boot()) {
        trace_.line("run", "stopped after a failed launch step");
        return 1;
    }
    booted_ = true;
    showState();
    startHomeMusic();
    playBootEvent();
    showSampleScreen();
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
    }
    trace_.drainDevice();
    return trace_.failures() == failuresBefore;
}

void DesktopRunner::setBackground(bool background)
{
    if (background == background_) {
        trace_.line("app", background ? "already in the background" : "already in the foreground");
        return;
    }
    background_ = background;
    engine::Director* director = engine::Director::getInstance();
    if (background) {
        director->stopAnimation();
    } else {
        director->startAnimation();
    }
    const char* event = background ? "CALL_EVENT_BACKGROUND" : "CALL_EVENT_FOREGROUND";
    director->getEventDispatcher()->dispatchCustomEvent(event);
    trace_.line("app", std::string(background ? "to the background: frame loop stopped" : "to the foreground: frame loop running")
                           + ", " + event + " posted");
}

void DesktopRunner::stepFrame()
{
    engine::Director::getInstance()->mainLoop();
    if (background_) {
        // The Android part's alarms ring while the app is paused; the system hears
        // of it when its frame loop runs again.
        android_desktop::AppNativeAlarmAndroid::update();
    }
    trace_.drainDevice();
}

void DesktopRunner::stepSeconds(double seconds)
{
    const auto frames = static_cast<long>(std::ceil(seconds / kFrameInterval - 1e-6));
    for (long i = 0; i < frames; ++i) {
        stepFrame();
    }
}

bool DesktopRunner::stepUntil(const std::function<bool()>& done, double maxSeconds)
{
    const auto frames = static_cast<long>(std::ceil(maxSeconds / kFrameInterval));
    for (long i = 0; i < frames; ++i) {
        if (done()) {
            return true;
        }
        stepFrame();
    }
    return done();
}

} // namespace desktop_app
