/*
 * Builds white labels in the system font and, in createTextTapItem, wraps such a label as a menu
 * item, so plain and tappable text look the same.
 */
#include "ui/TextTapItem.h"

#include "engine/text/Label.h"
#include "engine/widgets/MenuItemLabel.h"

namespace {

// Not among the resources: the engine falls back to its system font.
constexpr const char* kSystemFont = "Arial";

} // namespace

engine::Label* createSystemLabel(const std::string& text, float fontSize, const engine::Size& dimensions,
                                 engine::TextHAlignment alignment)
{
    engine::Label* label = engine::Label::createWithTTF(text, kSystemFont, fontSize, dimensions, alignment);
    if (label != nullptr) {
        label->setColor(engine::Color3B::WHITE);
    }
    return label;
}

engine::MenuItemLabel* createTextTapItem(const std::string& text, float fontSize, const engine::Size& dimensions,
                                         engine::TextHAlignment alignment, const engine::MenuItem::Callback& onTap)
{
    engine::Label* label = createSystemLabel(text, fontSize, dimensions, alignment);
    // A failed label ends here and is not handed to MenuItemLabel::create, so the caller has one
    // null test for both failures.
    return label != nullptr ? engine::MenuItemLabel::create(label, onTap) : nullptr;
}
