// The resource lookup over packs: a hit in the last of five listed archives and a
// miss through all four places, with each archive's directory walked on every call
// (the plain lookup) and with the directory cache.
#include "core/Util.h"

#include "android/AndroidDesktop.h"
#include "core/DownloadManager.h"
#include "core/ZipReader.h"
#include "data/JsonTableManager.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/PlatformCall.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipPackBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

// Times one resource lookup in four combinations, cached or not and hit or miss. PackWorld writes
// the archives and a table that lists them, sets up the file services and names the packs to
// search. The shared lookup function builds one such world, sets the cache switch, and then
// repeats the same request, freeing the returned buffer as it goes. The cache switch is global to
// the process, so it is put back after the loop for whatever runs next.
constexpr int kArchivesPerPack = 5;
// Also the stride of the entry numbers: archive a starts at a * 1000, so a name occurs in one
// archive of its pack.
constexpr int kEntriesPerArchive = 1000;

// Three packs (costume, character, common) of five archives of 1,000 small entries.
class PackWorld {
public:
    PackWorld()
    {
        const std::string root = dir.str() + "res/";
        const std::string download = dir.str() + "save/download/";
        std::filesystem::create_directories(root + "json");
        std::filesystem::create_directories(download);
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(root);
        // The table is written into json/ and found through this path by its bare name.
        files->addSearchPath("json/");
        files->setWritablePath(dir.str() + "save/");
        android_desktop::registerAll();

        std::string table = "{";
        for (const std::string pack : {"costume", "chara", "common_res"}) {
            // The text starts as a single brace, so a size above 1 means a pack came before and a
            // comma is due.
            table += (table.size() > 1 ? "," : "") + std::string("\"") + pack + "\":{\"search\":[";
            for (int a = 0; a < kArchivesPerPack; ++a) {
                const std::string archive = pack + "_" + std::to_string(a) + ".zip";
                test_support::ZipPackBuilder builder;
                for (int e = 0; e < kEntriesPerArchive; ++e) {
                    // For a = 4 and e = 999 the entry is v_4999.ogg, filled with 64 copies of the
                    // letter l, since 999 % 26 = 11.
                    builder.add(pack + "/v_" + std::to_string(a * kEntriesPerArchive + e) + ".ogg",
                                std::string(64, static_cast<char>('a' + e % 26)));
                }
                if (!builder.write(download + archive)) {
                    // Thrown from the constructor, so the destructor below does not run, but the
                    // temporary directory is already a complete member and is still cleaned up.
                    throw std::runtime_error("cannot write " + archive);
                }
                table += (a > 0 ? "," : "") + std::string("\"") + archive + "\"";
            }
            table += "]}";
        }
        table += "}";
        // The unnamed stream closes at the end of this statement, before the table manager is
        // created on the next line.
        std::ofstream(root + "json/resource_table.json") << table;
        // Created here so that loading the table stays out of the timed loop.
        JsonTableManager::getInstance();

        // These match the keys of the first two packs in the table. The common pack has no field
        // set here.
        info.charaName = "chara";
        info.costumeName = "costume";
    }
    ~PackWorld()
    {
        JsonTableManager::releaseInstance();
        DownloadManager::releaseInstance();
        engine::PlatformCall::reset();
        engine::FileUtils::destroyInstance();
    }

    // Outlives the destructor body, so the archives are still there while the services are
    // released.
    test_support::TempDir dir;
    Util::SearchCharaInfo info;
};

// A hit searches the character place alone, while a miss is sent through all places.
void lookup(benchmark::State& state, bool cached, bool hit)
{
    PackWorld world;
    ZipReader::setCacheEnabled(cached);
    // The last number is 5 * 1000 - 1 = 4999, which lies in the fifth archive, so the four before
    // it have to be ruled out first.
    const std::string name = hit ? "chara/v_" + std::to_string(kArchivesPerPack * kEntriesPerArchive - 1) + ".ogg"
                                 : "chara/missing.png";
    const Util::SearchFile place = hit ? Util::SEARCH_CHARA : Util::SEARCH_ALL;
    for (auto _ : state) {
        long size = 0;
        unsigned char* bytes = Util::getSearchFileData(world.info, name, &size, place);
        // Stops when the result contradicts the case: no bytes for a hit, or bytes for a miss. A
        // wrong setup then shows as an error and not as a fast time.
        if ((bytes != nullptr) != hit) {
            state.SkipWithError("unexpected lookup result");
            break;
        }
        benchmark::DoNotOptimize(bytes);
        // The buffer belongs to the caller. On a miss the pointer is null, which free accepts.
        std::free(bytes);
    }
    // The error path leaves the loop with a break, so it reaches this line too.
    ZipReader::setCacheEnabled(true);
}

void BM_LookupHitFifthArchive_Uncached(benchmark::State& state) { lookup(state, false, true); }
void BM_LookupHitFifthArchive_Cached(benchmark::State& state) { lookup(state, true, true); }
void BM_LookupMissAllPlaces_Uncached(benchmark::State& state) { lookup(state, false, false); }
void BM_LookupMissAllPlaces_Cached(benchmark::State& state) { lookup(state, true, false); }

BENCHMARK(BM_LookupHitFifthArchive_Uncached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupHitFifthArchive_Cached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupMissAllPlaces_Uncached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupMissAllPlaces_Cached)->Unit(benchmark::kMicrosecond);

} // namespace
