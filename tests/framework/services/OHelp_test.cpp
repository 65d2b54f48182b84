// OHelp: the help instance it makes, the message each request sends to it,
// and its end.
#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "framework/services/OHelp.h"
#include "platform/api/spy.h"
#include "platform/kernel/modulefile.h"
#include "platform/shell/helpviewer.h"
#include "tests/platform/shell/helpfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

// Id of the window title in the generated module; the tests pass 3 and 99 as well to reach the
// overlong title and a string that does not exist.
constexpr ULONG kTitleId = 2;
constexpr const char* kTitle = "Zelmar Help";
// Registered in SetUp with the default window procedure, so windows of this class do nothing but
// exist and give handles to pass as active, relative or associated windows.
constexpr const char* kPlainClass = "OHelpTestPlain";

// What the help window was asked to show, kept instead of a real window.
struct ViewerLog {
    // Entries read "show <panel id>", "show page" or "dismiss", in the order the viewer received
    // them.
    std::vector<std::string> calls;
    // The settings from the latest show or update call; the requests test reads title, panel id
    // flag, cover page and windows from here after all cases have run.
    help::ViewSettings settings;
};
// Points at the fixture's log only between SetUp and TearDown, so a RecordingViewer may be called
// only while a test runs.
ViewerLog* g_log = nullptr;

// The factory installed in SetUp makes one of these for each help window, so requests end up as
// strings and settings instead of drawing anything.
class RecordingViewer : public help::Viewer {
public:
    // Logs the panel id when the navigator is on a panel and "show page" otherwise;
    // displayHelpPanel(USHORT(2000)) logs "show 2000".
    void show(help::Navigator& nav, const help::ViewSettings& s) override
    {
        g_log->settings = s;
        g_log->calls.push_back(nav.panel() ? "show " + std::to_string(nav.panel()->id) : "show page");
    }
    // Adds no entry to calls, so title, panel id and cover page requests show only through
    // settings.
    void update(const help::ViewSettings& s) override { g_log->settings = s; }
    // The destruction test expects this as the last entry once the OHelp is gone.
    void dismiss() override { g_log->calls.push_back("dismiss"); }
};

// A resource module with the help window title as string 2 (and a title
// too long for the 64-byte buffer as string 3).
class ModuleFile {
public:
    // Encodes the module in memory and writes it to a temporary file whose name carries the
    // process id, so test processes running side by side use separate files.
    ModuleFile()
    {
        resmod::ModuleContents contents;
        contents.strings[kTitleId] = kTitle;
        // 80 characters, more than the 64-byte title buffer holds.
        contents.strings[3] = std::string(80, 'T');
        std::vector<BYTE> bytes;
        EXPECT_TRUE(resmod::encodeModule(contents, bytes));
        path = (std::filesystem::temp_directory_path() / ("ohelp-" + std::to_string(getpid()) + ".dll")).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before SetUp loads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Members are destroyed in reverse order, so this runs after TearDown has released the module
    // that uses the file.
    ~ModuleFile() { std::filesystem::remove(path); }
    std::string path;
};

class OHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application comes first: the class registration below takes its handle.
        app = std::make_unique<OApplication>();
        module = std::make_unique<OModule>(moduleFile.path.c_str());
        // A zero handle means the module file could not be loaded, and every test needs its title
        // string.
        ASSERT_NE(module->handle(), 0u);
        ASSERT_TRUE(WinRegisterClass(app->handle(), kPlainClass, WinDefWindowProc, 0, 8));
        g_log = &log;
        // Installed before any test makes an OHelp, so each help window gets a RecordingViewer.
        help::setViewerFactory([](HWND) { return std::make_unique<RecordingViewer>(); });
    }
    void TearDown() override
    {
        // An empty factory restores the default viewer; SpyStop(0) and SpyClear end any spying a
        // failed case left running.
        help::setViewerFactory({});
        SpyStop(0);
        SpyClear();
        // Released in reverse order of creation, the module before the application.
        module.reset();
        app.reset();
        g_log = nullptr;
    }

    // An object window of a plain class.
    HWND plainWindow()
    {
        return WinCreateWindow(HWND_OBJECT, kPlainClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    }

    // Two passes: a null buffer returns the count, then the vector is filled and cut to the number
    // actually copied.
    std::vector<SPYMSG> spied(HWND hwnd)
    {
        std::vector<SPYMSG> out(SpyQueryMsgs(hwnd, nullptr, 0));
        out.resize(SpyQueryMsgs(hwnd, out.data(), static_cast<ULONG>(out.size())));
        return out;
    }

    ModuleFile moduleFile;
    // The tests find panel 2000 and a panel named "second" in this library, and no panel 4.
    helptest::TempFile library{"ohelp.hlp", helptest::sampleBytes()};
    std::unique_ptr<OApplication> app;
    std::unique_ptr<OModule> module;
    ViewerLog log;
};

} // namespace

