#pragma once

#include <string>

// Hands analytics events to the Android part, which forwards them to the
// analytics service.
class AppNativeFIR {
public:
    static void sendUserBehave(const std::string& event, const std::string& parameters);
    static void sendScreenName(const std::string& first, const std::string& second);
};
