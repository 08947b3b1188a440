// The title screen: a character speaks the title call over the title picture, and a
// tap leads on through the birthday prompt, the offer to resume an interrupted touch
// game and the day's login bonus to the home screen.
#include "scenes/TitleScene.h"

#include "core/NTPManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "data/LoginBonusManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "home/EventControl.h"
#include "save/SVFirstFlag.h"
#include "save/SVGame.h"
#include "save/SVOption.h"
#include "scenes/FallEffectManager.h"
#include "scenes/SceneFactory.h"
#include "ui/SpriteEx.h"

namespace {

constexpr const char* kTag = "TitleScene";
constexpr const char* kTitleCallFlag = "titlecall";
constexpr const char* kNtpFailedMessage = "ログインボーナスの確認に失敗しました。\n"
                                          "通信環境の良い場所で再度お試しください。\n"
                                          "リトライしますか？";
constexpr const char* kResumeMessage = "「触れ合う」が中断されています。 再開しますか？ \n"
                                       "※「いいえ」を選択するとホームへ移動します。 消費した「触れ合う」ポイントは戻りません。";
// The touch game, resumed.
constexpr int kReturnTouchGame = 5;
constexpr const char* kResumeOption = "1";
constexpr float kBlinkSeconds = 0.5f;
constexpr float kBlinkPause = 1.0f;
constexpr float kCorporateLogoLift = 20.0f;
// The voice-pack bit of a content pack's type.
constexpr int kVoicePack = 2;

// Null when the title layout has no such object, so callers test the result before using it.
picojson::object* element(const char* key)
{
    return JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_TITLE, key);
}

// The element's picture sized by its layout, placed by `place` from its layout size.
SpriteEx* addPicture(engine::Node* parent, const char* key,
                     const std::function<engine::Vec2(const engine::Size&)>& place)
{
    // A layout entry that is absent and a picture that cannot be built end alike: a warning and
    // null, with the rest of the title still put together.
    picojson::object* layout = element(key);
    SpriteEx* sprite = layout == nullptr ? nullptr : SpriteEx::createFromSettingJsonKeyScale(*layout);
    if (sprite == nullptr) {
        engine::Log::warning(kTag, std::string("no picture for \"") + key + "\"");
        return nullptr;
    }
    // The position is asked for only now because it depends on the layout size, which is known
    // once the sprite exists.
    sprite->setPosition(place(sprite->layoutRect.size));
    parent->addChild(sprite);
    return sprite;
}

} // namespace

TitleScene* TitleScene::createScene(bool withDoors)
{
    return engine::createRef<TitleScene>(withDoors);
}

bool TitleScene::init(bool withDoors)
{
    // The music is only named here. It starts in onTitleCallEnded, through getBGMName.
    if (!PurchaseScene::init("bgm_title", withDoors)) {
        return false;
    }
    setTouchCallback(this);
    alarmHold = true;
    setAutoSetSkip(true);
    addPictures();
    return true;
}

// Adds the pictures from back to front: background, characters, petals, logo, start prompt,
// corporate logo. Each is optional, and positions follow from the visible size, so that the
// arrangement adapts to the screen's shape.
void TitleScene::addPictures()
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float vw = visible.width;
    const float vh = visible.height;
    if (picojson::object* bg = element("bg")) {
        if (SpriteEx* back = BaseScene::createBG(*bg, nullptr)) {
            addChild(back);
        }
    }
    (void)addPicture(this, "title_chara_group_0", [vh](const engine::Size& size) {
        // Half its own width from the left puts this group flush with the left edge; the next one
        // is flush with the right edge in the same way.
        return engine::Vec2(size.width / 2.0f, vh / 2.0f);
    });
    (void)addPicture(this, "title_chara_group_1", [vw, vh](const engine::Size& size) {
        return engine::Vec2(vw - size.width / 2.0f, vh / 2.0f);
    });
    FallEffectManager* petals = FallEffectManager::create(static_cast<FallEffectManager::Type>(0));
    if (petals != nullptr && petals->start()) {
        addChild(petals);
    }
    // A tenth of the height above the middle: for a height of 1000 this is 500 + 100 = 600.
    const float logoY = vh / 2.0f + (vh / 2.0f) / 5.0f;
    SpriteEx* logo = addPicture(this, "title_appli_logo", [vw, logoY](const engine::Size&) {
        return engine::Vec2(vw / 2.0f, logoY);
    });
    // The prompt hangs off the logo's lower edge, at two thirds of that height. With the logo's
    // centre at 600 and a logo 200 high, the edge is at 500 and the prompt at about 333. Without a
    // logo its centre line serves as the edge.
    const float logoBottom = logoY - (logo != nullptr ? logo->layoutRect.size.height / 2.0f : 0.0f);
    SpriteEx* prompt = addPicture(this, "title_start", [vw, logoBottom](const engine::Size&) {
        return engine::Vec2(vw / 2.0f, logoBottom * 2.0f / 3.0f);
    });
    // One round lasts 2 seconds: half a second fading out, half a second fading in, then a second
    // fully visible.
    if (prompt != nullptr) {
        prompt->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(kBlinkSeconds, 0), engine::FadeTo::create(kBlinkSeconds, 255),
                                     engine::DelayTime::create(kBlinkPause))));
    }
    (void)addPicture(this, "title_corporate_logo", [vw](const engine::Size& size) {
        return engine::Vec2(vw / 2.0f, size.height / 2.0f + kCorporateLogoLift);
    });
}

