/*
 * Plays the character's reaction to a gift, then shows a dialog about the points and changes to a
 * fresh home screen. init reads four numbers from the option; the level chooses the reaction in
 * onChangedScene, while points and count go into the dialog's text. The dialog is reached when the
 * reaction ends, or directly when none can be played, so both paths leave through
 * showPointsDialog.
 */
#include "home/EventControlPresent.h"

#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "home/EventControlBasic.h"
#include "home/MainScene.h"
#include "save/SaveManager.h"
#include "ui/DialogLayer.h"

#include <array>

bool EventControlPresent::init(MainScene* owner, const std::vector<std::string>& args)
{
    if (!EventControl::init(owner, nullptr)) {
        return false;
    }
    const std::vector<std::string> parts = optionParts(args);
    std::array<int, 4> values{};
    // Exactly four parts are accepted: "3/1/2/5" means item 3, level 1, two pieces and 5 points
    // for one piece.
    if (parts.size() != values.size()) {
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!parseNumber(parts[i], &values[i])) {
            return false;
        }
    }
    scene->setVisibleUI(false);
    holdAlarmNotice();
    itemId = values[0];
    itemLevel = values[1];
    itemCount = values[2];
    upPoints = values[3];
    return true;
}

int EventControlPresent::getBGNum()
{
    return EventControlBasic::currentBGNum();
}

const char* EventControlPresent::grade(int level)
{
    if (level == 0 || level == 1) {
        return "普通";
    }
    return level == 2 ? "良い" : nullptr;
}

bool EventControlPresent::onChangedScene()
{
    // A level without a grade skips the event lookup and goes straight to the dialog.
    const char* wanted = grade(itemLevel);
    picojson::object* event =
        wanted != nullptr ? DataManager::getInstance()->eventManager.getEvent(std::string("贈り物"), wanted) : nullptr;
    if (event == nullptr || !scene->eventPlayer || !scene->eventPlayer->startEvent(event, TAG_PRESENT, true)) {
        // Without a reaction to watch the user still learns what the gift brought.
        showPointsDialog();
    }
    return true;
}

void EventControlPresent::onAlarm(int /*kind*/, std::string /*voice*/)
{
    (void)scene->startInterruptBanner();
}

bool EventControlPresent::onEventFinished(EventPlayer* /*player*/, int tag)
{
    if (tag == TAG_PRESENT) {
        showPointsDialog();
    }
    return true;
}

std::string EventControlPresent::pointsMessage(int favorite, int points, int count)
{
    const std::string lead = "「触れ合う」ポイントが";
    // A full gauge takes precedence, whatever the gift brought. Otherwise the division drops the
    // remainder: 5 points times 3 pieces is 15, reported as 1 mark.
    if (favorite >= kFullFavorite) {
        return lead + "\n満タンになりました。";
    }
    // Ten points make one mark of the gauge; wide so that no option overflows it.
    const long long marks = static_cast<long long>(points) * count / 10;
    return lead + "\n" + std::to_string(marks) + "つ溜まりました。";
}

void EventControlPresent::showPointsDialog()
{
    MainScene* owner = scene;
    // Captures the scene and not this object, so the dialog can keep the callback without relying
    // on this control.
    auto leave = [owner] { (void)owner->changeScene(&MainScene::createScene, true, true); };
    // Read when the dialog is built, not in init, so the text reflects the value saved by then.
    const int favorite = SaveManager::getInstance()->getFavoriteValue(DataManager::getInstance()->nowCharaID);
    const std::string message = pointsMessage(favorite, upPoints, itemCount);
    DialogLayer* dialog = DialogLayer::create(nullptr, message.c_str(), "了解", nullptr, nullptr, nullptr, -1, false,
                                              false, engine::Size::ZERO);
    if (dialog == nullptr) {
        leave();
        return;
    }
    // The scene change hangs on the selector, so a stray touch beside the dialog must not close
    // it.
    dialog->closeOnTouchOutside = false;
    dialog->setSelector([leave](DialogLayer* /*dialog*/, int /*id*/, int /*result*/) { leave(); });
    (void)dialog->show();
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_POINT);
}
