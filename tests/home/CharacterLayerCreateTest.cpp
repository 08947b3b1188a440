// Creating the character display from the character's layout and face files: the
// names of the pictures it shows, the files it refuses, and files from packs.
#include "home/CharacterLayer.h"

#include "core/ZipReader.h"
#include "home/CharacterAnimeParts.h"
#include "home/CharacterPlayer.h"
#include "tests/home/CharacterWorld.h"
#include "tests/support/ZipPackBuilder.h"
#include "ui/SpriteEx.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using home_test::CharacterWorld;
using home_test::sampleText;

// The helpers let a test load a sample file as a tree, change one value in it and write it out
// again for the layer to read.
class CharacterLayerCreateTest : public CharacterWorld {
protected:
    // Parses the text anew on each call, so changes made for one case cannot reach the next.
    static picojson::object sample(const std::string& name)
    {
        picojson::value value;
        picojson::parse(value, sampleText(name));
        return value.get<picojson::object>();
    }
    // Returns a reference into the tree, which makes an assignment through nested calls change the
    // document itself. The key must already hold an object, because looking up a missing one in a
    // picojson object adds a null value.
    static picojson::object& at(picojson::object& object, const std::string& key)
    {
        return object[key].get<picojson::object>();
    }
    // The names come out in frame order, so a comparison checks the order as well as the number of
    // frames.
    static std::vector<std::string> pictures(const CharacterLayer::AnimeParts* parts)
    {
        std::vector<std::string> names;
        for (const SpriteEx* sprite : parts->getSprites()) {
            names.push_back(pictureOf(sprite));
        }
        return names;
    }
};

TEST_F(CharacterLayerCreateTest, TheSampleFilesShowTheDefaultPoseWithItsFrames)
{
    CharacterLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->nowPose, "pose01");
    EXPECT_EQ(layer->nowFace, "1");
    SpriteEx* body = layer->player->baseSprite.get();
    EXPECT_EQ(pictureOf(body), "akari_pose01_base.png");
    EXPECT_EQ(body->getParent(), layer);
    EXPECT_EQ(pictures(layer->player->eyeParts.get()),
              (std::vector<std::string>{"akari_pose01_01_eye_00.png", "akari_pose01_01_eye_01.png",
                                        "akari_pose01_01_eye_02.png"}));
    EXPECT_EQ(pictures(layer->player->mouthParts.get()),
              (std::vector<std::string>{"akari_pose01_01_mouth_00.png", "akari_pose01_01_mouth_01.png",
                                        "akari_pose01_01_mouth_02.png", "akari_pose01_01_mouth_03.png"}));
    // Only frame 0 of each part shows, its top-left corner on the body's.
    for (const CharacterLayer::AnimeParts* parts :
         {static_cast<CharacterLayer::AnimeParts*>(layer->player->eyeParts.get()),
          static_cast<CharacterLayer::AnimeParts*>(layer->player->mouthParts.get())}) {
        for (std::size_t i = 0; i < parts->getSprites().size(); ++i) {
            SpriteEx* frame = parts->getSprites()[i];
            EXPECT_EQ(frame->isVisible(), i == 0);
            EXPECT_EQ(frame->getParent(), body);
            // Compared in screen coordinates because the frames are children of a scaled body,
            // where local positions would not match directly.
            EXPECT_EQ(harness().screenBox(frame).origin, harness().screenBox(body).origin);
        }
    }
    // 480 x 960 on the screen, centred, moved down by "offset_y" 60.
    EXPECT_FLOAT_EQ(body->getScaleX(), 2.0f);
    // The centre of the 640 x 960 screen is (320, 480), and 60 lower is 420 because y grows
    // upwards.
    EXPECT_EQ(body->getPosition(), engine::Vec2(320.0f, 420.0f));
    EXPECT_EQ(bodyCount(layer), 1);
}

