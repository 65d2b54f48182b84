// The help manager through the window manager: instances as object windows,
// HM_ messages sent to them, associations, and the end of an instance.
#include "platform/api/shell.h"
#include "platform/api/spy.h"
#include "platform/api/win.h"
#include "platform/shell/helpviewer.h"
#include "tests/platform/shell/helpfixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Registered in SetUp; windows of this class answer keys-help queries through appProc.
constexpr PCSZ kAppClass = "HelpTestApp";

// The help window stand-in: which panel it was asked to show, and when it
// was closed.
std::vector<std::string>* g_viewerCalls = nullptr;

// Writes into g_viewerCalls because the factory lambda captures nothing; the global must point at
// a live vector whenever a viewer is called.
class RecordingViewer : public help::Viewer {
public:
    void show(help::Navigator& nav, const help::ViewSettings&) override
    {
        // Without a panel only "show page" is logged; these tests show only panels.
        g_viewerCalls->push_back(nav.panel() ? "show " + std::to_string(nav.panel()->id) : "show page");
    }
    void update(const help::ViewSettings&) override {}
    void dismiss() override { g_viewerCalls->push_back("dismiss"); }
};

// The application window names panel 3 as its keys help.
MRESULT appProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Names panel 3 as keys help; every other message gets the default handling.
    if (msg == HM_QUERY_KEYS_HELP)
        return MRFROMSHORT(3);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class HelpInstanceWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, 0u);
        ASSERT_TRUE(WinRegisterClass(hab, kAppClass, appProc, 0, 8));
        g_viewerCalls = &calls;
        // g_viewerCalls is set before the factory is installed, so no viewer can run with a null
        // log.
        help::setViewerFactory([](HWND) { return std::make_unique<RecordingViewer>(); });
    }
    void TearDown() override
    {
        // The queue is destroyed before g_viewerCalls is cleared, so an instance that queue
        // destruction ends can still log its dismiss.
        help::setViewerFactory({});
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        g_viewerCalls = nullptr;
    }

    HWND create(const char* library, ULONG* returnCode = nullptr)
    {
        HELPINIT init{};
        init.cb = HELPINIT_CB;
        init.pszHelpWindowTitle = const_cast<PSZ>("Help");
        init.pszHelpLibraryName = const_cast<PSZ>(library);
        // A nonzero starting value, so that reading 0 afterwards shows the call really wrote its
        // return code.
        init.ulReturnCode = 0xDEAD;
        HWND hwnd = WinCreateHelpInstance(hab, &init);
        if (returnCode)
            *returnCode = init.ulReturnCode;
        return hwnd;
    }

    HWND appWindow(HWND parent, HWND owner = 0)
    {
        // A visible 100 × 100 window at 0,0 with the given parent and owner, used as an
        // application window for associations and keys help.
        return WinCreateWindow(parent, kAppClass, "", WS_VISIBLE, 0, 0, 100, 100, owner, HWND_TOP, 0, nullptr,
                               nullptr);
    }

    static ULONG send(HWND hwnd, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID)
    {
        return LONGFROMMR(WinSendMsg(hwnd, msg, mp1, mp2));
    }

    HAB hab = 0;
    HMQ hmq = 0;
    std::vector<std::string> calls;
    helptest::TempFile file{"manager.hlp", helptest::sampleBytes()};
};

} // namespace

TEST_F(HelpInstanceWindow, InstanceIsAnObjectWindowThatAnswersHelpMessages)
{
    ULONG rc = 0;
    HWND help = create(file.path().c_str(), &rc);
    ASSERT_NE(help, 0u);
    EXPECT_EQ(rc, 0u);
    // A help instance is an object window: its parent is HWND_OBJECT.
    EXPECT_EQ(WinQueryWindow(help, QW_PARENT), HWND_OBJECT);

    SpyStart(help);
    EXPECT_EQ(send(help, HM_SET_ACTIVE_WINDOW, MPFROMHWND(help), MPFROMHWND(help)), 0u);
    EXPECT_EQ(send(help, HM_DISPLAY_HELP, MPFROMSHORT(2000), MPFROMLONG(HM_RESOURCEID)), 0u);
    EXPECT_EQ(send(help, HM_DISPLAY_HELP, MPFROMSHORT(4), MPFROMLONG(HM_RESOURCEID)), HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(send(help, HM_DISPLAY_HELP, MPFROMP("second"), MPFROMLONG(HM_PANELNAME)), 0u);
    SpyStop(help);

    SPYMSG log[8]{};
    // The spy saw exactly the four messages, each sent rather than posted; the refused request
    // still reached the window.
    ASSERT_EQ(SpyQueryMsgs(help, log, 8), 4u);
    const ULONG expected[] = {HM_SET_ACTIVE_WINDOW, HM_DISPLAY_HELP, HM_DISPLAY_HELP, HM_DISPLAY_HELP};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(log[i].msg, expected[i]) << i;
        EXPECT_EQ(log[i].fl, ULONG(SPY_SENT)) << i;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"show 2000", "show 2"}));
    // Clears the spy's records so later tests start with none.
    SpyClear();
}

