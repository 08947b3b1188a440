#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEvent.h"
#include "engine/base/FrameDriver.h"
#include "engine/base/Singleton.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The sound player: effects and voices, several at once, each with its own id,
// volume and finish callback. The headless backend plays nothing aloud; it knows
// each file's duration and ends a sound when that much virtual time has passed,
// as a phone would.
//
// Uncaching a path that is playing stops every sound of that path at once, as a
// stop does: their finish callbacks never run. The next play of the path decodes
// the file again, so a file rewritten in place (the voice file) plays its new content.
class SoundPlayer : public Singleton<SoundPlayer> {
public:
    static constexpr int kInvalidId = -1;
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    // Created through Singleton; each call also keeps it ticking on the current director.
    static SoundPlayer* getInstance();
    // The engine's name for releaseInstance.
    static void destroyInstance() { releaseInstance(); }

    // Decodes and keeps the file's data (synchronously); false when the file is
    // missing or is not Ogg Vorbis.
    bool preload(const std::string& path);
    // Drops the decoded data; see the class comment for sounds still playing.
    void uncache(const std::string& path);
    // Plays the file once at volume 1.0; the id of the sound, or kInvalidId when the
    // file does not decode. Playing a path that is already playing starts another sound.
    [[nodiscard]] int play(const std::string& path);
    // Volume 0.0-1.0 (clamped) of a playing sound; an unknown id is ignored.
    void setVolume(int id, float volume);
    // The volume of a playing sound, or -1 for an unknown id.
    [[nodiscard]] float getVolume(int id) const;
    // Runs once when the sound plays to its end, with its id and path as played.
    void setFinishCallback(int id, FinishCallback callback);
    // Stops every sound; no finish callback follows.
    void stopAll();
    [[nodiscard]] bool isPlaying(int id) const;
    [[nodiscard]] std::vector<int> playingIds() const;

    // Moves the audio clock; sounds that reach their end finish, in the order they
    // were started. Driven by the engine's frame loop.
    void advance(float dt);
    [[nodiscard]] double clock() const { return clock_; }

    // Every call the player saw, oldest first.
    [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    [[nodiscard]] int decodeCount(const std::string& path) const { return cache_.decodeCount(path); }
    [[nodiscard]] bool isCached(const std::string& path) const { return cache_.contains(path); }

private:
    friend class Singleton<SoundPlayer>;
    static constexpr const char* kTickKey = "engine.sound";
    SoundPlayer() = default;

    struct Sound {
        std::string path;
        double endTime = 0.0;
        float volume = 1.0f;
        FinishCallback onFinish;
    };

    void record(AudioEvent::Kind kind, int id, const std::string& path, float volume);

    AudioClipCache cache_;
    std::map<int, Sound> sounds_; // by id; ids grow, so this is start order
    std::vector<AudioEvent> events_;
    int nextId_ = 1;
    // Stamps and ends are on the engine's virtual clock.
    double clock_ = FrameDriver::now();
    FrameDriver::Registration frameTick_{this, kTickKey};
};

} // namespace engine
