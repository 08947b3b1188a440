#include "engine/audio/OggDuration.h"

#include <vorbis/vorbisfile.h>

namespace engine {

std::optional<double> OggDuration::read(const std::string& path)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return std::nullopt; // ov_fopen closes what it opened on failure
    }
    double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    if (seconds < 0.0) {
        return std::nullopt; // OV_EINVAL: not seekable or no stream
    }
    return seconds;
}

} // namespace engine
