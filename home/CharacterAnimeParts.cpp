/*
 * Builds a stack of frame sprites over a character's body and steps through them on a timer held
 * by the layer. A pose and a face name go through getPartsFileNames to image names, then
 * changeSprites replaces the child sprites and shows frame 0. start puts a driver method of the
 * layer on the timer; updateAnime moves frameIndex by step and turns round at both ends. The eye
 * and mouth classes add only their part name, which serves as layout key, face key and piece of
 * the image name. init has to succeed before start, which schedules on the layer without checking
 * it.
 */
#include "home/CharacterAnimeParts.h"

#include "data/DataManager.h"
#include "engine/base/Ref.h"
#include "home/CharacterFiles.h"
#include "ui/SpriteEx.h"

#include <algorithm>
#include <cstdint>
#include <new>

CharacterLayer::AnimeParts* CharacterLayer::AnimeParts::create(CharacterLayer* owner, SpriteEx* body,
                                                               picojson::object& partJson)
{
    return engine::createRef<AnimeParts>(owner, body, partJson);
}

// The timer goes first, so the layer's driver is no longer called on behalf of this part.
// clearSprites runs while baseSprite is still held, since members are released only after this
// body, so the frame pointers are still good.
CharacterLayer::AnimeParts::~AnimeParts()
{
    if (isRunning && layer != nullptr) {
        layer->unschedule(timerKey());
    }
    clearSprites();
}

bool CharacterLayer::AnimeParts::init(CharacterLayer* owner, SpriteEx* body, picojson::object& partJson)
{
    if (owner == nullptr || body == nullptr) {
        return false;
    }
    layer = owner;
    baseSprite.reset(body);
    // A part without "template" still passes init; it is changeSprites that refuses it later. The
    // pointer leads into the caller's JSON and is no copy, so that object must stay in place as
    // long as the part.
    auto found = partJson.find("template");
    if (found != partJson.end() && found->second.is<picojson::object>()) {
        templateJson = &found->second.get<picojson::object>();
    }
    return true;
}

bool CharacterLayer::AnimeParts::start(Selector driver, int loops, float interval)
{
    if (isRunning) {
        return false;
    }
    // step is reset along with the index: a run that ended inside updateAnime left it at -1, and a
    // new run has to go forwards first.
    frameIndex = 0;
    step = 1;
    // The callback captures the layer and the driver by value, not this part.
    CharacterLayer* owner = layer;
    layer->schedule([owner, driver](float dt) { (owner->*driver)(dt); }, interval, timerKey());
    loopCount = 0;
    loopMax = loops;
    isRunning = true;
    selector = driver;
    return true;
}

bool CharacterLayer::AnimeParts::stop()
{
    if (!isRunning) {
        return false;
    }
    frameIndex = 0;
    layer->unschedule(timerKey());
    isRunning = false;
    updateParts(0);
    return true;
}

// With three frames the calls after start show 1, 2, 1, 0, 1, 2 and so on, so an end frame is not
// held for two steps. A pass is complete when the index falls below 0.
bool CharacterLayer::AnimeParts::updateAnime()
{
    const int count = static_cast<int>(sprites.size());
    frameIndex += step;
    if (frameIndex >= 0) {
        if (frameIndex >= count) {
            step = -step;
            // Index 3 of three frames becomes 1, the neighbour of the last frame. A single frame
            // would give -1 and is held at 0.
            frameIndex = std::max(frameIndex - 2, 0);
        }
        updateParts(frameIndex);
        return isRunning;
    }
    // -1 repeats without end. Otherwise loopMax counts the repeats after the first pass: 0 stops
    // after one pass, 2 after three. stop has by then reset the index and shown frame 0, hence the
    // early return.
    if (loopMax != -1) {
        ++loopCount;
        if (loopCount > loopMax) {
            stop();
            return isRunning;
        }
    }
    // From -1 the index goes to 1, or to 0 with a single frame. An empty list gives -1, which
    // updateParts takes as no frame.
    frameIndex = std::min(frameIndex + 2, count - 1);
    step = -step;
    updateParts(frameIndex);
    return isRunning;
}

void CharacterLayer::AnimeParts::updateParts(int index)
{
    for (int i = static_cast<int>(sprites.size()) - 1; i >= 0; --i) {
        sprites[static_cast<std::size_t>(i)]->setVisible(i == index);
    }
}

void CharacterLayer::AnimeParts::clearSprites()
{
    for (SpriteEx* sprite : sprites) {
        sprite->removeFromParent();
    }
    sprites.clear();
}

