// The notebook control "#40": pages behind major tabs, one on top at a
// time, each with an optional window that the notebook places on its page
// area and shows only while the page is on top.
//
// The owner hears of every turn twice: BKN_PAGESELECTEDPENDING before (it
// may write another page id into the record, or 0 to refuse the turn) and
// BKN_PAGESELECTED after. Deleting a page tells the owner with
// BKN_PAGEDELETED and leaves the page's window to it. The owner may do
// anything during a notification, destroy the notebook included: the
// record is re-read after every send.
#include "platform/controls/notebook/notebook.h"

#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlwindow.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <cstring>

namespace plat::notebook {

namespace {

using plat::controls::kStateWord;
using plat::controls::kWindowData;

// WM_CONTROL to the owner with a record or a value in mp2.
MRESULT notify(HWND hwnd, USHORT code, MPARAM mp2)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (!owner)
        return nullptr;
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), mp2);
}

bool isWindow(HWND hwnd)
{
    return hwnd && WinIsWindow(0, hwnd);
}

// A page window that held the focus gives it to the notebook before it is
// hidden, so that the keyboard stays in the notebook.
void takeFocusFrom(HWND hwnd, HWND page)
{
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (isWindow(page) && focus && (focus == page || WinIsChild(focus, page)))
        WinSetFocus(HWND_DESKTOP, hwnd);
}

void hidePage(HWND hwnd, HWND page)
{
    if (!isWindow(page))
        return;
    takeFocusFrom(hwnd, page);
    WinShowWindow(page, FALSE);
}

// The owner hears that the top page changed without a turn it could refuse
// (the old top page was deleted, or the first page came).
void announceTop(HWND hwnd, ULONG previous)
{
    State* st = stateOf(hwnd);
    if (!st || st->model.top() == 0)
        return;
    PAGESELECTNOTIFY rec{hwnd, previous, st->model.top()};
    notify(hwnd, BKN_PAGESELECTED, &rec);
}

MRESULT insertPage(HWND hwnd, State& st, MPARAM mp1, MPARAM mp2)
{
    bool first = st.model.count() == 0;
    ULONG id = st.model.insert(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), LONGFROMMP(mp1));
    if (!id)
        return MRFROMLONG(0);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    if (first)
        announceTop(hwnd, 0);
    return MRFROMLONG(id);
}

MRESULT deletePages(HWND hwnd, State& st, ULONG id, USHORT how)
{
    const ULONG oldTop = st.model.top();
    std::vector<Page> gone;
    if (how == BKA_ALL) {
        gone = st.model.removeAll();
    } else if (how == BKA_SINGLE) {
        Page page;
        if (!st.model.remove(id, &page))
            return MRFROMLONG(FALSE);
        gone.push_back(page);
    } else {
        return MRFROMLONG(FALSE);
    }
    for (const Page& page : gone)
        hidePage(hwnd, page.hwnd);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    const bool topGone = oldTop != 0 && stateOf(hwnd) && stateOf(hwnd)->model.top() != oldTop;
    if (topGone)
        placePages(hwnd);
    // The owner and our id are read now: the owner may destroy the notebook
    // while it hears of the first deletions and must still hear of all.
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    USHORT ownId = WinQueryWindowUShort(hwnd, QWS_ID);
    for (const Page& page : gone) {
        DELETENOTIFY rec{hwnd, isWindow(page.hwnd) ? page.hwnd : 0, page.data, 0};
        if (owner)
            WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(ownId, BKN_PAGEDELETED), &rec);
    }
    if (topGone)
        announceTop(hwnd, 0);
    return MRFROMLONG(TRUE);
}

MRESULT setPageWindow(HWND hwnd, State& st, ULONG id, HWND page)
{
    Page* p = st.model.find(id);
    if (!p || (page && !isWindow(page)))
        return MRFROMLONG(FALSE);
    if (page && WinQueryWindow(page, QW_PARENT) != hwnd && !WinSetParent(page, hwnd, FALSE))
        return MRFROMLONG(FALSE);  // the notebook itself or one of its parents
    HWND old = p->hwnd;
    p->hwnd = page;
    // One window, one page: a window moved here leaves the page it was on.
    for (const Page& other : st.model.pages())
        if (other.id != id && page && other.hwnd == page)
            st.model.find(other.id)->hwnd = 0;
    if (old && old != page)
        hidePage(hwnd, old);
    placePages(hwnd);
    return MRFROMLONG(TRUE);
}

