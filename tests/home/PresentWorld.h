#pragma once

#include "home/PresentSelectLayer.h"
#include "scenes/PurchaseScene.h"
#include "tests/home/CharacterWorld.h"
#include "ui/SubWindowLayer.h"

#include <string>
#include <vector>

class MenuEx;

namespace home_test {

// A downloading screen that owns the present list as the home screen does and
// records "select" (the closing starts; the default runs) and "selected".
class PresentScreen : public PurchaseScene, public PresentSelectLayer::Callback {
public:
    static PresentScreen* create(test_support::CallRecorder* calls);
    using PurchaseScene::init;
    bool init(test_support::CallRecorder* calls);

    bool onPresentItemSelect(PresentSelectLayer* window) override;
    void onPresentItemSelected(PresentSelectLayer* window) override;

    SubWindowLayer* current = nullptr;

protected:
    friend struct engine::RefAccess;
    PresentScreen() = default;

private:
    test_support::CallRecorder* calls_ = nullptr;
};

// The sample set with the home character akari, her and tsubame's base packs
// downloaded and the
// file list fetched a moment ago (so taps act at once), the present manual already
// seen, and every commit of the save file counted.
class PresentWorld : public CharacterWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Owned counts of the items 0, 1, 2, ...; the others none.
    static void own(const std::vector<int>& counts);
    // The list for the character, shown on the screen and opened.
    PresentSelectLayer* open(int chara = 0);
    // A row's buttons: left frame, right frame, give, count.
    std::vector<MenuEx*> rowButtons(int itemId);
    void tapGive(int itemId);
    void tapCount(int itemId);
    // Taps the caption and lets the dialog close.
    void answer(const std::string& caption);
    bool shows(const std::string& text) { return harness().findLabel(text) != nullptr; }

    PresentScreen* screen = nullptr;
    // Kept past its close, so a test reads the results afterwards as the owner does at the report.
    engine::RefPtr<PresentSelectLayer> window;
    int writes = 0;
};

} // namespace home_test