TEST_F(HelpInstanceWindow, KeysHelpAsksTheActiveWindow)
{
    HWND help = create(file.path().c_str());
    HWND app = appWindow(HWND_DESKTOP);
    ASSERT_NE(app, 0u);
    // Keys help is asked of the active window, which answers HM_QUERY_KEYS_HELP with panel 3.
    send(help, HM_SET_ACTIVE_WINDOW, MPFROMHWND(app));
    EXPECT_EQ(send(help, HM_KEYS_HELP), 0u);
    EXPECT_EQ(calls, (std::vector<std::string>{"show 3"}));
}

TEST_F(HelpInstanceWindow, MissingLibraryStillMakesAnInstanceThatShowsNothing)
{
    ULONG rc = 0;
    HWND help = create("/no/such/help.hlp", &rc);
    ASSERT_NE(help, 0u);
    EXPECT_EQ(rc, HMERR_NO_LIBRARY);
    // The instance exists but has no library, so display requests fail and no viewer is made.
    EXPECT_EQ(send(help, HM_DISPLAY_HELP, MPFROMSHORT(2000)), HMERR_NO_LIBRARY);
    EXPECT_TRUE(calls.empty());
    // Handle 0 (an instance that could not be made) is answered 0.
    EXPECT_EQ(send(0, HM_DISPLAY_HELP, MPFROMSHORT(2000)), 0u);
}

TEST_F(HelpInstanceWindow, AssociationIsFoundFromWindowsBelowAndDropped)
{
    HWND help = create(file.path().c_str());
    HWND frame = appWindow(HWND_DESKTOP);
    // frame ← client ← dialog, each parent and owner of the next, so the query from dialog has to
    // walk two levels up to reach frame's association.
    HWND client = appWindow(frame, frame);
    HWND dialog = appWindow(client, client);
    HWND other = appWindow(HWND_DESKTOP);
    ASSERT_TRUE(help && frame && client && dialog && other);

    EXPECT_TRUE(WinAssociateHelpInstance(help, frame));
    EXPECT_EQ(WinQueryHelpInstance(frame), help);
    EXPECT_EQ(WinQueryHelpInstance(dialog), help);
    EXPECT_EQ(WinQueryHelpInstance(other), 0u);
    // Associating handle 0 drops the association for frame and for the windows below it.
    EXPECT_TRUE(WinAssociateHelpInstance(help, 0));
    EXPECT_EQ(WinQueryHelpInstance(dialog), 0u);
    EXPECT_FALSE(WinAssociateHelpInstance(frame, frame)) << "not a help instance";
}

TEST_F(HelpInstanceWindow, DestroyingTheInstanceClosesItsWindowAndForgetsIt)
{
    HWND help = create(file.path().c_str());
    HWND frame = appWindow(HWND_DESKTOP);
    WinAssociateHelpInstance(help, frame);
    send(help, HM_DISPLAY_HELP, MPFROMSHORT(2000));

    EXPECT_TRUE(WinDestroyHelpInstance(help));
    // The help window itself is destroyed, not only the instance behind it.
    EXPECT_FALSE(WinIsWindow(hab, help));
    EXPECT_EQ(calls, (std::vector<std::string>{"show 2000", "dismiss"}));
    EXPECT_EQ(WinQueryHelpInstance(frame), 0u);
    EXPECT_FALSE(WinDestroyHelpInstance(help));
    // A send to the dead handle is answered 0, like the handle of an instance that could not be
    // made.
    EXPECT_EQ(send(help, HM_DISPLAY_HELP, MPFROMSHORT(2000)), 0u);

    // Destroying the window directly, or with the queue, cleans up the same.
    HWND second = create(file.path().c_str());
    WinAssociateHelpInstance(second, frame);
    // WinDestroyWindow on the instance clears its association just as WinDestroyHelpInstance does.
    EXPECT_TRUE(WinDestroyWindow(second));
    EXPECT_EQ(WinQueryHelpInstance(frame), 0u);
    EXPECT_FALSE(WinAssociateHelpInstance(second, frame));
    // This instance is never destroyed here; destroying the queue in TearDown has to end it.
    create(file.path().c_str());  // left for WinDestroyMsgQueue in TearDown
}
