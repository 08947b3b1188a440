// Writing and loading a realistic save tree (20 characters, every branch filled,
// 200 present items), beside the floor: the same number of bytes written to the
// same directory and renamed into place, and read back.
#include "engine/files/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"
#include "save/SaveManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Fills the save manager with a large generated tree and times its writing and loading against
// plain file work on the same bytes. SaveDirectory sets the scene for the disk benchmarks: it
// points the engine's file access at a fresh directory and places the tree in the manager. Those
// that begin from a stored file call writeFirst before anything reads it. The state travels
// through the SaveManager and FileUtils singletons, so two SaveDirectory objects must not be alive
// together. Write and floor are also timed in alternation and compared by their medians.
constexpr int kCharacters = 20;
constexpr int kPresentItems = 200;

// Uses the save code's own number format, so the generated keys look like those the app stores.
std::string key(int n)
{
    return SaveManager::getNumberSaveKey(n);
}

// Values are worked out from the id, so records differ between characters but stay the same from
// run to run. Character 3 gets voices 30 to 35, and the groups are 0 to 5 for all.
ValueMap characterRecord(int id)
{
    ValueVector voices;
    ValueVector groups;
    for (int i = 0; i < 6; ++i) {
        voices.emplace_back(id * 10 + i);
        groups.emplace_back(i);
    }
    ValueMap skinship;
    for (int action = 0; action < 20; ++action) {
        // Alternates 0 and 1, giving ten of each over the twenty actions.
        skinship[key(action)] = Value(action % 2);
    }
    return ValueMap{
        {"boot", Value("2024/3/5/7/8/9")},
        {"diffday", Value(3)},
        {"favorite_value", Value(15)},
        {"set_voice_list", Value(voices)},
        {"situation", Value(ValueMap{{"set_date", Value("2024/3/5/5/0/0")},
                                     {"group_list", Value(groups)},
                                     {"group_list_max", Value(8)},
                                     {"now_group", Value(2)},
                                     {"next_group", Value(5)}})},
        {"secret", Value(ValueMap{{"skinship", Value(skinship)}})},
    };
}

// Involves no clock and no random numbers, so separate runs write the same content and their sizes
// and times can be compared. Changing a branch here changes the file size that the save, load and
// floor figures rest on.
ValueMap realisticTree()
{
    ValueVector characters;
    ValueVector volumes;
    ValueMap presents;
    ValueMap favorites;
    ValueMap download;
    ValueMap unlocks;
    ValueMap selects;
    ValueMap notices;
    ValueMap newFlags;
    for (int id = 0; id < kCharacters; ++id) {
        characters.emplace_back(characterRecord(id));
        volumes.emplace_back(80);
        for (int item = 0; item < 10; ++item) {
            // Character and item are joined into one flat key, which makes 20 * 10 = 200 entries.
            favorites[key(id) + "_" + key(item)] = Value(1);
        }
        for (const char* pack : {"base", "voice_a", "voice_b"}) {
            // Three packs for each of the 20 characters, 60 entries, each a small map of its own.
            download["chara_" + std::to_string(id) + "_" + pack] = Value(ValueMap{{"fileVersion", Value(3)}});
        }
        ValueMap costumes;
        for (int costume = 0; costume < 4; ++costume) {
            costumes[key(costume)] = Value(1);
        }
        unlocks[key(id)] = Value(costumes);
        // Stays within the four costumes unlocked above: character 6 selects costume 2.
        selects[key(id)] = Value(id % 4);
        // Set for ids divisible by three: 0, 3, 6 and so on to 18, seven characters in all.
        notices[key(id)] = Value(id % 3 == 0 ? 1 : 0);
    }
    for (int item = 0; item < kPresentItems; ++item) {
        // With 200 items the remainder is the item number itself. It starts to wrap if
        // kPresentItems is raised above 999.
        presents[key(item)] = Value(item % 999);
        newFlags["present_item_" + std::to_string(item)] = Value(item % 2);
    }
    ValueMap firstFlags;
    for (const char* name : {"boot_tos", "titlecall", "home_tutorial", "alarm_tutorial", "chara_setting_tutorial",
                             "converse_tutorial", "present_tutorial", "skinship_tutorial", "android_set_alarm"}) {
        firstFlags[name] = Value(1);
    }
    return ValueMap{
        {"now_chara_id", Value(3)},
        {"now_costume_id", Value(1)},
        {"purchase_info", Value(ValueMap{{"conn_succ_filelist_time", Value("1709590089000")}})},
        {"base_characters", Value(characters)},
        {"option", Value(ValueMap{{"birthday", Value(ValueMap{{"month", Value(2)}, {"day", Value(14)}})},
                                  {"volumes", Value(ValueMap{{"bgm", Value(20)}, {"se", Value(20)},
                                                             {"charas", Value(volumes)}})},
                                  {"event_skip", Value(1)},
                                  {"touch_effect", Value(1)}})},
        {"user", Value(ValueMap{{"presents", Value(presents)},
                                {"favorites", Value(favorites)},
                                {"id", Value("aZ3kQ9xP0mW7tR2yB5nC8vL1hJ4gF6dS0eU3iO7p")}})},
        {"login_bonus", Value(ValueMap{{"get_date", Value("2024/3/5/7/8/9")}, {"now_day", Value(3)},
                                       {"last_dialog_key", Value("20240305")}})},
        {"game", Value(ValueMap{{"skinship", Value(ValueMap{{"playing", Value(1)}, {"chara_id", Value(3)},
                                                            {"situation", Value(2)}, {"touch", Value(4)},
                                                            {"pts", Value(120)}})}})},
        {"download", Value(download)},
        {"costume", Value(ValueMap{{"unlocks", Value(unlocks)}, {"selects", Value(selects)},
                                   {"notices", Value(notices)}})},
        {"appli_info", Value(ValueMap{{"boot", Value("2024/3/5/7/8/9")}, {"version_name", Value("1.2.3")}})},
        {"ntp_info", Value(ValueMap{{"ntp_date", Value("2024/3/5/7/8/9")}, {"local_date", Value("2024/3/5/7/8/9")}})},
        {"first_flag_info", Value(firstFlags)},
        {"new_flag_info", Value(newFlags)},
    };
}

