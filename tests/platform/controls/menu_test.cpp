// Menus: the MM_ messages, the action bar by mouse and keyboard, pop-up
// menus and the system menu, the notifications around a choice, and menu
// mode serving other threads.
#include "../window/wmtest.h"

#include "platform/api/ctl.h"
#include "platform/api/dos.h"
#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/graphics/toplevelsurfaces.h"
#include "platform/kernel/module.h"
#include "platform/kernel/modulefile.h"

#include <atomic>
#include <cstring>
#include <thread>

using namespace wmtest;

namespace {

// Registered in SetUp with CS_FRAME and testProc, so setScript can hook the test frame's messages.
constexpr const char* kFrameClass = "MenuTestFrame";

// Menu 1 is the action bar, menu 2 a pop-up.
resmod::ModuleContents menuModule()
{
    using resmod::MenuItem;
    // In menu 1, File holds Open, disabled Save, a separator, the Recent submenu and Exit at
    // positions 0 to 4; Help is a plain command on the bar. The tilde marks the mnemonic letter.
    resmod::ModuleContents c;
    // Built first because File holds a copy of it as its fourth item.
    MenuItem recent{MIS_SUBMENU, 0, 110, "~Recent", {{MIS_TEXT, 0, 111, "~One", {}}, {MIS_TEXT, 0, 112, "~Two", {}}}};
    MenuItem file{MIS_SUBMENU, 0, 100, "~File",
                  {{MIS_TEXT, 0, 101, "~Open\tCtrl+O", {}},
                   {MIS_TEXT, MIA_DISABLED, 102, "~Save", {}},
                   {MIS_SEPARATOR, 0, 0, "", {}},
                   recent,
                   {MIS_TEXT, 0, 103, "E~xit", {}}}};
    // "~Öffnen": a mnemonic beyond ASCII.
    MenuItem edit{MIS_SUBMENU, 0, 200, "~Edit", {{MIS_TEXT, 0, 201, "~Copy", {}}, {MIS_TEXT, 0, 202, "~\x99" "ffnen", {}}}};
    // File (100), Edit (200) and Help (300) are the bar's three items.
    c.menus[1].items = {file, edit, {MIS_TEXT, 0, 300, "~Help", {}}};
    // Beta starts checked, Delta keeps the menu open when chosen, and Info is a help item.
    c.menus[2].items = {{MIS_TEXT, 0, 21, "~Alpha", {}},
                        {MIS_TEXT, MIA_CHECKED, 22, "~Beta", {}},
                        {MIS_TEXT, 0, 23, "~Gamma", {}},
                        {MIS_TEXT, MIA_NODISMISS, 24, "~Delta", {}},
                        {MIS_TEXT | MIS_HELP, 0, 25, "~Info", {}}};
    return c;
}

// The three parts of a WM_CHAR: the KC_ flags, the character and the virtual key.
struct Key {
    USHORT fl;
    USHORT ch;
    USHORT vk;
};
Key vkey(USHORT vk, USHORT extra = 0) { return {static_cast<USHORT>(KC_VIRTUALKEY | extra), 0, vk}; }
Key chr(unsigned char c, USHORT extra = 0) { return {static_cast<USHORT>(KC_CHAR | extra), c, 0}; }
Key alt(unsigned char c) { return chr(c, KC_ALT); }
// The release of Alt with nothing pressed in between.
Key loneAlt() { return {static_cast<USHORT>(KC_VIRTUALKEY | KC_KEYUP | KC_LONEKEY), 0, VK_ALT}; }
const Key kF10 = vkey(VK_F10), kDown = vkey(VK_DOWN), kUp = vkey(VK_UP), kLeft = vkey(VK_LEFT),
          kRight = vkey(VK_RIGHT), kEnter = vkey(VK_NEWLINE), kEsc = vkey(VK_ESC);

// Flags in the low word, a repeat count of 1 and a scan code of 0.
MPARAM keyMp1(const Key& k) { return MPFROMSH2CH(k.fl, 1, 0); }
MPARAM keyMp2(const Key& k) { return MPFROM2SHORT(k.ch, k.vk); }

// Posted keys wait in the queue until menu mode's own loop reads them.
void postKey(HWND hwnd, const Key& k) { WinPostMsg(hwnd, WM_CHAR, keyMp1(k), keyMp2(k)); }

MPARAM pointMp(POINTL p) { return MPFROM2SHORT(static_cast<USHORT>(p.x), static_cast<USHORT>(p.y)); }

// mp2 is null: no key flags come with the mouse message.
void postMouse(HWND hwnd, ULONG msg, POINTL p) { WinPostMsg(hwnd, msg, pointMp(p), nullptr); }

// The middle of an item, in the window of the menu that holds it.
POINTL centre(HWND menu, USHORT id)
{
    RECTL r{};
    // FALSE means no search into submenus, so the id must belong to this menu; the rectangle is in
    // that menu window's coordinates.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r))));
    return POINTL{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
}

HWND submenuOf(HWND menu, USHORT id)
{
    MENUITEM mi{};
    // TRUE searches nested menus; the zeroed record yields 0 when the item is not found.
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, TRUE), MPFROMP(&mi));
    return mi.hwndSubMenu;
}

// The mp2 a menu command carries: CMDSRC_MENU, with TRUE in the high word for a choice by mouse.
MPARAM cmdSource(bool mouse) { return MPFROM2SHORT(CMDSRC_MENU, mouse ? TRUE : FALSE); }

