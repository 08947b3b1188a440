#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

namespace data_test {

// One event row as JSON: action "event_<n>", the trigger (with its sub-value, or
// "" for none), a pack ("" for no "セーブパック名"), more members, and one step
// whose voice is "v<n>" (file "v<n>.ogg").
inline std::string eventRow(int n, const std::string& trigger, const std::string& sub = "",
                            const std::string& more = "", const std::string& pack = "akari_base")
{
    char number[16];
    std::snprintf(number, sizeof(number), "%03d", n);
    std::string row = std::string(R"({"アクション名": "event_)") + number + R"(", "イベント名": {")" + trigger
        + R"(": ")" + sub + "\"}";
    if (!pack.empty()) {
        row += R"(, "セーブパック名": ")" + pack + "\"";
    }
    if (!more.empty()) {
        row += ", " + more;
    }
    return row + R"(, "events": [{"sound": "v)" + number + "\"}]}";
}

// The voice file of eventRow(n).
inline std::string voiceOf(int n)
{
    char name[16];
    std::snprintf(name, sizeof(name), "v%03d.ogg", n);
    return name;
}

// Rows joined into a JSON array.
inline std::string table(std::initializer_list<std::string> rows)
{
    std::string out = "[";
    for (const std::string& row : rows) {
        out += (out.size() > 1 ? ", " : "") + row;
    }
    return out + "]";
}

} // namespace data_test