TEST_F(OHelpTest, MakesTheInstanceWithTheTitleFromTheModule)
{
    // Title id 2 selects kTitle from the module.
    OHelp help(library.path().c_str(), kTitleId, *module);
    ASSERT_NE(help.handle(), 0u);
    const HELPINIT& init = help.queryHelpInit();
    // Apart from the title and the library name, every field is left empty.
    EXPECT_EQ(init.cb, 44u);
    EXPECT_EQ(init.ulReturnCode, 0u);
    EXPECT_EQ(init.pszTutorialName, nullptr);
    EXPECT_EQ(init.phtHelpTable, nullptr);
    EXPECT_EQ(init.hmodHelpTableModule, 0u);
    EXPECT_EQ(init.hmodAccelActionBarModule, 0u);
    EXPECT_EQ(init.idAccelTable, 0u);
    EXPECT_EQ(init.idActionBar, 0u);
    EXPECT_STREQ(init.pszHelpWindowTitle, kTitle);
    EXPECT_EQ(init.fShowPanelId, 0u);
    // EXPECT_EQ compares the pointers here, so the init keeps the very string passed to the
    // constructor.
    EXPECT_EQ(init.pszHelpLibraryName, library.path().c_str());

    // The first request shows the panel and hands the title from the init to the viewer.
    EXPECT_EQ(help.displayHelpPanel(USHORT(2000)), 0u);
    EXPECT_EQ(log.settings.title, kTitle);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"show 2000"}));

    // The title keeps at most 63 characters; a missing string leaves it empty.
    OHelp longTitle(library.path().c_str(), 3, *module);
    // 80 characters become 63: the 64-byte buffer also holds the terminator.
    EXPECT_EQ(std::string(longTitle.queryHelpInit().pszHelpWindowTitle), std::string(63, 'T'));
    OHelp noTitle(library.path().c_str(), 99, *module);
    EXPECT_STREQ(noTitle.queryHelpInit().pszHelpWindowTitle, "");
}