// A fresh writable directory beside where the app would write, removed at the end.
class SaveDirectory {
public:
    SaveDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "characlock-bench-XXXXXX").string();
        // Fills in the X characters within the string's own buffer, and fails with null, in which
        // case there is nowhere to write and the run ends.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern + "/";
        // Set before the save manager is first asked for, so that it works in this directory and
        // not in the app's own.
        engine::FileUtils::getInstance()->setWritablePath(path);
        // Keeps messages below error level out of the timed loops. The setting is global and stays
        // in force for later benchmarks.
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        // This changes the tree in memory alone. Nothing is on disk until writeSaveData is called.
        SaveManager::getInstance()->getSaveData() = realisticTree();
    }
    ~SaveDirectory()
    {
        // The manager goes before the directory it writes to. The next SaveDirectory then starts
        // with a new manager.
        SaveManager::releaseInstance();
        std::error_code ignored;
        // The form with an error code does not throw on a failed removal, which matters in a
        // destructor.
        std::filesystem::remove_all(path, ignored);
    }

    // Ends in a slash, so users append a file name directly.
    std::string path;
};

// The stored file that loads and floors start from; false, the run skipped, without one.
bool writeFirst(benchmark::State& state)
{
    if (!SaveManager::getInstance()->writeSaveData()) {
        state.SkipWithError("write failed");
        return false;
    }
    return true;
}

// The file must exist: this form of file_size throws when it does not. Call it after a successful
// write.
size_t storedSize(const std::string& directory)
{
    return static_cast<size_t>(std::filesystem::file_size(directory + SaveFileUtil::kScrambledFileName));
}