// BKM_QUERYTABTEXT and BKM_QUERYSTATUSLINETEXT.
MRESULT queryText(const std::string& text, BOOKTEXT* out)
{
    if (!out)
        return MRFROMLONG(0);
    if (!out->pString || out->textLen == 0)
        return MRFROMLONG(static_cast<ULONG>(text.size()));
    size_t n = std::min<size_t>(text.size(), out->textLen - 1u);
    std::memcpy(out->pString, text.data(), n);
    out->pString[n] = '\0';
    return MRFROMLONG(static_cast<ULONG>(n));
}

MRESULT setText(HWND hwnd, State& st, ULONG msg, ULONG id, PCSZ text)
{
    Page* p = st.model.find(id);
    if (!p)
        return MRFROMLONG(FALSE);
    (msg == BKM_SETTABTEXT ? p->tabText : p->statusText) = text ? text : "";
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

MRESULT setDimensions(HWND hwnd, State& st, MPARAM mp1, USHORT what)
{
    SIZEL size{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
    if (size.cx <= 0 || size.cy <= 0)
        return MRFROMLONG(FALSE);
    if (what == BKA_MAJORTAB)
        st.tab = size;
    else if (what == BKA_PAGEBUTTON)
        st.pageButton = size;
    else
        return MRFROMLONG(FALSE);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    placePages(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT setColours(HWND hwnd, State& st, LONG value, USHORT region)
{
    Colour* target;
    switch (region) {
    case BKA_BACKGROUNDPAGECOLORINDEX:
    case BKA_BACKGROUNDPAGECOLOR:
        target = &st.pageBackground;
        break;
    case BKA_BACKGROUNDMAJORCOLORINDEX:
    case BKA_BACKGROUNDMAJORCOLOR:
        target = &st.tabBackground;
        break;
    case BKA_FOREGROUNDMAJORCOLORINDEX:
    case BKA_FOREGROUNDMAJORCOLOR:
        target = &st.tabText;
        break;
    default:
        return MRFROMLONG(FALSE);
    }
    const bool index = region == BKA_BACKGROUNDPAGECOLORINDEX || region == BKA_BACKGROUNDMAJORCOLORINDEX ||
                       region == BKA_FOREGROUNDMAJORCOLORINDEX;
    if (value == CLR_DEFAULT) {
        *target = Colour{};
    } else if (index) {
        HPS hps = WinGetPS(hwnd);
        LONG rgb = GpiQueryRGBColor(hps, 0, value);
        WinReleasePS(hps);
        if (rgb < 0)
            return MRFROMLONG(FALSE);
        *target = Colour{true, rgb};
    } else {
        *target = Colour{true, value & 0xFFFFFF};
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

MRESULT calcPageRect(HWND hwnd, State& st, RECTL* r, bool toPage)
{
    if (!r)
        return MRFROMLONG(FALSE);
    Insets in = pageInsets(WinQueryWindowULong(hwnd, QWL_STYLE), metricsOf(hwnd, st));
    LONG sign = toPage ? 1 : -1;
    r->xLeft += sign * in.left;
    r->yBottom += sign * in.bottom;
    r->xRight -= sign * in.right;
    r->yTop -= sign * in.top;
    r->xRight = std::max(r->xRight, r->xLeft);
    r->yTop = std::max(r->yTop, r->yBottom);
    return MRFROMLONG(TRUE);
}

// WM_HELP: the owner hears BKN_HELP; one that does not answer lets the
// request go on up the owner chain.
MRESULT help(HWND hwnd, State& st, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (notify(hwnd, BKN_HELP, MPFROMLONG(st.model.top())))
        return nullptr;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT bookMessage(HWND hwnd, State& st, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case BKM_CALCPAGERECT:
        return calcPageRect(hwnd, st, static_cast<RECTL*>(PVOIDFROMMP(mp1)), LONGFROMMP(mp2) != 0);
    case BKM_DELETEPAGE:
        return deletePages(hwnd, st, LONGFROMMP(mp1), SHORT1FROMMP(mp2));
    case BKM_INSERTPAGE:
        return insertPage(hwnd, st, mp1, mp2);
    case BKM_QUERYPAGECOUNT:
        return MRFROMLONG(static_cast<ULONG>(st.model.count()));
    case BKM_TURNTOPAGE:
        return MRFROMLONG(turnTo(hwnd, LONGFROMMP(mp1)) ? TRUE : FALSE);
    case BKM_QUERYPAGEID:
        return MRFROMLONG(st.model.query(LONGFROMMP(mp1), SHORT1FROMMP(mp2)));
    case BKM_QUERYPAGEDATA: {
        const Page* p = st.model.find(LONGFROMMP(mp1));
        return MRFROMLONG(p ? p->data : 0);
    }
    case BKM_SETPAGEDATA: {
        Page* p = st.model.find(LONGFROMMP(mp1));
        if (p)
            p->data = LONGFROMMP(mp2);
        return MRFROMLONG(p ? TRUE : FALSE);
    }
    case BKM_QUERYPAGEWINDOWHWND: {
        const Page* p = st.model.find(LONGFROMMP(mp1));
        return MRFROMLONG(p && isWindow(p->hwnd) ? p->hwnd : 0);
    }
    case BKM_SETPAGEWINDOWHWND:
        return setPageWindow(hwnd, st, LONGFROMMP(mp1), HWNDFROMMP(mp2));
    case BKM_QUERYTABTEXT:
    case BKM_QUERYSTATUSLINETEXT: {
        const Page* p = st.model.find(LONGFROMMP(mp1));
        if (!p)
            return MRFROMLONG(0);
        return queryText(msg == BKM_QUERYTABTEXT ? p->tabText : p->statusText,
                         static_cast<BOOKTEXT*>(PVOIDFROMMP(mp2)));
    }
    case BKM_SETTABTEXT:
    case BKM_SETSTATUSLINETEXT:
        return setText(hwnd, st, msg, LONGFROMMP(mp1), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case BKM_SETDIMENSIONS:
        return setDimensions(hwnd, st, mp1, SHORT1FROMMP(mp2));
    case BKM_SETNOTEBOOKCOLORS:
        return setColours(hwnd, st, static_cast<LONG>(LONGFROMMP(mp1)), SHORT1FROMMP(mp2));
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT notebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    State* st = stateOf(hwnd);
    if (msg == WM_CREATE) {
        WinSetWindowPtr(hwnd, kStateWord, new State);
        return MRFROMLONG(FALSE);
    }
    if (!st)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY:
        WinSetWindowPtr(hwnd, kStateWord, nullptr);
        delete st;
        return nullptr;
    case WM_PAINT:
        paint(hwnd, *st);
        return nullptr;
    case WM_SIZE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        placePages(hwnd);
        return nullptr;
    case WM_PRESPARAMCHANGED:
        st->fontHeight = 0;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        placePages(hwnd);
        return nullptr;
    case WM_ENABLE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_SETFOCUS:
        st->focus = SHORT1FROMMP(mp2) != 0;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return buttonDown(hwnd, *st, mp1);
    case WM_CHAR:
        return character(hwnd, *st, mp1, mp2);
    case WM_HELP:
        return help(hwnd, *st, msg, mp1, mp2);
    default:
        if (msg >= BKM_CALCPAGERECT && msg <= BKM_SETNOTEBOOKCOLORS)
            return bookMessage(hwnd, *st, msg, mp1, mp2);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

const bool g_registered = plat::wm::registerSystemClass("#40", notebookProc, CS_CLIPCHILDREN, kWindowData);

} // namespace

State* stateOf(HWND hwnd)
{
    return plat::controls::stateOf<State>(hwnd);
}

Metrics metricsOf(HWND hwnd, State& st)
{
    if (st.fontHeight <= 0) {
        HPS hps = WinGetPS(hwnd);
        plat::look::prepareSpace(hwnd, hps);
        st.fontHeight = plat::look::fontHeight(hps);
        WinReleasePS(hps);
    }
    Metrics m = defaultMetrics(st.fontHeight);
    if (st.tab.cx > 0)
        m.tab = st.tab;
    if (st.pageButton.cx > 0)
        m.pageButton = st.pageButton;
    return m;
}

size_t selectedTabIndex(const State& st, const std::vector<ULONG>& tabs)
{
    ULONG section = st.model.tabOf(st.model.top());
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == section)
            return i;
    return tabs.size();
}

Layout layoutOf(HWND hwnd, State& st)
{
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    std::vector<ULONG> tabs = st.model.tabbedPages();
    Layout l = computeLayout(WinQueryWindowULong(hwnd, QWL_STYLE), metricsOf(hwnd, st), r.xRight, r.yTop,
                             tabs.size(), selectedTabIndex(st, tabs), st.firstTab);
    st.firstTab = l.firstTab;
    return l;
}

void placePages(HWND hwnd)
{
    State* st = stateOf(hwnd);
    if (!st)
        return;
    const Layout l = layoutOf(hwnd, *st);
    const RECTL& area = l.page;
    // Decide everything first: a page window that hears of its new size
    // may change the notebook.
    struct Move {
        HWND hwnd;
        bool show;
        bool autoSize;
    };
    std::vector<Move> moves;
    for (const Page& p : st->model.pages())
        if (isWindow(p.hwnd))
            moves.push_back({p.hwnd, p.id == st->model.top(), (p.style & BKA_AUTOPAGESIZE) != 0});
    const SIZEL size{area.xRight - area.xLeft, area.yTop - area.yBottom};
    const bool resized = size.cx != st->pageSize.cx || size.cy != st->pageSize.cy;
    st->pageSize = size;
    // By the page's own style: while the notebook itself is hidden, its
    // pages count as hidden too and would show with it.
    for (const Move& m : moves)
        if (!m.show && (WinQueryWindowULong(m.hwnd, QWL_STYLE) & WS_VISIBLE))
            hidePage(hwnd, m.hwnd);
    for (const Move& m : moves) {
        if (!m.show)
            continue;
        if (m.autoSize) {
            WinSetWindowPos(m.hwnd, HWND_TOP, area.xLeft, area.yBottom, size.cx, size.cy,
                            SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
        } else {
            SWP swp{};
            WinQueryWindowPos(m.hwnd, &swp);
            WinSetWindowPos(m.hwnd, HWND_TOP, area.xLeft, area.yTop - swp.cy, 0, 0, SWP_MOVE | SWP_SHOW | SWP_ZORDER);
        }
    }
    if (resized && stateOf(hwnd))
        notify(hwnd, BKN_NEWPAGESIZE, MPFROMHWND(hwnd));
}

bool turnTo(HWND hwnd, ULONG id)
{
    State* st = stateOf(hwnd);
    if (!st || !st->model.find(id))
        return false;
    if (id == st->model.top())
        return true;
    PAGESELECTNOTIFY pending{hwnd, st->model.top(), id};
    notify(hwnd, BKN_PAGESELECTEDPENDING, &pending);
    st = stateOf(hwnd);
    const ULONG target = pending.ulPageIdNew;
    if (!st || target == 0 || !st->model.find(target))
        return false;
    const ULONG old = st->model.top();
    if (target == old)
        return true;
    if (const Page* p = st->model.find(old))
        takeFocusFrom(hwnd, p->hwnd);
    st->model.setTop(target);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    placePages(hwnd);
    if (!stateOf(hwnd))
        return false;
    PAGESELECTNOTIFY done{hwnd, old, target};
    notify(hwnd, BKN_PAGESELECTED, &done);
    return true;
}

} // namespace plat::notebook
