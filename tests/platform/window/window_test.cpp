// Windows: creation and destruction order, classes, window words,
// subclassing, relations, text and presentation parameters.
#include "wmtest.h"

#include "platform/window/wm.h"

#include <cstring>
#include <map>
#include <thread>

using namespace wmtest;

namespace {

// Each test here gets the fixture's anchor block, queue, registered test class and an empty,
// stopped spy.
class WmWindowTest : public WmTest {};

TEST_F(WmWindowTest, CreationSendsCreateThenSize)
{
    // Spying on window 0 records every window, so both windows below land in one log that
    // EXPECT_SEQUENCE then filters by handle.
    SpyStart(0);
    // The control data 0x1234 comes back as mp1 of WM_CREATE, and the 300 by 200 size is reported
    // in WM_SIZE as a change from 0,0 to 300,200.
    HWND w = WinCreateWindow(HWND_DESKTOP, kTestClass, "title", 0, 10, 20, 300, 200, 0, HWND_TOP, 5,
                             MPFROMLONG(0x1234), nullptr);
    ASSERT_NE(w, 0u);
    // makeWindow with cx and cy of 0 gives a window of zero size.
    HWND empty = makeWindow(HWND_DESKTOP, 0, 0, 0, 0, 0);
    EXPECT_SEQUENCE(w, {}, {{WM_CREATE, SPY_SENT, MPFROMLONG(0x1234)},
                            {WM_SIZE, SPY_SENT, MPFROM2SHORT(0, 0), MPFROM2SHORT(300, 200)}});
    EXPECT_SEQUENCE(empty, {}, {{WM_CREATE, SPY_SENT}});  // no size: no WM_SIZE
}

TEST_F(WmWindowTest, CreateSeesItsParametersAlreadyInPlace)
{
    char text[32] = {};
    SWP swp{};
    CREATESTRUCT seen{};
    // Starts at 1 so that reading 0 during WM_CREATE shows the data was zeroed, not just left
    // untouched.
    ULONG word = 1;
    // The script runs inside WinCreateWindow, before it returns, and copies what the window
    // already reports so the checks can follow creation.
    setScript([&](HWND h, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
        if (msg == WM_CREATE) {
            // mp2 of WM_CREATE points at the CREATESTRUCT; it is copied here so the checks after
            // creation do not depend on that pointer.
            seen = *static_cast<CREATESTRUCT*>(mp2);
            WinQueryWindowText(h, sizeof text, text);
            WinQueryWindowPos(h, &swp);
            word = WinQueryWindowULong(h, 4);
        }
        return std::nullopt;
    });
    HWND owner = makeWindow(HWND_DESKTOP);
    HWND w = WinCreateWindow(HWND_DESKTOP, kTestClass, "hello", WS_VISIBLE, 1, 2, 3, 4, owner, HWND_TOP, 77,
                             nullptr, nullptr);
    ASSERT_NE(w, 0u);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(swp.x, 1);
    EXPECT_EQ(swp.cy, 4);
    EXPECT_EQ(word, 0u);  // window data starts zeroed
    EXPECT_EQ(seen.id, 77u);
    EXPECT_EQ(seen.hwndOwner, owner);
    EXPECT_EQ(seen.hwndParent, HWND_DESKTOP);
    EXPECT_STREQ(seen.pszText, "hello");
    // The id passed to WinCreateWindow is also readable as the QWS_ID word.
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_ID), 77);
}

TEST_F(WmWindowTest, NonZeroCreateResultAbortsCreation)
{
    // A nonzero WM_CREATE result makes creation fail.
    setScript([](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_CREATE)
            return MRFROMLONG(1);
        return std::nullopt;
    });
    SpyStart(0);
    // Failed creation returns 0, so the handle the window briefly had is taken from the spy log
    // instead.
    EXPECT_EQ(makeWindow(HWND_DESKTOP), 0u);
    auto log = spyLog(0);
    // Exactly two messages: the aborted window still gets WM_DESTROY, addressed to the same handle
    // as WM_CREATE.
    ASSERT_EQ(log.size(), 2u);
    // With 0 as the default window, each entry is matched only by the explicit handle log[0].hwnd.
    EXPECT_SEQUENCE(0, {}, {{WM_CREATE, SPY_SENT, ANY, ANY, log[0].hwnd}, {WM_DESTROY, SPY_SENT, ANY, ANY, log[0].hwnd}});
    // The handle seen during creation is invalid afterwards.
    EXPECT_FALSE(WinIsWindow(hab, log[0].hwnd));
}