class MenuTest : public WmTest {
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        // 24 bytes of window words.
        ASSERT_TRUE(WinRegisterClass(hab, kFrameClass, testProc, CS_FRAME, 24));
        std::vector<BYTE> bytes;
        // The menu templates are encoded into a module image in memory and loaded from there.
        ASSERT_TRUE(resmod::encodeModule(menuModule(), bytes));
        ASSERT_EQ(resmod::loadModuleFromMemory(bytes.data(), bytes.size(), "menus", &hmod), NO_ERROR);
        frame = WinCreateWindow(HWND_DESKTOP, kFrameClass, "", WS_VISIBLE, 100, 100, 400, 300, 0, HWND_TOP, 1,
                                nullptr, nullptr);
        ASSERT_NE(frame, 0u);
        bar = WinLoadMenu(frame, hmod, 1);
        ASSERT_NE(bar, 0u);
        LONG cy = static_cast<LONG>(LONGFROMMR(WinSendMsg(bar, MM_QUERYBARHEIGHT, MPFROMLONG(400), nullptr)));
        ASSERT_GT(cy, 10);
        // Places the bar along the top of the 400x300 window at the height the bar asks for at
        // width 400.
        WinSetWindowPos(bar, 0, 0, 300 - cy, 400, cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        file = submenuOf(bar, 100);
        recent = submenuOf(bar, 110);
        edit = submenuOf(bar, 200);
        ASSERT_TRUE(file && recent && edit);
        // The spy starts only after the queue is drained, so messages from setup are not logged.
        drain(hab);
        SpyStart(frame);
    }
    void TearDown() override
    {
        // A test that destroyed the frame sets it to 0.
        if (frame)
            WinDestroyWindow(frame);
        DosFreeModule(hmod);
        WmTest::TearDown();
    }

    // Sends the first key to the action bar as the frame would; the others
    // wait in the queue for menu mode. Returns what the bar answered.
    BOOL type(const std::vector<Key>& keys)
    {
        // The keys after the first are posted first, so the send of the first one, which starts
        // menu mode, finds them waiting; the posted commands are handled by the drain.
        for (size_t i = 1; i < keys.size(); ++i)
            postKey(bar, keys[i]);
        BOOL taken = static_cast<BOOL>(LONGFROMMR(WinSendMsg(bar, WM_CHAR, keyMp1(keys[0]), keyMp2(keys[0]))));
        drain(hab);
        return taken;
    }

    // Only WM_COMMAND, WM_SYSCOMMAND and WM_HELP that reached the frame.
    std::vector<SPYMSG> commands() { return spyLog(frame, {WM_COMMAND, WM_SYSCOMMAND, WM_HELP}); }

    // Menu mode has ended cleanly: nothing open, nothing highlighted, no capture.
    void expectClosed()
    {
        for (HWND h : {file, recent, edit})
            EXPECT_FALSE(WinIsWindowVisible(h)) << h;
        // Read as signed so MIT_NONE compares as the negative constant.
        EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYSELITEMID, nullptr, nullptr))), MIT_NONE);
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    }

public:
    // Public so that test bodies can form &MenuTest::bar style pointers to members for
    // MouseScripts; for a protected member a derived class could not name it through MenuTest.
    HMODULE hmod = 0;
    HWND frame = 0, bar = 0, file = 0, recent = 0, edit = 0;
};

// ---------------------------------------------------------------------------
// Loading and the item messages.

TEST_F(MenuTest, LoadedBelowAFrameTheMenuIsItsHiddenActionBar)
{
    // Runs teardown and setup again, so the frame and module are rebuilt before a second bar is
    // loaded from the same template.
    MenuTest::TearDown();
    MenuTest::SetUp();
    HWND again = WinLoadMenu(frame, hmod, 1);
    EXPECT_EQ(WinQueryWindowUShort(again, QWS_ID), FID_MENU);
    EXPECT_EQ(WinQueryWindow(again, QW_PARENT), frame);
    EXPECT_EQ(WinQueryWindow(again, QW_OWNER), frame);
    EXPECT_TRUE(WinQueryWindowULong(again, QWL_STYLE) & MS_ACTIONBAR);
    // A loaded bar starts hidden; the fixture's bar is only visible because SetUp shows it.
    EXPECT_FALSE(WinQueryWindowULong(again, QWL_STYLE) & WS_VISIBLE);
    // Each pull-down is owned by the menu that holds it: File by the bar, Recent by File.
    EXPECT_EQ(WinQueryWindow(file, QW_OWNER), bar);
    EXPECT_EQ(WinQueryWindow(recent, QW_OWNER), file);
    EXPECT_EQ(WinQueryWindowUShort(file, QWS_ID), 100);

    EXPECT_EQ(WinLoadMenu(frame, hmod, 99), 0u);  // no such template
    WinDestroyWindow(again);
}

