#pragma once

#include "engine/base/Types.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/TempDir.h"

#include <picojson.h>

#include <string>
#include <vector>

namespace ui_test {

// A layout element from JSON text (an object).
picojson::object element(const std::string& json);

// PNG file bytes of a picture in one colour.
std::vector<unsigned char> solidPng(int width, int height, const engine::Color4B& colour);

// A running empty scene on a 640-wide screen, and the app's resource files in a
// fresh directory (pictures go to "image/", found through the resource lookup).
class UiWorld : public test_support::SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes image/<name> as a picture in one colour.
    void putPicture(const std::string& name, int width, int height,
                    const engine::Color4B& colour = engine::Color4B(255, 0, 0, 255));
    void putFile(const std::string& path, const std::vector<unsigned char>& bytes);

    float visibleHeight() const;

    test_support::TempDir dir;
    std::string root;
};

// The same world on a screen whose visible height is the test parameter.
class UiWorldAtHeight : public UiWorld, public ::testing::WithParamInterface<int> {
protected:
    engine::Size frameSize() const override { return {640.0f, static_cast<float>(GetParam())}; }
};

} // namespace ui_test
