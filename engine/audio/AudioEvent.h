#pragma once

#include <string>

namespace engine {

// One call the headless audio backend saw, kept so that tests and the desktop
// trace can tell what was played, at what volume and when.
struct AudioEvent {
    enum class Kind {
        Preload,  // data decoded and kept
        Play,     // started (id, path, volume, loop)
        Fail,     // a preload or play of a file that is missing or does not decode
        Volume,   // volume changed (id for a sound; -1 for the music)
        Finish,   // played to its end (the finish callback follows)
        Stop,     // stopped before its end; no finish callback follows
        Uncache,  // decoded data dropped
    };

    Kind kind = Kind::Play;
    int id = -1;
    std::string path;
    float volume = 1.0f;
    bool loop = false;
    double time = 0.0; // seconds on the audio clock
};

} // namespace engine
