/*
 * Reads durations in seconds from sample sounds of known length, then checks that unusable files
 * give an empty optional.
 */
#include "engine/audio/OggDuration.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(OggDurationTest, ReadsTheDurationOfTheSampleSounds)
{
    struct Case {
        const char* file;
        double seconds;
    };
    const Case cases[] = {
        {"sample/test_tone_500ms.ogg", 0.5},
        {"sample/test_tone_1000ms.ogg", 1.0},
        {"sample/test_silence_2500ms.ogg", 2.5},
    };
    for (const Case& c : cases) {
        auto seconds = engine::OggDuration::read(test_support::resourceDir() + c.file);
        ASSERT_TRUE(seconds.has_value()) << c.file;
        // One millisecond of tolerance is tight enough to expose a wrong sample rate or sample
        // count.
        EXPECT_NEAR(*seconds, c.seconds, 1e-3) << c.file;
    }
}

TEST(OggDurationTest, FilesThatAreNotOggVorbisHaveNoDuration)
{
    const std::string data = CHARACLOCK_TEST_DATA_DIR;
    // A missing file is reported the same way as a malformed one.
    for (const std::string& path : {data + "/not_vorbis.ogg", data + "/truncated_header.ogg", data + "/missing.ogg"}) {
        EXPECT_FALSE(engine::OggDuration::read(path).has_value()) << path;
    }
}

} // namespace
