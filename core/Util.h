#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <picojson.h>

// Static helpers every subsystem shares: local dates, time buckets, random numbers,
// text, JSON and the content server's addresses. Nothing here keeps state between
// calls; the only process-wide values are the server base address (a setting) and
// the replaceable random and version sources, which tests swap.
class Util {
public:
    Util() = delete;

    // ---- Dates and time ------------------------------------------------------

    // Broken-down local time of the device's time zone. A year below 1 means "no date".
    class Date {
    public:
        int second = 0;
        int minute = 0;
        int hour = 0;
        int day = 0;     // 1-31
        int month = 0;   // 1-12
        int year = 0;    // full year, e.g. 2024
        int weekday = 0; // 0 = Sunday

        Date() = default;
        // With true, the current local time of the device clock.
        explicit Date(bool now);

        // The years a date may hold; setDate and setFormat refuse others.
        static constexpr int kMinYear = 1;
        static constexpr int kMaxYear = 9999;

        // From epoch seconds (fraction dropped). A value the C library cannot
        // represent as a local time, or outside the years above, leaves the date unchanged.
        void setDate(double seconds);
        void setNowDate();
        // Epoch seconds; the weekday is not read.
        [[nodiscard]] double toTime() const;
        // "y<d>m<d>d<d>h<d>mi<d>s" or "y<d>m<d>d" (time 00:00:00); values out of range
        // are normalised; a result outside the years above leaves the date as it was.
        // Any other number of pieces leaves the date as it was: false.
        bool setFormat(const std::string& text, const std::string& delimiter);
        void dump() const;

        bool operator==(const Date&) const = default;
    };

    // Epoch seconds of a local date and time; out-of-range values are normalised
    // (day 32 of January is 1 February). Daylight saving is decided by the C library.
    static double convDateToTime(int year, int month, int day, int hour, int minute, int second);
    // Milliseconds since the epoch, from the device clock.
    static uint64_t currentTimeMillis();

    // 0 for 05:00-15:59, 1 for 16:00-18:59, 2 otherwise.
    static int getTimeZone(const Date& date);
    static int getTimeZone();
    // 0 March-May, 1 June-August, 2 September-November, 3 otherwise.
    static int getSeason(const Date& date);
    static int getSeason();
    // "日" ... "土" for 0-6; empty for any other value.
    static std::string getWeekNoToWeekName(int weekday);

    // Never implemented; always 0. Nothing calls them.
    static uint64_t timeAddMin(uint64_t time, int minutes);
    static uint64_t timeAddHour(uint64_t time, int hours);
    static uint64_t timeAddDay(uint64_t time, int days);
    static uint64_t timeAddMonth(uint64_t time, int months);

    // ---- Random numbers ------------------------------------------------------

    // The raw 32-bit draw behind getRandom. Production: a fresh MT19937 seeded from
    // std::random_device on every call, its first output. Tests install their own.
    using RandomSource = std::function<uint32_t()>;
    // Installs a source (empty: back to production) and returns the previous one.
    static RandomSource setRandomSource(RandomSource source);

    // lo..hi inclusive; lo when hi < lo.
    static int getRandom(int lo, int hi);
    // 0..n inclusive.
    static int getRandom(int n);
    // Outcome 1..count-1 with probability weights[i] / 100, 0 with the rest;
    // weights[0] is not read. Weights beyond a total of 100 are cut off.
    static int getDice(const int* weights, int count);
    // 40 characters of 0-9, A-Z, a-z.
    static std::string generateUserID();

    // ---- Text ----------------------------------------------------------------

    // Pieces between delimiters: "a//b" -> a, "", b; "/a" -> "", a; "a/" -> a;
    // empty text -> none; an empty delimiter gives the whole text as one piece.
    static std::vector<std::string> stringSplit(const std::string& text, char delimiter);
    static std::vector<std::string> stringSplit(const std::string& text, const std::string& delimiter);
    // Clears *out and appends the integer of each piece; false only for a null out.
    static bool splitVector(std::vector<int>* out, const std::string& text, const std::string& delimiter);
    // Replaces occurrences of from (never inside an inserted to): searched from the
    // start, or from the end with fromEnd; count <= 0 means every occurrence.
    // An empty from leaves the text unchanged.
    static std::string stringReplace(std::string text, std::string from, std::string to,
                                     bool fromEnd = false, int count = 0);
    // Full-width spaces become spaces, then white space is cut from both ends.
    static std::string stringTrim(const std::string& text);
    // UTF-8 characters, a leading byte-order mark not counted.
    static int wlen(const std::string& text);
    // Leading decimal digits; 0 without digits, clamped to the 64-bit range.
    static uint64_t stoull(std::string text);
    // "0B", "500.0B", "1.5KB", "2.0MB", "3.0GB"; download totals may pass 4 GiB.
    static std::string getFileSizeFormat(uint64_t bytes);
    // "x.y.z" -> x * 10000 + y * 100 + z; -1 unless the text has exactly three pieces.
    static int getAppliVersionValue(const std::string& version);
    // The running app's version text: the installed source's, else the engine's
    // application object's version name; "" without either.
    static std::string getAppliVersionName();
    // getAppliVersionValue of that text; -1 while it is empty.
    static int getAppliVersionValue();
    // Replaces where the running version text comes from (tests); empty: back to
    // the application object.
    using VersionSource = std::function<std::string()>;
    static VersionSource setAppliVersionSource(VersionSource source);

    // Content server: base address (scheme, host, app folder) + "/production" + path.
    static std::string concatServerURL(const std::string& path);
    // The base address is a setting; trailing "/" are dropped.
    static void setServerBaseURL(const std::string& baseURL);
    static std::string getServerBaseURL();

