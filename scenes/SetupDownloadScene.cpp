// The setup-download screen brings the required data up to date and then opens the
// title, or the home screen straight away when an alarm opened the app.
#include "scenes/SetupDownloadScene.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "home/EventControl.h"
#include "scenes/SceneFactory.h"
#include "scenes/TitleScene.h"

namespace {

// Puts the jump on a later update, so that onChangedScene has returned before the screen is
// replaced.
constexpr float kLater = 0.01f;

} // namespace

SetupDownloadScene* SetupDownloadScene::createScene(bool withDoors)
{
    return engine::createRef<SetupDownloadScene>(withDoors);
}

bool SetupDownloadScene::init(bool withDoors)
{
    if (!PurchaseScene::init(nullptr, withDoors)) {
        return false;
    }
    alarmHold = true;
    setAutoSetSkip(true);
    return true;
}

void SetupDownloadScene::onChangedScene()
{
    // Only a result of 1 moves on from here. After any other result this method does nothing more,
    // and the way on is onDownloadEndSuccess.
    if (startExecModeSetupDownload() == 1) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kLater),
                                           engine::CallFunc::create([this] { jumpScene(); })));
    }
}

void SetupDownloadScene::onDownloadEndSuccess(SuccessDownload code)
{
    // The base class sees every code first. Just the two codes tested below lead on; any other
    // leaves the screen standing.
    PurchaseScene::onDownloadEndSuccess(code);
    if (code == SUCCESS_DOWNLOADED || code == SUCCESS_LIST_UNREACHABLE_ALL_PRESENT) {
        jumpScene();
    }
}

void SetupDownloadScene::jumpScene()
{
    // A negative value leads to the title, while 0 and above skip it.
    if (_noticedFireType < 0) {
        (void)changeScene([](bool withDoors) -> BaseScene* { return TitleScene::createScene(withDoors); }, false,
                          false);
        return;
    }
    const auto& home = SceneFactory::_mainScene.create;
    if (!home) {
        engine::Log::warning("SetupDownloadScene", "no home screen to change to; the screen stays");
        return;
    }
    // Set only once a home factory is known, and before changeScene, so that the flag already
    // holds when the factory runs.
    EventControl::_fromTitle = true;
    (void)changeScene(home, true, false);
}
