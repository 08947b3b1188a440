/*
 * Simulates one piece of music at a time on a virtual clock and logs each change as an event.
 * Playing takes the duration from the clip cache and sets an end time; advance moves the clock and
 * ends a piece that does not loop.
 */
#include "engine/audio/BackgroundMusicPlayer.h"

#include "engine/base/Director.h"
#include "engine/base/FrameDriver.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

} // namespace

BackgroundMusicPlayer* BackgroundMusicPlayer::getInstance()
{
    return FrameDriver::drive(Singleton::getInstance(), kTickKey);
}

void BackgroundMusicPlayer::record(AudioEvent::Kind kind, const std::string& path)
{
    AudioEvent event;
    event.kind = kind;
    event.path = path;
    // Volume and loop flag are the current members, so callers must record before or after
    // changing them according to which values the event should carry.
    event.volume = volume_;
    event.loop = loop_;
    event.time = clock_;
    events_.push_back(std::move(event));
}

bool BackgroundMusicPlayer::preload(const std::string& path)
{
    bool decoded = false;
    if (!cache_.load(path, &decoded)) {
        Log::warning("BackgroundMusicPlayer", "cannot preload " + path);
        record(AudioEvent::Kind::Fail, path);
        return false;
    }
    if (decoded) {
        record(AudioEvent::Kind::Preload, path);
    }
    return true;
}

bool BackgroundMusicPlayer::play(const std::string& path, bool loop)
{
    // The stop is recorded before path_ and loop_ change, so its event describes the old piece.
    if (playing_) {
        record(AudioEvent::Kind::Stop, path_);
        playing_ = false;
    }
    bool decoded = false;
    std::optional<double> seconds = cache_.load(path, &decoded);
    path_ = path;
    loop_ = loop;
    if (!seconds) {
        Log::warning("BackgroundMusicPlayer", "cannot play " + path);
        record(AudioEvent::Kind::Fail, path);
        return false;
    }
    if (decoded) {
        record(AudioEvent::Kind::Preload, path);
    }
    playing_ = true;
    // At clock 10.0 a piece of 3.5 seconds ends at 13.5.
    endTime_ = clock_ + *seconds;
    record(AudioEvent::Kind::Play, path);
    return true;
}

void BackgroundMusicPlayer::stop()
{
    if (playing_) {
        playing_ = false;
        record(AudioEvent::Kind::Stop, path_);
    }
}

void BackgroundMusicPlayer::setVolume(float volume)
{
    volume_ = AudioClip::clampVolume(volume);
    record(AudioEvent::Kind::Volume, path_);
}

void BackgroundMusicPlayer::advance(float dt)
{
    // A zero, negative or NaN step leaves the clock where it is, so it never runs backwards.
    if (dt > 0.0f) {
        clock_ += dt;
    }
    // The slack absorbs rounding in the summed steps. A looping piece stays playing until stopped
    // or replaced.
    if (playing_ && !loop_ && endTime_ <= clock_ + 1e-6) {
        playing_ = false;
        record(AudioEvent::Kind::Finish, path_);
    }
}

} // namespace engine
