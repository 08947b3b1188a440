#pragma once

#include "engine/base/Types.h"

// The colours of the sample pictures (scripts/sample_art/palette.py), as snapshot
// probes expect them.
namespace ui_test::palette {

inline const engine::Color4B kPink(244, 143, 177, 255);
inline const engine::Color4B kPinkDark(216, 96, 136, 255);
inline const engine::Color4B kBrown(122, 84, 66, 255);
inline const engine::Color4B kGrey(190, 190, 190, 255);
inline const engine::Color4B kWhite(255, 255, 255, 255);

} // namespace ui_test::palette