TEST_F(MenuTest, ItemMessagesAnswerAsDocumented)
{
    char text[16] = {};
    MENUITEM mi{};
    RECTL rc{};
    struct Case {
        const char* what;
        HWND menu;
        ULONG msg;
        MPARAM mp1;
        MPARAM mp2;
        LONG expected;
    };
    const Case cases[] = {
        {"bar items", bar, MM_QUERYITEMCOUNT, nullptr, nullptr, 3},
        {"pull-down items", file, MM_QUERYITEMCOUNT, nullptr, nullptr, 5},
        {"nested item without search", bar, MM_QUERYITEM, MPFROM2SHORT(111, FALSE), &mi, FALSE},
        {"nested item with search", bar, MM_QUERYITEM, MPFROM2SHORT(111, TRUE), &mi, TRUE},
        {"position of a nested item", bar, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(103, TRUE), nullptr, 4},
        {"unknown id", bar, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(999, TRUE), nullptr, MIT_NONE},
        {"id from position", bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2), nullptr, 300},
        {"position out of range", bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(3), nullptr, MIT_ERROR},
        {"disabled attribute", bar, MM_QUERYITEMATTR, MPFROM2SHORT(102, TRUE), MPFROMSHORT(MIA_DISABLED),
         MIA_DISABLED},
        {"enable a nested item", bar, MM_SETITEMATTR, MPFROM2SHORT(102, TRUE), MPFROM2SHORT(MIA_DISABLED, 0), TRUE},
        {"now enabled", bar, MM_QUERYITEMATTR, MPFROM2SHORT(102, TRUE), MPFROMSHORT(MIA_DISABLED), 0},
        {"check it", bar, MM_SETITEMATTR, MPFROM2SHORT(102, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED), TRUE},
        {"the mask limits the answer", bar, MM_QUERYITEMATTR, MPFROM2SHORT(102, TRUE),
         MPFROMSHORT(MIA_CHECKED | MIA_DISABLED), MIA_CHECKED},
        {"attributes of an unknown id", bar, MM_SETITEMATTR, MPFROM2SHORT(999, TRUE),
         MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED), FALSE},
        {"valid item", bar, MM_ISITEMVALID, MPFROM2SHORT(102, TRUE), nullptr, TRUE},
        {"rename a nested item", bar, MM_SETITEMTEXT, MPFROMSHORT(111), MPFROMP("Neu"), TRUE},
        {"text length", bar, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(111), nullptr, 3},
        {"text cut to the buffer", bar, MM_QUERYITEMTEXT, MPFROM2SHORT(111, 3), text, 2},
        {"item rectangle", bar, MM_QUERYITEMRECT, MPFROM2SHORT(300, FALSE), &rc, TRUE},
        {"select an item", bar, MM_SELECTITEM, MPFROM2SHORT(200, FALSE), nullptr, TRUE},
        {"selected item", bar, MM_QUERYSELITEMID, nullptr, nullptr, 200},
        {"highlight shows as an attribute", bar, MM_QUERYITEMATTR, MPFROM2SHORT(200, FALSE),
         MPFROMSHORT(MIA_HILITED), MIA_HILITED},
        {"deselect", bar, MM_SELECTITEM, MPFROM2SHORT(static_cast<USHORT>(MIT_NONE), FALSE), nullptr, TRUE},
        {"nothing selected", bar, MM_QUERYSELITEMID, nullptr, nullptr, MIT_NONE},
        {"remove a nested pull-down item", bar, MM_REMOVEITEM, MPFROM2SHORT(110, TRUE), nullptr, 4},
        {"it is gone", bar, MM_QUERYITEM, MPFROM2SHORT(111, TRUE), &mi, FALSE},
    };
    // The cases run in order against one menu, so each sees the changes of the earlier ones: Save
    // is enabled, then checked, then queried with a mask.
    for (const Case& c : cases) {
        MRESULT r = WinSendMsg(c.menu, c.msg, c.mp1, c.mp2);
        // Negative expectations are read as signed shorts so MIT_NONE and MIT_ERROR match; all
        // others as the full value.
        LONG got = c.expected < 0 ? static_cast<SHORT>(SHORT1FROMMR(r)) : static_cast<LONG>(LONGFROMMR(r));
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // A 3-byte buffer holds two characters of "Neu" and the terminator, and the answer was 2.
    EXPECT_STREQ(text, "Ne");
    EXPECT_GT(rc.xRight, rc.xLeft);
    // A removed pull-down lives on; a deleted one is destroyed with its item.
    EXPECT_TRUE(WinIsWindow(hab, recent));
    // MM_REMOVEITEM answered 4, the items left in File; deleting Edit leaves File and Help, 2, and
    // destroys Edit's pull-down.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, MM_DELETEITEM, MPFROM2SHORT(200, TRUE), nullptr)), 2u);
    EXPECT_FALSE(WinIsWindow(hab, edit));
    // Recent is no longer attached to any menu, so the bar would not destroy it.
    WinDestroyWindow(recent);
}

TEST_F(MenuTest, QueryItemReportsTheRecordOfTheHoldingMenu)
{
    MENUITEM mi{};
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(110, TRUE), MPFROMP(&mi))));
    // The position is within File, the menu that holds Recent, not within the bar.
    EXPECT_EQ(mi.iPosition, 3);
    EXPECT_EQ(mi.afStyle, MIS_SUBMENU);
    EXPECT_EQ(mi.id, 110);
    EXPECT_EQ(mi.hwndSubMenu, recent);
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(102, TRUE), MPFROMP(&mi))));
    EXPECT_EQ(mi.afAttribute, MIA_DISABLED);
    EXPECT_EQ(mi.hwndSubMenu, 0u);
}

TEST_F(MenuTest, InsertedItemsTakeTheirPlaceAndTheirText)
{
    MENUITEM mi{1, MIS_TEXT, 0, 250, 0, 0};
    // Inserted at position 1, so File, View, Edit, Help; the answer is the new position.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, MM_INSERTITEM, MPFROMP(&mi), MPFROMP("~View"))), 1u);
    MENUITEM sep{MIT_END, MIS_SEPARATOR, 0, 0, 0, 0};
    // Appended as File's sixth item; a separator takes no text.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(file, MM_INSERTITEM, MPFROMP(&sep), MPFROMP("ignored"))), 5u);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), nullptr)), 250);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2), nullptr)), 200);
    // The length counts the tilde: "~View" is 5.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(250), nullptr)), 5u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(file, MM_QUERYITEMCOUNT, nullptr, nullptr)), 6u);

    // A new empty pull-down, filled item by item and hung into the bar.
    HWND pd = WinCreateWindow(HWND_DESKTOP, WC_ID(WC_MENU), nullptr, 0, 0, 0, 0, 0, 0, HWND_TOP, 400, nullptr,
                              nullptr);
    MENUITEM sub{MIT_END, MIS_SUBMENU, 0, 400, pd, 0};
    // File, View, Edit, Help and Tools: appended at position 4.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, MM_INSERTITEM, MPFROMP(&sub), MPFROMP("~Tools"))), 4u);
    MENUITEM cmd{MIT_END, MIS_TEXT, 0, 401, 0, 0};
    WinSendMsg(pd, MM_INSERTITEM, MPFROMP(&cmd), MPFROMP("~Options"));
    // Inserting the pull-down made the bar its owner.
    EXPECT_EQ(WinQueryWindow(pd, QW_OWNER), bar);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(401, TRUE), nullptr)), 0);

    // A submenu item needs a menu window.
    MENUITEM bad{MIT_END, MIS_SUBMENU, 0, 402, frame, 0};
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, MM_INSERTITEM, MPFROMP(&bad), MPFROMP("x")))),
              MIT_ERROR);
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, MM_INSERTITEM, nullptr, MPFROMP("x")))), MIT_ERROR);

    // Destroying the bar takes its pull-downs with it.
    WinDestroyWindow(bar);
    EXPECT_FALSE(WinIsWindow(hab, pd));
    EXPECT_FALSE(WinIsWindow(hab, file));
    EXPECT_FALSE(WinIsWindow(hab, recent));
}

