/*
 * Runs the news window against a loopback server and follows its page from request to finish,
 * failure or cancellation. The window in use is a shared static pointer, cleared as soon as a
 * window closes, while the object itself can live on through its fade or a test's own reference.
 * Page loads happen on a real worker thread and frames on the harness clock, so the helpers wait
 * for the worker first and then step the frames that deliver its answers. Tests check that the
 * listener is told exactly once, whichever way the window ends.
 */
#include "ui/InformationLayer.h"

#include "core/Util.h"
#include "engine/base/Ref.h"
#include "engine/network/HttpClient.h"
#include "engine/text/Label.h"
#include "engine/widgets/WebView.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SnapshotFile.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ScreenWorld.h"
#include "ui/DialogLayer.h"
#include "ui/IndicatorLayer.h"
#include "ui/Menu9SpriteEx.h"
#include "ui/MenuEx.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Color4B;
using test_support::pixelAt;

constexpr const char* kPage = "/production/web/info_main.html";
constexpr const char* kFailure = "お知らせの取得に失敗しました。";

// Counts instead of setting a flag, so being told twice is seen.
class Listener : public InformationLayer::Callback {
public:
    void onClosedInformation(InformationLayer* /*window*/) override { ++closed; }
    int closed = 0;
};

// The news window on a screen of the sample set, its page served on loopback from
// the content server's sample files.
class InformationLayerTest : public ui_test::ScreenWorld {
protected:
    void SetUp() override
    {
        ScreenWorld::SetUp();
        // A failed ASSERT here ends SetUp early, and no screen is started.
        ASSERT_TRUE(server.serveFiles("/production/web", test_support::resourceDir() + "server/web"));
        ASSERT_TRUE(server.start());
        // Must be set before a window is shown, because the page's address is this base followed
        // by the page path.
        Util::setServerBaseURL(server.url(""));
        runScreen("home");
    }
    void TearDown() override
    {
        server.stop();
        // The base is shared by the whole process, so it is emptied to keep this server's address
        // out of the next test.
        Util::setServerBaseURL("");
        ScreenWorld::TearDown();
        EXPECT_EQ(InformationLayer::_pInformation, nullptr);
        // If the check above fails, the stale pointer would reach the next test; resetting it
        // limits the failure to this one.
        InformationLayer::_pInformation = nullptr;
    }

    // Lets the page requests answer, then the frames that deliver them.
    void settle()
    {
        // The time-out is real time, not harness time. A failed ASSERT leaves only this helper,
        // and the calling test goes on.
        ASSERT_TRUE(engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20)));
        harness().stepFrames(2);
    }
    // Steps until the view has finished `count` pages; the frame that delivers one
    // may already send the next request.
    void loaded(engine::WebView* view, int count)
    {
        // The wait sits inside the condition because the harness clock can run its 1.0 s long
        // before the worker has answered. Its result is dropped, as the count of finished loads
        // decides.
        ASSERT_TRUE(harness().stepUntil(
            [&] {
                (void)engine::HttpClient::getInstance()->waitForWorker(std::chrono::seconds(20));
                return view->getFinishedLoadCount() >= count;
            },
            1.0));
    }
    // The current window, kept alive so that it can be looked at after it is gone.
    engine::RefPtr<InformationLayer> current() { return engine::RefPtr<InformationLayer>(InformationLayer::_pInformation); }
    size_t dialogs() { return harness().findAll<DialogLayer>().size(); }
    size_t windowsOnScreen() { return harness().findAll<InformationLayer>().size(); }

    test_support::LoopbackServer server;
    Listener listener;
};