    // ---- JSON ----------------------------------------------------------------

    // Whether object has key. With values, its content is replaced by every key of
    // object mapped to the value's text form (picojson's to_str).
    static bool existPicojsonKey(const picojson::object& object, const std::string& key,
                                 std::map<std::string, std::string>* values = nullptr);
    // Keys in ascending byte order.
    static std::vector<std::string> getPicojsonAllKeys(const picojson::object& object);
    // Parses JSON text whose top value is an object into *out. On a syntax error, a
    // number beyond the double range or another top value: false, *out untouched,
    // the reason in *error when given.
    template <typename T>
    static bool parsePicojson(const std::string& text, T* out, std::string* error) = delete;

    // ---- Files and resources -------------------------------------------------

    // Where a resource is looked for; SEARCH_ALL tries the four places in this order.
    // Any other value finds nothing.
    enum SearchFile : int {
        SEARCH_ALL = -1,
        SEARCH_COSTUME = 0,  // the pack of the character's selected costume
        SEARCH_CHARA = 1,    // the character's own pack
        SEARCH_COMMON = 2,   // the common pack ("common_res")
        SEARCH_RESOURCE = 3, // the app's resource files, or a file by its absolute path
    };

    // The pack keys of one character; both empty after construction.
    struct SearchCharaInfo {
        std::string charaName;   // key of the character pack
        std::string costumeName; // key of the costume pack

        // Fills both keys from the master data and the character's selected costume;
        // SEARCH_RESOURCE leaves them as they are.
        void set(int charaId, SearchFile place);
    };

    // Tests one place (0-3): the ".bin" variant of the name first, then the name.
    // On a hit the matching name and its extension text ("bin" or "") go to the
    // outputs that are not null; on a miss they are untouched.
    static bool searchFileExist(const SearchCharaInfo& info, SearchFile place, const std::string& name,
                                std::string* foundName, std::string* foundExt);
    // One place, or all four; the place of the first hit, or -1.
    static int searchFileExist(const SearchCharaInfo& info, const std::string& name, std::string* foundName,
                               std::string* foundExt, SearchFile place);
    static int searchFileExist(int charaId, const std::string& name, std::string* foundName,
                               std::string* foundExt, SearchFile place);

    // The resource's plain bytes (a ".bin" hit is descrambled) in a buffer from malloc
    // that the caller frees; the count goes to size when not null. Null, size
    // untouched, when nothing is found or the read fails.
    [[nodiscard]] static unsigned char* getSearchFileData(const SearchCharaInfo& info, const std::string& name,
                                                          long* size, SearchFile place);
    [[nodiscard]] static unsigned char* getSearchFileData(int charaId, const std::string& name, long* size,
                                                          SearchFile place);
    // For the current character; SEARCH_RESOURCE consults no master or save data.
    [[nodiscard]] static unsigned char* getSearchFileData(const std::string& name, long* size, SearchFile place);
    // Replaces *text with the resource's bytes; false for a null text, an empty name
    // or nothing read.
    static bool getFileToString(const std::string& name, std::string* text, SearchFile place);
    // Reads the resource with getFileToString and parses it as parsePicojson does;
    // false, *error untouched, when the resource is not read.
    template <typename T>
    static bool parsePicojson(const std::string& name, T* out, std::string* error, SearchFile place) = delete;

    // A file of the app's resource files (on the search paths, or an absolute path
    // inside the resource root, the download folder or the writable directory),
    // not descrambled; null, size untouched, when it cannot be read.
    [[nodiscard]] static unsigned char* getFileData(const std::string& path, long* size);
    // The full path of such a file, "" when it does not exist or lies outside those
    // directories (an absolute path, or a name whose ".." climbs out of them).
    static std::string getResourceFilePath(const std::string& name);

    // Whether the zip archive holds an entry of exactly that name (whole name,
    // case and folders count).
    static bool fileExistsInZip(const std::string& zipPath, std::string entryName);

    // Changes the extension: null strips it, "" leaves the name unchanged; the last
    // "." counts wherever it stands. "voice_01.ogg" + "bin" -> "voice_01.bin",
    // "bgm_home" + "bin" -> "bgm_home.bin".
    static std::string replaceExt(const std::string& name, const char* ext);
    // The name with ".ogg" appended when it holds no "." at all; the character id
    // takes no part.
    static std::string getSoundFileName(int charaId, const std::string& name);
    static std::string getSoundFileName(const std::string& name);

    // A free name to keep an unreadable stored file aside under: the path, the
    // device time "YYYYMMDD-hhmmss" and the ending ("path.20240305-070809.bad"), with
    // "-2", "-3"... after the time when that name is taken.
    static std::string keepAsideName(const std::string& path, const std::string& ending);
    // Creates or truncates the file and writes the bytes; false when the open, the
    // write, the flush or the close fails. (The save file has its own atomic write.)
    static bool writeBytes(const std::string& path, unsigned char* bytes, long size);
    // Makes a finished rename inside the directory survive a power loss; a failure
    // here loses nothing already written, so there is no result.
    static void syncDirectory(const std::string& directory);

    // Whether a name from a table, a pack, the server or the Android part may name a
    // file directly inside a folder: not empty, not ".", no "/", "\\", ".." or NUL.
    static bool isPlainFileName(const std::string& name);
};

template <>
bool Util::parsePicojson<picojson::object>(const std::string& text, picojson::object* out, std::string* error);
template <>
bool Util::parsePicojson<picojson::object>(const std::string& name, picojson::object* out, std::string* error,
                                           Util::SearchFile place);
