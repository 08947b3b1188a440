// The splash screen's consent to the terms and the setup-download screen's way on.
#include "tests/scenes/StartupWorld.h"

#include "data/JsonTableManager.h"
#include "home/EventControl.h"
#include "save/SVFirstFlag.h"
#include "scenes/SetupDownloadScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"
#include "tests/support/SnapshotFile.h"
#include "save/SaveManager.h"
#include "ui/AgreementLayer.h"
#include "ui/Menu9SpriteEx.h"
#include "ui/MenuEx.h"
#include "ui/DialogLayer.h"


namespace {

using scenes_test::StartupWorld;

// The tests find the dialog by this text, line breaks included, so it has to change together with
// the splash's own wording.
const std::string kTerms = "このアプリを使用するには\n「利用規約」に同意していただく\n必要があります。\n\n"
                           "「利用規約」をご確認のうえ\n「同意してアプリをはじめる」\nボタンをタッチしてください。";

// Starts the splash and tracks its consent dialog by the terms text, so a null from termsDialog()
// means that the dialog is not up, even if another one is.
class SplashSceneTest : public StartupWorld {
protected:
    SplashScene* runSplash()
    {
        SplashScene* splash = SplashScene::createScene(false);
        harness().runScene(splash);
        harness().stepSeconds(0.5);
        return splash;
    }
    DialogLayer* termsDialog()
    {
        for (DialogLayer* dialog : harness().findAll<DialogLayer>()) {
            if (harness().findLabel(kTerms, dialog) != nullptr) {
                return dialog;
            }
        }
        return nullptr;
    }
    void closeTerms()
    {
        AgreementLayer* window = harness().findFirst<AgreementLayer>();
        // A failure here leaves only this helper and the test goes on, so the callers check for
        // the dialog themselves afterwards.
        ASSERT_NE(window, nullptr);
        harness().tapNode(window->getCloseButton());
        // Covers both the window's closing and the dialog's return, which the callers expect right
        // after this.
        harness().stepSeconds(1.0);
    }
};

TEST_F(SplashSceneTest, TheTermsDialogAsksUntilTheUserAgreesAndNeverClosesByAStrayTap)
{
    runSplash();
    DialogLayer* dialog = termsDialog();
    ASSERT_NE(dialog, nullptr) << "the terms dialog with its exact text";
    ASSERT_EQ(dialog->getButtons().size(), 2u);
    const engine::Rect first = harness().screenBox(dialog->getButtons()[0].button);
    const engine::Rect second = harness().screenBox(dialog->getButtons()[1].button);
    EXPECT_EQ(dialog->getButtons()[0].text, "利用規約");
    EXPECT_EQ(dialog->getButtons()[1].text, "同意してアプリをはじめる");
    EXPECT_NEAR(first.getMidX(), second.getMidX(), 0.5f) << "stacked";
    // Y grows upwards, so the terms button is above when its middle is higher than the consent
    // button's top edge.
    EXPECT_GT(first.getMidY(), second.getMaxY()) << "the terms above the consent";

    // A point close to the screen's corner, away from the dialog.
    harness().tap({10.0f, 10.0f});
    harness().stepSeconds(0.5);
    EXPECT_NE(termsDialog(), nullptr) << "an outside tap leaves it up";

    // Each look at the terms brings the dialog back.
    for (int look = 0; look < 2; ++look) {
        tapLabel("利用規約");
        harness().stepSeconds(0.5);
        // The dialog makes way while the terms window is open, so finding it again after
        // closeTerms() proves that it came back.
        EXPECT_EQ(termsDialog(), nullptr);
        closeTerms();
        ASSERT_NE(termsDialog(), nullptr) << "look " << look;
    }
    // Reading the terms, even twice, must not count as consent.
    EXPECT_FALSE(SVFirstFlag::getInstance()->get("boot_tos"));

    tapLabel("同意してアプリをはじめる");
    // The dialog's closing, then 0.01 s: no doors slide in between.
    harness().stepSeconds(0.4);
    EXPECT_TRUE(SVFirstFlag::getInstance()->get("boot_tos"));
    EXPECT_NE(running<SetupDownloadScene>(), nullptr);
}

TEST_F(SplashSceneTest, UnreadableTermsStillLeaveTheDialogUsable)
{
    struct Case {
        const char* what;
        // A null value means that the key is removed from the table, not that a null is stored
        // there.
        picojson::value tos;
    };
    picojson::array missing{picojson::value("tos_missing.txt")};
    const Case cases[] = {
        {"a text that cannot be read", picojson::value(missing)},
        {"no list of texts", picojson::value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fetched anew in each round, since the release at the end of the loop makes the old
        // pointer invalid. The table is changed before the splash starts, so the splash meets the
        // broken entry.
        picojson::object* table = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_OPTION_TOP);
        ASSERT_NE(table, nullptr);
        if (c.tos.is<picojson::null>()) {
            table->erase("tos");
        } else {
            (*table)["tos"] = c.tos;
        }
        runSplash();
        tapLabel("利用規約");
        harness().stepSeconds(0.5);
        closeTerms();
        ASSERT_NE(termsDialog(), nullptr);
        // Throws the edited table away, so the next round and the part after the loop start from
        // freshly loaded data.
        JsonTableManager::releaseInstance();
    }
    // Without its close button the window cannot be built: the dialog stays.
    picojson::object* table = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_OPTION_TOP);
    table->erase("agree_close_button");
    runSplash();
    tapLabel("利用規約");
    harness().stepSeconds(0.5);
    EXPECT_EQ(harness().findFirst<AgreementLayer>(), nullptr);
    ASSERT_NE(termsDialog(), nullptr);
    // The dialog that stayed must still accept the consent, or the user would be stuck on the
    // splash.
    tapLabel("同意してアプリをはじめる");
    EXPECT_NE(waitFor<SetupDownloadScene>(), nullptr);
}

