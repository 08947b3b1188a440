#pragma once

#include "ui/ModalLayer.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
} // namespace engine

class Scale9SpriteEx;
class SpriteEx;

// The app-wide busy overlay shown while the system waits for the network: a dimmed
// screen that blocks every touch, a small frame with a ring of five petals lighting
// one after the other, an optional message whose dots count up every half second,
// and optionally a progress bar with its percentage. One indicator is held at a
// time; the static operations act on that one.
class IndicatorLayer : public ModalLayer {
public:
    // Closes the held indicator (it fades out on its own) and shows a new one at the
    // modal level. False, nothing held, when it cannot be made or placed.
    static bool show(const char* message, bool withBar);
    // The modal layer's own show stays reachable beside the static one.
    using ModalLayer::show;
    static bool barShow(const char* message);
    // Closes the held indicator and lets go of it at once; false when none is held.
    static bool hide();
    // False when no indicator is held or it has no bar.
    static bool setProgress(float progress);
    static IndicatorLayer* create(const char* message, bool withBar);
    // The held indicator, or null.
    static IndicatorLayer* getIndicator() { return _pIndicator; }

    ~IndicatorLayer() override;

    // Builds the content from the "indicator" entry of the common layout.
    virtual bool init(const char* message, bool withBar);
    void open() override;
    void close() override;
    // Not finite counts as 0; below 0 as 0, above 1 as 1.
    bool updateProgress(float progress);

    [[nodiscard]] bool hasBar() const { return withBar; }
    [[nodiscard]] Scale9SpriteEx* getFrame() const { return frame; }
    [[nodiscard]] SpriteEx* getPatternTop() const { return patternTop; }
    [[nodiscard]] SpriteEx* getPatternBottom() const { return patternBottom; }
    [[nodiscard]] const std::vector<SpriteEx*>& getPetals() const { return petals; }
    [[nodiscard]] engine::Label* getMessageLabel() const { return messageLabel; }
    [[nodiscard]] engine::Label* getPercentLabel() const { return percentLabel; }
    [[nodiscard]] SpriteEx* getBar() const { return bar; }
    [[nodiscard]] float getBarLeft() const { return barLeft; }
    [[nodiscard]] float getBarWidth() const { return barWidth; }
    [[nodiscard]] float getBarTexWidth() const { return barTexWidth; }

protected:
    IndicatorLayer() = default;
    friend struct engine::RefAccess;

    void startAnime(bool open, float duration);
    void checkAnimated(bool open);
    void startAnimeSakura();
    void stopAnimeSakura();
    void updateAnimeTimer(float dt);

private:
    using ModalLayer::init;
    // The message, the bar's three images and the percentage, those that exist.
    std::vector<engine::Node*> textAndBar() const;

    // All node pointers below are children of this layer and live as long as it.
    bool withBar = false;
    Scale9SpriteEx* frame = nullptr;
    SpriteEx* patternTop = nullptr;
    SpriteEx* patternBottom = nullptr;
    std::string message;
    int dotCount = 0;
    engine::Label* messageLabel = nullptr;
    SpriteEx* barBack = nullptr;
    SpriteEx* bar = nullptr;
    SpriteEx* barFront = nullptr;
    engine::Label* percentLabel = nullptr;
    float barLeft = 0.0f;
    float barTexWidth = 0.0f;
    float barWidth = 0.0f;
    std::vector<SpriteEx*> petals;
    int petalsDone = 0;

    static IndicatorLayer* _pIndicator;
};