TEST_F(MenuTest, BarHeightGrowsWhenItsItemsNeedASecondRow)
{
    // Height for a bar 400 wide, then for one only 60 wide, where the three items no longer fit on
    // one row.
    LONG wide = static_cast<LONG>(LONGFROMMR(WinSendMsg(bar, MM_QUERYBARHEIGHT, MPFROMLONG(400), nullptr)));
    LONG narrow = static_cast<LONG>(LONGFROMMR(WinSendMsg(bar, MM_QUERYBARHEIGHT, MPFROMLONG(60), nullptr)));
    EXPECT_GT(narrow, wide);
    // Asking changes nothing about the bar's own layout.
    RECTL help{};
    WinSendMsg(bar, MM_QUERYITEMRECT, MPFROM2SHORT(300, FALSE), MPFROMP(&help));
    RECTL fileRect{};
    WinSendMsg(bar, MM_QUERYITEMRECT, MPFROM2SHORT(100, FALSE), MPFROMP(&fileRect));
    // Both items still share the top row, so the query did not relayout the bar at 60.
    EXPECT_EQ(help.yTop, fileRect.yTop);
}

// ---------------------------------------------------------------------------
// The action bar by mouse.

TEST_F(MenuTest, ClickingAnItemGivesTheNotificationsAndAPostedCommand)
{
    // Queued before menu mode starts: releasing on File keeps its pull-down open, then Open is
    // pointed at, pressed and released.
    postMouse(bar, WM_BUTTON1UP, centre(bar, 100));
    postMouse(file, WM_MOUSEMOVE, centre(file, 101));
    postMouse(file, WM_BUTTON1DOWN, centre(file, 101));
    postMouse(file, WM_BUTTON1UP, centre(file, 101));
    // The press on File starts menu mode, which reads the queued messages.
    WinSendMsg(bar, WM_BUTTON1DOWN, pointMp(centre(bar, 100)), nullptr);
    drain(hab);

    // Init and select for the bar and then File, selection of Open with TRUE on release, menu ends
    // innermost first, and only then the posted command.
    EXPECT_SEQUENCE(frame, std::vector<ULONG>({WM_INITMENU, WM_MENUSELECT, WM_MENUEND, WM_COMMAND}),
                    {
                        {WM_INITMENU, SPY_SENT, MPFROMSHORT(FID_MENU), MPFROMHWND(bar)},
                        {WM_MENUSELECT, SPY_SENT, MPFROM2SHORT(100, FALSE), MPFROMHWND(bar)},
                        {WM_INITMENU, SPY_SENT, MPFROMSHORT(100), MPFROMHWND(file)},
                        {WM_MENUSELECT, SPY_SENT, MPFROM2SHORT(101, FALSE), MPFROMHWND(file)},
                        {WM_MENUSELECT, SPY_SENT, MPFROM2SHORT(101, TRUE), MPFROMHWND(file)},
                        {WM_MENUEND, SPY_SENT, MPFROMSHORT(100), MPFROMHWND(file)},
                        {WM_MENUEND, SPY_SENT, MPFROMSHORT(FID_MENU), MPFROMHWND(bar)},
                        {WM_COMMAND, SPY_POSTED, MPFROMSHORT(101), cmdSource(true)},
                    });
    expectClosed();
}

TEST_F(MenuTest, MouseScripts)
{
    // Each step is a mouse message to a menu window at one of its items (id
    // 0: a point of the frame outside every menu). The first starts menu
    // mode; the others wait in the queue, with a probe before the last that
    // notes whether a pull-down is open then.
    struct Step {
        // A pointer to a fixture member, resolved with this->* when the case runs, since the table
        // is written before the handles are known.
        HWND MenuTest::*window;
        ULONG msg;
        USHORT id;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        USHORT command;  // 0: none
        bool openBeforeLast;
    };
    const Case cases[] = {
        {"press on the bar, drag to an item, release",
         {{&MenuTest::bar, WM_BUTTON1DOWN, 100}, {&MenuTest::file, WM_MOUSEMOVE, 102},
          {&MenuTest::file, WM_MOUSEMOVE, 103}, {&MenuTest::file, WM_BUTTON1UP, 103}},
         103, true},
        {"hovering opens a nested pull-down",
         {{&MenuTest::bar, WM_BUTTON1DOWN, 100}, {&MenuTest::bar, WM_BUTTON1UP, 100},
          {&MenuTest::file, WM_MOUSEMOVE, 110}, {&MenuTest::recent, WM_MOUSEMOVE, 112},
          {&MenuTest::recent, WM_BUTTON1DOWN, 112}, {&MenuTest::recent, WM_BUTTON1UP, 112}},
         112, true},
        {"a command on the bar itself",
         {{&MenuTest::bar, WM_BUTTON1DOWN, 300}, {&MenuTest::bar, WM_BUTTON1UP, 300}}, 300, false},
        {"a disabled item sends nothing and stays open; a click outside closes",
         {{&MenuTest::bar, WM_BUTTON1DOWN, 100}, {&MenuTest::bar, WM_BUTTON1UP, 100},
          {&MenuTest::file, WM_BUTTON1DOWN, 102}, {&MenuTest::file, WM_BUTTON1UP, 102},
          {&MenuTest::frame, WM_BUTTON1DOWN, 0}},
         0, true},
        {"a second click on the open item closes",
         {{&MenuTest::bar, WM_BUTTON1DOWN, 100}, {&MenuTest::bar, WM_BUTTON1UP, 100},
          {&MenuTest::bar, WM_BUTTON1DOWN, 100}},
         0, true},
        {"sliding along the bar with the button down switches pull-downs",
         {{&MenuTest::bar, WM_BUTTON1DOWN, 100}, {&MenuTest::bar, WM_MOUSEMOVE, 200},
          {&MenuTest::edit, WM_MOUSEMOVE, 201}, {&MenuTest::edit, WM_BUTTON1UP, 201}},
         201, true},
    };
    constexpr ULONG kProbe = WM_USER + 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpyClear();
        bool openBeforeLast = false;
        // Returning nullopt lets every message take its usual course; the script only notes
        // whether a pull-down is open when the probe arrives.
        setScript([&](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
            if (msg == kProbe)
                openBeforeLast = WinIsWindowVisible(file) || WinIsWindowVisible(edit);
            return std::nullopt;
        });
        // Id 0 gives (5,5), a point of the frame outside every menu.
        auto pointOf = [&](const Step& s) { return s.id ? centre(this->*s.window, s.id) : POINTL{5, 5}; };
        for (size_t i = 1; i < c.steps.size(); ++i) {
            // The probe is posted just before the last step, so it is handled right before that
            // step runs.
            if (i + 1 == c.steps.size())
                WinPostMsg(frame, kProbe, nullptr, nullptr);
            postMouse(this->*c.steps[i].window, c.steps[i].msg, pointOf(c.steps[i]));
        }
        const Step& first = c.steps[0];
        // The first step is sent, not posted, and starts menu mode, which then reads the queued
        // steps.
        WinSendMsg(this->*first.window, first.msg, pointMp(pointOf(first)), nullptr);
        drain(hab);

        std::vector<SPYMSG> got = commands();
        if (c.command) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].msg, WM_COMMAND);
            EXPECT_EQ(got[0].mp1, MPFROMSHORT(c.command));
            EXPECT_EQ(got[0].mp2, cmdSource(true));
        } else {
            EXPECT_TRUE(got.empty());
        }
        EXPECT_EQ(openBeforeLast, c.openBeforeLast);
        expectClosed();
    }
}

