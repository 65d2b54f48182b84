// The notebook control message by message: the owner is asked before every
// turn and told after it, may refuse or redirect a turn; deletions tell the
// owner and leave the page windows to it; page windows sit on the page area
// and show only on top; keys and clicks turn pages; texts, sizes, colours
// and help.
#include "../ctltest.h"

#include "platform/controls/notebook/notebook.h"

#include <functional>

using namespace ctltest;

namespace {

constexpr USHORT kId = 7;
constexpr USHORT kTabbed = BKA_MAJOR | BKA_AUTOPAGESIZE;

// What the owner heard: for the page-select notifications the current and
// the new page id, for a deletion the page's window and data word, for
// help the top page.
struct Note {
    USHORT code;
    ULONG a = 0;
    ULONG b = 0;
    bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Note& n)
{
    return os << "{0x" << std::hex << n.code << std::dec << ", " << n.a << ", " << n.b << "}";
}

using Notes = std::vector<Note>;

class NotebookTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        notebook = makeNotebook(0);
        ASSERT_NE(notebook, 0u);
        wmtest::setScript([this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
            if (hwnd != owner || msg != WM_CONTROL || SHORT1FROMMP(mp1) != kId)
                return std::nullopt;
            return heard(SHORT2FROMMP(mp1), mp2);
        });
    }

    HWND makeNotebook(ULONG style)
    {
        return WinCreateWindow(owner, WC_ID(WC_NOTEBOOK), "", WS_VISIBLE | style, 10, 10, 360, 260, owner, HWND_TOP,
                               kId, nullptr, nullptr);
    }

    MRESULT heard(USHORT code, MPARAM mp2)
    {
        Note n{code};
        if (code == BKN_PAGESELECTED || code == BKN_PAGESELECTEDPENDING) {
            auto* rec = static_cast<PAGESELECTNOTIFY*>(PVOIDFROMMP(mp2));
            EXPECT_EQ(rec->hwndBook, notebook);
            n.a = rec->ulPageIdCur;
            n.b = rec->ulPageIdNew;
            if (code == BKN_PAGESELECTEDPENDING && onPending)
                onPending(*rec);
        } else if (code == BKN_PAGEDELETED) {
            auto* rec = static_cast<DELETENOTIFY*>(PVOIDFROMMP(mp2));
            n.a = rec->hwndPage;
            n.b = rec->ulAppPageData;
            if (onDeleted)
                onDeleted();
        } else if (code == BKN_HELP) {
            n.a = LONGFROMMP(mp2);
        }
        notes.push_back(n);
        return MRFROMLONG(helpAnswer);
    }

    // What the owner heard since the last call.
    Notes heardSoFar()
    {
        Notes n;
        n.swap(notes);
        return n;
    }

    ULONG send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr)
    {
        return LONGFROMMR(WinSendMsg(notebook, msg, mp1, mp2));
    }
    ULONG insert(USHORT style = kTabbed, USHORT order = BKA_LAST, ULONG ref = 0)
    {
        return send(BKM_INSERTPAGE, MPFROMLONG(ref), MPFROM2SHORT(style, order));
    }
    ULONG turn(ULONG id) { return send(BKM_TURNTOPAGE, MPFROMLONG(id)); }
    ULONG top() { return send(BKM_QUERYPAGEID, nullptr, MPFROMSHORT(BKA_TOP)); }
    ULONG setWindow(ULONG id, HWND hwnd) { return send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(hwnd)); }
    RECTL pageArea()
    {
        RECTL r{};
        WinQueryWindowRect(notebook, &r);
        send(BKM_CALCPAGERECT, MPFROMP(&r), MPFROMLONG(TRUE));
        return r;
    }
    static RECTL rectOf(HWND hwnd)
    {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    }
    // A page window, child and owned of the notebook, hidden.
    HWND pageWindow() { return wmtest::makeWindow(notebook, 0, 0, 0, 40, 30, 0, notebook); }
    plat::notebook::Layout layout()
    {
        return plat::notebook::layoutOf(notebook, *plat::notebook::stateOf(notebook));
    }
    void clickAt(const RECTL& r) { click(notebook, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2); }

    HWND notebook = 0;
    Notes notes;
    std::function<void(PAGESELECTNOTIFY&)> onPending;
    std::function<void()> onDeleted;
    ULONG helpAnswer = 0;
};

