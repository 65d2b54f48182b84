/*
 * Tests help::Instance without the window manager. An Instance is built from a HELPINIT record,
 * loads the named library, and answers HM_ messages through message(), whose reply is 0 or an
 * HMERR_ code. SetUp installs a viewer factory that hands out FakeViewers, and TearDown removes
 * it. Each viewer writes its show, update and dismiss calls into the fixture's ViewerLog, so every
 * case checks both the reply and what the help window was told. The last test checks that
 * WinCreateHelpInstance refuses records and handles it cannot serve.
 */
#include "platform/api/shell.h"
#include "platform/api/win.h"
#include "platform/shell/helpinstance.h"
#include "tests/platform/shell/helpfixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Page = help::Navigator::Page;

// Records what the instance asks of its help window.
struct ViewerLog {
    // One string per viewer call, in order, such as "show 2000", "update" or "dismiss".
    std::vector<std::string> calls;
    // Settings from the most recent show or update, so tests see what the window last received.
    help::ViewSettings settings;
    // Navigator passed to the last show, used to check that the viewer gets the instance's own
    // navigator.
    const help::Navigator* navigator = nullptr;
};

class FakeViewer : public help::Viewer {
public:
    explicit FakeViewer(ViewerLog& log) : log_(log) {}
    // Logs the panel id, or, when the navigator has no panel, whether the contents or the index
    // page was asked for.
    void show(help::Navigator& navigator, const help::ViewSettings& settings) override
    {
        const help::Panel* p = navigator.panel();
        log_.calls.push_back(p ? "show " + std::to_string(p->id)
                               : navigator.page() == Page::Contents ? "show contents" : "show index");
        log_.settings = settings;
        log_.navigator = &navigator;
    }
    void update(const help::ViewSettings& settings) override
    {
        log_.calls.push_back("update");
        log_.settings = settings;
    }
    void dismiss() override { log_.calls.push_back("dismiss"); }

private:
    ViewerLog& log_;
};

class HelpInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory ignores the HWND and ties every viewer to this fixture's log, so the fixture
        // must outlive every viewer it creates.
        help::setViewerFactory([this](HWND) { return std::make_unique<FakeViewer>(log); });
    }
    // An empty factory means instances made later, by other tests, get no viewer and never touch
    // this fixture's log.
    void TearDown() override { help::setViewerFactory({}); }

    // Builds a minimal record: cb set to HELPINIT_CB (smaller values are refused), a title and a
    // library name, with all other fields zeroed. const_cast is needed because the fields are
    // non-const PSZ; the literals must never be written through them.
    HELPINIT record(const char* library)
    {
        HELPINIT init{};
        init.cb = HELPINIT_CB;
        init.pszHelpWindowTitle = const_cast<PSZ>("Help Title");
        init.pszHelpLibraryName = const_cast<PSZ>(library);
        return init;
    }

    static ULONG send(help::Instance& instance, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID)
    {
        // LONGFROMMR turns the MRESULT reply into the 0 or HMERR_ code the cases compare against.
        return LONGFROMMR(instance.message(msg, mp1, mp2));
    }

    // Members are initialised in declaration order, so this file exists before any test body runs
    // and is removed after it.
    helptest::TempFile file{"instance.hlp", helptest::sampleBytes()};
    ViewerLog log;
};

} // namespace

