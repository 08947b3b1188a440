/*
 * Gives UI tests a throwaway resource tree and cleans up the shared state they touch. SetUp points
 * the global FileUtils at a temporary directory with image/ as its search path, so a picture
 * written by putPicture is found by its bare name. TearDown ends the scene first and releases the
 * save and data singletons after it.
 */
#include "tests/ui/UiTestWorld.h"

#include "data/DataManager.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "save/SVCostume.h"
#include "save/SaveManager.h"
#include "ui/MenuClone.h"

#include <filesystem>
#include <fstream>

namespace ui_test {

picojson::object element(const std::string& json)
{
    picojson::value value;
    const std::string error = picojson::parse(value, json);
    EXPECT_TRUE(error.empty()) << error << " in " << json;
    // Valid JSON that is not an object gives an empty object without a failed expectation.
    return value.is<picojson::object>() ? value.get<picojson::object>() : picojson::object();
}

std::vector<unsigned char> solidPng(int width, int height, const engine::Color4B& colour)
{
    std::vector<unsigned char> rgba;
    // Four bytes per pixel: a 2x3 picture takes 24.
    rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    return engine::Image::encodePNG(rgba.data(), width, height);
}

void UiWorld::SetUp()
{
    SceneFixture::SetUp();
    root = dir.str() + "res/";
    std::filesystem::create_directories(root + "image");
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(root);
    files->setSearchPaths({"image/"});
    files->setWritablePath(dir.str() + "save/");
}

void UiWorld::TearDown()
{
    // No test may leave a press holding the lock.
    EXPECT_EQ(MenuClone::_pExclusiveTouchMenu, nullptr);
    // Reset even when the expectation above failed, since a static pointer would carry over into
    // the next test.
    MenuClone::_pExclusiveTouchMenu = nullptr;
    SceneFixture::TearDown();
    SVCostume::releaseInstance();
    SaveManager::releaseInstance();
    DataManager::releaseInstance();
    // Tests set this static directly, so it goes back to -1 for the next one.
    DataManager::_displayMode = -1;
    JsonTableManager::releaseInstance();
}

void UiWorld::putPicture(const std::string& name, int width, int height, const engine::Color4B& colour)
{
    putFile("image/" + name, solidPng(width, height, colour));
}

void UiWorld::putFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(root + path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

float UiWorld::visibleHeight() const
{
    return engine::Director::getInstance()->getVisibleSize().height;
}

} // namespace ui_test
