#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// The decoded data the headless players keep per path: only the duration, read
// from the file's Ogg Vorbis stream. Shared by the music and the sound player.
class AudioClip {
public:
    // The path resolved on the engine's search paths; "" when not found.
    [[nodiscard]] static std::string resolve(const std::string& path);
    // Seconds of a file that decodes; nullopt for one that is missing or not Ogg Vorbis.
    [[nodiscard]] static std::optional<double> decode(const std::string& path);
    // 0.0-1.0; NaN counts as 0.
    [[nodiscard]] static float clampVolume(float volume);
};

// Per-player cache of decoded clips, with a count of decodes so tests can tell
// whether data was kept.
class AudioClipCache {
public:
    // The cached duration, decoding on a miss; nullopt when the file does not decode.
    std::optional<double> load(const std::string& path, bool* decodedNow = nullptr);
    [[nodiscard]] bool contains(const std::string& path) const { return clips_.count(path) != 0; }
    void remove(const std::string& path) { clips_.erase(path); }
    void clear() { clips_.clear(); }
    [[nodiscard]] int decodeCount(const std::string& path) const;

private:
    std::map<std::string, double> clips_;
    std::map<std::string, int> decodes_;
};

} // namespace engine
