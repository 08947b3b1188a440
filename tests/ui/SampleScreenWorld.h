#pragma once

#include "engine/base/Types.h"
#include "engine/render/Image.h"
#include "tests/support/HeadlessHarness.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace ui_test {

// A pixel a snapshot test expects: column x, row counted from the top.
struct Probe {
    const char* what;
    int x;
    int row;
    engine::Color4B expected;
};
// Checks each probe within the tolerance; failures name the kept snapshot file.
void expectProbes(const engine::Image& shot, const std::vector<Probe>& probes, const std::string& snapshot,
                  int tolerance = 10);

// A running scene on the bundled sample resources (layouts and pictures), with the
// singletons the widgets touch released in tear-down. No test may leave a press
// holding the lock.
class SampleScreenWorld : public test_support::SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    test_support::TempDir dir;
};

} // namespace ui_test