bool TitleScene::isChangedStartBGM()
{
    // The title music has to wait for the title call, so it is started by onTitleCallEnded
    // instead.
    return false;
}

void TitleScene::onChangedScene()
{
    // Until a title call has ended once, the default character speaks. Later starts pick one at
    // random from the character list, and keep the default if that list is null or empty.
    int charaId = JsonDataConversion::getDefaultPreinCharaID();
    if (SVFirstFlag::getInstance()->get(kTitleCallFlag)) {
        picojson::array* cast = JsonDataConversion::getCharaList();
        if (cast != nullptr && !cast->empty()) {
            // The bound is the last valid index: a list of 12 gives 11. The emptiness test above
            // keeps it from becoming -1.
            const int index = Util::getRandom(static_cast<int>(cast->size()) - 1);
            charaId = JsonDataConversion::getCharaJsonToID((*cast)[static_cast<std::size_t>(index)].get<picojson::object>());
        }
    }
    std::string voice;
    // A character without a text entry leaves the voice name empty. playVoice is still asked, and
    // its result decides how the title goes on.
    if (picojson::object* calls = element("title_calls")) {
        auto it = calls->find(JsonDataConversion::getCharaIDToName(charaId));
        if (it != calls->end() && it->second.is<std::string>()) {
            voice = it->second.get<std::string>();
        }
    }
    // The callback holds only a weak reference. A shared one would keep the flag alive after the
    // screen is gone, and the test before using this would then always pass.
    std::weak_ptr<const bool> alive = alive_;
    const bool playing = SoundManager::getInstance()->playVoice(charaId, voice, [this, alive](int, const std::string&) {
        if (!alive.expired()) {
            onTitleCallEnded();
        }
    });
    // A call that cannot be heard would never end, and the first start would ignore
    // every tap: it counts as ended at once.
    if (!playing) {
        engine::Log::warning(kTag, "the title call \"" + voice + "\" cannot be played; the title goes on without it");
        onTitleCallEnded();
    }
}

// Starts the music and saves the flag that opens the screen to taps. The flag is stored, so from
// the next start on taps work at once and the speaker is random.
void TitleScene::onTitleCallEnded()
{
    (void)SoundManager::getInstance()->playBGM(getBGMName(), true, true);
    (void)SVFirstFlag::getInstance()->save(kTitleCallFlag, true);
}

void TitleScene::onTouchEndedOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    // The very first title call cannot be cut short. Once the flag is saved, a tap during a call
    // stops the voice and goes on.
    if (!SVFirstFlag::getInstance()->get(kTitleCallFlag)) {
        return;
    }
    SoundManager* sound = SoundManager::getInstance();
    (void)sound->stopVoice();
    SVOption* option = SVOption::getInstance();
    (void)sound->playSE(SoundManager::SE_DECIDE, option->getSEVol());
    int month = 0;
    int day = 0;
    option->getBirthday(&month, &day);
    // Anything below 1 counts as no birthday. While the picker is open the tap ends here, and
    // onBirthdaySelected carries on to jumpScene; going on here as well would change the screen
    // under the picker.
    if (month < 1 || day < 1) {
        BirthdayLayer* picker = BirthdayLayer::create(month, day, this, option->getSEVol(), false);
        if (picker != nullptr && picker->show(this)) {
            return;
        }
        engine::Log::error(kTag, "the birthday picker could not be shown; the title goes on");
    }
    jumpScene();
}

void TitleScene::onBirthdaySelected(int month, int day)
{
    // A month of 0 or less means nothing was chosen. Nothing is saved and the title stays, so the
    // next tap opens the picker again.
    if (month <= 0) {
        return;
    }
    SVOption* option = SVOption::getInstance();
    option->setBirthday(month, day);
    (void)option->save();
    jumpScene();
}

// Checks the saved character first, then the situation. A situation other than 0 needs one of the
// character's content packs to carry it.
bool TitleScene::resumable()
{
    SVGame::Skinship::_tagInfo info{-1, -1, 0, 0};
    if (!SVGame::getInstance()->skinship.getInfo(&info) || JsonDataConversion::getCharaIDToJson(info.charaID) == nullptr) {
        return false;
    }
    // Situation 0 is the character's own; the others come from its voice packs.
    if (info.situation == 0) {
        return true;
    }
    // A pack counts when its type has the voice bit, its voice type is 0 and its situation number
    // matches. For example, type 3 has the bit (3 & 2 is 2), while type 1 does not and is skipped.
    for (int purchaseId : JsonDataConversion::getCharaIDToPurchaseIDs(info.charaID)) {
        picojson::object* pack = JsonDataConversion::getPurchaseIDToJson(purchaseId);
        if (pack == nullptr || (JsonDataConversion::getPurchaseItemType(*pack) & kVoicePack) == 0
            || JsonDataConversion::getVoiceType(*pack) != 0) {
            continue;
        }
        // JSON numbers are read as doubles here, so the type is tested before the value is taken
        // and converted for the comparison.
        auto type = pack->find("situation_type");
        if (type != pack->end() && type->second.is<double>()
            && JsonDataConversion::toIntInRange(type->second.get<double>()) == info.situation) {
            return true;
        }
    }
    return false;
}