TEST_F(InformationLayerTest, ThePageLoadsTwiceBehindTheIndicatorBeforeTheWindowFadesIn)
{
    EXPECT_FALSE(InformationLayer::closeWindow()) << "no window yet";
    ASSERT_TRUE(InformationLayer::showWindow(&listener));
    // Holds a reference, since the window is still examined after it has closed and left the
    // scene.
    engine::RefPtr<InformationLayer> window = current();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getParent(), scene());
    EXPECT_EQ(window->getWebView()->getURL(), server.url(kPage));
    ASSERT_NE(IndicatorLayer::getIndicator(), nullptr);
    // rfind with position 0 tests for a prefix, because the indicator adds dots to the message
    // over time.
    EXPECT_EQ(IndicatorLayer::getIndicator()->getMessageLabel()->getString().rfind("情報取得中", 0), 0u);

    // The first finish only starts the second load, so the indicator stays and the window remains
    // unopened.
    loaded(window->getWebView(), 1);
    EXPECT_TRUE(window->getWebView()->isLoading()) << "loading again";
    EXPECT_FALSE(window->isOpened());
    EXPECT_NE(IndicatorLayer::getIndicator(), nullptr) << "still loading";
    loaded(window->getWebView(), 2);
    EXPECT_EQ(server.hits(kPage), 2);
    EXPECT_TRUE(window->isOpened());
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr) << "hidden at the second finish";
    EXPECT_FALSE(window->getWebView()->isVisible()) << "until the opening ends";

    // Tapped before any time has passed since the opening began; the tap must have no effect.
    harness().tapNode(window->getCloseButton());
    EXPECT_EQ(InformationLayer::_pInformation, window.get()) << "the close button waits for the opening";
    // Steps past the opening, after which the page is visible and the button works.
    harness().stepSeconds(0.12);
    EXPECT_TRUE(window->getWebView()->isVisible());

    const engine::Image shot = shoot("information_window");
    EXPECT_TRUE(nearColour(pixelAt(shot, 320, 480), Color4B(255, 253, 248, 255), 6)) << "the frame's paper";
    EXPECT_TRUE(nearColour(pixelAt(shot, 320, 110), Color4B(252, 214, 226, 255), 6)) << "its title band";
    // Only checks that the pixel is clearly not paper, with a wide tolerance of 30, so the
    // button's exact colour doesn't matter.
    EXPECT_FALSE(nearColour(pixelAt(shot, 305, 880), Color4B(255, 253, 248, 255), 30)) << "the close button on its edge";

    harness().tapNode(window->getCloseButton());
    // One entry in the list means that the tap made during the opening played no sound.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"se_03@30"});
    EXPECT_FALSE(window->getWebView()->isVisible()) << "hidden at once";
    // Cleared at the tap itself; the window leaves the scene only after its fade, checked after
    // 0.2 s.
    EXPECT_EQ(InformationLayer::_pInformation, nullptr);
    harness().stepSeconds(0.2);
    EXPECT_EQ(windowsOnScreen(), 0u);
    EXPECT_EQ(listener.closed, 1);
}

TEST_F(InformationLayerTest, AFailedLoadShowsOneDialogAndThenTheWindowIsGone)
{
    // Nothing is served below this path, so the page request fails.
    Util::setServerBaseURL(server.url("/missing"));
    ASSERT_TRUE(InformationLayer::showWindow(&listener));
    engine::RefPtr<InformationLayer> window = current();
    settle();
    // Reports a second failure by hand. The count of dialogs below must stay at 1.
    window->onWebViewDidFailLoading(window->getWebView(), "again");
    EXPECT_EQ(dialogs(), 1u);
    EXPECT_NE(harness().findLabel(kFailure), nullptr);
    EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr);
    // Gives the dialog time to open before its button is tapped.
    harness().stepSeconds(0.12);
    tapLabel("了解");
    harness().stepSeconds(0.2);
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(windowsOnScreen(), 0u);
    EXPECT_FALSE(window->isOpened()) << "never shown";
    EXPECT_EQ(InformationLayer::_pInformation, nullptr);
    EXPECT_EQ(listener.closed, 1);
}

// Three ways to end a window in mid-load go through the same checks. The listener is told at once,
// and the late answer of the cancelled load must neither open the window nor raise a dialog.
TEST_F(InformationLayerTest, AWindowClosedWhileItsPageLoadsIsCancelled)
{
    struct Case {
        const char* name;
        std::function<void()> close;
        bool replaced;
    };
    const Case cases[] = {
        {"closeWindow", [] { EXPECT_TRUE(InformationLayer::closeWindow()); }, false},
        {"allClose", [] { ModalLayer::allClose(); }, false},
        {"showWindow", [] { EXPECT_TRUE(InformationLayer::showWindow(nullptr)); }, true},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case, so nothing is carried over from the one before.
        runScreen("home");
        // Made anew for each case so its count starts at 0. The window has ended before this goes
        // out of scope.
        Listener told;
        ASSERT_TRUE(InformationLayer::showWindow(&told)) << c.name;
        engine::RefPtr<InformationLayer> window = current();
        c.close();
        EXPECT_FALSE(window->getWebView()->isLoading()) << c.name;
        EXPECT_FALSE(window->getWebView()->isVisible()) << c.name;
        EXPECT_EQ(told.closed, 1) << c.name;
        // After a replacement a second window and its indicator are up, so the checks for an empty
        // screen apply only to the other two cases.
        if (c.replaced) {
            EXPECT_NE(InformationLayer::_pInformation, window.get()) << c.name;
            EXPECT_NE(InformationLayer::_pInformation, nullptr) << c.name;
        } else {
            EXPECT_EQ(InformationLayer::_pInformation, nullptr) << c.name;
            EXPECT_EQ(IndicatorLayer::getIndicator(), nullptr) << c.name;
            // Once the indicator has faded out, nothing covers the screen.
            harness().stepSeconds(0.2);
            // Drops earlier records so that the log holds this tap alone.
            calls().clear();
            harness().tap(engine::Vec2(320, 480));
            EXPECT_EQ(log(), "home touch began, home touch ended") << c.name << ": the touch reaches the screen";
        }
        // Settled twice because a replacing window loads its page twice: the first call can
        // deliver one finish and send the next request, which the second call then answers.
        settle();
        settle();
        harness().stepSeconds(0.2);
        EXPECT_FALSE(window->isOpened()) << c.name << ": it never appears";
        EXPECT_EQ(window->getParent(), nullptr) << c.name;
        EXPECT_EQ(told.closed, 1) << c.name;
        EXPECT_EQ(dialogs(), 0u) << c.name;
        // Closes the replacing window; in the other cases there is none left and the false result
        // is ignored.
        InformationLayer::closeWindow();
        harness().stepSeconds(0.2);
    }
}

