// The checks and names of the character's layout and face files, which come from
// downloaded packs: values of the wrong type, frame counts and names that would
// leave the image folder.
#include "home/CharacterFiles.h"

#include "tests/home/CharacterWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Reports text that does not parse. Without that, a typing mistake in one of the samples below
// could pass for a file refused by the check under test.
picojson::object parse(const std::string& text)
{
    picojson::value value;
    // picojson returns an empty string on success and a message otherwise.
    const std::string error = picojson::parse(value, text);
    EXPECT_TRUE(error.empty()) << error << " in " << text;
    return value.is<picojson::object>() ? value.get<picojson::object>() : picojson::object();
}

TEST(CharacterFilesTest, ImageNamesCarryCostumeFaceAndFrameWithTwoDigits)
{
    // Costume 0 adds nothing to the name, and other numbers add "_c" with at least two digits: 7
    // becomes "c07", while 123 keeps all three.
    EXPECT_EQ(CharacterFiles::bodyImageName("akari", 0, "pose01"), "akari_pose01_base.png");
    EXPECT_EQ(CharacterFiles::bodyImageName("akari", 7, "pose01"), "akari_c07_pose01_base.png");
    EXPECT_EQ(CharacterFiles::bodyImageName("akari", 123, "pose02"), "akari_c123_pose02_base.png");
    // The face comes before the part and the frame after it, both padded in the same way, so face
    // 1 and frame 2 give "01_eye_02".
    EXPECT_EQ(CharacterFiles::partImageName("akari", 0, "pose01", 1, "eye", 2), "akari_pose01_01_eye_02.png");
    EXPECT_EQ(CharacterFiles::partImageName("akari", 7, "pose02", 3, "mouth", 12), "akari_c07_pose02_03_mouth_12.png");
    // No fixed buffer: a long pose name is kept whole.
    const std::string pose(200, 'p');
    EXPECT_EQ(CharacterFiles::bodyImageName("akari", 0, pose), "akari_" + pose + "_base.png");
}

TEST(CharacterFilesTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    // The length is passed for the last entry because a plain literal would end at the zero byte
    // and become the harmless name "a".
    const std::string unsafe[] = {"../pose01", "a/b", "a\\b", "..", std::string("a\0b", 3)};
    for (const std::string& pose : unsafe) {
        // An empty name is the sign of refusal, so callers have to test for it before they load a
        // picture.
        EXPECT_EQ(CharacterFiles::bodyImageName("akari", 0, pose), "") << pose;
        EXPECT_EQ(CharacterFiles::partImageName("akari", 0, pose, 1, "eye", 0), "") << pose;
        EXPECT_FALSE(CharacterFiles::isSafeName(pose)) << pose;
    }
    // The part name is checked as well as the pose.
    EXPECT_EQ(CharacterFiles::partImageName("akari", 0, "pose01", 1, "../eye", 0), "");
    // A single dot inside a name is allowed.
    EXPECT_TRUE(CharacterFiles::isSafeName("pose.01"));
}

