#pragma once

#include "engine/base/Types.h"
#include "engine/text/TextLayout.h"
#include "engine/widgets/MenuItem.h"

#include <string>

namespace engine {
class Label;
class MenuItemLabel;
} // namespace engine

// The text-only controls draw every text in the system font, in white.
engine::Label* createSystemLabel(const std::string& text, float fontSize, const engine::Size& dimensions = {},
                                 engine::TextHAlignment alignment = engine::TextHAlignment::Left);
// That label as a tappable item running `onTap`; null when either cannot be made.
engine::MenuItemLabel* createTextTapItem(const std::string& text, float fontSize, const engine::Size& dimensions,
                                         engine::TextHAlignment alignment, const engine::MenuItem::Callback& onTap);
