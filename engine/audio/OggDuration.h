#pragma once

#include <optional>
#include <string>

namespace engine {

// Reads how long an Ogg Vorbis file plays, from its stream headers and granule
// positions (libvorbisfile); nothing is decoded aloud.
class OggDuration {
public:
    // Seconds, or nullopt for a file that is missing or is not Ogg Vorbis.
    [[nodiscard]] static std::optional<double> read(const std::string& path);
};

} // namespace engine