// Reading skips leading spaces, takes a sign and stops at the first character that is not a digit,
// so "12smile" gives 12. Without leading digits the number is 0, and values too large for an int
// stop at its limits instead of wrapping.
TEST(CharacterFilesTest, FaceNumbersComeFromTheLeadingDigits)
{
    const struct {
        const char* face;
        int number;
    } cases[] = {{"1", 1},      {"01", 1},        {" 3", 3}, {"+4", 4}, {"-2", -2},
                 {"12smile", 12}, {"smile", 0}, {"", 0},   {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const auto& c : cases) {
        // The quotes make leading spaces and the empty face visible in a failure message.
        EXPECT_EQ(CharacterFiles::faceNumber(c.face), c.number) << '"' << c.face << '"';
    }
}

// The fraction is dropped, so 3.9 gives 3; negative or missing values give 0 and anything above 99
// gives 99. The entry 1e300 is there because the cap has to be applied to the double: converting
// such a value to int first is undefined in C++.
TEST(CharacterFilesTest, PatternIsCutToAnIntegerAndCappedAtTwoDigits)
{
    const struct {
        const char* entry;
        int count;
    } cases[] = {{R"({"pattern": 3})", 3},   {R"({"pattern": 3.9})", 3}, {R"({"pattern": 0})", 0},
                 {R"({"pattern": -1})", 0},  {R"({"pattern": 99})", 99}, {R"({"pattern": 100})", 99},
                 {R"({"pattern": 1e300})", 99}, {R"({})", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterFiles::patternCount(parse(c.entry)), c.count) << c.entry;
    }
}

TEST(CharacterFilesTest, TheSampleFilesPassTheChecks)
{
    // The creation tests start from these samples and break one thing at a time, so the samples
    // themselves must pass.
    EXPECT_TRUE(CharacterFiles::isLayoutFile(parse(home_test::sampleText("chara_akari_layout.json"))));
    EXPECT_TRUE(CharacterFiles::isFaceFile(parse(home_test::sampleText("chara_akari_face.json"))));
}

TEST(CharacterFilesTest, LayoutValuesOfTheWrongTypeAreRefused)
{
    // Four valid pieces. Each refused layout below swaps exactly one of them, so the refusal can
    // be traced to that piece.
    const std::string eye = R"("eye": {"template": {"image": "e.png"}})";
    const std::string mouth = R"("mouth": {"template": {"image": "m.png"}})";
    const std::string base = R"("base": {"pose": {"image": "b.png", "disp_w": 480}, "offset_y": 60})";
    const std::string defaults = R"("default": {"pose": "pose01", "face": "1"})";
    auto layout = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        return parse("{" + a + ", " + b + ", " + c + ", " + d + "}");
    };
    EXPECT_TRUE(CharacterFiles::isLayoutFile(layout(defaults, base, eye, mouth)));
    // A part without a template passes this check on types, although creating a display from such
    // a layout fails later.
    EXPECT_TRUE(CharacterFiles::isLayoutFile(layout(defaults, base, R"("eye": {})", mouth))) << "no template";
    // A number where text is expected is refused and not converted, and leaving out the face is
    // refused too.
    const std::string wrongDefaults[] = {R"("default": "pose01")", R"("default": {"pose": 1, "face": "1"})",
                                         R"("default": {"pose": "pose01", "face": 1})",
                                         R"("default": {"pose": "pose01"})"};
    for (const std::string& wrong : wrongDefaults) {
        EXPECT_FALSE(CharacterFiles::isLayoutFile(layout(wrong, base, eye, mouth))) << wrong;
    }
    // The checks also go into the nested entries named after a screen size, such as "640x960", and
    // a base without a pose is refused.
    const std::string wrongBases[] = {
        R"("base": [])", R"("base": {"pose": "b.png"})", R"("base": {"pose": {"image": 3}})",
        R"("base": {"pose": {"image": "b.png", "disp_h": "960"}})",
        R"("base": {"pose": {"image": "b.png", "640x960": {"rev_y": "4"}}})",
        R"("base": {"pose": {"image": "b.png", "640x1136": 4}})",
        R"("base": {"pose": {"image": "b.png"}, "offset_y": "60"})", R"("base": {"offset_y": 60})"};
    for (const std::string& wrong : wrongBases) {
        EXPECT_FALSE(CharacterFiles::isLayoutFile(layout(defaults, wrong, eye, mouth))) << wrong;
    }
    const std::string wrongParts[] = {R"("eye": [])", R"("eye": {"template": "e.png"})",
                                      R"("eye": {"template": {"image": ["e.png"]}})",
                                      R"("eye": {"template": {"image": "e.png", "disp_x": true}})"};
    for (const std::string& wrong : wrongParts) {
        EXPECT_FALSE(CharacterFiles::isLayoutFile(layout(defaults, base, wrong, mouth))) << wrong;
    }
    // A whole section that is absent is refused, unlike an empty one.
    EXPECT_FALSE(CharacterFiles::isLayoutFile(parse("{" + defaults + ", " + base + ", " + eye + "}"))) << "no mouth";
}

TEST(CharacterFilesTest, FaceValuesOfTheWrongTypeAreRefused)
{
    // A face without any parts is a valid entry, as "2" shows.
    EXPECT_TRUE(CharacterFiles::isFaceFile(parse(R"({"pose01": {"1": {"eye": {"pattern": 3}}, "2": {}}})")));
    // One fault for each level going down: the pose, the face, the part and the pattern. The last
    // sample has no pattern at all, which is refused here even though patternCount() would read it
    // as 0.
    for (const char* wrong : {R"({"pose01": 3})", R"({"pose01": {"1": "eye"}})", R"({"pose01": {"1": {"eye": []}}})",
                              R"({"pose01": {"1": {"mouth": {"pattern": "4"}}}})",
                              R"({"pose01": {"1": {"eye": {"frames": 3}}}})"}) {
        EXPECT_FALSE(CharacterFiles::isFaceFile(parse(wrong))) << wrong;
    }
}

} // namespace
