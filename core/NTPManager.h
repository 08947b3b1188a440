#pragma once

#include "core/Util.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
template <class T>
class Singleton;
} // namespace engine

// A trusted "now" for once-a-day rewards that a moved device clock must not fool:
// the content server's Date header, stored with the device time at which it was
// stored, plus the device time elapsed since (while that is under two hours and not
// negative). Both dates live in the save data; nothing is kept in memory.
class NTPManager {
public:
    // What the connectNTP callback receives.
    enum Connect : int {
        CONNECT_SUCCESS = 0, // the reply arrived (a date was stored when it carried one)
        CONNECT_FAILED = 1,
    };
    using Callback = std::function<void(Connect)>;

    static NTPManager* getInstance();
    static void releaseInstance();

    virtual ~NTPManager() = default;
    NTPManager(const NTPManager&) = delete;
    NTPManager& operator=(const NTPManager&) = delete;

    // Asks the content server for its date under the loading indicator; the callback
    // runs later on the main thread. Always true.
    bool connectNTP(Callback callback);
    // The same for a caller that may go away first (a screen): the callback runs
    // only while `owner` has not expired.
    bool connectNTP(Callback callback, std::weak_ptr<const bool> owner);

    // 0 trusted now in *out; 1 no server date stored; 2 no local date stored;
    // 3 the device clock moved 7,200 s or more either way; 4 the device clock went
    // back; 5 null out. *out is written only for 0.
    int getNowDate(Util::Date* out);

    // Stores the date of the first usable "Date:" line (the name in any case) of a
    // block of reply headers; false when no line gave a date.
    bool setNTPDateFromHeader(const std::string& headers);
    // A Date header's value of six words (weekday with comma, day, month name,
    // year, time, zone); false, nothing stored, for any other count.
    bool setNTPDateFromDateFormat(const std::string& text);
    // Day, month name, year and "h:m:s", read as local time plus nine hours. False,
    // nothing stored, for fewer words, an unknown month name or a time without
    // three fields.
    bool setNTPDate(const std::vector<std::string>& words);

private:
    friend class engine::Singleton<NTPManager>;
    NTPManager() = default;
};