// Every turn is asked for and told of, as WM_CONTROL sent to the owner.
// The owner refuses a turn with 0 and redirects it with another page id;
// an id that is no page counts as a refusal.
TEST_F(NotebookTest, TurnsAskTheOwnerFirst)
{
    const ULONG p1 = insert(), p2 = insert(), p3 = insert();
    EXPECT_EQ(heardSoFar(), (Notes{{BKN_PAGESELECTED, 0, p1}})) << "the first page comes on top";
    SpyClear();

    EXPECT_EQ(turn(p2), 1u);
    EXPECT_EQ(top(), p2);
    EXPECT_EQ(heardSoFar(), (Notes{{BKN_PAGESELECTEDPENDING, p1, p2}, {BKN_PAGESELECTED, p1, p2}}));
    EXPECT_MSGS(owner, {WM_CONTROL},
                {{WM_CONTROL, SPY_SENT, MPFROM2SHORT(kId, BKN_PAGESELECTEDPENDING)},
                 {WM_CONTROL, SPY_SENT, MPFROM2SHORT(kId, BKN_PAGESELECTED)}});

    struct Case {
        ULONG written;   // what the owner writes into the record; 0 refuses
        ULONG result;
        ULONG topAfter;
    } cases[] = {{0, 0, p2}, {999, 0, p2}, {p1, 1, p1}, {p1, 1, p1}};
    for (const Case& c : cases) {
        onPending = [&](PAGESELECTNOTIFY& rec) { rec.ulPageIdNew = c.written; };
        const ULONG before = top();
        EXPECT_EQ(turn(p3), c.result) << c.written;
        EXPECT_EQ(top(), c.topAfter) << c.written;
        Notes expected{{BKN_PAGESELECTEDPENDING, before, p3}};
        if (c.result && before != c.topAfter)
            expected.push_back({BKN_PAGESELECTED, before, c.written});
        EXPECT_EQ(heardSoFar(), expected) << c.written;
    }
    onPending = nullptr;

    // The top page and a page that is not there ask nobody.
    EXPECT_EQ(turn(top()), 1u);
    EXPECT_EQ(turn(999), 0u);
    EXPECT_EQ(turn(0), 0u);
    EXPECT_TRUE(heardSoFar().empty());
}

// Insertion orders, walking, counting and refusals; refused insertions
// change nothing.
TEST_F(NotebookTest, InsertWalkAndCount)
{
    const ULONG b = insert(), a = insert(kTabbed, BKA_FIRST), c = insert(0, BKA_NEXT, b);
    EXPECT_EQ(insert(kTabbed, BKA_NEXT, 999), 0u);
    EXPECT_EQ(insert(kTabbed, 0), 0u);
    EXPECT_EQ(send(BKM_QUERYPAGECOUNT), 3u);
    std::vector<ULONG> walk;
    for (ULONG id = send(BKM_QUERYPAGEID, nullptr, MPFROMSHORT(BKA_FIRST)); id;
         id = send(BKM_QUERYPAGEID, MPFROMLONG(id), MPFROMSHORT(BKA_NEXT)))
        walk.push_back(id);
    EXPECT_EQ(walk, (std::vector<ULONG>{a, b, c}));
    EXPECT_EQ(send(BKM_QUERYPAGEID, MPFROMLONG(a), MPFROMSHORT(BKA_PREV)), 0u);
    EXPECT_EQ(send(BKM_QUERYPAGEID, nullptr, MPFROMSHORT(BKA_LAST)), c);
    EXPECT_EQ(top(), b);

    EXPECT_EQ(send(BKM_SETPAGEDATA, MPFROMLONG(c), MPFROMLONG(0xC0FFEE)), 1u);
    EXPECT_EQ(send(BKM_QUERYPAGEDATA, MPFROMLONG(c)), 0xC0FFEEu);
    EXPECT_EQ(send(BKM_SETPAGEDATA, MPFROMLONG(999), MPFROMLONG(1)), 0u);
}

