/*
 * Checks the content tree that the build produces and the HTTP server that hands out such a tree.
 * The first test reads the built directory straight from disk and holds the pack list against the
 * archives. The others start a ContentServer on a temporary or a missing root; the temporary one
 * is then queried over a real loopback connection, before and after it is stopped.
 */
#include "android/ContentServer.h"

#include "core/ZipReader.h"
#include "engine/files/FileUtils.h"
#include "engine/network/HttpClient.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <picojson.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace {

using android_desktop::ContentServer;
namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    return test_support::readWholeFile(path);
}

// The tree the build makes from resources/server/.
TEST(ContentServerFilesTest, EveryListedPackIsBuiltWithTheSizeTheListGives)
{
    const fs::path root = CHARACLOCK_SERVER_DIR;
    picojson::value list;
    // picojson's parse returns an error text, empty on success, so an unreadable list ends the
    // test before the typed get calls below.
    ASSERT_EQ(picojson::parse(list, readFile(root / "android/download_file_list.json")), "");
    const picojson::object& files = list.get("files").get<picojson::object>();
    EXPECT_EQ(files.size(), 12u);
    for (const auto& [name, entry] : files) {
        SCOPED_TRACE(name);
        const fs::path archive = root / "android" / name;
        ASSERT_TRUE(fs::is_regular_file(archive));
        // JSON numbers are held as doubles, so the file size is converted to match; whole numbers
        // of this magnitude compare exactly.
        EXPECT_EQ(entry.get("size").get<double>(), static_cast<double>(fs::file_size(archive)));
        EXPECT_TRUE(entry.get("version").is<double>());
        // Drops the four characters of ".zip": a pack "a.zip" must hold an entry "a.txt".
        const std::string stem = name.substr(0, name.size() - 4);
        EXPECT_TRUE(ZipReader::contains(archive.string(), stem + ".txt"));
    }
    EXPECT_TRUE(fs::is_regular_file(root / "data/get_date.json"));
    EXPECT_TRUE(fs::is_regular_file(root / "web/info_main.html"));
    EXPECT_FALSE(fs::exists(root / "packs"));
}

TEST(ContentServerTest, ServesItsDirectoryUnderTheServersFolderWithADate)
{
    test_support::TempDir dir;
    fs::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data/get_date.json") << "{}";
    // Lies beside the served root, not in it. Because the file really exists, a 404 for it below
    // shows that the path was refused and not merely that nothing was there.
    std::ofstream(dir.path().parent_path() / (dir.path().filename().string() + "_secret.txt")) << "secret";

    ContentServer server(dir.str());
    ASSERT_TRUE(server.start());
    EXPECT_EQ(server.baseURL(), "http://127.0.0.1:" + std::to_string(server.port()));

    httplib::Client client("127.0.0.1", server.port());
    auto reply = client.Get("/production/data/get_date.json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "{}");
    EXPECT_TRUE(std::regex_match(reply->get_header_value("Date"),
                                 std::regex("[A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}:\\d{2} GMT")))
        << reply->get_header_value("Date");

    // The first path names an existing file but lacks the /production prefix, the second has the
    // prefix but no file, and the last two climb out of the root, once plainly and once
    // percent-encoded. Error replies must carry a Date too.
    for (const std::string& path : std::vector<std::string>{"/data/get_date.json", "/production/missing.json",
                                   "/production/../" + dir.path().filename().string() + "_secret.txt",
                                   "/production/%2e%2e/" + dir.path().filename().string() + "_secret.txt"}) {
        auto missing = client.Get(path);
        ASSERT_TRUE(missing) << path;
        EXPECT_EQ(missing->status, 404) << path;
        EXPECT_FALSE(missing->get_header_value("Date").empty());
    }
    // The temporary directory does not contain this file, so it is removed by hand.
    fs::remove(dir.path().parent_path() / (dir.path().filename().string() + "_secret.txt"));
    server.stop();
    EXPECT_FALSE(client.Get("/production/data/get_date.json"));
}

TEST(ContentServerTest, RefusesARootThatIsNoDirectory)
{
    // The constructor takes the bad path without complaint; start() reports it, and the base URL
    // stays empty.
    ContentServer server("/nonexistent/content");
    EXPECT_FALSE(server.start());
    EXPECT_EQ(server.baseURL(), "");
}

} // namespace
