#pragma once

#include "engine/base/Types.h"

#include <picojson.h>

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

class SpriteEx;

// The pieces the present list and the present count window draw alike: labels set
// on a line, the owned count, and an icon named from a template.
namespace present_labels {

using AddNode = std::function<void(engine::Node*)>;

engine::Label* label(const std::string& text, const char* font, float size,
                     const engine::Color3B& colour = engine::Color3B::BLACK);

// Edges of a laid-out image (its layout size about its centre), in its parent's space.
float lineLeft(const SpriteEx* line);
float lineRight(const SpriteEx* line);
float lineTop(const SpriteEx* line);
float lineBottom(const SpriteEx* line);

// Sits on the line, its left (or right) edge level with the line's.
void onLineLeft(engine::Label* label, const SpriteEx* line);
void onLineRight(engine::Label* label, const SpriteEx* line);

// "所持数" at the left of the line, "個" at its right and the count just left of "個".
void addOwnedCount(const SpriteEx* line, int owned, float captionSize, float countSize, const AddNode& add);

// A sprite of the element's "template" showing "name_temp" with every "<R>" made
// the number printed "%02d"; null without the two keys.
SpriteEx* numberedIcon(picojson::object* element, int number);

// The text of a decimal number.
std::string decimal(int value);

} // namespace present_labels