TEST_F(WmWindowTest, DestroyGoesToChildrenFirstTopOfZOrderFirst)
{
    HWND parent = makeWindow(HWND_DESKTOP);
    HWND c1 = makeWindow(parent);
    HWND c2 = makeWindow(parent);  // above c1
    HWND g = makeWindow(c1);
    std::map<HWND, bool> childValidAtParentDestroy;
    setScript([&](HWND h, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_DESTROY && h == parent)
            childValidAtParentDestroy[c1] = WinIsWindow(0, c1);
        return std::nullopt;
    });
    SpyStart(0);
    EXPECT_TRUE(WinDestroyWindow(parent));
    // Only WM_DESTROY is compared: c2, the topmost child, goes first, then c1's subtree with g
    // before c1, and parent last, so each window follows all of its children.
    EXPECT_SEQUENCE(0, {WM_DESTROY},
                    {{WM_DESTROY, SPY_SENT, ANY, ANY, c2},
                     {WM_DESTROY, SPY_SENT, ANY, ANY, g},
                     {WM_DESTROY, SPY_SENT, ANY, ANY, c1},
                     {WM_DESTROY, SPY_SENT, ANY, ANY, parent}});
    EXPECT_TRUE(childValidAtParentDestroy[c1]);  // handles live until the whole subtree is gone
    // Once WinDestroyWindow returns, all four handles are invalid.
    for (HWND h : {parent, c1, c2, g})
        EXPECT_FALSE(WinIsWindow(hab, h));
}

TEST_F(WmWindowTest, DestroyInsideDestroyAndCreateUnderDyingParentAreRefused)
{
    HWND parent = makeWindow(HWND_DESKTOP);
    HWND child = makeWindow(parent);
    // again starts TRUE and late nonzero so the checks prove the nested calls returned FALSE and
    // 0, not that they never ran.
    BOOL again = TRUE;
    HWND late = 1;
    setScript([&](HWND h, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // This runs while parent's destruction is under way, since child is destroyed before its
        // parent.
        if (msg == WM_DESTROY && h == child) {
            again = WinDestroyWindow(parent);
            late = makeWindow(parent);
        }
        return std::nullopt;
    });
    // The outer destroy still succeeds despite the refused nested calls.
    EXPECT_TRUE(WinDestroyWindow(parent));
    EXPECT_FALSE(again);
    EXPECT_EQ(late, 0u);
}

TEST_F(WmWindowTest, SubclassChainSeesDestroyNewestFirst)
{
    // Static because only captureless lambdas convert to the PFNWP pointers WinSubclassWindow
    // takes; the procedures reach their saved predecessors through these.
    static std::vector<std::string> trail;
    static PFNWP prevA, prevB;
    // Cleared so a repeated run starts with an empty trail.
    trail.clear();
    PFNWP procA = [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        if (m == WM_DESTROY)
            trail.push_back("A");
        // prevA is what WinSubclassWindow returned when procA was installed, the class's testProc,
        // so A hands on to the class.
        return prevA(h, m, a, b);
    };
    PFNWP procB = [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        if (m == WM_DESTROY)
            trail.push_back("B");
        // prevB is procA, so B hands on to A.
        return prevB(h, m, a, b);
    };
    setScript([](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_DESTROY)
            trail.push_back("class");
        return std::nullopt;
    });
    HWND w = makeWindow(HWND_DESKTOP);
    prevA = WinSubclassWindow(w, procA);
    // WinSubclassWindow returns the procedure it replaces; the first one replaced is the class's
    // testProc.
    EXPECT_EQ(prevA, testProc);
    prevB = WinSubclassWindow(w, procB);
    EXPECT_EQ(prevB, procA);
    // The current procedure is also readable as the QWP_PFNWP pointer word.
    EXPECT_EQ(WinQueryWindowPtr(w, QWP_PFNWP), reinterpret_cast<PVOID>(procB));
    EXPECT_EQ(WinSubclassWindow(w, nullptr), nullptr);  // refused, chain unchanged
    SpyStart(w);
    WinDestroyWindow(w);
    // The newest subclass sees the message first, then A, then the class procedure running the
    // script.
    EXPECT_EQ(trail, (std::vector<std::string>{"B", "A", "class"}));
    EXPECT_SEQUENCE(w, {}, {{WM_DESTROY, SPY_SENT}});  // one delivery, the chain is plain calls
}

