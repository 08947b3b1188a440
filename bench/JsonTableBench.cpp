// Loading all JSON tables at launch, beside the floor of reading the same bytes
// and parsing them with picojson alone.
#include "bench/TableSetGenerator.h"
#include "core/ResourceSearchPaths.h"
#include "data/JsonTableManager.h"
#include "engine/files/FileUtils.h"

#include <benchmark/benchmark.h>
#include <picojson.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A table set on disk: its root and the full paths of its files.
struct TableSet {
    // Ends in a slash in both sets.
    std::string root;
    std::vector<std::string> files;
    // The sum of the file sizes, which turns iterations into a throughput.
    std::size_t bytes = 0;

    // Appends to the list and the sum, so it is meant to run once per set, after root is filled
    // in. Subdirectories are included, and anything without the exact extension .json is passed
    // over.
    void scan()
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(entry.path().string());
                bytes += entry.file_size();
            }
        }
    }
};

// The scaled set lives in a temporary directory for the run of the program.
struct ScaledSet : TableSet {
    ScaledSet()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "characlock-bench-XXXXXX").string();
        // Replaces the X characters in the string's own buffer, so afterwards the pattern is the
        // path of the new directory.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root = pattern + "/";
        // The files have to be on disk before the scan that lists them.
        bench::writeScaledTableSet(root);
        scan();
    }
    ~ScaledSet() { std::filesystem::remove_all(root); }
};

// Scanned at the first call and shared from then on. The call is made as an argument, before the
// timed loop starts.
const TableSet& sampleSet()
{
    static TableSet set = [] {
        TableSet s;
        s.root = std::string(CHARACLOCK_RESOURCE_DIR) + "/";
        s.scan();
        return s;
    }();
    return set;
}

// Built on first use, so a run that leaves out the scaled benchmarks generates no files. The
// static object has the derived type, so its directory is removed at program exit although callers
// see the base.
const TableSet& scaledSet()
{
    static ScaledSet set;
    return set;
}

// Must come before the table manager is created, as its loading goes through these paths.
void useResources(const std::string& root)
{
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root);
    files->setSearchPaths(resourceSearchPaths());
}

void loadTables(benchmark::State& state, const TableSet& set)
{
    useResources(set.root);
    // Launch keeps the tables for the life of the process, so freeing them is not timed.
    for (auto _ : state) {
        // Creating the instance is what loads the tables. Without the release below, the second
        // iteration would get the existing instance back and time nothing.
        benchmark::DoNotOptimize(JsonTableManager::getInstance());
        state.PauseTiming();
        JsonTableManager::releaseInstance();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.bytes));
    state.counters["files"] = static_cast<double>(set.files.size());
    state.counters["KiB"] = static_cast<double>(set.bytes) / 1024.0;
    // Drops the root set for this set of tables, so the next benchmark starts from its own.
    engine::FileUtils::destroyInstance();
}

// Takes the size from the end position, then trims the text to the count really read. A file that
// cannot be opened gives an empty string.
std::string readWhole(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        text.resize(static_cast<std::size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        text.resize(std::fread(text.data(), 1, text.size(), file));
        std::fclose(file);
    }
    return text;
}

// Uses plain stdio and picojson with the file list made by the scan, so neither the engine's path
// search nor the table manager is part of the time.
void readAndParse(benchmark::State& state, const TableSet& set)
{
    std::vector<picojson::value> values(set.files.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < set.files.size(); ++i) {
            const std::string text = readWhole(set.files[i]);
            benchmark::DoNotOptimize(picojson::parse(values[i], text));
        }
        state.PauseTiming();
        // Empties the parsed values while the clock is stopped. Otherwise the next pass would pay
        // for freeing the old trees as it overwrites them.
        values.assign(set.files.size(), picojson::value());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * set.bytes));
}

void BM_LoadTablesSample(benchmark::State& state) { loadTables(state, sampleSet()); }
void BM_FloorReadParseSample(benchmark::State& state) { readAndParse(state, sampleSet()); }
void BM_LoadTablesScaled(benchmark::State& state) { loadTables(state, scaledSet()); }
void BM_FloorReadParseScaled(benchmark::State& state) { readAndParse(state, scaledSet()); }

BENCHMARK(BM_LoadTablesSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorReadParseSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadTablesScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadParseScaled)->Unit(benchmark::kMillisecond);

} // namespace
