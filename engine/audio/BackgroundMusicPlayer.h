#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEvent.h"
#include "engine/base/FrameDriver.h"
#include "engine/base/Singleton.h"

#include <string>
#include <vector>

namespace engine {

// The background-music player: one piece at a time, looping or once, with one
// volume. Headless like the sound player: a piece played once ends when its
// duration has passed on the audio clock.
class BackgroundMusicPlayer : public Singleton<BackgroundMusicPlayer> {
public:
    // Created through Singleton; each call also keeps it ticking on the current director.
    static BackgroundMusicPlayer* getInstance();
    // The engine's name for releaseInstance.
    static void destroyInstance() { releaseInstance(); }

    // Decodes and keeps the file's data; false when it is missing or not Ogg Vorbis.
    bool preload(const std::string& path);
    // Plays the file from its start, replacing what plays; false (and silence) when
    // it does not decode.
    bool play(const std::string& path, bool loop);
    // Stops the music; the decoded data stays, so a later play does not decode again.
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // The path last played ("" before any play).
    [[nodiscard]] const std::string& currentPath() const { return path_; }
    [[nodiscard]] bool isLooping() const { return loop_; }

    // 0.0-1.0, clamped; kept across plays.
    void setVolume(float volume);
    [[nodiscard]] float getVolume() const { return volume_; }

    void advance(float dt);
    [[nodiscard]] double clock() const { return clock_; }

    [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    [[nodiscard]] int decodeCount(const std::string& path) const { return cache_.decodeCount(path); }

private:
    friend class Singleton<BackgroundMusicPlayer>;
    static constexpr const char* kTickKey = "engine.music";
    BackgroundMusicPlayer() = default;

    void record(AudioEvent::Kind kind, const std::string& path);

    AudioClipCache cache_;
    std::vector<AudioEvent> events_;
    std::string path_;
    double endTime_ = 0.0;
    // Stamps and ends are on the engine's virtual clock.
    double clock_ = FrameDriver::now();
    FrameDriver::Registration frameTick_{this, kTickKey};
    float volume_ = 1.0f;
    bool playing_ = false;
    bool loop_ = false;
};

} // namespace engine