// A page's window moves into the notebook, fills the page area (or keeps
// its size at the area's top left without BKA_AUTOPAGESIZE) and shows
// only while its page is on top; the focus it held goes to the notebook.
TEST_F(NotebookTest, PageWindowsFillThePageAreaAndShowOnlyOnTop)
{
    const ULONG p1 = insert(), p2 = insert(), p3 = insert(BKA_MAJOR);
    HWND w1 = wmtest::makeWindow(owner, 0, 0, 0, 40, 30, 0, notebook);  // elsewhere: taken in
    HWND w2 = pageWindow(), w3 = pageWindow();
    ASSERT_EQ(setWindow(p1, w1), 1u);
    ASSERT_EQ(setWindow(p2, w2), 1u);
    ASSERT_EQ(setWindow(p3, w3), 1u);
    EXPECT_EQ(WinQueryWindow(w1, QW_PARENT), notebook);
    EXPECT_EQ(send(BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(p2)), w2);

    const RECTL area = pageArea();
    EXPECT_EQ(rectOf(w1), area);
    EXPECT_TRUE(WinIsWindowVisible(w1));
    EXPECT_FALSE(WinIsWindowVisible(w2));
    EXPECT_FALSE(WinIsWindowVisible(w3));

    HWND field = wmtest::makeWindow(w1, WS_VISIBLE, 1, 1, 10, 10, 1, w1);
    WinSetFocus(HWND_DESKTOP, field);
    ASSERT_EQ(turn(p2), 1u);
    EXPECT_FALSE(WinIsWindowVisible(w1));
    EXPECT_TRUE(WinIsWindowVisible(w2));
    EXPECT_EQ(rectOf(w2), area);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), notebook);

    ASSERT_EQ(turn(p3), 1u);
    EXPECT_EQ(rectOf(w3), (RECTL{area.xLeft, area.yTop - 30, area.xLeft + 40, area.yTop}));

    // One window, one page: set on another page it leaves the first.
    ASSERT_EQ(setWindow(p1, w2), 1u);
    EXPECT_EQ(send(BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(p2)), 0u);
    // Refused: an unknown page, a handle that is no window, a window that
    // holds the notebook itself.
    EXPECT_EQ(setWindow(999, w3), 0u);
    EXPECT_EQ(setWindow(p1, 0xDEAD), 0u);
    EXPECT_EQ(setWindow(p1, owner), 0u);
    EXPECT_EQ(WinQueryWindow(notebook, QW_PARENT), owner);
    // A window destroyed behind the notebook's back is not handed out.
    WinDestroyWindow(w3);
    EXPECT_EQ(send(BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(p3)), 0u);
}

// Pages are given their windows while the notebook is still hidden, the
// windows already marked visible (as a dialog loaded for a page is): only
// the top page's shows when the notebook does.
TEST_F(NotebookTest, VisiblePageWindowsOfAHiddenNotebookStayBehindTheTop)
{
    WinShowWindow(notebook, FALSE);
    const ULONG p1 = insert(), p2 = insert();
    HWND w1 = wmtest::makeWindow(notebook, WS_VISIBLE, 0, 0, 40, 30, 0, notebook);
    HWND w2 = wmtest::makeWindow(notebook, WS_VISIBLE, 0, 0, 40, 30, 0, notebook);
    ASSERT_EQ(setWindow(p1, w1), 1u);
    ASSERT_EQ(setWindow(p2, w2), 1u);
    WinShowWindow(notebook, TRUE);
    EXPECT_TRUE(WinIsWindowVisible(w1));
    EXPECT_FALSE(WinIsWindowVisible(w2));
}