// The tree does not change between iterations, so the same content is written again over the
// previous file.
void BM_WriteSaveData(benchmark::State& state)
{
    SaveDirectory dir;
    for (auto _ : state) {
        if (!SaveManager::getInstance()->writeSaveData()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(storedSize(dir.path));
}
BENCHMARK(BM_WriteSaveData)->Unit(benchmark::kMicrosecond);

// The CPU part of a write: the tree's property list in memory, without the disk.
void BM_SerializeSaveTree(benchmark::State& state)
{
    // Built locally, with no SaveDirectory, since this benchmark touches neither the manager nor
    // the disk.
    const ValueMap tree = realisticTree();
    // Kept outside the loop so that its final size can be reported afterwards.
    std::string text;
    for (auto _ : state) {
        if (!engine::PropertyList::serializeMap(tree, text)) {
            state.SkipWithError("serialize failed");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SerializeSaveTree)->Unit(benchmark::kMicrosecond);

void BM_LoadSaveData(benchmark::State& state)
{
    SaveDirectory dir;
    if (!writeFirst(state)) {
        return;
    }
    // A tree apart from the manager's own, which the load fills through the pointer.
    engine::ValueMap tree;
    for (auto _ : state) {
        if (!SaveManager::getInstance()->loadSaveData(&tree)) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(tree);
    }
    state.counters["file_bytes"] = static_cast<double>(storedSize(dir.path));
}
BENCHMARK(BM_LoadSaveData)->Unit(benchmark::kMicrosecond);

// The floor of a write: the stored file's bytes, written to a temporary file,
// flushed to the disk or not, renamed into place, and the directory flushed after
// the rename or not.
class FloorWrite {
public:
    // Needs a finished save file, because the bytes are read here, once, and kept. Reading them
    // later would add a read to the timed write. The directory must end in a slash, as the names
    // are simply appended.
    explicit FloorWrite(const std::string& directory)
        : directory_(directory), temporary_(directory + "floor.tmp"), target_(directory + "floor.bin"),
          // The stored file's own bytes: a storage layer may compress or deduplicate.
          bytes_(*engine::FileUtils::getInstance()->getDataFromFile(directory + SaveFileUtil::kScrambledFileName))
    {
    }

    // Returns true once the target has been replaced. It is const and reuses the same two names,
    // so repeated calls overwrite the same files.
    bool write(bool sync, bool syncDirectory) const
    {
        const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        // The chain stops at the first failure: no write without a descriptor, no flush after a
        // short write. A short write counts as failed and is not continued. The flush comes before
        // the rename, so the final name does not point at data still on its way to the disk.
        const bool ok = fd >= 0 && ::write(fd, bytes_.data(), bytes_.size()) == static_cast<ssize_t>(bytes_.size()) &&
                        (!sync || ::fsync(fd) == 0);
        // Runs after a failed write as well, so the descriptor is not leaked.
        if (fd >= 0) {
            ::close(fd);
        }
        // Both names are in one directory, so the rename stays within a file system and swaps the
        // target in one step. After a failed write it is skipped and the earlier target is left as
        // it was.
        if (!ok || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            return false;
        }
        // Flushing the file does not cover its name. The rename is an entry in the directory,
        // which needs a flush of its own to survive a power loss.
        if (syncDirectory) {
            const int dirFd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dirFd >= 0) {
                ::fsync(dirFd);
                ::close(dirFd);
            }
        }
        return true;
    }

    size_t size() const { return bytes_.size(); }

private:
    std::string directory_;
    std::string temporary_;
    std::string target_;
    std::vector<unsigned char> bytes_;
};

// state.range(0): 0 no flush, 1 the file flushed, 2 the directory flushed too, as
// the save file's write does.
void BM_FloorWriteRename(benchmark::State& state)
{
    SaveDirectory dir;
    if (!writeFirst(state)) {
        return;
    }
    // Made after writeFirst has succeeded, since its constructor reads the stored file.
    const FloorWrite floor(dir.path);
    for (auto _ : state) {
        // Argument 0 gives false and false, 1 gives true and false, 2 gives true and true, so the
        // difference between neighbouring arguments is the price of one more flush.
        if (!floor.write(state.range(0) >= 1, state.range(0) == 2)) {
            state.SkipWithError("floor write failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(floor.size());
}
BENCHMARK(BM_FloorWriteRename)->Arg(0)->Arg(1)->Arg(2)->ArgName("fsync")->Unit(benchmark::kMicrosecond);

// Finds the middle value without a full sort, and reorders the caller's samples in doing so. They
// must not be empty. For an even count it takes the upper of the two middle values: with 2000
// samples, index 1000.
double median(std::vector<double>& samples)
{
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2),
                     samples.end());
    return samples[samples.size() / 2];
}

// A save write and its floor (flushed file and directory) taken turn about, so
// that both see the same load on the disk and the machine: separate runs drift
// apart by more than the gap between them. The counters are the medians in µs
// and their ratio.
void BM_WriteBesideFloor(benchmark::State& state)
{
    SaveDirectory dir;
    if (!writeFirst(state)) {
        return;
    }
    const FloorWrite floor(dir.path);
    std::vector<double> writes;
    std::vector<double> floors;
    using Clock = std::chrono::steady_clock;
    auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    // One pass times the save write from start to between and the floor from between to its own
    // end, both on a steady clock that is not moved by changes to the system time.
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool written = SaveManager::getInstance()->writeSaveData();
        const auto between = Clock::now();
        // Flushes both the file and the directory, to match the work the save write does.
        const bool floorWritten = floor.write(true, true);
        writes.push_back(micros(between - start));
        floors.push_back(micros(Clock::now() - between));
        if (!written || !floorWritten) {
            state.SkipWithError("write failed");
            // Leaves before the medians, so they are not taken from an incomplete run.
            return;
        }
    }
    const double write = median(writes);
    const double floorTime = median(floors);
    state.counters["write_us"] = write;
    state.counters["floor_us"] = floorTime;
    // A ratio of 1.2, say 300 µs against 250 µs, means the save write takes a fifth longer than
    // the bare file work.
    state.counters["ratio"] = write / floorTime;
}
// The fixed count gives the medians 2000 samples each. The time the library itself reports covers
// both writes together, so the counters are the figures to read.
BENCHMARK(BM_WriteBesideFloor)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The floor of a load: reading the stored file's bytes whole.
void BM_FloorRead(benchmark::State& state)
{
    SaveDirectory dir;
    if (!writeFirst(state)) {
        return;
    }
    // Put together once, outside the loop, so that the loop holds the read alone.
    const std::string path = dir.path + SaveFileUtil::kScrambledFileName;
    for (auto _ : state) {
        // The buffer is released at the end of the iteration, so allocating and freeing it are
        // part of the floor.
        auto bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_bytes"] = static_cast<double>(storedSize(dir.path));
}
BENCHMARK(BM_FloorRead)->Unit(benchmark::kMicrosecond);

} // namespace
