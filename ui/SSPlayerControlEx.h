#pragma once

#include "engine/animation/AnimationPlayerNode.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "ui/BaseExtend.h"

#include <picojson.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class AnimationPlayer;
class AnimationResourceManager;
} // namespace engine

// A player node of the sprite-part animation kit laid out from a layout element:
// the element's "ssdata" names the data, "ssae" + "/" + "ssmotion" the animation,
// and the "disp_" keys size and place it like an image. It adds a play-end
// function and sound-effect cues keyed by animation frame.
class SSPlayerControlEx : public engine::AnimationPlayerNode, public BaseExtend {
public:
    using PlayEndCallback = std::function<void(SSPlayerControlEx* widget)>;

    // One sound-effect cue: reached once the player's frame has come to `frame`.
    struct _tagSEInfo {
        std::string name;
        int frame = 0;
        bool reached = false;
    };

    // `manager` must outlive the widget; null means the kit's shared manager.
    static SSPlayerControlEx* create(engine::AnimationResourceManager* manager);
    // Null without string values for "ssdata", "ssae" and "ssmotion" (nothing is
    // registered then). A positive size replaces "disp_w" / "disp_h" per axis.
    static SSPlayerControlEx* createFromSettingJsonKey(picojson::object& element, bool scaleOnly,
                                                       const engine::Size& size);
    static SSPlayerControlEx* createFromSettingJsonKey(picojson::object& element, const engine::Size& size);
    // Sized only; the caller places it.
    static SSPlayerControlEx* createFromSettingJsonKeyScale(picojson::object& element, const engine::Size& size);

    ~SSPlayerControlEx() override;

    // A count of 0 or less loops until stopped.
    void play(int playCount, int startFrame);
    void stop();

    void setPlayEndCallback(const PlayEndCallback& callback);
    void playEndCallback(engine::AnimationPlayer* player);

    // Entries that are not {"name": string, "frame": number} are skipped (logged).
    // The cue timer runs from here until stop() or the play end.
    void setSEInfo(std::vector<picojson::value>& cues);
    void updateTimer(float dt);

    // "<ssae>/<ssmotion>", whole however long.
    const std::string& getAnimationName() const { return animationName_; }
    const std::vector<_tagSEInfo>& getSEInfo() const { return cues_; }
    int getCanvasWidth() const;
    int getCanvasHeight() const;

protected:
    SSPlayerControlEx() = default;
    friend struct engine::RefAccess;

private:
    std::string animationName_;
    PlayEndCallback playEnd_;
    std::vector<_tagSEInfo> cues_;
};
