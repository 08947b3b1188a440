// The login-bonus screen's timeline (stamp, darkening, the heroine's reaction), its
// skip on a touch, the change to the home screen and the small figures.
#include "scenes/LoginBonusScene.h"
#include "scenes/SceneFactory.h"

#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "ui/SpriteEx.h"

namespace {

constexpr LoginBonusScene::Step kFirstStep = static_cast<LoginBonusScene::Step>(0);
constexpr LoginBonusScene::Step kLastStep = static_cast<LoginBonusScene::Step>(5);

// Played without a touch, the screen lasts 0.5 + 1 + 1 + 0.5 + 1 + 3 = 7 seconds: first pause,
// stamp, second pause, darkening, jump, final pause. The balloon's 0.2 seconds run inside the
// jump's second and add nothing.
constexpr float kFirstPause = 0.5f;
constexpr float kStampSeconds = 1.0f;
constexpr float kStampStartScale = 2.0f;
constexpr float kSecondPause = 1.0f;
constexpr float kDarkSeconds = 0.5f;
constexpr uint8_t kDarkOpacity = 192;
constexpr float kBalloonSeconds = 0.2f;
constexpr float kJumpSeconds = 1.0f;
constexpr float kJumpHeight = 20.0f;
constexpr int kJumps = 2;
constexpr float kFinalPause = 3.0f;

LoginBonusScene::Step stepAfter(LoginBonusScene::Step step)
{
    return static_cast<LoginBonusScene::Step>(static_cast<int>(step) + 1);
}

} // namespace

void LoginBonusScene::onChangedScene()
{
    (void)execNextStep(kFirstStep);
}

// Records the step, then starts its pause or effect. The follow-up call is booked as an action on
// the screen, so stopping the screen's actions halts the whole timeline. A refused step leaves the
// running one as it is.
bool LoginBonusScene::execNextStep(Step next)
{
    if (next < kFirstStep || next > kLastStep) {
        return false;
    }
    // Set before the effects start, because their callbacks work out the next step from this
    // member when they fire.
    step = next;
    const auto thenStep = [this](float seconds, Step following) {
        runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                           engine::CallFunc::create([this, following] { (void)execNextStep(following); })));
    };
    switch (static_cast<int>(next)) {
    case 0:
        thenStep(kFirstPause, stepAfter(next));
        break;
    case 1:
        (void)execStampEffect(false);
        break;
    case 2:
        thenStep(kSecondPause, stepAfter(next));
        break;
    case 3:
        (void)execDarkEffect(false);
        break;
    case 4:
        (void)execSoruneEffect(false);
        break;
    default:
        runAction(engine::Sequence::create(engine::DelayTime::create(kFinalPause),
                                           engine::CallFunc::create([this] { jumpScene(); })));
        break;
    }
    return true;
}

bool LoginBonusScene::execStampEffect(bool skip)
{
    auto day = items.find(today);
    SpriteEx* stamp = day == items.end() ? nullptr : day->second.stamp;
    if (skip) {
        if (stamp != nullptr) {
            // Sets the laid-out scale outright, because a touch may have cut the shrinking off at
            // any size up to double.
            stamp->setScale(stamp->layoutScale.x, stamp->layoutScale.y);
            stamp->setOpacity(255);
        }
        return true;
    }
    if (stamp != nullptr) {
        // Starts at double size and lands on the laid-out scale: with a layoutScale of 0.5 the
        // stamp shrinks from 1.0 to 0.5 in one second while it fades in.
        stamp->setScale(stamp->layoutScale.x * kStampStartScale, stamp->layoutScale.y * kStampStartScale);
        stamp->runAction(engine::Spawn::create(
            engine::ScaleTo::create(kStampSeconds, stamp->layoutScale.x, stamp->layoutScale.y),
            engine::FadeTo::create(kStampSeconds, 255)));
    }
    // The timeline goes on on the screen, so that a day without a stamp keeps its pace.
    runAction(engine::Sequence::create(engine::DelayTime::create(kStampSeconds), engine::CallFunc::create([this, stamp] {
                                           // The sound marks the stamp hitting the card, so it
                                           // waits for the end of the shrinking and stays out when
                                           // there is no stamp.
                                           if (stamp != nullptr) {
                                               (void)SoundManager::getInstance()->playSE(SoundManager::SE_EXTRA);
                                           }
                                           (void)execNextStep(stepAfter(step));
                                       })));
    return true;
}

