// The sample layouts: every picture a layout file names is among the sample pictures,
// and the shared elements that the widget kit, windows and screens read are there
// with the keys the widgets read.
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <picojson.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders below the resource directory; a picture counts as present when one of them holds it.
const char* const kPictureFolders[] = {"image/", "image/in_bg/", "image/in_character/"};

// picojson returns an empty text on success. A broken file is reported with its path, and the test
// goes on with whatever value was parsed.
picojson::value parseFile(const fs::path& path)
{
    const std::string text = test_support::readWholeFile(path);
    picojson::value value;
    const std::string error = picojson::parse(value, text);
    EXPECT_TRUE(error.empty()) << path << ": " << error;
    return value;
}

// Every string under an "image" key and every entry of an "icons" array.
void collectPictures(const picojson::value& value, std::set<std::string>* names)
{
    // Arrays have no keys of their own, so their items are searched one by one, which finds
    // pictures in lists of elements.
    if (value.is<picojson::array>()) {
        for (const picojson::value& item : value.get<picojson::array>()) {
            collectPictures(item, names);
        }
        return;
    }
    // Numbers, strings, booleans and null end the descent here.
    if (!value.is<picojson::object>()) {
        return;
    }
    // Walks down until a picture key is met: in {"button":{"image":"touch.png"}} the member
    // "button" is searched in turn and "touch.png" is added. An "image" that is not a string is
    // searched like other members. The entries of "icons" must be strings, as they are read as
    // such directly. The set keeps a repeated name once.
    for (const auto& [key, member] : value.get<picojson::object>()) {
        if (key == "image" && member.is<std::string>()) {
            names->insert(member.get<std::string>());
        } else if (key == "icons" && member.is<picojson::array>()) {
            for (const picojson::value& icon : member.get<picojson::array>()) {
                names->insert(icon.get<std::string>());
            }
        } else {
            collectPictures(member, names);
        }
    }
}

bool pictureExists(const std::string& name)
{
    for (const char* folder : kPictureFolders) {
        // Asks for a regular file, so a folder of the same name does not count.
        if (fs::is_regular_file(fs::path(test_support::resourceDir()) / folder / name)) {
            return true;
        }
    }
    return false;
}

fs::path sceneDir()
{
    return fs::path(test_support::resourceDir()) / "json" / "scene";
}

// Gives the member object, or an empty one after a reported failure, so that nested calls can go
// on. On the empty object count gives 0, while at throws and ends the test. The result refers into
// the parsed document, which the caller must keep alive.
const picojson::object& objectAt(const picojson::object& parent, const std::string& key)
{
    // Static, because a reference to it is returned and has to outlast the call.
    static const picojson::object none;
    auto found = parent.find(key);
    EXPECT_TRUE(found != parent.end() && found->second.is<picojson::object>()) << key;
    return found != parent.end() && found->second.is<picojson::object>() ? found->second.get<picojson::object>() : none;
}

TEST(SampleLayoutPicturesTest, EveryPictureALayoutFileNamesExists)
{
    std::vector<fs::path> layouts;
    // Takes in whatever lies directly in the scene folder, so a new layout is covered without a
    // change here, and each entry there has to parse as JSON.
    for (const auto& entry : fs::directory_iterator(sceneDir())) {
        layouts.push_back(entry.path());
    }
    for (const char* chara : {"akari", "tsubame", "shion"}) {
        // The character layouts lie one folder higher, as in json/chara_akari_layout.json, and so
        // are listed by name.
        layouts.push_back(fs::path(test_support::resourceDir()) / "json" / ("chara_" + std::string(chara) + "_layout.json"));
    }
    size_t named = 0;
    for (const fs::path& layout : layouts) {
        std::set<std::string> names;
        collectPictures(parseFile(layout), &names);
        // Counts the different names within a file, so a picture named by two layouts counts
        // twice.
        named += names.size();
        for (const std::string& name : names) {
            EXPECT_TRUE(pictureExists(name)) << layout.filename() << " names the missing picture " << name;
        }
    }
    // Guards against an empty pass: if the search found no names, the loop above would have
    // nothing to fail on.
    EXPECT_GT(named, 40u);
}

