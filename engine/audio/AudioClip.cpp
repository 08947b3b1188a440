/*
 * Turns a path into a duration in seconds and remembers it, so the audio players read a file once
 * until its entry is removed. Failures are not remembered.
 */
#include "engine/audio/AudioClip.h"

#include "engine/files/FileUtils.h"
#include "engine/audio/OggDuration.h"

namespace engine {

std::string AudioClip::resolve(const std::string& path)
{
    if (path.empty()) {
        return std::string();
    }
    return FileUtils::getInstance()->fullPathForFilename(path);
}

std::optional<double> AudioClip::decode(const std::string& path)
{
    std::string full = resolve(path);
    if (full.empty()) {
        return std::nullopt;
    }
    return OggDuration::read(full);
}

float AudioClip::clampVolume(float volume)
{
    // Written as a negated test because NaN fails each comparison and so lands on 0 here.
    if (!(volume > 0.0f)) {
        return 0.0f;
    }
    return volume < 1.0f ? volume : 1.0f;
}

std::optional<double> AudioClipCache::load(const std::string& path, bool* decodedNow)
{
    if (decodedNow != nullptr) {
        *decodedNow = false;
    }
    auto it = clips_.find(path);
    if (it != clips_.end()) {
        return it->second;
    }
    std::optional<double> seconds = AudioClip::decode(path);
    // A file that fails now is tried again on the next load.
    if (!seconds) {
        return std::nullopt;
    }
    // The count outlives remove and clear, so a second decode of a path shows as 2.
    ++decodes_[path];
    clips_[path] = *seconds;
    if (decodedNow != nullptr) {
        *decodedNow = true;
    }
    return seconds;
}

int AudioClipCache::decodeCount(const std::string& path) const
{
    auto it = decodes_.find(path);
    return it != decodes_.end() ? it->second : 0;
}

} // namespace engine