TEST_F(WmWindowTest, ClassRegistration)
{
    struct Case {
        const char* what;
        PCSZ name;
        PFNWP proc;
        ULONG cb;
        BOOL ok;
    };
    // Each row registers on its own and accepted names stay registered for the rest of the test.
    // Rows fail on a null, empty or '#'-number name, a WC_ID class id, a null procedure, and
    // 0x10001 bytes of window data.
    const Case cases[] = {
        {"plain", "Plain", WinDefWindowProc, 16, TRUE},
        {"no window data", "NoData", WinDefWindowProc, 0, TRUE},
        {"null name", nullptr, WinDefWindowProc, 4, FALSE},
        {"empty name", "", WinDefWindowProc, 4, FALSE},
        {"predefined name", "#3", WinDefWindowProc, 4, FALSE},
        {"class id", WC_ID(WC_BUTTON), WinDefWindowProc, 4, FALSE},
        {"no procedure", "NoProc", nullptr, 4, FALSE},
        {"too much data", "Huge", WinDefWindowProc, 0x10001, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinRegisterClass(hab, c.name, c.proc, 0, c.cb), c.ok) << c.what;

    // Registering again replaces the class for windows created later.
    ASSERT_TRUE(WinRegisterClass(hab, "Plain", testProc, CS_SIZEREDRAW, 32));
    // Querying the re-registered class gives back the new procedure, style and data size.
    CLASSINFO ci{};
    ASSERT_TRUE(WinQueryClassInfo(hab, "Plain", &ci));
    EXPECT_EQ(ci.pfnWindowProc, testProc);
    EXPECT_EQ(ci.flClassStyle, CS_SIZEREDRAW);
    EXPECT_EQ(ci.cbWindowData, 32u);
    EXPECT_FALSE(WinQueryClassInfo(hab, "Unknown", &ci));
    EXPECT_FALSE(WinQueryClassInfo(hab, nullptr, &ci));

    // Class styles that describe clipping pass into the window style.
    ASSERT_TRUE(WinRegisterClass(hab, "Clipper", WinDefWindowProc, CS_CLIPCHILDREN | CS_SIZEREDRAW, 4));
    // Created with style 0, so any style bit found afterwards comes from the class.
    HWND w = WinCreateWindow(HWND_DESKTOP, "Clipper", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    // CS_CLIPCHILDREN becomes WS_CLIPCHILDREN, while CS_SIZEREDRAW adds no window style bit.
    EXPECT_EQ(WinQueryWindowULong(w, QWL_STYLE), WS_CLIPCHILDREN);
    char name[8];
    // Returns the count copied without the terminator; 8 bytes hold the 7 characters of "Clipper"
    // plus the terminator.
    EXPECT_EQ(WinQueryClassName(w, sizeof name, name), 7);
    EXPECT_STREQ(name, "Clipper");
    EXPECT_EQ(WinQueryClassName(w, 4, name), 3);  // cut to the buffer, like window text
    EXPECT_STREQ(name, "Cli");
}

TEST_F(WmWindowTest, PredefinedClassesByIdAndName)
{
    // A number no one registers, fresh on every repetition of the test.
    static ULONG number = 0xE000;
    // classId and name spell one class two ways: WC_ID of classId and "#" followed by the same
    // number.
    ULONG classId = 0xFFFF0000 | ++number;
    std::string name = "#" + std::to_string(number);
    // An unregistered predefined class cannot be created.
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, WC_ID(classId), "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr), 0u);
    // registerSystemClass takes '#'-number names; the plain name on the next line is refused.
    ASSERT_TRUE(plat::wm::registerSystemClass(name.c_str(), testProc, 0, 0));
    EXPECT_FALSE(plat::wm::registerSystemClass("NotPredefined", testProc, 0, 0));
    HWND byId = WinCreateWindow(HWND_DESKTOP, WC_ID(classId), "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    // Creating by id and by name both reach the class just registered.
    HWND byName = WinCreateWindow(HWND_DESKTOP, name.c_str(), "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_NE(byId, 0u);
    ASSERT_NE(byName, 0u);
    char buf[16];
    WinQueryClassName(byId, sizeof buf, buf);
    // A window created by id still reports the '#' name as its class.
    EXPECT_EQ(buf, name);
    // QWL_USER holds a pointer in every predefined class.
    int object = 0;
    EXPECT_TRUE(WinSetWindowPtr(byId, QWL_USER, &object));
    EXPECT_EQ(WinQueryWindowPtr(byId, QWL_USER), &object);

    // The frame class gets room for the frame words.
    ASSERT_TRUE(plat::wm::registerSystemClass("#1", testProc, 0, 0));
    CLASSINFO ci{};
    ASSERT_TRUE(WinQueryClassInfo(hab, WC_ID(WC_FRAME), &ci));
    // At least 24 bytes, so that frame words such as QWS_FLAGS and QWS_YMINIMIZE, set below, fit.
    EXPECT_GE(ci.cbWindowData, 24u);
    EXPECT_TRUE(ci.flClassStyle & CS_FRAME);
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_ID(WC_FRAME), "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    // Both frame words accept writes, QWS_YMINIMIZE even the largest USHORT value.
    EXPECT_TRUE(WinSetWindowUShort(frame, QWS_FLAGS, FF_DLGDISMISSED));
    EXPECT_TRUE(WinSetWindowUShort(frame, QWS_YMINIMIZE, 0xFFFF));
    EXPECT_EQ(WinQueryWindowUShort(frame, QWS_FLAGS), FF_DLGDISMISSED);
}

TEST_F(WmWindowTest, WindowWords)
{
    HWND w = makeWindow(HWND_DESKTOP);  // 16 bytes of window data
    int a = 0, b = 0;
    // Range checks: index >= 0 and the word inside the window data.
    struct Case {
        const char* what;
        std::function<BOOL()> call;
        BOOL ok;
    };
    // With 16 bytes a word fits when offset plus size is at most 16: a ULONG at 12 ends at 16, at
    // 13 it would end at 17; a USHORT fits at 14, not at 15. Pointers succeed at 8 and fail at 9,
    // as for an 8-byte pointer. The negative offsets fail, and the desktop takes no words.
    const Case cases[] = {
        {"pointer at 0", [&] { return WinSetWindowPtr(w, 0, &a); }, TRUE},
        {"pointer at 8", [&] { return WinSetWindowPtr(w, 8, &b); }, TRUE},
        {"pointer at 9", [&] { return WinSetWindowPtr(w, 9, &b); }, FALSE},
        {"pointer at -5", [&] { return WinSetWindowPtr(w, -5, &b); }, FALSE},
        {"ulong at 12", [&] { return WinSetWindowULong(w, 12, 1); }, TRUE},
        {"ulong at 13", [&] { return WinSetWindowULong(w, 13, 1); }, FALSE},
        {"ushort at 14", [&] { return WinSetWindowUShort(w, 14, 1); }, TRUE},
        {"ushort at 15", [&] { return WinSetWindowUShort(w, 15, 1); }, FALSE},
        {"ulong at -9", [&] { return WinSetWindowULong(w, -9, 1); }, FALSE},
        {"desktop words", [&] { return WinSetWindowULong(HWND_DESKTOP, 0, 1); }, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.ok) << c.what;

    // Words of different sizes share the data without clobbering each other,
    // also across the 8-byte cells the layer keeps them in.
    ASSERT_TRUE(WinSetWindowPtr(w, 0, &a));
    // Fills bytes 8 to 11, right after the pointer in bytes 0 to 7.
    ASSERT_TRUE(WinSetWindowULong(w, 8, 0x11223344));
    ASSERT_TRUE(WinSetWindowUShort(w, 12, 0xBEEF));
    ASSERT_TRUE(WinSetWindowUShort(w, 14, 0xCAFE));
    EXPECT_EQ(WinQueryWindowPtr(w, 0), &a);
    EXPECT_EQ(WinQueryWindowULong(w, 8), 0x11223344u);
    // Read as one ULONG, bytes 12 to 15 join the two USHORTs low half first: 0xBEEF at 12 and
    // 0xCAFE at 14 give 0xCAFEBEEF.
    EXPECT_EQ(WinQueryWindowULong(w, 12), 0xCAFEBEEFu);
    ASSERT_TRUE(WinSetWindowULong(w, 6, 0xA1B2C3D4));  // spans two cells
    EXPECT_EQ(WinQueryWindowULong(w, 6), 0xA1B2C3D4u);
    // The write covered bytes 6 to 9 only, so bytes 10 and 11 still hold 0x1122, the upper half of
    // 0x11223344, and bytes 12 and 13 keep 0xBEEF.
    EXPECT_EQ(WinQueryWindowUShort(w, 10), 0x1122);
    EXPECT_EQ(WinQueryWindowUShort(w, 12), 0xBEEF);

    // The layer's own words.
    EXPECT_TRUE(WinSetWindowUShort(w, QWS_ID, 42));
    // The USHORT id also reads back through a ULONG query, and WinWindowFromID finds the window by
    // it among the desktop's children.
    EXPECT_EQ(WinQueryWindowULong(w, QWS_ID), 42u);
    EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, 42), w);
    ULONG style = WinQueryWindowULong(w, QWL_STYLE);
    EXPECT_TRUE(style & WS_VISIBLE);
    // The style is writable as a plain word and reads back exactly as written.
    EXPECT_TRUE(WinSetWindowULong(w, QWL_STYLE, style | WS_SYNCPAINT));
    EXPECT_EQ(WinQueryWindowULong(w, QWL_STYLE), style | WS_SYNCPAINT);
    // QWL_HMQ reports the queue the fixture created on this thread.
    EXPECT_EQ(WinQueryWindowULong(w, QWL_HMQ), hmq);
}

TEST_F(WmWindowTest, StaleAndSpecialHandlesFailHarmlessly)
{
    // Every call below gets the destroyed handle and must report failure.
    HWND w = makeWindow(HWND_DESKTOP);
    ASSERT_TRUE(WinDestroyWindow(w));
    RECTL r{};
    SWP swp{};
    // Starts non-empty so the failing text query is seen to empty the buffer.
    char buf[8] = "x";
    EXPECT_EQ(WinSendMsg(w, WM_USER, nullptr, nullptr), nullptr);
    EXPECT_FALSE(WinPostMsg(w, WM_USER, nullptr, nullptr));
    EXPECT_FALSE(WinSetWindowPos(w, 0, 0, 0, 10, 10, SWP_SIZE));
    EXPECT_FALSE(WinQueryWindowPos(w, &swp));
    EXPECT_FALSE(WinQueryWindowRect(w, &r));
    EXPECT_EQ(WinQueryWindowPtr(w, 0), nullptr);
    EXPECT_FALSE(WinSetWindowULong(w, 0, 1));
    EXPECT_EQ(WinQueryWindow(w, QW_PARENT), 0u);
    EXPECT_EQ(WinSubclassWindow(w, testProc), nullptr);
    EXPECT_EQ(WinQueryWindowText(w, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(WinDestroyWindow(w));
    EXPECT_FALSE(WinInvalidateRect(w, nullptr, FALSE));
    // 0 means no timer was started.
    EXPECT_EQ(WinStartTimer(hab, w, 1, 10), 0u);
    EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, w));
    // Handles are never reused.
    HWND next = makeWindow(HWND_DESKTOP);
    EXPECT_NE(next, w);
    EXPECT_FALSE(WinIsWindow(hab, w));
    // The desktop and the object window stay.
    EXPECT_FALSE(WinDestroyWindow(HWND_DESKTOP));
    EXPECT_FALSE(WinDestroyWindow(HWND_OBJECT));
    EXPECT_TRUE(WinIsWindow(hab, HWND_DESKTOP));
    EXPECT_TRUE(WinIsWindow(hab, HWND_OBJECT));
    EXPECT_EQ(WinQueryDesktopWindow(hab, 0), HWND_DESKTOP);
    EXPECT_EQ(WinQueryObjectWindow(HWND_DESKTOP), HWND_OBJECT);
}

TEST_F(WmWindowTest, Relations)
{
    // The trailing arguments are style, position, size and id: a has id 1 and its children 11, 12
    // and 13.
    HWND a = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100, 1);
    HWND c1 = makeWindow(a, WS_VISIBLE, 0, 0, 10, 10, 11);
    HWND c2 = makeWindow(a, WS_VISIBLE, 0, 0, 10, 10, 12);
    // c3 is owned by c1 and placed with HWND_BOTTOM, so it ends below its older siblings instead
    // of on top.
    HWND c3 = makeWindow(a, WS_VISIBLE, 0, 0, 10, 10, 13, c1, HWND_BOTTOM);
    // Parented to the object window, which QW_PARENT reports back.
    HWND obj = makeWindow(HWND_OBJECT, 0);
    // z-order: c2 (top), c1, c3 (inserted at the bottom)
    struct Case {
        HWND hwnd;
        LONG cmd;
        HWND expected;
    };
    // QW_NEXT walks down the z-order and QW_PREV up; 0 marks either end, a window with no owner,
    // and the unknown command 99.
    const Case cases[] = {
        {a, QW_TOP, c2},          {a, QW_BOTTOM, c3},        {c2, QW_NEXT, c1},   {c1, QW_NEXT, c3},
        {c3, QW_NEXT, 0},         {c2, QW_PREV, 0},          {c3, QW_PREV, c1},   {c1, QW_PARENT, a},
        {a, QW_PARENT, HWND_DESKTOP}, {obj, QW_PARENT, HWND_OBJECT}, {c3, QW_OWNER, c1}, {c3, QW_FRAMEOWNER, c1},
        {c1, QW_OWNER, 0},        {a, 99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinQueryWindow(c.hwnd, c.cmd), c.expected) << "window " << c.hwnd << " cmd " << c.cmd;

    EXPECT_EQ(WinWindowFromID(a, 13), c3);
    EXPECT_EQ(WinWindowFromID(a, 99), 0u);
    EXPECT_TRUE(WinIsChild(c1, a));
    // Holds for any ancestor, the desktop included.
    EXPECT_TRUE(WinIsChild(c1, HWND_DESKTOP));
    EXPECT_FALSE(WinIsChild(a, c1));

    // Reparenting: cycles are refused; the window lands on top of its new siblings.
    EXPECT_FALSE(WinSetParent(a, c1, FALSE));
    EXPECT_FALSE(WinSetParent(a, a, FALSE));
    // After the move c3 is c2's only child, and a keeps c2 and c1 with c1 at the bottom.
    EXPECT_TRUE(WinSetParent(c3, c2, FALSE));
    EXPECT_EQ(WinQueryWindow(c3, QW_PARENT), c2);
    EXPECT_EQ(WinQueryWindow(a, QW_BOTTOM), c1);
    EXPECT_TRUE(WinSetParent(c3, HWND_DESKTOP, FALSE));
    EXPECT_EQ(WinQueryWindow(c3, QW_PARENT), HWND_DESKTOP);

    // An owner that is destroyed no longer answers.
    EXPECT_TRUE(WinSetOwner(c2, c1));
    EXPECT_EQ(WinQueryWindow(c2, QW_OWNER), c1);
    // An unknown handle is refused as owner and c1 stays the owner.
    EXPECT_FALSE(WinSetOwner(c2, 0xDEAD0));
    EXPECT_FALSE(WinSetOwner(c1, c2));  // would close a cycle
    EXPECT_FALSE(WinSetOwner(c1, c1));
    WinDestroyWindow(c1);
    // Destroying c1 clears c2's owner to 0.
    EXPECT_EQ(WinQueryWindow(c2, QW_OWNER), 0u);
    // The desktop is accepted as an owner.
    EXPECT_TRUE(WinSetOwner(c2, HWND_DESKTOP));
    EXPECT_EQ(WinQueryWindow(c2, QW_OWNER), HWND_DESKTOP);
}

TEST_F(WmWindowTest, EnumerationIsASnapshot)
{
    HWND a = makeWindow(HWND_DESKTOP);
    HWND c1 = makeWindow(a);
    HWND c2 = makeWindow(a);
    HWND c3 = makeWindow(a);
    // Lists a's children as they were at this point, topmost first: c3, c2, c1.
    HENUM e = WinBeginEnumWindows(a);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(WinGetNextWindow(e), c3);
    WinDestroyWindow(c2);      // gone since the snapshot: skipped
    HWND c4 = makeWindow(a);   // born after it: not listed
    EXPECT_EQ(WinGetNextWindow(e), c1);
    // 0 ends the list.
    EXPECT_EQ(WinGetNextWindow(e), 0u);
    EXPECT_TRUE(WinEndEnumWindows(e));
    // A second end fails, and the enumeration gives nothing afterwards.
    EXPECT_FALSE(WinEndEnumWindows(e));
    EXPECT_EQ(WinGetNextWindow(e), 0u);
    // c4 was created even while the enumeration was open.
    EXPECT_NE(c4, 0u);
    // Enumerating an unknown handle gives 0.
    EXPECT_EQ(WinBeginEnumWindows(0xDEAD0), 0u);
}

TEST_F(WmWindowTest, TextTravelsThroughTheWindowProcedure)
{
    HWND w = makeWindow(HWND_DESKTOP);
    SpyStart(w);
    // Setting sends WM_SETWINDOWPARAMS, and each query of text or length sends
    // WM_QUERYWINDOWPARAMS, as the sequence below checks.
    EXPECT_TRUE(WinSetWindowText(w, "Format build"));
    char buf[64];
    // Returns the character count without the terminator: 12 for "Format build".
    EXPECT_EQ(WinQueryWindowText(w, sizeof buf, buf), 12);
    EXPECT_STREQ(buf, "Format build");
    EXPECT_EQ(WinQueryWindowTextLength(w), 12);
    EXPECT_SEQUENCE(w, {}, {{WM_SETWINDOWPARAMS, SPY_SENT}, {WM_QUERYWINDOWPARAMS, SPY_SENT},
                            {WM_QUERYWINDOWPARAMS, SPY_SENT}});
    // 7 bytes leave room for 6 characters and the terminator.
    char small[7];
    EXPECT_EQ(WinQueryWindowText(w, sizeof small, small), 6);  // cut to the buffer
    EXPECT_STREQ(small, "Format");
    // A zero-length buffer gets nothing.
    EXPECT_EQ(WinQueryWindowText(w, 0, small), 0);
    // Null text is accepted and leaves the window with no text.
    EXPECT_TRUE(WinSetWindowText(w, nullptr));
    EXPECT_EQ(WinQueryWindowTextLength(w), 0);

    // A window that owns its text answers for it.
    setScript([](HWND, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        if (msg != WM_QUERYWINDOWPARAMS)
            return std::nullopt;
        auto* p = static_cast<WNDPARAMS*>(mp1);
        // With WPM_TEXT the caller wants the characters, copied up to cchText; otherwise only the
        // length is asked for. Both answers give 4.
        if (p->fsStatus & WPM_TEXT) {
            std::strncpy(p->pszText, "mine", p->cchText);
            p->cchText = 4;
        } else {
            p->cchText = 4;
        }
        // TRUE tells the caller the query was answered.
        return MRFROMLONG(TRUE);
    });
    EXPECT_EQ(WinQueryWindowText(w, sizeof buf, buf), 4);
    EXPECT_STREQ(buf, "mine");
}

TEST_F(WmWindowTest, PresentationParameters)
{
    HWND owner = makeWindow(HWND_DESKTOP);
    // Creation parameters: one colour, then a record that runs past the block.
    BYTE block[4 + 12 + 8] = {};
    // cb is 24 minus 4, or 20, the bytes after the count itself.
    ULONG cb = sizeof block - 4, id = PP_FOREGROUNDCOLOR, n = 4, rgb = 0x00FF8000, id2 = PP_BORDERCOLOR, n2 = 100;
    std::memcpy(block, &cb, 4);
    std::memcpy(block + 4, &id, 4);
    std::memcpy(block + 8, &n, 4);
    std::memcpy(block + 12, &rgb, 4);
    std::memcpy(block + 16, &id2, 4);
    std::memcpy(block + 20, &n2, 4);
    // The block is passed as the last argument, the presentation parameters.
    HWND w = WinCreateWindow(HWND_DESKTOP, kTestClass, "", 0, 0, 0, 0, 0, owner, HWND_TOP, 0, nullptr, block);
    ASSERT_NE(w, 0u);
    ULONG value = 0, found = 0;
    // Returns the data length, 4 for the colour, and reports in found which id matched.
    EXPECT_EQ(WinQueryPresParam(w, PP_FOREGROUNDCOLOR, 0, &found, sizeof value, &value, 0), 4u);
    EXPECT_EQ(value, rgb);
    EXPECT_EQ(found, PP_FOREGROUNDCOLOR);
    // The overlong border record was not kept, while the colour record before it was.
    EXPECT_EQ(WinQueryPresParam(w, PP_BORDERCOLOR, 0, nullptr, sizeof value, &value, 0), 0u);

    SpyStart(w);
    const char font[] = "10.Helv";
    // Set on the owner, not on w, so w can only get it by inheritance; sizeof font is 8 with the
    // terminator.
    ASSERT_TRUE(WinSetPresParam(owner, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
    ULONG bg = 7;
    ASSERT_TRUE(WinSetPresParam(w, PP_BACKGROUNDCOLOR, sizeof bg, &bg));
    // Only w's own change notifies w, with the id in mp1; the owner's font change sent nothing to
    // w.
    EXPECT_SEQUENCE(w, {}, {{WM_PRESPARAMCHANGED, SPY_SENT, MPFROMLONG(PP_BACKGROUNDCOLOR)}});

    char buf[32];
    // Inherited from the owner unless asked not to; id2 is the fallback.
    EXPECT_EQ(WinQueryPresParam(w, PP_FONTNAMESIZE, 0, &found, sizeof buf, buf, 0), sizeof font);
    EXPECT_STREQ(buf, font);
    EXPECT_EQ(WinQueryPresParam(w, PP_FONTNAMESIZE, 0, &found, sizeof buf, buf, QPF_NOINHERIT), 0u);
    // PP_HILITEBACKGROUNDCOLOR is not set, so the second id, PP_BACKGROUNDCOLOR, answers and found
    // names it.
    EXPECT_EQ(WinQueryPresParam(w, PP_HILITEBACKGROUNDCOLOR, PP_BACKGROUNDCOLOR, &found, sizeof value, &value, 0), 4u);
    EXPECT_EQ(found, PP_BACKGROUNDCOLOR);
    // 3 bytes cannot hold the 8-byte font name, so nothing is returned.
    EXPECT_EQ(WinQueryPresParam(w, PP_FONTNAMESIZE, 0, &found, 3, buf, 0), 0u);  // too small: refused
    // A value of length 0 is refused.
    EXPECT_FALSE(WinSetPresParam(w, PP_FONTNAMESIZE, 0, buf));

    // Cleared so the next sequence holds only the removal's notice.
    SpyClear();
    EXPECT_TRUE(WinRemovePresParam(w, PP_BACKGROUNDCOLOR));
    // Removing a parameter that is no longer set fails and sends nothing.
    EXPECT_FALSE(WinRemovePresParam(w, PP_BACKGROUNDCOLOR));
    EXPECT_SEQUENCE(w, {}, {{WM_PRESPARAMCHANGED, SPY_SENT, MPFROMLONG(PP_BACKGROUNDCOLOR)}});
}

TEST_F(WmWindowTest, DefaultProcedure)
{
    HWND owner = makeWindow(HWND_DESKTOP);
    // w is owned by owner; the trailing arguments give a visible 10 by 10 window with id 0.
    HWND w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10, 0, owner);
    SpyStart(owner);
    // Help requests and keys nobody handles travel to the owner.
    WinSendMsg(w, WM_HELP, MPFROMSHORT(3), nullptr);
    WinSendMsg(w, WM_CHAR, MPFROMSHORT(1), MPFROMSHORT(27));
    WinSendMsg(w, WM_COMMAND, MPFROMSHORT(101), nullptr);  // stays
    // WM_HELP and WM_CHAR reach the owner with mp1 unchanged; WM_COMMAND does not reach it.
    EXPECT_SEQUENCE(owner, {}, {{WM_HELP, SPY_SENT, MPFROMSHORT(3)}, {WM_CHAR, SPY_SENT, MPFROMSHORT(1)}});
    // Default handling of WM_CONTROLPOINTER returns the pointer given in mp2.
    EXPECT_EQ(WinSendMsg(w, WM_CONTROLPOINTER, MPFROMSHORT(1), MPFROMLONG(0x7F000001)), MPFROMLONG(0x7F000001));
    // Unhandled user messages give 0.
    EXPECT_EQ(WinSendMsg(w, WM_USER + 5, MPFROMSHORT(1), nullptr), nullptr);
}

TEST_F(WmWindowTest, SystemValuesAndPointers)
{
    // The desktop is 1024 by 768, matching its window rectangle below.
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
    EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), 0);
    // An unknown index gives 0.
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, 9999), 0);
    RECTL desk{};
    ASSERT_TRUE(WinQueryWindowRect(HWND_DESKTOP, &desk));
    EXPECT_EQ(desk.xRight, 1024);
    EXPECT_EQ(desk.yTop, 768);

    // The system pointers are fixed, distinct and available on a thread
    // that never initialised the window manager.
    std::vector<HPOINTER> fromThread;
    // Joined before the checks, so fromThread is complete and was written by that thread alone.
    std::thread([&] {
        for (LONG i = SPTR_ARROW; i <= SPTR_CPTR; ++i)
            fromThread.push_back(WinQuerySysPointer(HWND_DESKTOP, i, FALSE));
    }).join();
    for (LONG i = SPTR_ARROW; i <= SPTR_CPTR; ++i) {
        HPOINTER p = fromThread[i - 1];
        EXPECT_NE(p, 0u);
        EXPECT_TRUE(plat::wm::isSystemPointer(p));
        // Asking with TRUE on this thread gives the same handle the other thread got.
        EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, i, TRUE), p);
        if (i > 1) {
            // Only neighbouring ids are compared for distinctness.
            EXPECT_NE(fromThread[i - 2], p);
        }
    }
    // Id 0 and the id after SPTR_CPTR give 0.
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 0, FALSE), 0u);
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, SPTR_CPTR + 1, FALSE), 0u);
}

} // namespace