// An empty list of files is accepted and leaves the part without frames.
bool CharacterLayer::AnimeParts::changeSprites(std::vector<std::string>& files)
{
    if (layer == nullptr || !baseSprite || templateJson == nullptr) {
        return false;
    }
    clearSprites();
    const float bodyHeight = baseSprite->getContentSize().height;
    for (const std::string& file : files) {
        SpriteEx* frame = SpriteEx::createFromSettingJsonKeyScale(*templateJson);
        if (frame == nullptr) {
            // A template without "image" builds no frame; the list keeps its order.
            frame = SpriteEx::create();
        }
        frame->changeTextureFromFile(file);
        // On a body 1000 high, a frame of 200 by 100 is placed at (100, 950), half its size in
        // from the left and top edges.
        const engine::Size& size = frame->getContentSize();
        // Top-left corners meet: the frames are drawn on the body's own canvas.
        frame->setPosition(size.width * 0.5f, bodyHeight - size.height * 0.5f);
        baseSprite->addChild(frame);
        sprites.push_back(frame);
    }
    updateParts(0);
    return true;
}

bool CharacterLayer::AnimeParts::getPartsFileNames(std::vector<std::string>* files, const std::string& part,
                                                   const std::string& pose, const std::string& face)
{
    if (layer == nullptr || files == nullptr || !CharacterFiles::isSafeName(pose)) {
        return false;
    }
    picojson::object* poseJson = layer->getPoseJson(pose);
    picojson::object* faceEntry = poseJson != nullptr ? layer->getPoseToFace(*poseJson, face) : nullptr;
    if (faceEntry == nullptr) {
        return false;
    }
    auto entry = faceEntry->find(part);
    if (entry == faceEntry->end() || !entry->second.is<picojson::object>()) {
        return false;
    }
    const std::string chara = DataManager::getInstance()->getNowCharaName();
    const int faceNo = CharacterFiles::faceNumber(face);
    const int count = CharacterFiles::patternCount(entry->second.get<picojson::object>());
    // Names are gathered here and appended only once all are built, so a failure leaves the
    // caller's list as it was. A pattern of 3 asks for frames 0, 1 and 2; a pattern of 0 adds
    // nothing and still returns true.
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = CharacterFiles::partImageName(chara, layer->getCostume(), pose, faceNo, part, i);
        if (name.empty()) {
            return false;
        }
        names.push_back(std::move(name));
    }
    files->insert(files->end(), names.begin(), names.end());
    return true;
}

void CharacterLayer::AnimeParts::setOpacity(uint8_t opacity)
{
    for (SpriteEx* sprite : sprites) {
        sprite->setOpacity(opacity);
    }
}

// The closing changePartSprites builds the first frames, so a missing template or a default face
// without this part fails here too.
bool CharacterLayer::AnimeParts::initPart(CharacterLayer* owner, SpriteEx* body, picojson::object& layout,
                                          picojson::object& defaults, const char* part)
{
    auto entry = layout.find(part);
    if (entry == layout.end() || !entry->second.is<picojson::object>()
        || !AnimeParts::init(owner, body, entry->second.get<picojson::object>())) {
        return false;
    }
    auto pose = defaults.find("pose");
    auto face = defaults.find("face");
    if (pose == defaults.end() || face == defaults.end() || !pose->second.is<std::string>()
        || !face->second.is<std::string>()) {
        return false;
    }
    return changePartSprites(pose->second.get<std::string>(), face->second.get<std::string>(), part);
}

bool CharacterLayer::AnimeParts::changePartSprites(const std::string& pose, const std::string& face, const char* part)
{
    std::vector<std::string> files;
    if (!getPartsFileNames(&files, part, pose, face)) {
        return false;
    }
    return changeSprites(files);
}

// Parts alive at the same time have different addresses, so the eye and mouth timers on one layer
// do not replace each other.
std::string CharacterLayer::AnimeParts::timerKey() const
{
    return "character.parts." + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

CharacterLayer::EyeParts* CharacterLayer::EyeParts::create(CharacterLayer* owner, SpriteEx* body,
                                                           picojson::object& layout, picojson::object& defaults)
{
    return engine::createRef<EyeParts>(owner, body, layout, defaults);
}

bool CharacterLayer::EyeParts::init(CharacterLayer* owner, SpriteEx* body, picojson::object& layout,
                                    picojson::object& defaults)
{
    return initPart(owner, body, layout, defaults, kPart);
}

bool CharacterLayer::EyeParts::changeSprites(const std::string& pose, const std::string& face)
{
    return changePartSprites(pose, face, kPart);
}

CharacterLayer::MouthParts* CharacterLayer::MouthParts::create(CharacterLayer* owner, SpriteEx* body,
                                                               picojson::object& layout, picojson::object& defaults)
{
    return engine::createRef<MouthParts>(owner, body, layout, defaults);
}

bool CharacterLayer::MouthParts::init(CharacterLayer* owner, SpriteEx* body, picojson::object& layout,
                                      picojson::object& defaults)
{
    return initPart(owner, body, layout, defaults, kPart);
}

bool CharacterLayer::MouthParts::changeSprites(const std::string& pose, const std::string& face)
{
    return changePartSprites(pose, face, kPart);
}