// Deleting tells the owner of each page with its window and data word,
// hides the window but leaves it to the owner; when the top page goes the
// next comes on top and the owner hears so.
TEST_F(NotebookTest, DeletingTellsTheOwnerAndLeavesTheWindows)
{
    const ULONG p1 = insert(), p2 = insert(), p3 = insert();
    HWND w1 = pageWindow(), w2 = pageWindow();
    setWindow(p1, w1);
    setWindow(p2, w2);
    send(BKM_SETPAGEDATA, MPFROMLONG(p1), MPFROMLONG(11));
    heardSoFar();

    EXPECT_EQ(send(BKM_DELETEPAGE, MPFROMLONG(p1), MPFROMSHORT(BKA_SINGLE)), 1u);
    EXPECT_EQ(heardSoFar(), (Notes{{BKN_PAGEDELETED, w1, 11}, {BKN_PAGESELECTED, 0, p2}}));
    EXPECT_TRUE(WinIsWindow(hab, w1));
    EXPECT_FALSE(WinIsWindowVisible(w1));
    EXPECT_TRUE(WinIsWindowVisible(w2));
    EXPECT_EQ(top(), p2);

    EXPECT_EQ(send(BKM_DELETEPAGE, MPFROMLONG(p1), MPFROMSHORT(BKA_SINGLE)), 0u);
    EXPECT_EQ(send(BKM_DELETEPAGE, MPFROMLONG(p2), MPFROMSHORT(0x40)), 0u);
    EXPECT_TRUE(heardSoFar().empty());

    EXPECT_EQ(send(BKM_DELETEPAGE, nullptr, MPFROMSHORT(BKA_ALL)), 1u);
    EXPECT_EQ(heardSoFar(), (Notes{{BKN_PAGEDELETED, w2, 0}, {BKN_PAGEDELETED, 0, 0}}));
    EXPECT_FALSE(WinIsWindowVisible(w2));
    EXPECT_EQ(send(BKM_QUERYPAGECOUNT), 0u);
    EXPECT_EQ(top(), 0u);
    (void)p3;
}

// An owner that destroys the notebook when it hears of the first deletion
// still hears of every page, and nothing touches the notebook's record
// afterwards.
TEST_F(NotebookTest, OwnerMayDestroyTheNotebookWhileHearingOfDeletions)
{
    insert();
    insert();
    insert();
    heardSoFar();
    onDeleted = [&] {
        if (WinIsWindow(hab, notebook))
            WinDestroyWindow(notebook);
    };
    EXPECT_EQ(send(BKM_DELETEPAGE, nullptr, MPFROMSHORT(BKA_ALL)), 1u);
    EXPECT_FALSE(WinIsWindow(hab, notebook));
    EXPECT_EQ(heardSoFar().size(), 3u);
}

// Ctrl+PgDn and Ctrl+PgUp turn to the next and previous page, from the
// tabs or from inside a page; the arrows, Home and End walk the tabs
// (a page without a tab belongs to the tab before it) and only while the
// tabs have the focus. Keys turn through the owner like any turn.
TEST_F(NotebookTest, KeysTurnPages)
{
    const ULONG a = insert(), a2 = insert(BKA_AUTOPAGESIZE), b = insert(), c = insert();
    HWND inB = pageWindow();
    setWindow(b, inB);
    HWND field = wmtest::makeWindow(inB, WS_VISIBLE, 1, 1, 10, 10, 1, inB);
    WinSetFocus(HWND_DESKTOP, notebook);
    heardSoFar();

    struct Step {
        HWND at;        // 0: the focus window
        USHORT vk;
        USHORT extra;
        ULONG topAfter;
    } steps[] = {
        {0, VK_RIGHT, 0, b},          {0, VK_LEFT, 0, a},
        {0, VK_END, 0, c},            {0, VK_HOME, 0, a},
        {0, VK_PAGEDOWN, KC_CTRL, a2}, {0, VK_LEFT, 0, a},  // from a page without a tab to its section
        {0, VK_PAGEDOWN, KC_CTRL, a2}, {0, VK_DOWN, 0, b},
        {0, VK_PAGEUP, KC_CTRL, a2},   {0, VK_PAGEUP, KC_CTRL, a},
        {0, VK_PAGEUP, KC_CTRL, a},    // the first page: nowhere to go
    };
    for (const Step& s : steps) {
        key(s.at, s.vk, 0, s.extra);
        EXPECT_EQ(top(), s.topAfter) << s.vk << " " << s.extra;
    }

    // From inside a page: Ctrl+PgDn comes up the owner chain and turns;
    // an arrow the page does not use is no tab key and goes on up.
    turn(b);
    WinSetFocus(HWND_DESKTOP, field);
    SpyClear();
    key(field, VK_RIGHT);
    EXPECT_EQ(top(), b);
    EXPECT_EQ(ownerLog(WM_CHAR).size(), 2u) << "the arrow and its release reach the notebook's owner";
    key(field, VK_PAGEDOWN, 0, KC_CTRL);
    EXPECT_EQ(top(), c);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), notebook) << "the page that had the focus went away";

    // The owner may refuse a turn by key as well.
    heardSoFar();
    onPending = [](PAGESELECTNOTIFY& rec) { rec.ulPageIdNew = 0; };
    key(0, VK_HOME);
    EXPECT_EQ(top(), c);
    EXPECT_EQ(heardSoFar(), (Notes{{BKN_PAGESELECTEDPENDING, c, a}}));
    onPending = nullptr;

    // Tab from the tabs goes into the top page's window.
    turn(b);
    WinSetFocus(HWND_DESKTOP, notebook);
    key(0, VK_TAB);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inB);
}

