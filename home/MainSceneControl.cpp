// The home screen's choice of its event control, the return requests with which a
// new home screen is asked for a mode, and the screen's dialogs.
#include "home/MainScene.h"

#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "home/EventControlAlarm.h"
#include "home/EventControlBasic.h"
#include "home/EventControlConverse.h"
#include "home/EventControlGallery.h"
#include "home/EventControlPresent.h"
#include "save/SVBase.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "scenes/SceneFactory.h"

#include <string>

std::map<int, MainScene::_tagControl> MainScene::builtInControls()
{
    // One line per mode whose control exists; the others get the ordinary control.
    return {
        {RETURN_GALLERY, _tagControl::of<EventControlGallery>()},
        {RETURN_PRESENT, _tagControl::of<EventControlPresent>()},
        {RETURN_CONVERSE, _tagControl::of<EventControlConverse>()},
    };
}

std::map<int, MainScene::_tagControl> MainScene::_controls = MainScene::builtInControls();

namespace {

// The one static object gives the ordinary control a fixed address, which updateEventControl
// relies on when it compares entry with &basicControl().
const MainScene::_tagControl& basicControl()
{
    static const MainScene::_tagControl basic = MainScene::_tagControl::of<EventControlBasic>();
    return basic;
}

} // namespace

const MainScene::_tagControl& MainScene::controlFor(int kind)
{
    // An entry that lacks either function counts as absent, so callers can invoke create and init
    // without testing them.
    auto it = _controls.find(kind);
    return it != _controls.end() && it->second.create && it->second.init ? it->second : basicControl();
}

// Picks the control for the current situation: an alarm goes before everything else, a plain
// resume changes nothing, and otherwise the request in info decides, with null standing for no
// particular mode.
bool MainScene::updateEventControl(bool alarm, bool resume, const _tagReturnInfo* info)
{
    if (alarm || BaseScene::_noticedFireType >= 0) {
        if (eventControl) {
            // While alarmHold is set, the alarm does not displace the running control. With no
            // control at all the hold is not consulted.
            if (alarmHold) {
                return false;
            }
            // An alarm control that is already running is kept, so a repeated alarm does not start
            // it over.
            if (dynamic_cast<EventControlAlarm*>(eventControl.get()) != nullptr) {
                return true;
            }
        }
        // The old control goes before the alarm control is initialised. If that init fails, the
        // screen has no control and the caller gets false.
        releaseEventControl();
        auto control = std::make_unique<EventControlAlarm>();
        if (!control->init(this)) {
            return false;
        }
        eventControl = std::move(control);
        return true;
    }
    if (resume) {
        return false;
    }

    const int kind = info != nullptr ? info->event : -1;
    const std::string option = info != nullptr ? info->option : std::string();
    const _tagControl* entry = &controlFor(kind);
    const EventControl* current = eventControl.get();
    // Compares exact types, not kinds. With the built-in table, kinds -1, 0, 4 and 5 all use the
    // ordinary control, so moving between them keeps the running object and updates only
    // returnKind and returnParam below.
    if (current == nullptr || std::type_index(typeid(*current)) != entry->type) {
        std::unique_ptr<EventControl> fresh = entry->create();
        // The old control is destroyed before the new one's init touches the scene, so the two
        // never work on it at the same time.
        releaseEventControl();
        std::vector<std::string> args{option};
        // A conversation also needs the character: option "12" with character 3 gives the
        // arguments "12" and "3".
        if (kind == RETURN_CONVERSE) {
            args.push_back(std::to_string(DataManager::getInstance()->nowCharaID));
        }
        // The screen takes ownership only after init has succeeded; a control that failed is
        // discarded at the end of this block.
        if (entry->init(*fresh, this, args)) {
            eventControl = std::move(fresh);
        } else if (entry != &basicControl()) {
            // A mode that cannot start leaves the home screen in its ordinary mode.
            auto basic = basicControl().create();
            if (basicControl().init(*basic, this, {option})) {
                eventControl = std::move(basic);
            }
        }
    }
    if (!eventControl) {
        return false;
    }
    // The requested kind is recorded even when the ordinary control had to step in for it.
    eventControl->returnKind = kind;
    eventControl->returnParam = option;
    return true;
}

void MainScene::releaseEventControl()
{
    eventControl.reset();
}

std::vector<std::string> MainScene::getOptionReturnEvent(ReturnEvent event)
{
    // The kind travels as text and is parsed back from args[0]: RETURN_GALLERY becomes "2".
    return {std::to_string(static_cast<int>(event))};
}

