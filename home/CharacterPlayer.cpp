/*
 * Builds one pose of the character from a body image plus eye and mouth parts, and keeps the three
 * together through pose changes and fades. The body is made first because the parts are created on
 * it, and a pose change looks up the frame names of both parts before it touches a picture.
 * Fading, stopping and setting the opacity go through the one list that getPartsSprites gathers,
 * so body and frames are treated alike. A fade counts its finished images and reports once to the
 * display, which waits for both Players of a cross-fade.
 */
#include "home/CharacterPlayer.h"

#include "data/DataManager.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "home/CharacterFiles.h"
#include "ui/SpriteEx.h"

#include <new>

CharacterLayer::Player* CharacterLayer::Player::create(CharacterLayer* owner, picojson::object& layout)
{
    return engine::createRef<Player>(owner, layout);
}

CharacterLayer::Player::~Player() = default;

bool CharacterLayer::Player::init(CharacterLayer* owner, picojson::object& layout)
{
    // Set before the rest because changePose, called below, reads the costume from it.
    layer = owner;
    auto defaults = layout.find("default");
    auto base = layout.find("base");
    if (owner == nullptr || defaults == layout.end() || base == layout.end()
        || !defaults->second.is<picojson::object>() || !base->second.is<picojson::object>()) {
        return false;
    }
    picojson::object& defaultJson = defaults->second.get<picojson::object>();
    picojson::object& baseJson = base->second.get<picojson::object>();
    auto pose = baseJson.find("pose");
    auto defaultPose = defaultJson.find("pose");
    if (pose == baseJson.end() || !pose->second.is<picojson::object>() || defaultPose == defaultJson.end()
        || !defaultPose->second.is<std::string>()) {
        return false;
    }
    baseSprite.reset(SpriteEx::createFromSettingJsonKeyScale(pose->second.get<picojson::object>()));
    // Only the body's picture is chosen here: the parts do not exist yet, and changeSprite refuses
    // to work without them.
    if (!baseSprite || !changePose(defaultPose->second.get<std::string>())) {
        return false;
    }
    float offsetY = 0.0f;
    auto offset = baseJson.find("offset_y");
    if (offset != baseJson.end() && offset->second.is<double>()) {
        offsetY = static_cast<float>(offset->second.get<double>());
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size& size = baseSprite->layoutRect.size;
    // Centres the body across the screen; with no offset_y its y plus its height equals the
    // visible height. On a 640 by 1136 screen, a 600 by 900 body with an offset of 20 gets x = 20
    // and y = 1136 - 900 + 20 = 256.
    baseSprite->updateRect(engine::Rect((visible.width - size.width) / 2.0f,
                                        (visible.height - size.height) + offsetY, size.width, size.height));
    owner->addChild(baseSprite.get());
    eyeParts.reset(EyeParts::create(owner, baseSprite.get(), layout, defaultJson));
    mouthParts.reset(MouthParts::create(owner, baseSprite.get(), layout, defaultJson));
    if (!eyeParts || !mouthParts) {
        // A Player that cannot be built leaves no body behind.
        eyeParts.reset();
        mouthParts.reset();
        baseSprite->removeFromParent();
        return false;
    }
    return true;
}

bool CharacterLayer::Player::changePose(const std::string& pose)
{
    if (!baseSprite || layer == nullptr) {
        return false;
    }
    // The picture depends on three things: the current character held by DataManager, the
    // display's costume and the pose.
    const std::string name =
        CharacterFiles::bodyImageName(DataManager::getInstance()->getNowCharaName(), layer->getCostume(), pose);
    if (name.empty()) {
        return false;
    }
    // A missing picture leaves the body as it was.
    baseSprite->changeTextureFromFile(name);
    return true;
}

bool CharacterLayer::Player::changeSprite(const std::string& pose, const std::string& face)
{
    if (!eyeParts || !mouthParts) {
        return false;
    }
    // Both parts are named before anything changes, so a body never carries the eyes
    // or the mouth of another pose.
    std::vector<std::string> eyes;
    std::vector<std::string> mouths;
    if (!eyeParts->getPartsFileNames(&eyes, EyeParts::kPart, pose, face)
        || !mouthParts->getPartsFileNames(&mouths, MouthParts::kPart, pose, face) || !changePose(pose)) {
        return false;
    }
    // The eye result is stored first and the mouth call stands left of the &&, so the mouth frames
    // are changed even when the eyes fail.
    const bool eyesBuilt = eyeParts->changeSprites(eyes);
    return mouthParts->changeSprites(mouths) && eyesBuilt;
}

// Copies the body's current scale on each axis, which includes a zoom; the eye and mouth frames
// are not touched here.
bool CharacterLayer::Player::setScale(Player* other)
{
    if (other == nullptr || !other->baseSprite || !baseSprite) {
        return false;
    }
    baseSprite->setScale(other->baseSprite->getScaleX(), other->baseSprite->getScaleY());
    return true;
}

// Appends to the list without clearing it, so callers pass an empty one.
bool CharacterLayer::Player::getPartsSprites(std::vector<SpriteEx*>* list)
{
    if (list == nullptr) {
        return false;
    }
    if (baseSprite) {
        list->push_back(baseSprite.get());
    }
    // The casts give both pointers one common type, which the braced list needs; a part that is
    // not built is skipped.
    for (AnimeParts* parts : {static_cast<AnimeParts*>(eyeParts.get()), static_cast<AnimeParts*>(mouthParts.get())}) {
        if (parts != nullptr) {
            list->insert(list->end(), parts->getSprites().begin(), parts->getSprites().end());
        }
    }
    return true;
}

bool CharacterLayer::Player::animFade(bool fadeIn, const std::function<void(Player*)>& done)
{
    std::vector<SpriteEx*> images;
    getPartsSprites(&images);
    fadeCount = 0;
    // Taken once and copied into each image's closing action. With a body, three eye frames and
    // three mouth frames the total is 7, and only the seventh finished fade calls done.
    const int total = static_cast<int>(images.size());
    for (SpriteEx* image : images) {
        image->setOpacity(fadeIn ? 0 : 255);
        // An earlier fade has to go before the new one starts, or its closing action would add to
        // the count that was just reset.
        image->stopAllActions();
        // The images are children of the display, which keeps this Player alive
        // while they run their actions.
        image->runAction(engine::Sequence::create(engine::FadeTo::create(kFadeSeconds, fadeIn ? 255 : 0),
                                                  engine::CallFunc::create([this, total, done]() {
                                                      ++fadeCount;
                                                      if (fadeCount == total && done) {
                                                          done(this);
                                                      }
                                                  })));
    }
    return true;
}

// Stopping also drops the closing actions, so done does not run for a fade cut short, and the
// images keep the opacity they had reached.
void CharacterLayer::Player::animStop()
{
    std::vector<SpriteEx*> images;
    getPartsSprites(&images);
    for (SpriteEx* image : images) {
        image->stopAllActions();
    }
}

void CharacterLayer::Player::setOpacity(uint8_t opacity)
{
    std::vector<SpriteEx*> images;
    getPartsSprites(&images);
    for (SpriteEx* image : images) {
        image->setOpacity(opacity);
    }
}