TEST_F(HelpInstance, DisplayRequestsShowPagesOrReportWhyNot)
{
    HELPINIT init = record(file.path().c_str());
    help::Instance instance(0, init);
    // A loadResult of 0 means the library loaded.
    ASSERT_EQ(instance.loadResult(), 0u);

    struct Case {
        ULONG msg;
        MPARAM mp1, mp2;
        ULONG reply;
        const char* shown;  // the viewer's last call afterwards
    } cases[] = {
        {HM_DISPLAY_HELP, MPFROMSHORT(2000), MPFROMLONG(HM_RESOURCEID), 0, "show 2000"},
        {HM_DISPLAY_HELP, MPFROMSHORT(4), MPFROMLONG(HM_RESOURCEID), HMERR_PANEL_NOT_FOUND, "show 2000"},
        {HM_DISPLAY_HELP, MPFROMP("SECOND"), MPFROMLONG(HM_PANELNAME), 0, "show 2"},
        {HM_DISPLAY_HELP, MPFROMP("nosuch"), MPFROMLONG(HM_PANELNAME), HMERR_PANEL_NOT_FOUND, "show 2"},
        {HM_DISPLAY_HELP, MPVOID, MPFROMLONG(HM_PANELNAME), HMERR_INVALID_PARAMETER, "show 2"},
        {HM_DISPLAY_HELP, MPFROMLONG(0x10003), MPFROMLONG(HM_RESOURCEID), HMERR_INVALID_PARAMETER, "show 2"},
        {HM_DISPLAY_HELP, MPFROMSHORT(3), MPFROMLONG(2), HMERR_INVALID_PARAMETER, "show 2"},
        {HM_DISPLAY_HELP, MPVOID, MPVOID, 0, "show contents"},  // no help-for-help panel set
        {HM_HELP_INDEX, MPVOID, MPVOID, 0, "show index"},
        {HM_HELP_CONTENTS, MPVOID, MPVOID, 0, "show contents"},
        {HM_DISPLAY_HELP, MPFROMSHORT(3), MPVOID, 0, "show 3"},
        {HM_EXT_HELP, MPVOID, MPVOID, 0, "show contents"},
        {HM_REPLACE_HELP_FOR_HELP, MPFROMSHORT(2), MPVOID, 0, "show contents"},
        {HM_DISPLAY_HELP, MPVOID, MPVOID, 0, "show 2"},
        {HM_REPLACE_HELP_FOR_HELP, MPFROMLONG(0x10000), MPVOID, HMERR_INVALID_PARAMETER, "show 2"},
        {HM_KEYS_HELP, MPVOID, MPVOID, HMERR_PANEL_NOT_FOUND, "show 2"},  // no active window
        {HM_LOAD_HELP_TABLE, MPFROM2SHORT(1, 0xFFFF), MPVOID, HMERR_NO_HELP_TABLE, "show 2"},
        {HM_DISMISS_WINDOW, MPVOID, MPVOID, 0, "dismiss"},
    };
    // All cases share one instance, so order matters. A refused request leaves the last shown page
    // in place ("show 2000" stays after panel 4 fails). After HM_REPLACE_HELP_FOR_HELP names panel
    // 2, a bare HM_DISPLAY_HELP shows 2 instead of the contents. Ids above 0xFFFF, such as 0x10003
    // and 0x10000, are refused.
    for (const Case& c : cases) {
        EXPECT_EQ(send(instance, c.msg, c.mp1, c.mp2), c.reply) << c.msg << " " << c.shown;
        EXPECT_EQ(log.calls.back(), c.shown) << c.msg;
    }
    // HM_DISMISS_WINDOW also clears the navigator's page.
    EXPECT_EQ(instance.navigator().page(), Page::None) << "a dismissed window forgets its history";
    EXPECT_EQ(log.navigator, &instance.navigator());
}

TEST_F(HelpInstance, SettingsReachTheWindow)
{
    HELPINIT init = record(file.path().c_str());
    // HM_PANELID_SHOW must turn into showPanelIds being true in the settings.
    init.fShowPanelId = HM_PANELID_SHOW;
    help::Instance instance(0, init);
    EXPECT_EQ(instance.settings().title, "Help Title");
    EXPECT_TRUE(instance.settings().showPanelIds);

    // Before anything is shown there is no window to tell.
    EXPECT_EQ(send(instance, HM_SET_HELP_WINDOW_TITLE, MPFROMP("Other")), 0u);
    // A new title before any show is only stored; with no window yet there is no update call, and
    // the first show carries it (checked below).
    EXPECT_TRUE(log.calls.empty());
    ASSERT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMSHORT(2000)), 0u);
    EXPECT_EQ(log.settings.title, "Other");

    RECTL cover{10, 20, 310, 220};
    // Left equals right, so the rectangle has zero width and is refused.
    RECTL empty{10, 20, 10, 220};
    struct Case {
        ULONG msg;
        MPARAM mp1, mp2;
        ULONG reply;
    } cases[] = {
        {HM_SET_SHOW_PANEL_ID, MPFROMLONG(HM_PANELID_TOGGLE), MPVOID, 0},
        {HM_SET_SHOW_PANEL_ID, MPFROMLONG(3), MPVOID, HMERR_INVALID_PARAMETER},
        {HM_SET_COVERPAGE_SIZE, MPFROMP(&cover), MPVOID, 0},
        {HM_SET_COVERPAGE_SIZE, MPFROMP(&empty), MPVOID, HMERR_INVALID_PARAMETER},
        {HM_SET_COVERPAGE_SIZE, MPVOID, MPVOID, HMERR_INVALID_PARAMETER},
        {HM_SET_ACTIVE_WINDOW, MPFROMHWND(77), MPFROMHWND(78), 0},
        {HM_SET_HELP_WINDOW_TITLE, MPVOID, MPVOID, 0},
    };
    // Each accepted setting gives exactly one update, four in all: toggle, cover page, active
    // window and title. Refused cases update nothing.
    for (const Case& c : cases)
        EXPECT_EQ(send(instance, c.msg, c.mp1, c.mp2), c.reply) << c.msg;
    const help::ViewSettings& s = log.settings;
    EXPECT_EQ(log.calls, (std::vector<std::string>{"show 2000", "update", "update", "update", "update"}));
    // The toggle turned the initial show setting off.
    EXPECT_FALSE(s.showPanelIds);
    EXPECT_TRUE(s.hasCoverPage);
    EXPECT_EQ(s.coverPage.xRight, 310);
    EXPECT_EQ(s.activeWindow, 77u);
    EXPECT_EQ(s.relativeWindow, 78u);
    // A null title clears it rather than being refused.
    EXPECT_EQ(s.title, "");
}

