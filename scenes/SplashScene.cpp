// The splash screen asks for consent to the terms at the first start and then hands
// over to the setup download; it shows nothing of its own besides that dialog.
#include "scenes/SplashScene.h"

#include "data/JsonTableManager.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "save/SVFirstFlag.h"
#include "scenes/SetupDownloadScene.h"
#include "ui/DialogLayer.h"
#include "ui/DirectorEx.h"

namespace {

// Step declares no enumerators, so its two values get their names here. Its fixed int base makes
// the casts well defined.
constexpr SplashScene::Step kStepTerms = static_cast<SplashScene::Step>(0);
constexpr SplashScene::Step kStepSetup = static_cast<SplashScene::Step>(1);
constexpr float kLater = 0.01f;
constexpr float kTermsDialogWidth = 350.0f;

constexpr const char* kTermsMessage = "このアプリを使用するには\n"
                                      "「利用規約」に同意していただく\n"
                                      "必要があります。\n\n"
                                      "「利用規約」をご確認のうえ\n"
                                      "「同意してアプリをはじめる」\n"
                                      "ボタンをタッチしてください。";
constexpr const char* kTermsButton = "利用規約";
constexpr const char* kAgreeButton = "同意してアプリをはじめる";
// The key under which consent is stored. With a different key the stored consent would not be
// found and the dialog would return.
constexpr const char* kTermsFlag = "boot_tos";

} // namespace

SplashScene* SplashScene::createScene(bool withDoors)
{
    return engine::createRef<SplashScene>(withDoors);
}

bool SplashScene::init(bool withDoors)
{
    if (!BaseScene::init(nullptr, withDoors)) {
        return false;
    }
    alarmHold = true;
    setAutoSetSkip(true);
    return true;
}

void SplashScene::onChangedScene()
{
    // Every entry goes through the consent check. With the flag saved it falls straight through to
    // the setup step and no dialog appears.
    execNextStep(kStepTerms);
    if (engine::Director::getInstance()->isDisplayStats()) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kLater), engine::CallFunc::create([] {
            DirectorEx::getInstance()->updateDisplayLayout();
        })));
    }
}

void SplashScene::onClosedAgreement(AgreementLayer* /*window*/)
{
    // Reading the terms is not consent: only the agree button saves the flag. Going back to the
    // first step therefore shows the dialog again, with the same two choices.
    execNextStep(kStepTerms);
}

void SplashScene::execNextStep(Step step)
{
    if (step == kStepTerms) {
        if (SVFirstFlag::getInstance()->get(kTermsFlag)) {
            execNextStep(kStepSetup);
        } else {
            showTermsDialog();
        }
    } else if (step == kStepSetup) {
        // The change waits for a later update because this step can be reached from inside
        // onChangedScene or from the dialog's own selector, and both should return before the
        // screen is replaced.
        runAction(engine::Sequence::create(engine::DelayTime::create(kLater), engine::CallFunc::create([this] {
            (void)changeScene([](bool withDoors) -> BaseScene* { return SetupDownloadScene::createScene(withDoors); },
                              false, false);
        })));
    }
}

void SplashScene::showTermsDialog()
{
    DialogLayer* dialog = DialogLayer::create(nullptr, kTermsMessage, kTermsButton, kAgreeButton, nullptr, nullptr, -1,
                                              false, true, engine::Size(kTermsDialogWidth, 0.0f));
    if (dialog == nullptr) {
        engine::Log::error("SplashScene", "the terms dialog could not be built");
        return;
    }
    // Consent is the only way on, so the dialog must not close by a stray tap.
    dialog->closeOnTouchOutside = false;
    // Result 0 belongs to the terms button and 1 to the agree button. Only 1 saves the flag, and
    // it then enters the setup step directly instead of checking the flag again. Any other result
    // does nothing.
    dialog->setSelector([this](DialogLayer*, int, int result) {
        if (result == 0) {
            showTerms();
        } else if (result == 1) {
            (void)SVFirstFlag::getInstance()->save(kTermsFlag, true);
            execNextStep(kStepSetup);
        }
    });
    (void)dialog->show();
}

void SplashScene::showTerms()
{
    // Stands in when the layout has no "tos" list, so that the window is still created, with an
    // empty list.
    std::vector<picojson::value> none;
    picojson::array* files = JsonTableManager::getInstance()->getJsonArray(JsonTableManager::LAYOUT_OPTION_TOP, "tos");
    // Passing this screen as the callback is what leads the window's closing to onClosedAgreement
    // and so back to the dialog.
    AgreementLayer* window = AgreementLayer::create(kTermsButton, files != nullptr ? *files : none, this);
    // Without the window its close would never bring the dialog back.
    if (window == nullptr || !window->show(this)) {
        engine::Log::error("SplashScene", "the terms window could not be shown; the dialog comes back");
        execNextStep(kStepTerms);
    }
}
