#pragma once

#include <string>
#include <vector>

// Encodes an analytics event's parameter items ("name:value:s") into one string,
// joined with "@", and sends it.
class FirebaseSender {
public:
    // Longer items are cut to this many bytes (at a character boundary).
    static constexpr std::size_t kMaxItemBytes = 510;

    // "name:value:s".
    static std::string makeItem(const std::string& name, const std::string& value);
    // The items joined with "@"; "" for no items.
    static std::string joinItems(const std::vector<std::string>& items);
    static void SendEvent(const std::string& name, const std::vector<std::string>& items);

    // Nothing to do on this platform.
    static void Init() {}
    static void InitAndroid(void* /*env*/, void* /*object*/) {}
    static void SendEvent(const std::string& /*name*/, const std::string& /*parameter1*/,
                          const std::string& /*parameter2*/) {}
    static void SendEvent(const std::string& /*name*/) {}
    static std::string GetInstanceID() { return ""; }
};
