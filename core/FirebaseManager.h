#pragma once

#include <string>

// The analytics events about the app's use: the event "user" at start and when
// the app returns to the foreground, with the local date, hour and user id.
class FirebaseManager {
public:
    // Nothing to set up on this platform.
    static void init() {}
    static void sendAppliBoot();
    static void sendAppliResume();

private:
    static void sendUser(const std::string& dateItem, const std::string& timeItem);
};
