// The character display's motion: pose and face changes with their cross-fade, the
// zoom behind a snapshot, and the blink and lip cycles.
#include "home/CharacterLayer.h"

#include "core/Util.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/render/RenderTexture.h"
#include "home/CharacterAnimeParts.h"
#include "home/CharacterPlayer.h"
#include "ui/SpriteEx.h"

namespace {

constexpr const char* kWaitEyeKey = "character.wait_eye";
constexpr float kBlinkInterval = 0.05f;
constexpr float kLipInterval = 0.1f;
constexpr float kZoomFadeSeconds = 0.5f;
constexpr float kZoomPauseSeconds = 0.1f;

} // namespace

// The displayed Player takes the new pose at once, and a second Player is then built to wear the
// old pose and fade out over it. If that second Player cannot be built, the new pose is already on
// display, so false tells the driver that there is no fade to wait for.
bool CharacterLayer::change(const std::string& pose, const std::string& face)
{
    // Copied first because changePose overwrites nowPose and nowFace, and the outgoing Player
    // still has to be dressed in the old pair.
    const std::string oldPose = nowPose;
    const std::string oldFace = nowFace;
    if (pose == nowPose) {
        if (face != nowFace) {
            changePose(pose, face);
        }
        return false;
    }
    if (!changePose(pose, face)) {
        return false;
    }
    fadePlayer.reset(Player::create(this, layoutJson));
    if (!fadePlayer) {
        return false;
    }
    fadePlayer->changeSprite(oldPose, oldFace);
    // A new Player starts at its layout scale, while the displayed body may have been rescaled by
    // startZoom; without this the two would differ in size during the fade.
    fadePlayer->setScale(player.get());
    fadeCount = 0;
    isFading = true;
    auto done = [this](Player* faded) { fadeFinishCallBack(faded); };
    player->animFade(true, done);
    fadePlayer->animFade(false, done);
    return true;
}

bool CharacterLayer::changePose(const std::string& pose, const std::string& face)
{
    if (getPoseJson(pose) == nullptr || !player->changeSprite(pose, face)) {
        return false;
    }
    nowPose = pose;
    nowFace = face;
    return true;
}

void CharacterLayer::fadeFinishCallBack(Player* /*fadedPlayer*/)
{
    // A fade of a cross-fade already ended by endEvent or a zoom counts for nothing.
    if (!isFading) {
        return;
    }
    // Each of the two Players reports once when its own images are done, so the first call stops
    // at count 1 and the second ends the cross-fade.
    ++fadeCount;
    if (fadeCount < 2) {
        return;
    }
    // State is settled before the callback, so a driver that starts another change from inside it
    // does not have its new isFading or fadePlayer wiped afterwards.
    isFading = false;
    discardFadePlayer();
    if (callback != nullptr) {
        callback->onCharacterFadeChanged(this);
    }
}

void CharacterLayer::discardFadePlayer()
{
    if (!fadePlayer) {
        return;
    }
    // The local reference keeps the Player alive through the clean-up after the member has been
    // cleared.
    engine::RefPtr<Player> outgoing = fadePlayer;
    fadePlayer.reset();
    outgoing->animStop();
    if (outgoing->baseSprite) {
        outgoing->baseSprite->removeFromParent();
    }
}

// The body is resized out of sight: a snapshot at the old scale fades out in 0.5 s, waits 0.1 s,
// takes the new scale while transparent and fades in for 0.5 s, after which the body replaces it.
bool CharacterLayer::startZoom(float zoom)
{
    if (isZooming) {
        return false;
    }
    isZooming = true;
    SpriteEx* body = player->baseSprite.get();
    // The zoom stops the body's actions: a cross-fade under way ends here, or the
    // display would never stop fading.
    player->animStop();
    // A fade stopped halfway leaves the images partly transparent, so full opacity is restored.
    player->setOpacity(255);
    if (isFading) {
        isFading = false;
        discardFadePlayer();
        if (callback != nullptr) {
            callback->onCharacterFadeChanged(this);
        }
    }

    const engine::Size& content = body->getContentSize();
    const int width = static_cast<int>(content.width);
    const int height = static_cast<int>(content.height);
    engine::RenderTexture* snapshot = engine::RenderTexture::create(width, height);
    SpriteEx* copy = body->clone();
    if (snapshot == nullptr || copy == nullptr) {
        // Nothing to fade behind: the body takes its new scale at once.
        body->setScale(zoom * body->layoutScale.x, zoom * body->layoutScale.y);
        isZooming = false;
        if (callback != nullptr) {
            callback->onCharacterZoomed(this);
        }
        return true;
    }
    addChild(snapshot);
    // Drawn unscaled and centred, the copy fills the texture: a 400 by 600 body is placed at (200,
    // 300). The body's scale is then applied to the snapshot instead.
    copy->setScale(1.0f);
    copy->setPosition(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    snapshot->begin();
    snapshot->visitNode(copy);
    snapshot->end();
    snapshot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    snapshot->setScale(body->getScaleX(), body->getScaleY());
    snapshot->setPosition(body->getPosition());
    snapshot->setCascadeOpacityEnabled(true);

    body->setVisible(false);
    // The zoom multiplies the layout scale, not the current one, so zooms do not add up: 1.5
    // followed by 2 ends at twice the layout size, not three times.
    body->setScale(zoom * body->layoutScale.x, zoom * body->layoutScale.y);
    body->stopAllActions();

    snapshot->runAction(engine::Sequence::create(
        engine::FadeTo::create(kZoomFadeSeconds, 0), engine::DelayTime::create(kZoomPauseSeconds),
        engine::CallFunc::create([snapshot, body]() { snapshot->setScale(body->getScaleX(), body->getScaleY()); }),
        engine::FadeTo::create(kZoomFadeSeconds, 255), engine::CallFunc::create([this, snapshot, body]() {
            snapshot->removeFromParent();
            body->setVisible(true);
            isZooming = false;
            if (callback != nullptr) {
                callback->onCharacterZoomed(this);
            }
        })));
    return true;
}

void CharacterLayer::startWaitEye()
{
    static const int weights[] = {30, 70};
    // A roll of 1 waits a random time between 3500 and 5000 milliseconds; otherwise the next blink
    // follows after 300, which is 0.3 s once divided.
    const int wait = Util::getDice(weights, 2) == 1 ? Util::getRandom(3500, 5000) : 300;
    scheduleOnce([this](float dt) { timerWaitEye(dt); }, static_cast<float>(wait) / 1000.0f, kWaitEyeKey);
}

void CharacterLayer::timerWaitEye(float /*dt*/)
{
    startAnimeEye();
}

bool CharacterLayer::startAnimeEye()
{
    return player->eyeParts->start(&CharacterLayer::timerAnimeEye, 0, kBlinkInterval);
}

void CharacterLayer::timerAnimeEye(float /*dt*/)
{
    // When the frames run out the next wait is scheduled, which closes the loop of wait and blink.
    if (!player->eyeParts->updateAnime()) {
        startWaitEye();
    }
}

bool CharacterLayer::startAnimeMouth()
{
    return player->mouthParts->start(&CharacterLayer::timerAnimeMouth, -1, kLipInterval);
}

void CharacterLayer::timerAnimeMouth(float /*dt*/)
{
    // The result is ignored, unlike for the eyes: the lips go on until stopAnimeMouth.
    player->mouthParts->updateAnime();
}

bool CharacterLayer::stopAnimeMouth()
{
    return player->mouthParts->stop();
}