TEST_F(CharacterLayerCreateTest, TheCostumeNumberNamesThePictures)
{
    // Costume 1 appears as "c01" in the names of both the body and the parts.
    CharacterLayer* dressed = makeLayer(1);
    ASSERT_NE(dressed, nullptr);
    EXPECT_EQ(pictureOf(dressed->player->baseSprite.get()), "akari_c01_pose01_base.png");
    EXPECT_EQ(pictureOf(dressed->player->eyeParts->getSprites().at(0)), "akari_c01_pose01_01_eye_00.png");

    CharacterLayer* seventh = makeLayer(7);
    ASSERT_NE(seventh, nullptr);
    std::vector<std::string> names;
    // Asks for the names of a pose and face that are not on display. The number of names follows
    // from the pattern of that face, here four, and the layer goes on showing its own pose.
    ASSERT_TRUE(seventh->player->mouthParts->getPartsFileNames(&names, "mouth", "pose02", "2"));
    EXPECT_EQ(names, (std::vector<std::string>{"akari_c07_pose02_02_mouth_00.png", "akari_c07_pose02_02_mouth_01.png",
                                               "akari_c07_pose02_02_mouth_02.png", "akari_c07_pose02_02_mouth_03.png"}));
}

// Each case takes fresh copies of both sample files, damages one thing and expects creation to
// return null instead of a half-built display.
TEST_F(CharacterLayerCreateTest, BrokenFilesGiveNoDisplay)
{
    const struct {
        const char* what;
        // Receives both trees, since some faults lie in the layout, some in the face file, and one
        // needs a change in each.
        std::function<void(picojson::object& layout, picojson::object& face)> breakIt;
    } cases[] = {
        {"default pose not in the face file", [](auto& layout, auto&) { at(layout, "default")["pose"] = picojson::value("pose09"); }},
        {"default face not under the pose", [](auto& layout, auto&) { at(layout, "default")["face"] = picojson::value("7"); }},
        {"eye without template", [](auto& layout, auto&) { at(layout, "eye").erase("template"); }},
        {"mouth without template", [](auto& layout, auto&) { at(layout, "mouth").erase("template"); }},
        {"no mouth entry under the face", [](auto&, auto& face) { at(at(face, "pose01"), "1").erase("mouth"); }},
        {"body element without image", [](auto& layout, auto&) { at(at(layout, "base"), "pose").erase("image"); }},
        {"default pose of the wrong type", [](auto& layout, auto&) { at(layout, "default")["pose"] = picojson::value(1.0); }},
        {"offset of the wrong type", [](auto& layout, auto&) { at(layout, "base")["offset_y"] = picojson::value("60"); }},
        {"pattern of the wrong type", [](auto&, auto& face) { at(at(at(face, "pose02"), "2"), "eye")["pattern"] = picojson::value("3"); }},
        {"a pose name leaving the folder", [](auto& layout, auto& face) {
             // The face file gets the same pose name, so looking it up succeeds and the unsafe
             // name is the one remaining reason to refuse.
             face["../pose01"] = face["pose01"];
             at(layout, "default")["pose"] = picojson::value("../pose01");
         }},
    };
    for (const auto& c : cases) {
        picojson::object layout = sample("chara_akari_layout.json");
        picojson::object face = sample("chara_akari_face.json");
        // Works on the trees before they are written, so the layer reads the damage from real
        // files.
        c.breakIt(layout, face);
        const std::string layoutPath = putFile("layout.json", picojson::value(layout).serialize());
        const std::string facePath = putFile("face.json", picojson::value(face).serialize());
        EXPECT_EQ(makeLayer(layoutPath, facePath), nullptr) << c.what;
    }
    const std::string layoutPath = putFile("good_layout.json", sampleText("chara_akari_layout.json"));
    const std::string facePath = putFile("good_face.json", sampleText("chara_akari_face.json"));
    // The same route with undamaged files gives a display. Without this, the null results above
    // could come from the way the files are written or found.
    EXPECT_NE(makeLayer(layoutPath, facePath), nullptr) << "the unbroken copies";
    EXPECT_EQ(makeLayer(writable + "missing.json", facePath), nullptr) << "unreadable layout file";
    // This text is not valid JSON, while the next one is valid but has an array at the top instead
    // of an object.
    EXPECT_EQ(makeLayer(layoutPath, putFile("cut.json", "{\"pose01\": {")), nullptr) << "face file cut short";
    EXPECT_EQ(makeLayer(layoutPath, putFile("array.json", "[1, 2]")), nullptr) << "face file not an object";
}

