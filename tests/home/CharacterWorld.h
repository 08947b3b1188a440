#pragma once

#include "home/CharacterLayer.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/TempDir.h"

#include <picojson.h>

#include <string>

namespace home_test {

// A file of the sample resources' "json/" folder as text.
std::string sampleText(const std::string& name);

// The sample resources of the app on a running 640 x 960 scene, a fresh writable
// directory with its download folder, and the home character "akari" in costume 0.
// Reports of the display are recorded as "fade", "hidden", "skip" and "zoomed".
class CharacterWorld : public test_support::SceneFixture, public CharacterLayer::Callback {
protected:
    void SetUp() override;
    void TearDown() override;

    // The display for the current character's master-data row (costume given), added
    // to the scene and entered; null when it could not be built.
    CharacterLayer* makeLayer(int costume = 0);
    // The same for a row naming other files (absolute paths or resource names).
    CharacterLayer* makeLayer(const std::string& layoutFile, const std::string& faceFile, int costume = 0);

    // Creates the display for that row, reporting here, and enters it.
    CharacterLayer* addLayer(picojson::object& chara, int costume);
    // Writes a file into the writable directory and returns its absolute path.
    std::string putFile(const std::string& name, const std::string& text) const;
    // The download folder, where packs go.
    std::string downloadDir() const { return writable + "download/"; }

    // The name of the picture an image shows ("" without one).
    static std::string pictureOf(const engine::Node* node);
    // Body images on the layer, in drawing order.
    static int bodyCount(CharacterLayer* layer);

    void onCharacterFadeChanged(CharacterLayer* layer) override;
    void onCharacterHiddenSerif(CharacterLayer* layer) override;
    void onClickCharacterEventSkip(CharacterLayer* layer) override;
    void onCharacterZoomed(CharacterLayer* layer) override;

    // The layout element of the balloon ("main_text_win" of layout_main).
    picojson::object textWindow;
    test_support::TempDir dir;
    std::string writable;
    float bottom = 200.0f;
};

} // namespace home_test