// True means that the dialog has taken over and the caller must stop; onDialogClosed then
// continues. False means that nothing stands in the way.
bool TitleScene::checkResumeGame()
{
    if (!SVGame::getInstance()->skinship.getPlaying()) {
        return false;
    }
    if (!resumable()) {
        // The game cannot be played on; its record goes so that it is not offered again.
        engine::Log::warning(kTag, "the interrupted touch game's character or situation is gone; it is ended");
        (void)SaveInfo::saveEnd();
        return false;
    }
    DialogLayer* dialog = DialogLayer::createYN(kResumeMessage, this, DIALOG_RESUME_GAME);
    // If the dialog cannot be built, the title goes on without the offer. The saved game is left
    // as it is.
    if (dialog == nullptr) {
        return false;
    }
    dialog->closeOnTouchOutside = false;
    (void)dialog->show();
    return true;
}

// The single way on from the title, run again from the top after each interruption: a chosen
// birthday, a declined resume, a fetched date. Each check either passes or hands over to something
// that later calls back, so a return here is a pause and not an end.
void TitleScene::jumpScene()
{
    if (checkResumeGame()) {
        return;
    }
    Util::Date date;
    // Non-zero means there is no usable date yet. The bonus depends on the date, so it is fetched
    // first, and a successful reply calls jumpScene again.
    if (NTPManager::getInstance()->getNowDate(&date) != 0) {
        connectNTP();
        return;
    }
    LoginBonusManager* bonus = LoginBonusManager::getInstance();
    // With _noticedFireType at 0 or above the bonus is passed over and the way leads straight
    // home. Otherwise it is executed before its screen is opened.
    if (_noticedFireType < 0 && bonus->canBeLoginBonus(date)) {
        (void)bonus->execLoginBonus(date);
        (void)changeScene(SceneFactory::_loginBonusScene.create, true, false);
        return;
    }
    jumpMainScene();
}

void TitleScene::connectNTP()
{
    (void)NTPManager::getInstance()->connectNTP(
        [this](NTPManager::Connect result) {
            Util::Date date;
            // A reply without a usable date asks the user, instead of fetching again
            // and again under the indicator.
            if (result == NTPManager::CONNECT_SUCCESS && NTPManager::getInstance()->getNowDate(&date) == 0) {
                // The date was just read successfully, so this second pass gets beyond the date
                // check instead of connecting again.
                jumpScene();
                return;
            }
            // The user decides between another try and going home without the bonus. If even the
            // question cannot be built, home is the way on.
            DialogLayer* dialog = DialogLayer::createYN(kNtpFailedMessage, this, DIALOG_NTP_FAILED);
            if (dialog == nullptr) {
                jumpMainScene();
                return;
            }
            dialog->closeOnTouchOutside = false;
            (void)dialog->show();
        },
        alive_);
}

void TitleScene::jumpMainScene()
{
    const auto& home = SceneFactory::_mainScene.create;
    if (!home) {
        engine::Log::warning(kTag, "no home screen to change to; the screen stays");
        return;
    }
    // Set after the factory test, so that the flag stays untouched when the title remains on
    // screen.
    EventControl::_fromTitle = true;
    (void)changeScene(home, true, false);
}

void TitleScene::onDialogClosed(DialogLayer* dialog, int dialogId, int result)
{
    // The base class is told of every dialog first; below, only this screen's two ids are acted
    // on.
    PurchaseScene::onDialogClosed(dialog, dialogId, result);
    if (dialogId == DIALOG_NTP_FAILED) {
        // Result 0 is the yes button, here as in the resume offer below. Any other result counts
        // as no.
        if (result == 0) {
            connectNTP();
        } else {
            jumpMainScene();
        }
    } else if (dialogId == DIALOG_RESUME_GAME) {
        if (result == 0) {
            // Copied, not referenced, because the lambda below keeps it and may run after this
            // method has returned.
            const auto home = SceneFactory::_mainSceneWithReturnInfo;
            if (!home) {
                engine::Log::warning(kTag, "no home screen to resume the touch game on; the screen stays");
                return;
            }
            (void)customChangeScene([home] { return home(true, kReturnTouchGame, kResumeOption); }, true, false);
        } else {
            (void)SaveInfo::saveEnd();
            // The saved game is ended first. Otherwise the resume check at the top of jumpScene
            // would find it and offer it again.
            jumpScene();
        }
    }
}