// The same limits as in the file checks, seen through a whole display: 2.7 gives two frames and
// 1000 gives 99. With 0 or -5 the display is still created, with no frames in its eyes and mouth.
TEST_F(CharacterLayerCreateTest, PatternCountsGiveThatManyFramesAtMost99)
{
    const struct {
        double pattern;
        std::size_t frames;
    } cases[] = {{0.0, 0}, {-5.0, 0}, {2.7, 2}, {1000.0, 99}};
    for (const auto& c : cases) {
        picojson::object face = sample("chara_akari_face.json");
        // Pose "pose01" with face "1" is the default of the sample layout, so these are the
        // entries the new layer builds its frames from.
        at(at(at(face, "pose01"), "1"), "eye")["pattern"] = picojson::value(c.pattern);
        at(at(at(face, "pose01"), "1"), "mouth")["pattern"] = picojson::value(c.pattern);
        const std::string facePath = putFile("face.json", picojson::value(face).serialize());
        CharacterLayer* layer = makeLayer(putFile("layout.json", sampleText("chara_akari_layout.json")), facePath);
        ASSERT_NE(layer, nullptr) << c.pattern;
        EXPECT_EQ(layer->player->eyeParts->getSprites().size(), c.frames) << c.pattern;
        EXPECT_EQ(layer->player->mouthParts->getSprites().size(), c.frames) << c.pattern;
        // Blinks and lips run over whatever frames there are.
        layer->startEvent("テスト", false);
        // Six seconds are longer than the longest wait between blinks, so both cycles get to step
        // even when there are no frames.
        harness().stepSeconds(6.0);
        layer->endEvent(false, false);
        // Takes the display out of the scene so that the next case does not run beside it.
        layer->removeFromParent();
    }
}

TEST_F(CharacterLayerCreateTest, TheFilesOfAPackWinOverTheAppsOwn)
{
    picojson::object layout = sample("chara_akari_layout.json");
    // The changed default face marks the pack's copy: the app's own file would start with face
    // "1".
    at(layout, "default")["face"] = picojson::value("2");
    // The pack holds just the layout, so this also shows that files are chosen one by one: the
    // face file still comes from the app.
    ASSERT_TRUE(test_support::ZipPackBuilder()
                    .add("chara_akari_layout.json", picojson::value(layout).serialize())
                    .write(downloadDir() + "common_res.zip"));
    CharacterLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->nowFace, "2");
    EXPECT_EQ(pictureOf(layer->player->eyeParts->getSprites().at(0)), "akari_pose01_02_eye_00.png");
}

TEST_F(CharacterLayerCreateTest, APackFileOfTheWrongTypesIsRefusedWithoutAnException)
{
    // Well-formed JSON with wrong types: a list where the pattern number belongs and a number
    // where the mouth object belongs. Reading these without a type check would make picojson
    // throw.
    ASSERT_TRUE(test_support::ZipPackBuilder()
                    .add("chara_akari_face.json", R"({"pose01": {"1": {"eye": {"pattern": [3]}, "mouth": 4}}})")
                    .write(downloadDir() + "common_res.zip"));
    // Declared outside the macro, which runs its statement in a block of its own, so that the
    // result can be checked afterwards.
    CharacterLayer* layer = nullptr;
    EXPECT_NO_THROW(layer = makeLayer());
    EXPECT_EQ(layer, nullptr);
}

} // namespace
