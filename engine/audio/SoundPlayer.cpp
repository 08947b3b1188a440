/*
 * Simulates any number of overlapping sounds on a virtual clock. Playing takes the duration from
 * the clip cache and adds an entry with an end time under a new id; advance moves the clock and
 * removes entries that are due. An id is known only while its entry exists, so the other calls
 * treat finished and stopped sounds alike. Each change is also logged as an event.
 */
#include "engine/audio/SoundPlayer.h"

#include "engine/base/Director.h"
#include "engine/base/FrameDriver.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Rounding of summed frame steps must not hold a sound back by a frame.
constexpr double kEndSlack = 1e-6;

} // namespace

SoundPlayer* SoundPlayer::getInstance()
{
    return FrameDriver::drive(Singleton::getInstance(), kTickKey);
}

void SoundPlayer::record(AudioEvent::Kind kind, int id, const std::string& path, float volume)
{
    AudioEvent event;
    event.kind = kind;
    event.id = id;
    event.path = path;
    event.volume = volume;
    event.time = clock_;
    events_.push_back(std::move(event));
}

bool SoundPlayer::preload(const std::string& path)
{
    bool decoded = false;
    if (!cache_.load(path, &decoded)) {
        Log::warning("SoundPlayer", "cannot preload " + path);
        record(AudioEvent::Kind::Fail, kInvalidId, path, 0.0f);
        return false;
    }
    // Recorded only when this call decoded the file; a cached path succeeds without an event.
    if (decoded) {
        record(AudioEvent::Kind::Preload, kInvalidId, path, 0.0f);
    }
    return true;
}

void SoundPlayer::uncache(const std::string& path)
{
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        // The stop is recorded while the entry still holds its volume, and erase returns the next
        // iterator so the walk can go on.
        if (it->second.path == path) {
            record(AudioEvent::Kind::Stop, it->first, path, it->second.volume);
            it = sounds_.erase(it);
        } else {
            ++it;
        }
    }
    // With the entry gone, the next preload or play of the path reads the file again.
    cache_.remove(path);
    record(AudioEvent::Kind::Uncache, kInvalidId, path, 0.0f);
}

int SoundPlayer::play(const std::string& path)
{
    bool decoded = false;
    std::optional<double> seconds = cache_.load(path, &decoded);
    if (!seconds) {
        Log::warning("SoundPlayer", "cannot play " + path);
        record(AudioEvent::Kind::Fail, kInvalidId, path, 0.0f);
        return kInvalidId;
    }
    if (decoded) {
        record(AudioEvent::Kind::Preload, kInvalidId, path, 0.0f);
    }
    // Ids only count up, so an old id held by a caller does not come to mean a later sound.
    int id = nextId_++;
    Sound sound;
    sound.path = path;
    // At clock 2.0 a sound of 1.5 seconds is due at 3.5.
    sound.endTime = clock_ + *seconds;
    sounds_.emplace(id, std::move(sound));
    record(AudioEvent::Kind::Play, id, path, 1.0f);
    return id;
}

void SoundPlayer::setVolume(int id, float volume)
{
    auto it = sounds_.find(id);
    if (it == sounds_.end()) {
        return;
    }
    it->second.volume = AudioClip::clampVolume(volume);
    record(AudioEvent::Kind::Volume, id, it->second.path, it->second.volume);
}

float SoundPlayer::getVolume(int id) const
{
    auto it = sounds_.find(id);
    // -1 cannot be mistaken for a muted sound, whose clamped volume is 0.
    return it != sounds_.end() ? it->second.volume : -1.0f;
}

void SoundPlayer::setFinishCallback(int id, FinishCallback callback)
{
    // The sound must still be playing; for an unknown id the callback is dropped and will not run.
    auto it = sounds_.find(id);
    if (it != sounds_.end()) {
        it->second.onFinish = std::move(callback);
    }
}

void SoundPlayer::stopAll()
{
    for (const auto& [id, sound] : sounds_) {
        record(AudioEvent::Kind::Stop, id, sound.path, sound.volume);
    }
    // The callbacks are destroyed with their entries, without being called.
    sounds_.clear();
}

bool SoundPlayer::isPlaying(int id) const
{
    return sounds_.count(id) != 0;
}

std::vector<int> SoundPlayer::playingIds() const
{
    std::vector<int> ids;
    for (const auto& entry : sounds_) {
        ids.push_back(entry.first);
    }
    return ids;
}

void SoundPlayer::advance(float dt)
{
    if (dt > 0.0f) {
        clock_ += dt;
    }
    // Collect first: a finish callback may play, stop or uncache sounds.
    std::vector<int> ended;
    // Ids are gathered in map order, not by end time: if sound 1 is due at 2.0 and sound 2 at 1.9,
    // a step past both finishes 1 first.
    for (const auto& [id, sound] : sounds_) {
        if (sound.endTime <= clock_ + kEndSlack) {
            ended.push_back(id);
        }
    }
    // A sound started by a callback is not in this list, so even a very short one waits for a
    // later advance.
    for (int id : ended) {
        auto it = sounds_.find(id);
        if (it == sounds_.end()) {
            continue; // stopped by an earlier callback of this step
        }
        // The entry is moved out and erased before the callback runs, so the callback sees the
        // sound as no longer playing, may change the map freely, and its path argument stays
        // valid.
        Sound sound = std::move(it->second);
        sounds_.erase(it);
        record(AudioEvent::Kind::Finish, id, sound.path, sound.volume);
        if (sound.onFinish) {
            sound.onFinish(id, sound.path);
        }
    }
}

} // namespace engine