TEST_F(HelpInstance, MissingLibraryShowsNothingUntilAGoodOneIsNamed)
{
    HELPINIT init = record("/no/such/library.hlp");
    help::Instance instance(0, init);
    EXPECT_EQ(instance.loadResult(), HMERR_NO_LIBRARY);
    // Without a library every display request answers HMERR_NO_LIBRARY, even for a panel that
    // exists in the sample.
    for (ULONG msg : {HM_DISPLAY_HELP, HM_HELP_CONTENTS, HM_HELP_INDEX, HM_EXT_HELP, HM_KEYS_HELP})
        EXPECT_EQ(send(instance, msg, MPFROMSHORT(2000)), HMERR_NO_LIBRARY) << msg;
    EXPECT_TRUE(log.calls.empty()) << "no window for nothing to show";

    EXPECT_EQ(send(instance, HM_SET_HELP_LIBRARY_NAME, MPFROMP(file.path().c_str())), 0u);
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMSHORT(2000)), 0u);

    // Another library replaces this one even when it does not load.
    EXPECT_EQ(send(instance, HM_SET_HELP_LIBRARY_NAME, MPFROMP("/no/such/other.hlp")), HMERR_NO_LIBRARY);
    // A null name is an invalid parameter, but the failed load just before has already dropped the
    // old library.
    EXPECT_EQ(send(instance, HM_SET_HELP_LIBRARY_NAME, MPVOID), HMERR_INVALID_PARAMETER);
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMSHORT(2000)), HMERR_NO_LIBRARY);
    // Losing the library dismissed the window that showed panel 2000.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"show 2000", "dismiss"}));
    EXPECT_EQ(instance.navigator().page(), Page::None);
}

TEST_F(HelpInstance, WithoutViewerTheStateIsKept)
{
    // Removes the fake viewer, so this instance runs with no window at all.
    help::setViewerFactory({});
    HELPINIT init = record(file.path().c_str());
    auto instance = std::make_unique<help::Instance>(0, init);
    EXPECT_EQ(send(*instance, HM_DISPLAY_HELP, MPFROMSHORT(3)), 0u);
    // Without a viewer the request still succeeds and the navigator moves to panel 3.
    EXPECT_EQ(instance->navigator().panel()->id, 3);

    // With a viewer, ending the instance closes its window.
    SetUp();
    auto shown = std::make_unique<help::Instance>(0, init);
    send(*shown, HM_DISPLAY_HELP, MPFROMSHORT(3));
    // Destroying an instance that has a window dismisses it. The first instance never had a
    // viewer, so it adds nothing to the log.
    shown.reset();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"show 3", "dismiss"}));
}

TEST(HelpManager, RefusesRecordsItCannotServe)
{
    // A null record gives handle 0.
    EXPECT_EQ(WinCreateHelpInstance(0, nullptr), 0u);
    HELPINIT init{};
    // A record smaller than HELPINIT_CB is refused.
    init.cb = HELPINIT_CB - 1;
    EXPECT_EQ(WinCreateHelpInstance(0, &init), 0u);

    init.cb = HELPINIT_CB;
    // Any non-null help table pointer is refused, and the reason is written back into the record's
    // ulReturnCode.
    init.phtHelpTable = reinterpret_cast<PHELPTABLE>(&init);
    EXPECT_EQ(WinCreateHelpInstance(0, &init), 0u);
    EXPECT_EQ(init.ulReturnCode, HMERR_NO_HELP_TABLE);

    // Handles that are no help instance.
    EXPECT_FALSE(WinDestroyHelpInstance(0));
    EXPECT_FALSE(WinDestroyHelpInstance(HWND_DESKTOP));
    EXPECT_FALSE(WinAssociateHelpInstance(12345, HWND_DESKTOP));
    EXPECT_EQ(WinQueryHelpInstance(0), 0u);
}
