/*
 * Looks through a scene's node tree for its name and its visible labels. shownLabels gathers the
 * labels in one walk, and topLabel searches that list from the back, where the labels drawn last
 * stand. There is no state between calls, so each call reads the tree as it is at that moment.
 */
#include "app/ScreenProbe.h"

#include "engine/base/Node.h"
#include "engine/base/Scene.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace desktop_app {
namespace {

// Children in the order they are drawn: by local z-order, then as added.
void walkShown(engine::Node* node, std::vector<engine::Label*>& out)
{
    // A hidden node ends the walk for everything below it, even for children that are visible
    // themselves.
    if (node == nullptr || !node->isVisible()) {
        return;
    }
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        out.push_back(label);
    }
    // Sorting a copy leaves the node's own list alone, and the stable sort keeps equal z-orders in
    // the order they were added.
    std::vector<engine::Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (engine::Node* child : children) {
        walkShown(child, out);
    }
}

} // namespace

std::string ScreenProbe::screenName(const engine::Scene* scene)
{
    if (scene == nullptr) {
        return "";
    }
    if (!scene->getName().empty()) {
        return scene->getName();
    }
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer releases it with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*scene).name();
    // "app::ui::Menu" becomes "Menu"; a name without "::" is kept whole.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::vector<engine::Label*> ScreenProbe::shownLabels(engine::Node* root)
{
    std::vector<engine::Label*> labels;
    walkShown(root, labels);
    return labels;
}

engine::Label* ScreenProbe::topLabel(engine::Node* root, const std::string& text)
{
    const std::vector<engine::Label*> labels = shownLabels(root);
    // The text must match exactly, part of a caption is not enough.
    auto found = std::find_if(labels.rbegin(), labels.rend(),
                              [&text](const engine::Label* label) { return label->getString() == text; });
    return found == labels.rend() ? nullptr : *found;
}

engine::Vec2 ScreenProbe::screenCentre(const engine::Node* node)
{
    const engine::Rect box =
        node->getNodeToWorldTransform().apply(engine::Rect(engine::Vec2::ZERO, node->getContentSize()));
    return {box.getMidX(), box.getMidY()};
}

} // namespace desktop_app
