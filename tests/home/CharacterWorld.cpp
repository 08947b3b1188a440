/*
 * Prepares the surroundings in which the character display is tested and records what the display
 * reports. SetUp() creates the folders, points file access at the sample resources, loads the
 * event tables and then the save data, and keeps the balloon's layout element. Both makeLayer()
 * forms end in addLayer(), which creates the layer from a character row and that element, connects
 * it to the fixture and puts it in the scene. From then on each callback adds one word to calls(),
 * so tests can compare the reports in order.
 */
#include "tests/home/CharacterWorld.h"

#include "android/AndroidDesktop.h"
#include "core/ResourceSearchPaths.h"
#include "core/Util.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/base/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "home/CharacterPlayer.h"
#include "save/SaveManager.h"
#include "tests/support/SystemSingletons.h"
#include "ui/SpriteEx.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace home_test {

void CharacterWorld::SetUp()
{
    SceneFixture::SetUp();
    writable = dir.str() + "save/";
    // Creates the save folder above it as well, before file access is pointed there.
    std::filesystem::create_directories(downloadDir());
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(test_support::resourceDir());
    files->setSearchPaths(resourceSearchPaths());
    files->setWritablePath(writable);
    android_desktop::registerAll();
    // As at launch: the event tables, then the save data with its home character.
    ASSERT_TRUE(DataManager::getInstance()->init());
    ASSERT_TRUE(SaveManager::getInstance()->init());
    ASSERT_EQ(DataManager::getInstance()->getNowCharaName(), "akari");
    picojson::object* window = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_MAIN,
                                                                             "main_text_win");
    ASSERT_NE(window, nullptr);
    // A copy, so later changes to the loaded table don't reach the layers built from it.
    textWindow = *window;
}

void CharacterWorld::TearDown()
{
    // An empty source drops one set by a test, which would otherwise carry over into the next.
    Util::setRandomSource({});
    SceneFixture::TearDown();
    // Comes after the scene is torn down, because its sprites use the cached textures.
    engine::TextureCache::destroyInstance();
    test_support::releaseSystemSingletons();
}

CharacterLayer* CharacterWorld::makeLayer(int costume)
{
    picojson::object* row = JsonDataConversion::getCharaIDToJson(0);
    if (row == nullptr) {
        ADD_FAILURE() << "no master-data row for character 0";
        return nullptr;
    }
    // Copied because addLayer() takes the row as changeable; the loaded master data stays as it
    // was.
    picojson::object chara = *row;
    return addLayer(chara, costume);
}

CharacterLayer* CharacterWorld::makeLayer(const std::string& layoutFile, const std::string& faceFile, int costume)
{
    picojson::object chara;
    chara["layout_file"] = picojson::value(layoutFile);
    chara["face_file"] = picojson::value(faceFile);
    return addLayer(chara, costume);
}

CharacterLayer* CharacterWorld::addLayer(picojson::object& chara, int costume)
{
    CharacterLayer* layer = CharacterLayer::create(chara, textWindow, bottom, costume);
    if (layer != nullptr) {
        // Connected before the layer enters the scene, so reports from its first frame on are
        // recorded.
        layer->callback = this;
        scene()->addChild(layer);
        harness().stepFrame();
    }
    return layer;
}

std::string CharacterWorld::putFile(const std::string& name, const std::string& text) const
{
    const std::string path = writable + name;
    // The stream is a temporary and closes at the end of the statement, so the text is written
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string sampleText(const std::string& name)
{
    // A file that can't be opened gives an empty string and no failure.
    std::ifstream in(test_support::resourceDir() + "json/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string CharacterWorld::pictureOf(const engine::Node* node)
{
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (sprite == nullptr || sprite->getTexture() == nullptr) {
        return "";
    }
    return engine::TextureCache::getInstance()->getKeyForTexture(sprite->getTexture());
}

int CharacterWorld::bodyCount(CharacterLayer* layer)
{
    int count = 0;
    for (engine::Node* child : layer->getChildren()) {
        // Bodies are told by their picture's name among the layer's direct children; hidden ones
        // count too.
        if (pictureOf(child).find("_base.png") != std::string::npos) {
            ++count;
        }
    }
    return count;
}

void CharacterWorld::onCharacterFadeChanged(CharacterLayer* /*layer*/)
{
    calls().record("fade");
}

void CharacterWorld::onCharacterHiddenSerif(CharacterLayer* /*layer*/)
{
    calls().record("hidden");
}

void CharacterWorld::onClickCharacterEventSkip(CharacterLayer* /*layer*/)
{
    calls().record("skip");
}

void CharacterWorld::onCharacterZoomed(CharacterLayer* /*layer*/)
{
    calls().record("zoomed");
}

} // namespace home_test