// Every request is one sent message with the parameters callers rely on, and
// its reply comes back unchanged.
TEST_F(OHelpTest, EachRequestSendsItsMessageAndReturnsTheReply)
{
    OHelp help(library.path().c_str(), kTitleId, *module);
    HWND hwnd = help.handle();
    ASSERT_NE(hwnd, 0u);
    // Windows to name as the active and the relative one; they name no keys
    // panel.
    OWindow active{OWindowHandle(plainWindow())};
    OWindow relative{OWindowHandle(plainWindow())};
    const std::string otherLibrary = library.path();
    // Stands for the address of a text or a rectangle made by the call.
    const MPARAM kAddress = reinterpret_cast<MPARAM>(~uintptr_t(0));

    // One request: its label, the call, and the message, parameters and reply expected for it.
    struct Case {
        const char* what;
        std::function<ULONG()> call;
        ULONG msg;
        MPARAM mp1;
        MPARAM mp2;
        ULONG reply;
    } cases[] = {
        {"panel by id", [&] { return help.displayHelpPanel(USHORT(2000)); }, HM_DISPLAY_HELP, MPFROMSHORT(2000),
         MPFROMSHORT(0), 0},
        {"missing panel", [&] { return help.displayHelpPanel(USHORT(4)); }, HM_DISPLAY_HELP, MPFROMSHORT(4),
         MPFROMSHORT(0), HMERR_PANEL_NOT_FOUND},
        {"panel by name", [&] { return help.displayHelpPanel("second"); }, HM_DISPLAY_HELP, kAddress,
         MPFROMSHORT(1), 0},
        {"help about", [&] { return help.displayHelpAbout(); }, HM_DISPLAY_HELP, MPVOID, MPVOID, 0},
        {"extended help", [&] { return help.displayExtendedHelp(); }, HM_EXT_HELP, MPVOID, MPVOID, 0},
        {"general help", [&] { return help.displayGeneralHelp(); }, HM_EXT_HELP, MPVOID, MPVOID, 0},
        {"active window", [&] { return help.setActiveWindow(&active); }, HM_SET_ACTIVE_WINDOW,
         MPFROMHWND(active.handle()), MPVOID, 0},
        {"no active window", [&] { return help.setActiveWindow(nullptr); }, HM_SET_ACTIVE_WINDOW, MPVOID, MPVOID,
         0},
        {"active and relative", [&] { return help.setActiveWindow(&active, &relative); }, HM_SET_ACTIVE_WINDOW,
         MPFROMHWND(active.handle()), MPFROMHWND(relative.handle()), 0},
        {"help table", [&] { return help.loadHelpTable(5, *module); }, HM_LOAD_HELP_TABLE,
         MPFROMLONG(0xFFFF0005), MPFROMLONG(module->handle()), HMERR_NO_HELP_TABLE},
        {"window title", [&] { return help.setHelpWindowTitle("New"); }, HM_SET_HELP_WINDOW_TITLE, kAddress,
         MPVOID, 0},
        {"show panel ids", [&] { return help.showPanelID(HM_PANELID_TOGGLE); }, HM_SET_SHOW_PANEL_ID,
         MPFROMLONG(2), MPVOID, 0},
        {"bad panel id setting", [&] { return help.showPanelID(7); }, HM_SET_SHOW_PANEL_ID, MPFROMLONG(7), MPVOID,
         HMERR_INVALID_PARAMETER},
        {"help for help", [&] { return help.replaceHelpForHelp(3); }, HM_REPLACE_HELP_FOR_HELP, MPFROMSHORT(3),
         MPVOID, 0},
        {"using help", [&] { return help.replaceUsingHelp(2); }, HM_REPLACE_HELP_FOR_HELP, MPFROMSHORT(2), MPVOID,
         0},
        {"index", [&] { return help.displayHelpIndex(); }, HM_HELP_INDEX, MPVOID, MPVOID, 0},
        {"contents", [&] { return help.displayHelpContents(); }, HM_HELP_CONTENTS, MPVOID, MPVOID, 0},
        {"keys help", [&] { return help.displayKeysHelp(); }, HM_KEYS_HELP, MPVOID, MPVOID,
         HMERR_PANEL_NOT_FOUND},
        {"cover page", [&] { return help.setCoverPageSize(ORect(10, 20, 410, 320)); }, HM_SET_COVERPAGE_SIZE,
         kAddress, MPVOID, 0},
        {"dismiss", [&] { return help.dismissWindow(); }, HM_DISMISS_WINDOW, MPVOID, MPVOID, 0},
        {"library", [&] { return help.setHelpLibraryName(otherLibrary.c_str()); }, HM_SET_HELP_LIBRARY_NAME,
         MPFROMP(otherLibrary.c_str()), MPVOID, 0},
        {"missing library", [&] { return help.setHelpLibraryName("/no/such.hlp"); }, HM_SET_HELP_LIBRARY_NAME,
         kAddress, MPVOID, HMERR_NO_LIBRARY},
    };
    // The spy record is cleared and spying runs only around the call, so exactly one message
    // belongs to each case.
    for (const Case& c : cases) {
        SpyClear();
        ASSERT_TRUE(SpyStart(hwnd));
        EXPECT_EQ(c.call(), c.reply) << c.what;
        SpyStop(hwnd);
        std::vector<SPYMSG> got = spied(hwnd);
        // A request that sent no message, or more than one, fails here.
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].msg, c.msg) << c.what;
        // The message is sent, not posted, which is how the reply can come back as the call's
        // result.
        EXPECT_EQ(got[0].fl, SPY_SENT) << c.what;
        // An mp1 made inside the call can only be checked as non-null; its contents are checked
        // through log.settings after the loop.
        if (c.mp1 == kAddress)
            EXPECT_NE(got[0].mp1, nullptr) << c.what << ": an address";
        else
            EXPECT_EQ(got[0].mp1, c.mp1) << c.what;
        EXPECT_EQ(got[0].mp2, c.mp2) << c.what;
    }
    // What the addresses carried arrived.
    EXPECT_EQ(log.settings.title, "New");
    EXPECT_TRUE(log.settings.showPanelIds);
    EXPECT_TRUE(log.settings.hasCoverPage);
    EXPECT_EQ(log.settings.coverPage.xLeft, 10);
    EXPECT_EQ(log.settings.coverPage.yTop, 320);
    // The later setActiveWindow case set both windows, so they outlast the earlier call with
    // nullptr.
    EXPECT_EQ(log.settings.activeWindow, active.handle());
    EXPECT_EQ(log.settings.relativeWindow, relative.handle());
}

