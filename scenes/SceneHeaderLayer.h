#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Singleton.h"
#include "scenes/SceneRegistry.h"

class NumberLayer;
class SpriteEx;

// The strip along the top of the tab screens: a title frame below the top inset,
// the screen's title as two pictures inside it and an hours:minutes clock at its
// right end that follows the current time.
class SceneHeaderLayer : public engine::Layer {
public:
    // The entry in "titles": 0 character tab, 1 character settings, 2 alarm tab,
    // 4 menu tab, 5 options, 6 help; another value shows no title.
    enum TitleKey : int {};

    // digitImage / colonImage, when given, replace the clock's digit and colon sheets.
    static SceneHeaderLayer* create(TitleKey key, bool hideFrame, const char* digitImage, const char* colonImage);
    bool init(TitleKey key, bool hideFrame, const char* digitImage, const char* colonImage);

    // The frame's bottom edge, bottom-up; 0 without a frame.
    [[nodiscard]] float getHeaderPositionBottom() const;
    // The same edge measured down from the top of the screen.
    [[nodiscard]] float getHeader2DPositionBottom() const;
    // Shows the current time; true when the display changed.
    bool updateLayout();
    void updateTimer(float dt);

    [[nodiscard]] SpriteEx* getTitleFrame() const { return titleFrame_; }
    [[nodiscard]] NumberLayer* getHours() const { return hours_; }
    [[nodiscard]] NumberLayer* getColon() const { return colon_; }
    [[nodiscard]] NumberLayer* getMinutes() const { return minutes_; }

protected:
    friend struct engine::RefAccess;
    SceneHeaderLayer() = default;

private:
    using engine::Layer::init;
    void addTitle(TitleKey key, float left, float cy);
    // Right to left from the minutes' right end.
    void addClock(const char* digitImage, const char* colonImage, float right, float cy);

    // Children of this layer.
    SpriteEx* titleFrame_ = nullptr;
    NumberLayer* hours_ = nullptr;
    NumberLayer* colon_ = nullptr;
    NumberLayer* minutes_ = nullptr;
    // -1 until the first refresh, so that midnight is shown too.
    int shownHour_ = -1;
    int shownMinute_ = -1;
};

// The registry from a screen to its header.
class SceneHeaderManager : public engine::Layer, public engine::Singleton<SceneHeaderManager> {
public:
    using engine::Singleton<SceneHeaderManager>::getInstance;
    using engine::Singleton<SceneHeaderManager>::releaseInstance;

    // Null for a null scene; otherwise the new header, added to the scene and registered.
    SceneHeaderLayer* arrangementHeader(SceneHeaderLayer::TitleKey key, BaseScene* scene, bool hideFrame,
                                        const char* digitImage, const char* colonImage);
    bool addHeader(BaseScene* scene, SceneHeaderLayer* header) { return headers_.add(scene, header); }
    bool removeHeader(BaseScene* scene) { return headers_.remove(scene); }
    [[nodiscard]] SceneHeaderLayer* getHeader(BaseScene* scene) const { return headers_.get(scene); }

private:
    friend class engine::Singleton<SceneHeaderManager>;
    SceneHeaderManager() = default;

    SceneRegistry<SceneHeaderLayer> headers_;
};