// ---------------------------------------------------------------------------
// The action bar by keyboard.

TEST_F(MenuTest, KeyScripts)
{
    struct Case {
        const char* what;
        std::vector<Key> keys;
        USHORT command;  // 0: none
    };
    // Menu mode opens a pull-down with its first item highlighted, so F10, Down, Enter chooses
    // Open; Down from Save skips the separator to Recent; Up from Open wraps to Exit; Left from
    // File wraps to Help.
    const Case cases[] = {
        {"F10, Down opens the first pull-down, Enter chooses", {kF10, kDown, kEnter}, 101},
        {"Right moves along the bar", {kF10, kRight, kDown, kEnter}, 201},
        {"Enter on a command of the bar", {kF10, kRight, kRight, kEnter}, 300},
        {"Alt with a mnemonic opens, a mnemonic chooses", {alt('f'), chr('x')}, 103},
        {"mnemonics ignore case", {alt('F'), chr('R'), chr('t')}, 112},
        {"mnemonics ignore case beyond ASCII", {alt('e'), chr(0x94)}, 202},
        {"arrows skip separators, Right opens a submenu", {alt('f'), kDown, kDown, kRight, kEnter}, 111},
        {"Up wraps to the last item", {alt('f'), kUp, kEnter}, 103},
        {"Esc closes one level", {alt('f'), chr('r'), kEsc, kDown, kEnter}, 103},
        {"Left closes a nested pull-down", {alt('f'), chr('r'), kLeft, kDown, kEnter}, 103},
        {"Left in a pull-down moves to the previous bar item, wrapping", {alt('f'), kLeft, kEnter}, 300},
        {"Right on a plain item moves to the next pull-down", {alt('f'), kRight, kEnter}, 201},
        {"a lone Alt enters the bar", {loneAlt(), kEnter, kEnter}, 101},
        {"a disabled item sends nothing", {alt('f'), chr('s'), kDown, kUp, kEnter, kEsc, kEsc}, 0},
        {"F10 leaves again", {kF10, kF10}, 0},
        {"a lone Alt leaves again", {kF10, kDown, loneAlt()}, 0},
        {"Esc twice leaves", {alt('f'), kEsc, kEsc}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpyClear();
        // The bar takes the first key in every case.
        EXPECT_TRUE(type(c.keys));
        std::vector<SPYMSG> got = commands();
        if (c.command) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].msg, WM_COMMAND);
            // Commands chosen by keyboard are posted and carry FALSE for the mouse flag.
            EXPECT_EQ(got[0].fl, SPY_POSTED);
            EXPECT_EQ(got[0].mp1, MPFROMSHORT(c.command));
            EXPECT_EQ(got[0].mp2, cmdSource(false));
        } else {
            EXPECT_TRUE(got.empty());
        }
        expectClosed();
    }
}

TEST_F(MenuTest, KeyboardChoiceIsFramedByTheNotifications)
{
    // Alt+E opens Edit and 'c' chooses Copy, 201.
    type({alt('e'), chr('c')});
    EXPECT_SEQUENCE(frame, std::vector<ULONG>({WM_INITMENU, WM_MENUSELECT, WM_MENUEND, WM_COMMAND}),
                    {
                        {WM_INITMENU, SPY_SENT, MPFROMSHORT(FID_MENU), MPFROMHWND(bar)},
                        {WM_MENUSELECT, SPY_SENT, MPFROM2SHORT(200, FALSE), MPFROMHWND(bar)},
                        {WM_INITMENU, SPY_SENT, MPFROMSHORT(200), MPFROMHWND(edit)},
                        {WM_MENUSELECT, SPY_SENT, MPFROM2SHORT(201, FALSE), MPFROMHWND(edit)},
                        {WM_MENUSELECT, SPY_SENT, MPFROM2SHORT(201, TRUE), MPFROMHWND(edit)},
                        {WM_MENUEND, SPY_SENT, MPFROMSHORT(200), MPFROMHWND(edit)},
                        {WM_MENUEND, SPY_SENT, MPFROMSHORT(FID_MENU), MPFROMHWND(bar)},
                        {WM_COMMAND, SPY_POSTED, MPFROMSHORT(201), cmdSource(false)},
                    });
}

TEST_F(MenuTest, KeysTheBarDoesNotTakeAreLeftToTheFrame)
{
    // No item has the mnemonic 'z', a letter without Alt is not a bar key, Shift+F10 is not F10,
    // and an Alt release without KC_LONEKEY comes after another key.
    EXPECT_FALSE(type({alt('z')}));
    EXPECT_FALSE(type({chr('f')}));
    EXPECT_FALSE(type({vkey(VK_F10, KC_SHIFT)}));
    EXPECT_FALSE(type({vkey(VK_ALT, KC_KEYUP)}));  // Alt released after another key
    // The bar answers FALSE without sending anything to the frame and without starting menu mode.
    EXPECT_TRUE(spyLog(frame, {WM_INITMENU, WM_CHAR}).empty());
}