TEST(SampleLayoutPicturesTest, CommonElementsCarryTheKeysTheWidgetsRead)
{
    const picojson::value common = parseFile(sceneDir() / "layout_common.json");
    ASSERT_TRUE(common.is<picojson::object>());
    const picojson::object& root = common.get<picojson::object>();

    // The message dialog.
    const picojson::object& dialog = objectAt(root, "dialog");
    // The value must be a JSON number; a quoted "100" would fail. A missing disp_w makes at throw,
    // which also fails the test.
    EXPECT_TRUE(objectAt(dialog, "frame_back").at("disp_w").is<double>());
    EXPECT_TRUE(objectAt(dialog, "button_type1").at("disp_w").is<double>());
    for (const char* key : {"button_type1", "button_type2"}) {
        EXPECT_TRUE(objectAt(objectAt(dialog, key), "button").count("inside_x") == 1) << key << " is a nine-slice";
    }
    for (const char* key : {"pattern_00", "pattern_01", "frame_front"}) {
        EXPECT_EQ(objectAt(dialog, key).count("image"), 1u) << key;
    }
    // The loading indicator.
    const picojson::object& indicator = objectAt(root, "indicator");
    EXPECT_TRUE(objectAt(indicator, "frame").at("disp_w").is<double>());
    for (const char* key : {"indicator_sakura", "pattern_00", "pattern_01", "pb_back", "pb_bar", "pb_front"}) {
        EXPECT_EQ(objectAt(indicator, key).count("image"), 1u) << key;
    }
    // The pager, the windows' touch block, the scroll bar
    // and the badge.
    const picojson::object& pages = objectAt(root, "page_cursor");
    EXPECT_EQ(objectAt(pages, "template").count("image"), 1u);
    // ASSERT, because the next line reads the value as an array and must not run on another type.
    ASSERT_TRUE(pages.at("icons").is<picojson::array>());
    EXPECT_EQ(pages.at("icons").get<picojson::array>().size(), 2u);
    EXPECT_EQ(objectAt(objectAt(root, "touch_block"), "button").count("image"), 1u);
    ASSERT_TRUE(root.at("scroll_bar").is<picojson::array>());
    // The scroll bar's element is wrapped in an array, so it is the first item that has to be an
    // object.
    EXPECT_TRUE(root.at("scroll_bar").get<picojson::array>().at(0).is<picojson::object>());
    EXPECT_EQ(objectAt(root, "new_icon").count("image"), 1u);

    // The doors of the scene change.
    const picojson::value loading = parseFile(sceneDir() / "layout_loading.json");
    ASSERT_TRUE(loading.is<picojson::object>());
    for (const char* key : {"door", "pattern_gl", "pattern_wave_l", "pattern_sakura_tl", "pattern_sakura_bl",
                            "pattern_wave_r", "pattern_sakura_tr", "pattern_sakura_br", "handle"}) {
        EXPECT_EQ(objectAt(loading.get<picojson::object>(), key).count("image"), 1u) << key;
    }
}

TEST(SampleLayoutPicturesTest, TheTermsTextsTheOptionLayoutListsAreAmongTheTexts)
{
    const picojson::value option = parseFile(sceneDir() / "layout_option_top.json");
    ASSERT_TRUE(option.is<picojson::object>());
    const picojson::object& root = option.get<picojson::object>();
    EXPECT_EQ(objectAt(objectAt(root, "agree_close_button"), "button").count("image"), 1u);
    // count comes first so that at is not called for a missing key, and ASSERT stops the test
    // before the value is read as an array.
    ASSERT_TRUE(root.count("tos") == 1 && root.at("tos").is<picojson::array>());
    const picojson::array& files = root.at("tos").get<picojson::array>();
    EXPECT_GE(files.size(), 2u);
    for (const picojson::value& file : files) {
        ASSERT_TRUE(file.is<std::string>());
        const fs::path path = fs::path(test_support::resourceDir()) / "text" / file.get<std::string>();
        // The order matters: file_size throws for a path that does not exist, so the file's
        // presence is checked first. An empty text fails too.
        EXPECT_TRUE(fs::is_regular_file(path) && fs::file_size(path) > 0) << path;
    }
}

// Five prefixes with three poses need 15 base pictures. Each pose adds 3 faces × 2 parts × 3
// frames = 18 more, which makes 15 + 270 = 285 files.
TEST(SampleLayoutPicturesTest, CharacterPicturesExistForEveryPoseFaceAndCostume)
{
    const fs::path folder = fs::path(test_support::resourceDir()) / "image" / "in_character";
    for (const char* prefix : {"akari", "akari_c01", "tsubame", "tsubame_c01", "shion"}) {
        for (const char* pose : {"pose01", "pose02", "pose03"}) {
            EXPECT_TRUE(fs::is_regular_file(folder / (std::string(prefix) + "_" + pose + "_base.png"))) << prefix << pose;
            for (int face = 1; face <= 3; ++face) {
                for (const char* part : {"eye", "mouth"}) {
                    for (int frame = 0; frame < 3; ++frame) {
                        char name[128];
                        // Faces count from 1 and frames from 0, both with two digits, so the first
                        // name is akari_pose01_01_eye_00.png. The longest, with tsubame_c01 and
                        // mouth, has 34 characters and fits the buffer easily.
                        std::snprintf(name, sizeof name, "%s_%s_%02d_%s_%02d.png", prefix, pose, face, part, frame);
                        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
                    }
                }
            }
        }
    }
}

} // namespace