// A click on a tab turns to its page and takes the focus to the tabs; the
// page buttons turn one page back or forward.
TEST_F(NotebookTest, ClicksOnTabsAndPageButtons)
{
    const ULONG a = insert(), loose = insert(BKA_AUTOPAGESIZE), b = insert();
    plat::notebook::Layout l = layout();
    ASSERT_EQ(l.tabs.size(), 2u);
    clickAt(l.tabs[1]);
    EXPECT_EQ(top(), b);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), notebook);
    clickAt(l.prevButton);
    EXPECT_EQ(top(), loose);
    clickAt(l.prevButton);
    EXPECT_EQ(top(), a);
    clickAt(l.prevButton);
    EXPECT_EQ(top(), a);
    clickAt(l.nextButton);
    EXPECT_EQ(top(), loose);
    clickAt(l.tabs[0]);
    EXPECT_EQ(top(), a);
    click(notebook, 3, 3);  // the margin: nothing
    EXPECT_EQ(top(), a);
}

// Tab and status-line texts are copied in and read back whole or cut to
// the buffer; sizes move the page area, which the owner hears of.
TEST_F(NotebookTest, TextsAndSizes)
{
    const ULONG p = insert(kTabbed | BKA_STATUSTEXTON);
    char text[] = "Controls";
    ASSERT_EQ(send(BKM_SETTABTEXT, MPFROMLONG(p), MPFROMP(text)), 1u);
    text[0] = 'X';  // copied, not kept
    ASSERT_EQ(send(BKM_SETSTATUSLINETEXT, MPFROMLONG(p), MPFROMP("Page 1 of 1")), 1u);
    EXPECT_EQ(send(BKM_SETTABTEXT, MPFROMLONG(999), MPFROMP("x")), 0u);

    char buffer[6];
    BOOKTEXT query{buffer, sizeof buffer};
    struct Case {
        ULONG msg;
        BOOKTEXT* arg;
        ULONG result;
        const char* text;
    } cases[] = {
        {BKM_QUERYTABTEXT, &query, 5, "Contr"},
        {BKM_QUERYSTATUSLINETEXT, &query, 5, "Page "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send(c.msg, MPFROMLONG(p), MPFROMP(c.arg)), c.result);
        EXPECT_STREQ(buffer, c.text);
    }
    BOOKTEXT length{nullptr, 0};
    EXPECT_EQ(send(BKM_QUERYTABTEXT, MPFROMLONG(p), MPFROMP(&length)), 8u);
    EXPECT_EQ(send(BKM_QUERYSTATUSLINETEXT, MPFROMLONG(p), nullptr), 0u);

    // The conversions are each other's inverse.
    RECTL r{5, 6, 305, 206};
    ASSERT_EQ(send(BKM_CALCPAGERECT, MPFROMP(&r), MPFROMLONG(TRUE)), 1u);
    const RECTL page = r;
    send(BKM_CALCPAGERECT, MPFROMP(&r), MPFROMLONG(FALSE));
    EXPECT_EQ(r, (RECTL{5, 6, 305, 206}));
    EXPECT_EQ(send(BKM_CALCPAGERECT, nullptr, MPFROMLONG(TRUE)), 0u);

    // Wider tabs on the right take that much from the page area.
    heardSoFar();
    const RECTL before = pageArea();
    ASSERT_EQ(send(BKM_SETDIMENSIONS, MPFROM2SHORT(150, 30), MPFROMSHORT(BKA_MAJORTAB)), 1u);
    const RECTL after = pageArea();
    EXPECT_EQ(before.xRight - after.xRight, 150 - plat::notebook::defaultMetrics(16).tab.cx);
    EXPECT_EQ(heardSoFar(), (Notes{{BKN_NEWPAGESIZE}}));
    EXPECT_EQ(send(BKM_SETDIMENSIONS, MPFROM2SHORT(0, 30), MPFROMSHORT(BKA_MAJORTAB)), 0u);
    EXPECT_EQ(send(BKM_SETDIMENSIONS, MPFROM2SHORT(10, 30), MPFROMSHORT(0x80)), 0u);
    EXPECT_TRUE(heardSoFar().empty());
    (void)page;
}

