#pragma once

#include "engine/animation/AnimationData.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AnimationResourceManager;

// Plays one animation of a registered data file frame by frame on the time it
// is given. A play count of n > 0 plays the animation n times and stops on its
// last frame, with the end notice; 0 or less loops until stopped.
class AnimationPlayer {
public:
    using EndCallback = std::function<void(AnimationPlayer* player)>;

    // The manager must outlive the player; null means the kit's shared one.
    explicit AnimationPlayer(AnimationResourceManager* manager = nullptr);

    void setResourceManager(AnimationResourceManager* manager);
    // Selects registered data by name; false (and no data) when it is not registered.
    bool setData(const std::string& dataName);
    [[nodiscard]] bool hasData() const { return data_ != nullptr; }

    // Canvas of an animation of the data ("<file>/<motion>"); 0 when unknown.
    [[nodiscard]] int getAnimationCanvasWidth(const std::string& animationName) const;
    [[nodiscard]] int getAnimationCanvasHeight(const std::string& animationName) const;

    // Starts the animation at `startFrame` (clamped into the animation); false
    // and nothing plays when the data has no such animation.
    bool play(const std::string& animationName, int playCount, int startFrame);
    // Stops where it is; no end notice follows.
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] const std::string& getPlayAnimationName() const { return animationName_; }
    [[nodiscard]] int getFrameNo() const { return frame_; }
    [[nodiscard]] int getMaxFrame() const { return clip_ != nullptr ? clip_->frameCount : 0; }

    // Colour multiplied into every part (white: none).
    void setColor(int red, int green, int blue);
    [[nodiscard]] int getColorRed() const { return red_; }
    [[nodiscard]] int getColorGreen() const { return green_; }
    [[nodiscard]] int getColorBlue() const { return blue_; }

    // Runs when a counted play has played its last loop.
    void setPlayEndCallback(EndCallback callback) { onEnd_ = std::move(callback); }

    void update(float dt);

private:
    AnimationResourceManager* manager_; // not owned
    std::shared_ptr<const AnimationData> data_;
    const AnimationClip* clip_ = nullptr; // inside data_
    std::string animationName_;
    EndCallback onEnd_;
    double frameTime_ = 0.0; // fractional frames since the current frame began
    int frame_ = 0;
    int loopsLeft_ = 0; // 0: endless
    bool playing_ = false;
    int red_ = 255;
    int green_ = 255;
    int blue_ = 255;
};

} // namespace engine