TEST_F(MenuTest, AnItemEnabledOrCheckedWhileItsMenuInitialisesCounts)
{
    // The owner prepares the pull-down when it hears WM_INITMENU.
    setScript([&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        // Enables Save while File is being prepared, so the 's' typed after it chooses Save.
        if (hwnd == frame && msg == WM_INITMENU && SHORT1FROMMP(mp1) == 100)
            WinSendMsg(bar, MM_SETITEMATTR, MPFROM2SHORT(102, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
        return std::nullopt;
    });
    type({alt('f'), chr('s')});
    std::vector<SPYMSG> got = commands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mp1, MPFROMSHORT(102));
}

TEST_F(MenuTest, QuitDuringMenuModeEndsItAndReachesTheLoopOutside)
{
    // Queued before menu mode: Down opens File, then WM_QUIT arrives inside menu mode.
    postKey(bar, kDown);
    WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    // F10 starts menu mode; the send returns once WM_QUIT has ended it.
    WinSendMsg(bar, WM_CHAR, keyMp1(kF10), keyMp2(kF10));
    expectClosed();
    QMSG q{};
    // PM_NOREMOVE shows WM_QUIT left at the head of the queue for the outer loop.
    EXPECT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(q.msg, WM_QUIT);
    // File was opened and both levels end, File first, with no command.
    EXPECT_SEQUENCE(frame, std::vector<ULONG>({WM_MENUEND}),
                    {
                        {WM_MENUEND, SPY_SENT, MPFROMSHORT(100), MPFROMHWND(file)},
                        {WM_MENUEND, SPY_SENT, MPFROMSHORT(FID_MENU), MPFROMHWND(bar)},
                    });
}

TEST_F(MenuTest, OwnerDestroyingTheFrameWhileAMenuOpensEndsMenuMode)
{
    setScript([&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        if (hwnd == frame && msg == WM_INITMENU && SHORT1FROMMP(mp1) == 100)
            WinDestroyWindow(frame);
        return std::nullopt;
    });
    postKey(bar, kDown);
    postKey(bar, kEnter);
    WinSendMsg(bar, WM_CHAR, keyMp1(alt('f')), keyMp2(alt('f')));
    drain(hab);
    EXPECT_FALSE(WinIsWindow(hab, frame));
    EXPECT_FALSE(WinIsWindow(hab, file));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    // Keeps TearDown from destroying the frame a second time.
    frame = 0;
}

// ---------------------------------------------------------------------------
// Pop-up menus and the system menu.

class PopupTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        owner = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 200, 200);
        // Template 2 loaded with owner as its owner; this pop-up is not an action bar.
        popup = WinLoadMenu(owner, hmod, 2);
        ASSERT_NE(popup, 0u);
        SpyStart(owner);
    }
    std::vector<SPYMSG> ownerCommands() { return spyLog(owner, {WM_COMMAND, WM_SYSCOMMAND}); }

    HWND owner = 0, popup = 0;
};

TEST_F(PopupTest, KeyboardChoiceReachesTheOwnerAndTheMenuGoesBack)
{
    EXPECT_FALSE(WinQueryWindowULong(popup, QWL_STYLE) & MS_ACTIONBAR);
    EXPECT_EQ(WinQueryWindow(popup, QW_PARENT), owner);
    postKey(popup, kDown);
    postKey(popup, kDown);
    postKey(popup, kEnter);
    // The two queued Downs end on Beta, 22, which Enter chooses; the pop-up is shown with the
    // desktop as parent.
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, owner, popup, 300, 400, 0,
                             PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD));
    drain(hab);
    // A pop-up is identified by its template id, 2, in WM_INITMENU and WM_MENUEND.
    EXPECT_SEQUENCE(owner, std::vector<ULONG>({WM_INITMENU, WM_MENUEND, WM_COMMAND}),
                    {
                        {WM_INITMENU, SPY_SENT, MPFROMSHORT(2), MPFROMHWND(popup)},
                        {WM_MENUEND, SPY_SENT, MPFROMSHORT(2), MPFROMHWND(popup)},
                        {WM_COMMAND, SPY_POSTED, MPFROMSHORT(22), cmdSource(false)},
                    });
    // Shown with its top left corner at the point; hidden and back below
    // its parent afterwards.
    SWP swp{};
    WinQueryWindowPos(popup, &swp);
    EXPECT_EQ(swp.x, 300);
    // The top edge is at y 400, so the point is the top left corner.
    EXPECT_EQ(swp.y + swp.cy, 400);
    EXPECT_FALSE(WinIsWindowVisible(popup));
    EXPECT_EQ(WinQueryWindow(popup, QW_PARENT), owner);
}

TEST_F(PopupTest, OpenedWithTheButtonDownReleasingOverAnItemChoosesIt)
{
    postMouse(popup, WM_MOUSEMOVE, centre(popup, 23));
    postMouse(popup, WM_BUTTON2UP, centre(popup, 23));
    // PU_POSITIONONITEM places Beta under the point; with button 2 already down, moving to Gamma
    // and releasing chooses it.
    ASSERT_TRUE(WinPopupMenu(owner, owner, popup, 50, 50, 22,
                             PU_POSITIONONITEM | PU_MOUSEBUTTON2DOWN | PU_MOUSEBUTTON2 | PU_KEYBOARD));
    drain(hab);
    std::vector<SPYMSG> selects = spyLog(owner, {WM_MENUSELECT});
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects[0].mp1, MPFROM2SHORT(22, FALSE));  // the item under the point starts highlighted
    std::vector<SPYMSG> got = ownerCommands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mp1, MPFROMSHORT(23));
    EXPECT_EQ(got[0].mp2, cmdSource(true));
}

TEST_F(PopupTest, ReleasingTheOpeningButtonWithoutMovingChoosesNothing)
{
    // A release on the item the menu opened over does not choose it; the queued Esc then closes
    // the menu.
    postMouse(popup, WM_BUTTON2UP, centre(popup, 22));
    postKey(popup, kEsc);
    ASSERT_TRUE(WinPopupMenu(owner, owner, popup, 50, 50, 22,
                             PU_POSITIONONITEM | PU_MOUSEBUTTON2DOWN | PU_MOUSEBUTTON2 | PU_KEYBOARD));
    drain(hab);
    EXPECT_TRUE(ownerCommands().empty());
}

