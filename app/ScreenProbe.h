#pragma once

#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class Scene;
} // namespace engine

namespace desktop_app {

// Reads the running screen as a person sees it: its name, the texts shown, and
// where a caption stands. Nothing here changes the screen.
class ScreenProbe {
public:
    // The scene's node name, or its class name without namespaces when it has none.
    static std::string screenName(const engine::Scene* scene);
    // Every label that is shown (it and its ancestors visible), in draw order.
    static std::vector<engine::Label*> shownLabels(engine::Node* root);
    // The shown label whose text is `text` drawn on top (a dialog's before the
    // screen's below it), or null.
    static engine::Label* topLabel(engine::Node* root, const std::string& text);
    // The centre of the node's content on the screen, in design points (origin
    // bottom-left).
    static engine::Vec2 screenCentre(const engine::Node* node);
};

} // namespace desktop_app
