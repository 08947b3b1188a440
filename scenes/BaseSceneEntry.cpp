// The entry sequence a screen runs once it has become current (alarm check,
// re-registration, the daily login-bonus dialog, the first-time manual), and the
// shared operations around it.
#include "scenes/BaseScene.h"

#include "core/NTPManager.h"
#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/LoginBonusManager.h"
#include "engine/base/Log.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "save/SVLoginBonus.h"
#include "save/SaveManager.h"
#include "scenes/SceneFactory.h"
#include "ui/DialogLayer.h"
#include "ui/PageManualLayer.h"

namespace {

// Tells the screen a first-time manual was shown on that it has closed. The screen
// cannot be the manual's listener itself: the manual's header needs the screen's.
class FirstManualListener : public PageManualLayer::Callback {
public:
    void onClosedPageManual(PageManualLayer* manual) override
    {
        if (auto* scene = manual != nullptr ? dynamic_cast<BaseScene*>(manual->getParent()) : nullptr) {
            scene->onClosedPageManual(manual);
        }
    }
};

FirstManualListener g_firstManualListener;

bool bonusShownOrFetching(int result)
{
    return result == 0 || result == 1;
}

} // namespace

void BaseScene::onEnterTransitionDidFinish()
{
    Scene::onEnterTransitionDidFinish();
    checkAlarm(false, false);
    if (!autoSetSkip_) {
        (void)checkAlarmAutoSet();
    }
    // Behind closed doors the entry goes on once they have opened.
    if (!_changingScene) {
        changedScene();
    }
}

void BaseScene::changedScene()
{
    BaseScene* active = getActiveScene();
    if (!_noticedAlarm && (SceneFactory::_mainScene.is(active) || SceneFactory::_menuTopScene.is(active))) {
        if (bonusShownOrFetching(checkLBDialog(false))) {
            return;
        }
    }
    checkFirstTutorial();
}

int BaseScene::checkLBDialog(bool noTutorialAfterFetch)
{
    Util::Date date;
    if (NTPManager::getInstance()->getNowDate(&date) != 0) {
        connectNTP(noTutorialAfterFetch);
        return 1;
    }
    return offerLoginBonus(date);
}

int BaseScene::offerLoginBonus(const Util::Date& date)
{
    SVLoginBonus* record = SVLoginBonus::getInstance();
    if (_noticedFireType >= 0 || !LoginBonusManager::getInstance()->canBeLoginBonus(date)
        || record->showedDialogKey(date)) {
        return -1;
    }
    DialogLayer* dialog = DialogLayer::create(nullptr, "1日1回のログインボーナスを\n獲得します。", "獲得する", nullptr,
                                              nullptr, nullptr, -1, false, false, engine::Size::ZERO);
    if (dialog == nullptr) {
        engine::Log::error("BaseScene", "the login-bonus dialog could not be built");
        return -1;
    }
    std::weak_ptr<const bool> alive = liveness_;
    dialog->setSelector([this, alive, date](DialogLayer*, int, int) {
        if (alive.expired()) {
            return;
        }
        loginBonusDialogOpen_ = false;
        (void)LoginBonusManager::getInstance()->execLoginBonus(date);
        // The day band's home music is the login-bonus screen's: no fade then.
        (void)changeScene(SceneFactory::_loginBonusScene.create, true, Util::getTimeZone() == 0);
    });
    dialog->closeOnTouchOutside = false;
    (void)dialog->show();
    loginBonusDialogOpen_ = true;
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_DECIDE);
    (void)record->setDialogKey(date);
    (void)record->save();
    return 0;
}

void BaseScene::connectNTP(bool noTutorialAfterFetch)
{
    NTPManager::getInstance()->connectNTP(
        [this, noTutorialAfterFetch](NTPManager::Connect result) {
            if (result == NTPManager::CONNECT_SUCCESS) {
                // One fetch per entry: a reply without a usable date goes on as a
                // failure instead of fetching again and again.
                Util::Date date;
                if (NTPManager::getInstance()->getNowDate(&date) == 0 && offerLoginBonus(date) == 0) {
                    return;
                }
            }
            if (!noTutorialAfterFetch) {
                checkFirstTutorial();
            }
        },
        liveness_);
}

void BaseScene::checkFirstTutorial()
{
    if (firstManual_ == nullptr || SVFirstFlag::getInstance()->get(firstFlagKey_)) {
        onChangedScene();
        return;
    }
    PageManualLayer* manual = PageManualLayer::create(*firstManual_, &g_firstManualListener, true, 0);
    if (manual == nullptr || !manual->show(this)) {
        engine::Log::warning("BaseScene", "the first-time manual \"" + firstFlagKey_ + "\" could not be shown");
        onChangedScene();
        return;
    }
    // At once, so that a manual left by ending the app is not shown again.
    (void)SVFirstFlag::getInstance()->save(firstFlagKey_, true);
}

// --- operations around the entry ------------------------------------------------------

DialogLayer* BaseScene::createUnlockCostumeDialog(const std::vector<int>& charaIds, int dialogId)
{
    if (charaIds.empty()) {
        return nullptr;
    }
    std::string message = "以下、キャラクターの衣装が解放されました！\n\n";
    for (int chara : charaIds) {
        message += "・「" + JsonDataConversion::getCharaIDToTitle(chara) + "」\n";
    }
    message += "\n衣装変更する場合は";
    const bool one = charaIds.size() == 1;
    message += one ? "「人物設定」画面へ移動します。" : "「人物選択」画面へ移動します。\nキャラクターを選択、衣装を変更してください。";
    return DialogLayer::create(nullptr, message.c_str(), one ? "人物設定へ" : "人物選択へ", "後で", nullptr, nullptr,
                               dialogId, false, false, engine::Size::ZERO);
}

bool BaseScene::changeChara(int charaId)
{
    const int costume = SVCostume::getInstance()->getSelectCostumeID(charaId);
    if (!DataManager::getInstance()->setNowChara(charaId, costume)) {
        return false;
    }
    (void)updateAlarmSet();
    (void)SaveManager::getInstance()->writeSaveData();
    return true;
}

bool BaseScene::checkSituation()
{
    const bool changed = DataManager::getInstance()->updateSituation();
    if (changed && _noticedFireType < 0) {
        (void)updateAlarmSet();
    }
    return changed;
}
