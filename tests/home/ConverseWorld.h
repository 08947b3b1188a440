#pragma once

#include "home/EventControlConverse.h"
#include "tests/home/MainSceneWorld.h"

#include <string>

namespace home_test {

// The home screen of the sample set with the home character's base and everyday
// voice packs downloaded as real archives, so that the conversation file and the
// answers come from packs as on a phone.
class ConverseWorld : public MainSceneWorld {
protected:
    void SetUp() override;

    // A home screen in the conversation mode of the topic, its doors open.
    EventControlConverse* openTopic(int topic);
    // The conversation control of the running home screen; null without one.
    EventControlConverse* control() const;
    // The question whose text is `question`; fails the test without one.
    EventControlConverse::Choice& choice(const std::string& question);
    // Taps the question where it stands and lets the answer play out and the
    // questions come back.
    void hearAnswer(const std::string& question);
    // Taps the open topic list's topic and "はい" in its confirmation, then lets 0.6 s
    // pass; the music volume just before the confirmation, -1 without the topic.
    int confirmTopic(const std::string& label);
    // Zips the sample pack folder, with the extra entries, into the download folder.
    static void downloadPack(const std::string& pack, const std::string& converseFile = "");
    // Steps until the doors have brought a new screen; that screen, or null.
    MainScene* untilNewHome(MainScene* old);
};

} // namespace home_test
