#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace android_desktop {

// The public holidays the alarm store consults, as the app ships them:
// {"holidays": [{"date": "2024/01/01", "name": "元日"}, ...]}.
class HolidayTable {
public:
    // Replaces the table with the parsed text; on a text that is not such a table
    // the table stays as it was and false is returned. Entries with a malformed
    // date are skipped.
    bool loadFromJson(const std::string& text);
    // Reads a file; a ".bin" file is the scrambled form of the JSON text.
    bool loadFromFile(const std::string& path);

    [[nodiscard]] bool isHoliday(int year, int month, int day) const;
    [[nodiscard]] std::size_t size() const { return days_.size(); }
    void clear() { days_.clear(); }

private:
    std::unordered_set<int32_t> days_; // year * 10000 + month * 100 + day
};

} // namespace android_desktop