TEST_F(OHelpTest, MissingFileStillMakesAnInstanceThatShowsNothing)
{
    // The help window is made even though the library file does not exist.
    OHelp help("/no/such/dir/zlm044.hlp", kTitleId, *module);
    ASSERT_NE(help.handle(), 0u);
    EXPECT_EQ(help.displayHelpPanel(USHORT(2000)), HMERR_NO_LIBRARY);
    EXPECT_EQ(help.displayHelpContents(), HMERR_NO_LIBRARY);
    // Both requests were refused before any viewer was shown.
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(OHelpTest, EndDropsTheAssociationAndTheInstance)
{
    // Held in a unique_ptr so reset() runs the destructor at a chosen point.
    auto help = std::make_unique<OHelp>(library.path().c_str(), kTitleId, *module);
    HWND hwnd = help->handle();
    ASSERT_NE(hwnd, 0u);
    OWindow frame{OWindowHandle(plainWindow())};
    EXPECT_TRUE(help->associateHelpInstance(&frame));
    EXPECT_EQ(WinQueryHelpInstance(frame.handle()), hwnd);
    EXPECT_EQ(help->displayHelpPanel(USHORT(2000)), 0u);

    // Destroying the OHelp ends the association, destroys the help window and dismisses the
    // viewer.
    help.reset();
    EXPECT_EQ(WinQueryHelpInstance(frame.handle()), 0u);
    EXPECT_FALSE(WinIsWindow(0, hwnd));
    EXPECT_EQ(log.calls.back(), "dismiss");
}

// A thread without a message queue cannot make the instance's window: the
// handle stays 0 and every request is answered 0.
TEST_F(OHelpTest, WithoutAnInstanceEveryRequestIsAnswered0)
{
    // A fresh thread has no message queue, so the OHelp made on it gets no window.
    std::thread([&] {
        OHelp help(library.path().c_str(), kTitleId, *module);
        EXPECT_EQ(help.handle(), 0u);
        // With an instance, panel 4 would give HMERR_PANEL_NOT_FOUND; here the answer is 0.
        EXPECT_EQ(help.displayHelpPanel(USHORT(4)), 0u);
        EXPECT_EQ(help.loadHelpTable(1, *module), 0u);
        EXPECT_FALSE(help.associateHelpInstance(nullptr));
    }).join();
    // No request reached a viewer.
    EXPECT_TRUE(log.calls.empty());
}