bool LoginBonusScene::execDarkEffect(bool skip)
{
    if (skip) {
        if (darkOverlay != nullptr) {
            darkOverlay->setOpacity(kDarkOpacity);
        }
        return true;
    }
    if (darkOverlay != nullptr) {
        darkOverlay->runAction(engine::FadeTo::create(kDarkSeconds, kDarkOpacity));
    }
    // The wait runs on the screen and not on the overlay, so step 4 follows even without an
    // overlay.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDarkSeconds),
                                       engine::CallFunc::create([this] { (void)execNextStep(stepAfter(step)); })));
    return true;
}

bool LoginBonusScene::execSoruneEffect(bool skip)
{
    Chibi* heroine = getSorune();
    if (heroine != nullptr) {
        (void)heroine->changeFace(Chibi::FACE_REACTION);
    }
    if (skip) {
        if (balloon != nullptr) {
            balloon->setOpacity(255);
        }
        if (heroine != nullptr && heroine->picture != nullptr) {
            // A skipped jump can stop her in mid-air; this puts her back at her resting height.
            heroine->picture->setPositionY(heroineRestY);
        }
        return true;
    }
    if (balloon != nullptr) {
        balloon->runAction(engine::FadeTo::create(kBalloonSeconds, 255));
    }
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_POINT);
    if (heroine != nullptr && heroine->picture != nullptr) {
        // A zero offset makes her land where she started: two hops of 20 units, half a second
        // each.
        heroine->picture->runAction(engine::JumpBy::create(kJumpSeconds, engine::Vec2::ZERO, kJumpHeight, kJumps));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kJumpSeconds),
                                       engine::CallFunc::create([this] { (void)execNextStep(stepAfter(step)); })));
    return true;
}

// The pointer leads into the figures vector and holds only until that vector changes.
LoginBonusScene::Chibi* LoginBonusScene::getSorune()
{
    for (Chibi& figure : figures) {
        if (figure.isSorune()) {
            return &figure;
        }
    }
    return nullptr;
}

void LoginBonusScene::onTouchEndedOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_DECIDE);
    // Has to come first: a booked call left alive would run the timeline a second time beside the
    // final pause, and running effects would overwrite the end states set below.
    stopAllNodeActions();
    // A touch during the final pause does not wait for the 3 seconds. It also tries again when an
    // earlier jump found no home screen, since step stays 5.
    if (step == kLastStep) {
        jumpScene();
        return;
    }
    (void)execStampEffect(true);
    (void)execDarkEffect(true);
    (void)execSoruneEffect(true);
    (void)execNextStep(kLastStep);
}

void LoginBonusScene::jumpScene()
{
    const auto& home = SceneFactory::_mainScene.create;
    if (!home) {
        engine::Log::warning("LoginBonusScene", "no home screen to change to; the screen stays");
        return;
    }
    // In the morning band the home screen plays the same music, so it runs on.
    (void)changeScene(home, true, Util::getTimeZone() == 0);
}

// --- the small figures ------------------------------------------------------------------

LoginBonusScene::Chibi::Chibi(int charaId, SpriteEx* image, const std::string& nameTemplate)
    : id(charaId), picture(image)
{
    const std::string name = charaId == -1 ? "sorune" : JsonDataConversion::getCharaIDToName(charaId);
    // R1 becomes the name and R2 the face number: for the heroine, a template a_R1_R2 with both
    // marks in angle brackets gives a_sorune_0 and a_sorune_1.
    for (Face face : {FACE_NORMAL, FACE_REACTION}) {
        faces[face] = Util::stringReplace(Util::stringReplace(nameTemplate, "<R1>", name), "<R2>",
                                          std::to_string(static_cast<int>(face)));
    }
    if (picojson::object* chibi =
            JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_LOGIN_BONUS, "chibi")) {
        // at() throws when the table or the character's entry is missing, so each figure's name
        // needs a pose there once the layout has a chibi object.
        pose = chibi->at("pose_table").get<picojson::object>().at(name).get<std::string>();
    }
    (void)changeFace(FACE_NORMAL);
}

bool LoginBonusScene::Chibi::setAngle(const std::string& value)
{
    if (picture == nullptr) {
        return false;
    }
    picture->setFlippedX(false);
    angle = value;
    return true;
}

bool LoginBonusScene::Chibi::changeFace(Face face)
{
    auto name = faces.find(face);
    if (picture == nullptr || name == faces.end() || name->second.empty()) {
        return false;
    }
    return picture->changeTextureFromFile(name->second);
}