std::vector<std::string> MainScene::getOptionGallery(int situation)
{
    return {std::to_string(situation)};
}

// The meaning of args[0] depends on the target: for the gallery it is the situation, for the home
// screen the return kind, with the option in args[1].
BaseScene* MainScene::createJumpScene(JumpSc target, const std::vector<std::string>& args)
{
    int number = 0;
    if (args.empty() || !EventControl::parseNumber(args[0], &number)) {
        return nullptr;
    }
    if (target == JUMP_GALLERY) {
        return SceneFactory::_charaSettingScene
            ? SceneFactory::_charaSettingScene(true, DataManager::getInstance()->nowCharaID, number)
            : nullptr;
    }
    if (target != JUMP_MAIN || number < RETURN_CHANGE_CHARA || number > RETURN_SKINSHIP_GAME) {
        return nullptr;
    }
    // The skinship-ready mode starts without an option even if one was passed; for the other kinds
    // a missing one becomes empty.
    const std::string option = number == RETURN_SKINSHIP_READY || args.size() < 2 ? std::string() : args[1];
    return createSceneWithReturnInfo(true, _tagReturnInfo{number, option});
}

bool MainScene::jumpScene(JumpSc target, const std::vector<std::string>& args, bool keepBGM)
{
    int number = 0;
    if (args.empty() || !EventControl::parseNumber(args[0], &number)) {
        return false;
    }
    // These conditions mirror those of createJumpScene, so a jump that would make no screen is
    // refused before any scene change starts. Change both together.
    const bool leads = target == JUMP_GALLERY ? static_cast<bool>(SceneFactory::_charaSettingScene)
                                              : target == JUMP_MAIN && number >= RETURN_CHANGE_CHARA &&
                                                    number <= RETURN_SKINSHIP_GAME;
    if (!leads) {
        return false;
    }
    // The target and arguments are captured by value, so the creator does not depend on the
    // caller's vector staying alive.
    return customChangeScene([target, args] { return createJumpScene(target, args); }, true, keepBGM);
}

void MainScene::execConverseSelected(ConverseSelectLayer* layer, bool keepBGM)
{
    // Only a selection of kind 0 leads on. Topic 12 gives the arguments "1" and "12", which reach
    // the new screen as event 1 with option "12".
    if (layer != nullptr && layer->selectKind == 0) {
        (void)jumpScene(JUMP_MAIN, {std::to_string(RETURN_CONVERSE), std::to_string(layer->selectId)}, keepBGM);
    }
}

void MainScene::openUnlockedCostumes(const DialogLayer* dialog)
{
    std::vector<int> ids;
    if (dialog == nullptr || !dialog->getOptionValues(&ids) || ids.empty()) {
        return;
    }
    // A single id leads straight to that character's settings, with -1 where createJumpScene
    // passes a situation; several ids lead to the character top screen, where the player chooses.
    if (ids.size() == 1) {
        const int chara = ids.front();
        const auto create = SceneFactory::_charaSettingScene;
        if (!create || !changeScene([create, chara](bool doors) { return create(doors, chara, -1); }, true, false)) {
            engine::Log::info("MainScene", "the settings of character " + std::to_string(chara) + " cannot be opened here");
        }
        return;
    }
    const auto create = SceneFactory::_charaTopScene.create;
    if (!create || !changeScene(create, true, false)) {
        engine::Log::info("MainScene", "the character settings cannot be opened here");
    }
}

void MainScene::onDialogClosed(DialogLayer* dialog, int dialogId, int button)
{
    PurchaseScene::onDialogClosed(dialog, dialogId, button);
    // The running control sees the dialog before the screen does, and by returning true it keeps
    // the notice handling below from running.
    if (eventControl && eventControl->onDialogClosed(dialog, dialogId, button)) {
        return;
    }
    switch (dialogId) {
    case DIALOG_UNLOCK_COSTUME:
        if (button == 0) {
            openUnlockedCostumes(dialog);
        }
        // The notice is cleared whichever button was pressed, and saved only when the reset
        // reports success. The ids for the settings screen come from the dialog, not from this
        // store.
        if (SVCostume::getInstance()->resetNoticeCostume()) {
            (void)SVCostume::getInstance()->save();
        }
        (void)nextShowAlert();
        break;
    // The flag is saved on closing, not on showing, so checkAlert queues the notice again if the
    // app ends while it is still open.
    case DIALOG_ALARM_RESET:
        (void)SVFirstFlag::getInstance()->save("android_set_alarm", true);
        (void)nextShowAlert();
        break;
    default:
        break;
    }
}
