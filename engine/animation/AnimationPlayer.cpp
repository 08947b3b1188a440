/*
 * Steps through the frames of one clip on the time passed to update. setData picks the data, play
 * picks a clip in it, and update turns seconds into frames, wraps at the end of a loop and reports
 * the end of a counted play. The clip pointer leads into the shared data, so the two have to
 * change together.
 */
#include "engine/animation/AnimationPlayer.h"

#include "engine/animation/AnimationResourceManager.h"

#include <algorithm>

namespace engine {

AnimationPlayer::AnimationPlayer(AnimationResourceManager* manager)
    : manager_(manager != nullptr ? manager : AnimationResourceManager::getInstance())
{
}

// Data already selected stays in use; the new manager is asked at the next setData.
void AnimationPlayer::setResourceManager(AnimationResourceManager* manager)
{
    manager_ = manager != nullptr ? manager : AnimationResourceManager::getInstance();
}

bool AnimationPlayer::setData(const std::string& dataName)
{
    stop();
    // Cleared before data_ is replaced, because dropping the old data may destroy the clip it
    // points to.
    clip_ = nullptr;
    animationName_.clear();
    data_ = manager_->find(dataName);
    return data_ != nullptr;
}

int AnimationPlayer::getAnimationCanvasWidth(const std::string& animationName) const
{
    const AnimationClip* clip = data_ != nullptr ? data_->find(animationName) : nullptr;
    return clip != nullptr ? clip->canvasWidth : 0;
}

int AnimationPlayer::getAnimationCanvasHeight(const std::string& animationName) const
{
    const AnimationClip* clip = data_ != nullptr ? data_->find(animationName) : nullptr;
    return clip != nullptr ? clip->canvasHeight : 0;
}

bool AnimationPlayer::play(const std::string& animationName, int playCount, int startFrame)
{
    const AnimationClip* clip = data_ != nullptr ? data_->find(animationName) : nullptr;
    if (clip == nullptr) {
        // Only playback stops: the previous clip, name and frame are still reported by the
        // getters.
        stop();
        return false;
    }
    clip_ = clip;
    animationName_ = animationName;
    frame_ = std::clamp(startFrame, 0, clip->frameCount - 1);
    frameTime_ = 0.0;
    // Negative counts become 0, which means endless.
    loopsLeft_ = std::max(playCount, 0);
    playing_ = true;
    return true;
}

void AnimationPlayer::stop()
{
    playing_ = false;
}

void AnimationPlayer::setColor(int red, int green, int blue)
{
    red_ = std::clamp(red, 0, 255);
    green_ = std::clamp(green, 0, 255);
    blue_ = std::clamp(blue, 0, 255);
}

void AnimationPlayer::update(float dt)
{
    if (!playing_ || clip_ == nullptr || dt <= 0.0f) {
        return;
    }
    // Time is counted in frames: 0.1 seconds at 30 fps adds 3, and the loop below then steps three
    // times.
    frameTime_ += static_cast<double>(dt) * clip_->fps;
    // Small slack so that summed frame steps land on whole frames.
    while (frameTime_ >= 1.0 - 1e-6) {
        // The slack can let a step through slightly early, so the rest is kept from going below 0.
        frameTime_ = std::max(0.0, frameTime_ - 1.0);
        if (frame_ + 1 < clip_->frameCount) {
            ++frame_;
            continue;
        }
        // The last of the counted loops. With a play count of 2, the first end lowers loopsLeft_
        // to 1 and wraps, and the second one stops here on the last frame.
        if (loopsLeft_ == 1) {
            playing_ = false;
            // The state is settled before the callback runs, so the callback can call play again
            // without its new playback being undone here.
            frameTime_ = 0.0;
            if (onEnd_) {
                EndCallback callback = onEnd_; // the callback may replace itself
                callback(this);
            }
            return;
        }
        // An endless play stays at 0 and is never counted down.
        if (loopsLeft_ > 1) {
            --loopsLeft_;
        }
        frame_ = 0;
    }
}

} // namespace engine