// Colours reach the drawing: the page and the tabs in the colours set, as
// RGB or as an index; CLR_DEFAULT brings the system colour back. Every
// side and tab shape draws its front tab in the page's colour.
TEST_F(NotebookTest, ColoursAndTheFrontTabForEveryStyle)
{
    const ULONG styles[] = {0, BKS_MAJORTABLEFT | BKS_ROUNDEDTABS, BKS_MAJORTABTOP | BKS_POLYGONTABS | BKS_SPIRALBIND,
                            BKS_MAJORTABBOTTOM | BKS_BACKPAGESTL, BKS_TABBEDDIALOG};
    for (ULONG style : styles) {
        SCOPED_TRACE(style);
        WinDestroyWindow(notebook);
        notebook = makeNotebook(style);
        insert();
        insert();
        ASSERT_EQ(send(BKM_SETNOTEBOOKCOLORS, MPFROMLONG(0x00336699), MPFROMSHORT(BKA_BACKGROUNDPAGECOLOR)), 1u);
        ASSERT_EQ(send(BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_RED), MPFROMSHORT(BKA_BACKGROUNDMAJORCOLORINDEX)), 1u);
        WinUpdateWindow(notebook);
        const plat::notebook::Layout l = layout();
        const RECTL& area = l.page;
        auto centre = [&](const RECTL& r) { return pelOf(notebook, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2); };
        EXPECT_EQ(centre(area) & 0xFFFFFF, 0x336699u);
        EXPECT_EQ(centre(l.tabs[0]) & 0xFFFFFF, 0x336699u) << "the front tab is part of the page";
        EXPECT_EQ(centre(l.tabs[1]) & 0xFFFFFF, 0xFF0000u);
    }
    ASSERT_EQ(send(BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(CLR_DEFAULT)),
                   MPFROMSHORT(BKA_BACKGROUNDPAGECOLOR)), 1u);
    WinUpdateWindow(notebook);
    const RECTL area = layout().page;
    EXPECT_EQ(pelOf(notebook, (area.xLeft + area.xRight) / 2, (area.yBottom + area.yTop) / 2) & 0xFFFFFF,
              static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0)) & 0xFFFFFF);
    EXPECT_EQ(send(BKM_SETNOTEBOOKCOLORS, MPFROMLONG(0), MPFROMSHORT(0x99)), 0u);
}

// Help asked of the notebook goes to its owner as BKN_HELP with the top
// page; an owner that does not answer gets the help request itself next.
TEST_F(NotebookTest, HelpGoesToTheOwner)
{
    const ULONG p = insert();
    heardSoFar();
    SpyClear();
    helpAnswer = TRUE;
    WinSendMsg(notebook, WM_HELP, MPFROMSHORT(1), nullptr);
    EXPECT_EQ(heardSoFar(), (Notes{{BKN_HELP, p}}));
    EXPECT_TRUE(ownerLog(WM_HELP).empty());
    helpAnswer = FALSE;
    WinSendMsg(notebook, WM_HELP, MPFROMSHORT(1), nullptr);
    EXPECT_EQ(heardSoFar(), (Notes{{BKN_HELP, p}}));
    EXPECT_EQ(ownerLog(WM_HELP).size(), 1u);
}

} // namespace
