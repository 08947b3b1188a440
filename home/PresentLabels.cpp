/*
 * Places labels and icons by the layout rectangle of a sprite, taking positions as centres
 * throughout. The edge helpers serve onLineLeft and onLineRight, which addOwnedCount uses for its
 * caption and unit before it sets the count against the unit. Nothing here adds a child itself:
 * nodes are returned or handed to the caller's AddNode.
 */
#include "home/PresentLabels.h"

#include "core/Util.h"
#include "engine/text/Label.h"
#include "ui/SpriteEx.h"

#include <cstdio>

namespace present_labels {

engine::Label* label(const std::string& text, const char* font, float size, const engine::Color3B& colour)
{
    engine::Label* made = engine::Label::createWithTTF(text, font, size);
    made->setColor(colour);
    return made;
}

float lineLeft(const SpriteEx* line)
{
    return line->getPositionX() - line->layoutRect.size.width / 2.0f;
}

float lineRight(const SpriteEx* line)
{
    return line->getPositionX() + line->layoutRect.size.width / 2.0f;
}

float lineTop(const SpriteEx* line)
{
    return line->getPositionY() + line->layoutRect.size.height / 2.0f;
}

float lineBottom(const SpriteEx* line)
{
    return line->getPositionY() - line->layoutRect.size.height / 2.0f;
}

void onLineLeft(engine::Label* label, const SpriteEx* line)
{
    const engine::Size size = label->getContentSize();
    // Half the label's height above the line's top makes its lower edge rest there: a top of 200
    // and a height of 40 give y 220.
    label->setPosition(lineLeft(line) + size.width / 2.0f, lineTop(line) + size.height / 2.0f);
}

void onLineRight(engine::Label* label, const SpriteEx* line)
{
    const engine::Size size = label->getContentSize();
    label->setPosition(lineRight(line) - size.width / 2.0f, lineTop(line) + size.height / 2.0f);
}

void addOwnedCount(const SpriteEx* line, int owned, float captionSize, float countSize, const AddNode& add)
{
    engine::Label* caption = label("所持数", "TT_Greco-DB.ttf", captionSize);
    onLineLeft(caption, line);
    add(caption);
    engine::Label* unit = label("個", "TT_Greco-DB.ttf", 22.0f);
    onLineRight(unit, line);
    add(unit);
    engine::Label* count = label(decimal(owned), "TT_Greco-B.ttf", countSize);
    const engine::Size size = count->getContentSize();
    // The unit must be placed first, because the count ends at its left edge and grows to the left
    // with more digits.
    const float unitLeft = unit->getPositionX() - unit->getContentSize().width / 2.0f;
    count->setPosition(unitLeft - size.width / 2.0f, lineTop(line) + size.height / 2.0f - 4.0f);
    add(count);
}

SpriteEx* numberedIcon(picojson::object* element, int number)
{
    // Null is accepted so that a layout lookup can be passed in unchecked.
    if (element == nullptr) {
        return nullptr;
    }
    auto tmpl = element->find("template");
    auto name = element->find("name_temp");
    if (tmpl == element->end() || !tmpl->second.is<picojson::object>() || name == element->end() ||
        !name->second.is<std::string>()) {
        return nullptr;
    }
    SpriteEx* icon = SpriteEx::createFromSettingJsonKeyScale(tmpl->second.get<picojson::object>(), engine::Size::ZERO);
    if (icon == nullptr) {
        return nullptr;
    }
    char digits[16];
    // Pads to two digits but does not cut: 7 becomes "07" and 123 stays "123".
    std::snprintf(digits, sizeof digits, "%02d", number);
    (void)icon->changeTextureFromFile(Util::stringReplace(name->second.get<std::string>(), "<R>", digits));
    // The result of the texture change is dropped, so the sprite is returned even when that change
    // fails.
    return icon;
}

std::string decimal(int value)
{
    return std::to_string(value);
}

} // namespace present_labels