TEST_F(SplashSceneTest, AfterConsentTheSetupLeadsToTheTitleOrStraightHomeForAnAlarm)
{
    (void)SVFirstFlag::getInstance()->save("boot_tos", true);
    // Comes before the splash starts, so that the setup finds both archives and a list time of
    // just now.
    haveRequiredData();
    runSplash();
    EXPECT_EQ(termsDialog(), nullptr) << "a later start asks nothing";
    EXPECT_NE(waitFor<TitleScene>(30), nullptr) << "data present, list not due: within half a second";
    EXPECT_EQ(harness().findFirst<DialogLayer>(), nullptr);

    // The list due but unreachable, every archive present: code 4, the title.
    (void)SaveManager::getInstance()->setConnSuccFileListTime(0);
    SetupDownloadScene* setup = SetupDownloadScene::createScene(false);
    harness().runScene(setup);
    EXPECT_NE(waitFor<TitleScene>(), nullptr);

    // Opened by an alarm: home behind the doors, told it came from the start.
    BaseScene::_noticedFireType = 0;
    setup = SetupDownloadScene::createScene(false);
    harness().runScene(setup);
    // Cleared after the start, so the entry awaited below comes from this run and not from an
    // earlier screen.
    calls().clear();
    ASSERT_TRUE(stepUntil([&] { return log().find("build home doors") != std::string::npos; }));
    EXPECT_TRUE(EventControl::_fromTitle);
}

TEST_F(SplashSceneTest, SnapshotOfTheTermsDialogOverTheSplash)
{
    runSplash();
    // Taken before the dialog is checked, so a run without the dialog still gets its picture.
    const engine::Image shot = test_support::keepSnapshot(harness().scene(), "splash_terms_dialog");
    DialogLayer* dialog = termsDialog();
    ASSERT_NE(dialog, nullptr);
    // The label and button boxes limit the search to the places where text belongs, so dark pixels
    // elsewhere in the splash cannot satisfy the check.
    EXPECT_TRUE(scenes_test::inkIn(shot, harness().screenBox(harness().findLabel(kTerms)))) << "the terms text";
    EXPECT_TRUE(scenes_test::inkIn(shot, harness().screenBox(dialog->getButtons()[1].label))) << "the consent caption";
}

} // namespace
