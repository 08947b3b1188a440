#pragma once

#include "home/ConverseSelectLayer.h"
#include "tests/scenes/PurchaseWorld.h"

#include <array>
#include <string>
#include <vector>

namespace home_test {

// The topic list on a downloading screen over the sample set, its reports kept as
// {selectKind, selectId, selectValue}.
class ConverseSelectWorld : public scenes_test::PurchaseWorld, public ConverseSelectLayer::Callback {
protected:
    using Report = std::array<int, 3>;

    void SetUp() override;
    void onConverseSelected(ConverseSelectLayer* layer) override;

    // The list of the character as the screen's sub-window, through its opening
    // (and, unless told otherwise, the entry of its buttons).
    ConverseSelectLayer* openList(int charaId, bool throughEntry = true);
    // Every archive of the character's packs on the device, the file list fresh.
    void putPacksOf(const std::string& charaName);
    // The topic button whose label is `label`; null when there is none.
    MenuEx* topic(const std::string& label) const;

    ConverseSelectLayer* list = nullptr;
    std::vector<Report> reports;
};

} // namespace home_test