TEST_F(PopupTest, WithoutKeyboardOptionOnlyEscWorks)
{
    postKey(popup, kDown);
    postKey(popup, kEnter);
    postKey(popup, chr('a'));
    postKey(popup, kEsc);
    // Only PU_MOUSEBUTTON1: Down, Enter and 'a' do nothing and Esc still closes.
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, owner, popup, 300, 400, 0, PU_MOUSEBUTTON1));
    drain(hab);
    EXPECT_TRUE(ownerCommands().empty());
    EXPECT_FALSE(WinIsWindowVisible(popup));
}

TEST_F(PopupTest, NoDismissItemsKeepTheMenuOpenAndHelpItemsAskForHelp)
{
    constexpr ULONG kProbe = WM_USER + 9;
    bool openAfterDelta = false;
    setScript([&](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (hwnd == owner && msg == kProbe)
            openAfterDelta = WinIsWindowVisible(popup) != FALSE;
        return std::nullopt;
    });
    // Delta is chosen and the menu stays open; the probe queued behind it checks that, then 'i'
    // chooses Info.
    postKey(popup, chr('d'));
    WinPostMsg(owner, kProbe, nullptr, nullptr);
    postKey(popup, chr('i'));
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, owner, popup, 300, 400, 0, PU_KEYBOARD));
    drain(hab);
    EXPECT_TRUE(openAfterDelta);
    // Delta gives WM_COMMAND, Info gives WM_HELP; both are posted.
    EXPECT_SEQUENCE(owner, std::vector<ULONG>({WM_COMMAND, WM_HELP}),
                    {
                        {WM_COMMAND, SPY_POSTED, MPFROMSHORT(24), cmdSource(false)},
                        {WM_HELP, SPY_POSTED, MPFROMSHORT(25), cmdSource(false)},
                    });
}

TEST_F(PopupTest, ConstrainedToTheScreen)
{
    // Queued so that the menu closes and WinPopupMenu returns.
    postKey(popup, kEsc);
    // x 1020 and y 5 would put the menu past the right and bottom edges.
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, owner, popup, 1020, 5, 0, PU_HCONSTRAIN | PU_VCONSTRAIN));
    SWP swp{};
    WinQueryWindowPos(popup, &swp);
    EXPECT_LE(swp.x + swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_GE(swp.y, 0);
}

TEST_F(PopupTest, NoSecondMenuModeAndNoForeignWindow)
{
    // The owner window passed as the menu is not a menu, so it is refused.
    EXPECT_FALSE(WinPopupMenu(HWND_DESKTOP, owner, owner, 10, 10, 0, PU_KEYBOARD));
    // A pop-up opened while the bar's menu mode runs is refused.
    BOOL nested = TRUE;
    setScript([&](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (hwnd == frame && msg == WM_INITMENU)
            nested = WinPopupMenu(HWND_DESKTOP, owner, popup, 10, 10, 0, PU_KEYBOARD);
        return std::nullopt;
    });
    type({kF10, kEsc});
    EXPECT_FALSE(nested);
}

TEST_F(PopupTest, SystemMenuSendsSysCommands)
{
    HWND sys = WinCreateSystemMenu(owner);
    ASSERT_NE(sys, 0u);
    // The system menu holds 7 items.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(sys, MM_QUERYITEMCOUNT, nullptr, nullptr)), 7u);
    WinSendMsg(sys, MM_SETITEMATTR, MPFROM2SHORT(SC_RESTORE, FALSE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    // Restore is disabled, so 'r' chooses nothing; 'c' then chooses Close.
    postKey(sys, chr('r'));  // disabled: nothing
    postKey(sys, chr('c'));
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, owner, sys, 10, 300, 0, PU_KEYBOARD | PU_MOUSEBUTTON1));
    drain(hab);
    std::vector<SPYMSG> got = ownerCommands();
    ASSERT_EQ(got.size(), 1u);
    // System menu choices reach the owner as WM_SYSCOMMAND, not WM_COMMAND.
    EXPECT_EQ(got[0].msg, WM_SYSCOMMAND);
    EXPECT_EQ(got[0].mp1, MPFROMSHORT(SC_CLOSE));
    EXPECT_EQ(got[0].mp2, cmdSource(false));
    WinDestroyWindow(sys);
}

// ---------------------------------------------------------------------------
// The look.

TEST_F(PopupTest, HighlightAndCheckMarkArePainted)
{
    // Highlights Edit without starting menu mode.
    WinSendMsg(bar, MM_SELECTITEM, MPFROM2SHORT(200, FALSE), nullptr);
    WinUpdateWindow(frame);
    const uint32_t hiliteBack = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUHILITEBGND, 0));
    const uint32_t menuBack = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENU, 0));
    const uint32_t menuText = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUTEXT, 0));
    ASSERT_NE(hiliteBack, menuBack);
    RECTL barRect{};
    WinQueryWindowRect(bar, &barRect);
    // Maps both corners of the bar's rectangle into frame coordinates; the item rectangles below
    // are in bar coordinates and are offset by it.
    WinMapWindowPoints(bar, frame, reinterpret_cast<PPOINTL>(&barRect), 2);
    RECTL editRect{}, fileRect{};
    WinSendMsg(bar, MM_QUERYITEMRECT, MPFROM2SHORT(200, FALSE), MPFROMP(&editRect));
    WinSendMsg(bar, MM_QUERYITEMRECT, MPFROM2SHORT(100, FALSE), MPFROMP(&fileRect));
    {
        auto surface = plat::TopLevelSurfaces::instance().surfaceOf(frame);
        auto lock = plat::lockGraphics();
        // One pel inside the bottom left of each item: Edit has the highlight background, File the
        // menu background.
        EXPECT_EQ(surface->pixel(barRect.xLeft + editRect.xLeft + 1, barRect.yBottom + editRect.yBottom + 1),
                  hiliteBack);
        EXPECT_EQ(surface->pixel(barRect.xLeft + fileRect.xLeft + 1, barRect.yBottom + fileRect.yBottom + 1),
                  menuBack);
    }

    // The pop-up shown inside its owner without menu mode: Beta has a check
    // mark, Alpha none.
    ASSERT_EQ(WinQueryWindow(popup, QW_PARENT), owner);
    // Moved to (10,10) inside its owner and shown; no menu mode is started.
    WinSetWindowPos(popup, HWND_TOP, 10, 10, 0, 0, SWP_MOVE | SWP_SHOW);
    WinUpdateWindow(owner);
    auto countInCheckArea = [&](USHORT id) {
        RECTL r{};
        WinSendMsg(popup, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        WinMapWindowPoints(popup, owner, reinterpret_cast<PPOINTL>(&r), 2);
        EXPECT_GT(r.yBottom, 0);
        auto surface = plat::TopLevelSurfaces::instance().surfaceOf(owner);
        auto lock = plat::lockGraphics();
        int n = 0;
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xLeft + 18; ++x)
                n += surface->pixel(x, y) == menuText;
        return n;
    };
    // Beta, checked, has menu-text pels there; Alpha has none.
    EXPECT_GT(countInCheckArea(22), 6);
    EXPECT_EQ(countInCheckArea(21), 0);
}