TEST_F(InformationLayerTest, ACancelledWindowLeavesAnotherCallersIndicator)
{
    ASSERT_TRUE(InformationLayer::showWindow(nullptr));
    // Takes the place of the window's own indicator, so closing the window has nothing of its own
    // left to hide.
    ASSERT_TRUE(IndicatorLayer::show("別の処理", false));
    IndicatorLayer* other = IndicatorLayer::getIndicator();
    EXPECT_TRUE(InformationLayer::closeWindow());
    EXPECT_EQ(IndicatorLayer::getIndicator(), other);
    IndicatorLayer::hide();
    harness().stepSeconds(0.2);
}

TEST_F(InformationLayerTest, TheFailureDialogDoesNothingForAWindowAlreadyEnded)
{
    Util::setServerBaseURL(server.url("/missing"));
    ASSERT_TRUE(InformationLayer::showWindow(&listener));
    settle();
    DialogLayer* dialog = harness().findFirst<DialogLayer>();
    ASSERT_NE(dialog, nullptr);
    // The window ends while its failure dialog is still up, and the listener is told here. The
    // dialog has to outlive the window, as its button is used below.
    EXPECT_TRUE(InformationLayer::closeWindow());
    EXPECT_EQ(listener.closed, 1);

    // Points back at the served page, so the next window doesn't fail and raise a dialog of its
    // own.
    Util::setServerBaseURL(server.url(""));
    ASSERT_TRUE(InformationLayer::showWindow(nullptr));
    InformationLayer* next = InformationLayer::_pInformation;
    harness().stepSeconds(0.12);
    // The new window covers the dialog, so its button is pressed from here.
    dialog->clickButtonCallback(dialog->getButtons().at(0).button);
    harness().stepSeconds(0.2);
    // The old dialog's button must neither tell the first listener again nor end the window that
    // is now current.
    EXPECT_EQ(listener.closed, 1);
    EXPECT_EQ(InformationLayer::_pInformation, next);
    EXPECT_FALSE(next->isEnded());
    InformationLayer::closeWindow();
    harness().stepSeconds(0.2);
}

TEST_F(InformationLayerTest, OnlyAnHttpsBaseOrOneOnThisMachineIsLoaded)
{
    struct Case {
        const char* url;
        bool loaded;
    };
    for (const Case& c : {Case{"https://news.example.jp/app/production/web/info_main.html", true},
                          Case{"HTTPS://news.example.jp/x", true}, Case{"http://127.0.0.1:8080/x", true},
                          Case{"http://localhost/x", true}, Case{"http://[::1]:80/x", true},
                          Case{"http://news.example.jp/x", false}, Case{"http://127.0.0.1.example.jp/x", false},
                          Case{"http://localhost", false}, Case{"https://", false}, Case{"file:///etc/hosts", false},
                          Case{"javascript:alert(1)", false}, Case{"", false}}) {
        EXPECT_EQ(InformationLayer::isNewsAddress(c.url), c.loaded) << c.url;
    }

    Util::setServerBaseURL("http://news.example.jp");
    ASSERT_TRUE(InformationLayer::showWindow(&listener));
    engine::RefPtr<InformationLayer> window = current();
    // The refused address starts no load at all, so two frames are enough to bring the failure,
    // with no wait for the worker.
    EXPECT_FALSE(window->getWebView()->isLoading());
    harness().stepFrames(2);
    EXPECT_EQ(dialogs(), 1u) << "it fails as a load would";
    EXPECT_NE(harness().findLabel(kFailure), nullptr);
    harness().stepSeconds(0.12);
    tapLabel("了解");
    harness().stepSeconds(0.2);
    EXPECT_EQ(listener.closed, 1);
    EXPECT_EQ(windowsOnScreen(), 0u);
}

} // namespace