// ---------------------------------------------------------------------------
// In a real frame: the frame lays out the bar, passes F10 and the lone Alt to
// it, hands the commands to its client and opens the system menu.

class FramedMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A frame with title bar, system menu, sizing border and min/max buttons.
        FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, 0, 0};
        realFrame = WinCreateWindow(HWND_DESKTOP, WC_ID(WC_FRAME), "Menus", WS_VISIBLE, 100, 100, 400, 300, 0,
                                    HWND_TOP, 2, &fcd, nullptr);
        ASSERT_NE(realFrame, 0u);
        client = makeWindow(realFrame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, realFrame);
        realBar = WinLoadMenu(realFrame, hmod, 1);
        ASSERT_NE(realBar, 0u);
        WinShowWindow(realBar, TRUE);
        // Tells the frame it now has a menu, so it places the bar in its layout.
        WinSendMsg(realFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), nullptr);
        drain(hab);
        SpyStart(client);
    }
    void TearDown() override
    {
        WinDestroyWindow(realFrame);
        MenuTest::TearDown();
    }
    std::vector<SPYMSG> clientCommands() { return spyLog(client, {WM_COMMAND, WM_CLOSE}); }

    HWND realFrame = 0, client = 0, realBar = 0;
};

TEST_F(FramedMenuTest, TheBarSitsBelowTheTitleAndIsAsHighAsItAsks)
{
    SWP bar{}, cl{};
    WinQueryWindowPos(realBar, &bar);
    WinQueryWindowPos(client, &cl);
    const LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    // The bar's top edge is just below the sizing border and title bar of the 300-pel frame.
    EXPECT_EQ(bar.y + bar.cy, 300 - border - WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
    EXPECT_EQ(bar.cy, static_cast<LONG>(LONGFROMMR(WinSendMsg(realBar, MM_QUERYBARHEIGHT, MPFROMLONG(bar.cx), nullptr))));
    // The client fills the space below the bar.
    EXPECT_EQ(cl.y + cl.cy, bar.y);
}

TEST_F(FramedMenuTest, KeysThroughTheFrameReachTheBarAndCommandsTheClient)
{
    struct Case {
        Key first;
        USHORT command;
    };
    // F10 and a lone Alt both start menu mode through the frame; the queued Down and Enter then
    // choose Open.
    for (const Case& c : {Case{kF10, 101}, Case{loneAlt(), 101}}) {
        SpyClear();
        postKey(realFrame, kDown);
        postKey(realFrame, kEnter);
        WinSendMsg(realFrame, WM_CHAR, keyMp1(c.first), keyMp2(c.first));
        drain(hab);
        std::vector<SPYMSG> got = clientCommands();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].msg, WM_COMMAND);
        EXPECT_EQ(got[0].mp1, MPFROMSHORT(c.command));
        // The command goes to the client, not the frame.
        EXPECT_EQ(got[0].mp2, cmdSource(false));
    }
}

TEST_F(FramedMenuTest, SystemMenuCarriesOutItsCommandsOnTheFrame)
{
    // Queued before the system menu opens: 'r' does nothing, 'c' chooses Close.
    postKey(realFrame, chr('r'));  // Restore: disabled while the frame is normal
    postKey(realFrame, chr('c'));
    WinSendMsg(realFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(CMDSRC_MENU, TRUE));
    drain(hab);
    std::vector<SPYMSG> got = clientCommands();
    ASSERT_EQ(got.size(), 1u);
    // Close reaches the client as WM_CLOSE.
    EXPECT_EQ(got[0].msg, WM_CLOSE);

    // 'n' chooses the system menu item that minimizes the frame.
    postKey(realFrame, chr('n'));
    WinSendMsg(realFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(CMDSRC_MENU, TRUE));
    drain(hab);
    EXPECT_TRUE(WinQueryWindowULong(realFrame, QWL_STYLE) & WS_MINIMIZED);
}

// ---------------------------------------------------------------------------
// Other threads while a menu is open.

class MenuThreadTest : public MenuTest {};

TEST_F(MenuThreadTest, SendsFromAnotherThreadAreServedWhileAMenuIsOpen)
{
    // Starts at -1 so an answer never received is told apart from a count.
    std::atomic<LONG> countSeen{-1};
    std::atomic<bool> attrSet{false};
    std::thread helper([&] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        // Menu mode is on once the File pull-down is the open one.
        waitFor([&] { return WinIsWindowVisible(file) != FALSE; });
        // These sends are served by menu mode's loop on the test thread while the menu is open.
        countSeen = static_cast<LONG>(LONGFROMMR(WinSendMsg(file, MM_QUERYITEMCOUNT, nullptr, nullptr)));
        attrSet = LONGFROMMR(WinSendMsg(bar, MM_SETITEMATTR, MPFROM2SHORT(103, TRUE),
                                        MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED))) != 0;
        // TRUE ends menu mode; without it the type call below would not return and the join would
        // never be reached.
        WinSendMsg(bar, MM_ENDMENUMODE, MPFROMSHORT(TRUE), nullptr);
        WinDestroyMsgQueue(q);
        WinTerminate(h);
    });
    // Blocks in menu mode until the helper ends it.
    type({alt('f')});
    helper.join();
    // File's five items as seen from the helper thread.
    EXPECT_EQ(countSeen.load(), 5);
    EXPECT_TRUE(attrSet.load());
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(103, TRUE), MPFROMSHORT(MIA_CHECKED))),
              MIA_CHECKED);
    // Ending menu mode this way posts no command, and everything is closed.
    EXPECT_TRUE(commands().empty());
    expectClosed();
}

} // namespace
