// The menu control "#4": action bars, pull-downs and pop-up menus, the MM_
// messages, WinLoadMenu, WinPopupMenu, the system menu, and menu mode (the
// modal loop that tracks mouse and keyboard while a menu is open).
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/ctlwindow.h"
#include "platform/controls/framestate.h"
#include "platform/controls/look.h"
#include "platform/kernel/module.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace look = plat::look;

using plat::controls::kStateWord;
using plat::controls::kWindowData;

// Between menus only: which menu (this one or one of its pull-downs, mp2
// levels down) holds item mp1? Returns its window or 0.
constexpr ULONG kMmFindHolder = 0x01AE;
constexpr LONG kMaxNesting = 16;

// Layout in pels.
constexpr LONG kBarMargin = 2;    // left and right of the rows of an action bar
constexpr LONG kBarPadX = 8;      // left and right of an action-bar text
constexpr LONG kPadY = 3;         // above and below every text
constexpr LONG kBorder = 2;       // the raised frame of a pull-down
constexpr LONG kCheckArea = 20;   // left of a pull-down text: the check mark
constexpr LONG kArrowArea = 18;   // right of it: the submenu arrow
constexpr LONG kAccelGap = 24;    // between a text and its accelerator text
constexpr LONG kSeparator = 8;    // height of a separator in a pull-down
constexpr LONG kBreakGap = 6;     // between the columns of a pull-down

// An item's place, measured from the top left of the menu (y downwards), so
// that it stays where it is when the window is higher than the items need.
struct Box {
    LONG x = 0, y = 0, cx = 0, cy = 0;
};

struct Item {
    USHORT style = 0;
    USHORT attr = 0;
    USHORT id = 0;
    HWND sub = 0;
    ULONG_PTR handle = 0;
    std::string text;
    Box box;
};

struct Menu {
    std::vector<Item> items;
    int selected = -1;
    bool laidOut = false;
    LONG laidOutWidth = -1;  // an action bar's rows depend on its width
    LONG cx = 0, cy = 0;     // the size the items need
};

// ---------------------------------------------------------------------------
// Records and item helpers.

bool isMenuWindow(HWND hwnd)
{
    return plat::ctl::isClass(hwnd, "#4");
}

// The record of a menu window of this thread; null for anything else, so
// that a pull-down handed over from another thread is only ever sent to.
Menu* localMenu(HWND hwnd)
{
    if (!hwnd || !isMenuWindow(hwnd) || WinQueryWindowULong(hwnd, QWL_HMQ) != WinQueryQueueOfThread())
        return nullptr;
    return static_cast<Menu*>(WinQueryWindowPtr(hwnd, kStateWord));
}

bool isBar(HWND hwnd)
{
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & MS_ACTIONBAR) != 0;
}

int indexOf(const Menu& m, USHORT id)
{
    for (size_t i = 0; i < m.items.size(); ++i)
        if (m.items[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool validIndex(const Menu* m, int i)
{
    return m && i >= 0 && i < static_cast<int>(m->items.size());
}

bool isSeparator(const Item& it)
{
    return (it.style & MIS_SEPARATOR) != 0;
}

// Items the highlight may rest on (disabled ones included, as a user moving
// with the keyboard expects to see them).
bool canHighlight(const Item& it)
{
    return !(it.style & (MIS_SEPARATOR | MIS_STATIC));
}

bool isEnabled(const Item& it)
{
    return canHighlight(it) && !(it.attr & MIA_DISABLED);
}

// The text before the tab, and the accelerator text after it.
std::string_view labelOf(const std::string& text)
{
    return std::string_view(text).substr(0, text.find('\t'));
}

std::string_view accelOf(const std::string& text)
{
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string_view() : std::string_view(text).substr(tab + 1);
}

int mnemonicIndex(const Menu& m, unsigned char ch)
{
    for (size_t i = 0; i < m.items.size(); ++i)
        if (canHighlight(m.items[i]) && plat::ctl::matchesMnemonic(std::string(labelOf(m.items[i].text)), ch))
            return static_cast<int>(i);
    return -1;
}

// The next item the highlight may rest on, from `from` in steps of `step`
// (+1/-1), wrapping; -1 when there is none.
int nextHighlight(const Menu& m, int from, int step)
{
    const int n = static_cast<int>(m.items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        if (canHighlight(m.items[i]))
            return i;
    }
    return -1;
}

int firstHighlight(const Menu& m)
{
    return m.items.empty() ? -1 : nextHighlight(m, -1, 1);
}

// ---------------------------------------------------------------------------
// Layout.

// Text measurement in the menu's own font.
class Measure {
public:
    explicit Measure(HWND hwnd) : hps_(WinGetPS(hwnd))
    {
        if (hps_)
            look::prepareSpace(hwnd, hps_);
    }
    ~Measure()
    {
        if (hps_)
            WinReleasePS(hps_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    LONG width(std::string_view text) const
    {
        if (text.empty())
            return 0;
        if (!hps_)
            return static_cast<LONG>(text.size()) * 7;
        RECTL r{0, 0, 0x7FFF, 0x7FFF};
        WinDrawText(hps_, static_cast<LONG>(text.size()), text.data(), &r, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
        return r.xRight - r.xLeft;
    }
    LONG lineHeight() const
    {
        FONTMETRICS fm{};
        if (!hps_ || !GpiQueryFontMetrics(hps_, sizeof fm, &fm))
            return 14;
        return fm.lMaxAscender + fm.lMaxDescender;
    }

private:
    HPS hps_;
};

// Rows of an action bar `width` pels wide; returns the height they need.
// A row is as high as the system's menu height asks (less the line along
// the bottom) unless the font needs more, so that one row fills a frame's
// menu space.
LONG layoutBar(HWND hwnd, Menu& m, LONG width)
{
    Measure ms(hwnd);
    const LONG rowHeight = std::max(WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) - 1, ms.lineHeight() + 4);
    LONG x = kBarMargin, y = 0, widest = 0;
    bool rowEmpty = true;
    for (Item& it : m.items) {
        LONG cx = isSeparator(it) ? kBreakGap : ms.width(labelOf(it.text)) + 2 * kBarPadX;
        bool forced = (it.style & (MIS_BREAK | MIS_BREAKSEPARATOR)) != 0;
        if (!rowEmpty && (forced || x + cx > width - kBarMargin)) {
            x = kBarMargin;
            y += rowHeight;
        }
        it.box = Box{x, y, cx, rowHeight};
        x += cx;
        widest = std::max(widest, x);
        rowEmpty = false;
    }
    m.cx = widest + kBarMargin;
    m.cy = y + rowHeight + 1;  // and a line along the bottom
    return m.cy;
}

// Columns of a pull-down or pop-up; a new column starts at MIS_BREAK.
void layoutColumns(HWND hwnd, Menu& m)
{
    Measure ms(hwnd);
    const LONG rowHeight = ms.lineHeight() + 2 * kPadY;
    LONG x = kBorder, tallest = 0;
    size_t first = 0;
    while (first < m.items.size()) {
        size_t end = first + 1;
        while (end < m.items.size() && !(m.items[end].style & (MIS_BREAK | MIS_BREAKSEPARATOR)))
            ++end;
        LONG textWidth = 0, accelWidth = 0;
        for (size_t i = first; i < end; ++i) {
            textWidth = std::max(textWidth, ms.width(labelOf(m.items[i].text)));
            accelWidth = std::max(accelWidth, ms.width(accelOf(m.items[i].text)));
        }
        LONG cx = kCheckArea + textWidth + (accelWidth ? kAccelGap + accelWidth : 0) + kArrowArea;
        LONG y = kBorder;
        for (size_t i = first; i < end; ++i) {
            LONG cy = isSeparator(m.items[i]) ? kSeparator : rowHeight;
            m.items[i].box = Box{x, y, cx, cy};
            y += cy;
        }
        tallest = std::max(tallest, y);
        x += cx;
        first = end;
        if (first < m.items.size())
            x += kBreakGap;
    }
    m.cx = std::max<LONG>(x + kBorder, 2 * kBorder + kCheckArea + kArrowArea);
    m.cy = std::max<LONG>(tallest + kBorder, 2 * kBorder + rowHeight / 2);
}

void ensureLayout(HWND hwnd, Menu& m)
{
    if (isBar(hwnd)) {
        RECTL r{};
        WinQueryWindowRect(hwnd, &r);
        if (!m.laidOut || m.laidOutWidth != r.xRight) {
            layoutBar(hwnd, m, r.xRight);
            m.laidOutWidth = r.xRight;
        }
    } else if (!m.laidOut) {
        layoutColumns(hwnd, m);
        // A pull-down is as large as its items, open or not, so that its
        // item rectangles can be asked for before it opens. It keeps its
        // top left corner.
        m.laidOut = true;
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        if (swp.cx != m.cx || swp.cy != m.cy)
            WinSetWindowPos(hwnd, 0, swp.x, swp.y + swp.cy - m.cy, m.cx, m.cy, SWP_MOVE | SWP_SIZE);
    }
    m.laidOut = true;
}

RECTL itemRect(HWND hwnd, Menu& m, int i)
{
    ensureLayout(hwnd, m);
    RECTL w{};
    WinQueryWindowRect(hwnd, &w);
    const Box& b = m.items[i].box;
    return RECTL{b.x, w.yTop - b.y - b.cy, b.x + b.cx, w.yTop - b.y};
}

int itemAt(HWND hwnd, Menu& m, POINTL p)
{
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
        if (plat::ctl::contains(itemRect(hwnd, m, i), p))
            return i;
    }
    return -1;
}

void invalidateItem(HWND hwnd, Menu& m, int i)
{
    if (!validIndex(&m, i))
        return;
    RECTL r = itemRect(hwnd, m, i);
    WinInvalidateRect(hwnd, &r, FALSE);
}

// After items came or went or changed their text: lay out afresh.
void itemsChanged(HWND hwnd, Menu& m)
{
    m.laidOut = false;
    if (!isBar(hwnd))
        ensureLayout(hwnd, m);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void setHighlight(HWND hwnd, Menu& m, int i)
{
    if (i == m.selected)
        return;
    invalidateItem(hwnd, m, m.selected);
    m.selected = validIndex(&m, i) ? i : -1;
    invalidateItem(hwnd, m, m.selected);
}

// ---------------------------------------------------------------------------
// Painting.

void paintItem(HWND hwnd, HPS hps, Menu& m, int i, bool bar)
{
    const Item& it = m.items[i];
    RECTL r = itemRect(hwnd, m, i);
    const LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
    const LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
    if (isSeparator(it)) {
        if (bar) {
            LONG x = (r.xLeft + r.xRight) / 2;
            look::fillRect(hps, RECTL{x - 1, r.yBottom + 3, x, r.yTop - 3}, dark);
            look::fillRect(hps, RECTL{x, r.yBottom + 3, x + 1, r.yTop - 3}, light);
        } else {
            LONG y = (r.yBottom + r.yTop) / 2;
            look::fillRect(hps, RECTL{r.xLeft + 2, y, r.xRight - 2, y + 1}, dark);
            look::fillRect(hps, RECTL{r.xLeft + 2, y - 1, r.xRight - 2, y}, light);
        }
        return;
    }
    const bool hilite = i == m.selected && canHighlight(it);
    LONG back = hilite ? look::controlColor(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX,
                                            SYSCLR_MENUHILITEBGND)
                       : look::backgroundColor(hwnd, SYSCLR_MENU);
    LONG fore = hilite ? look::controlColor(hwnd, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX,
                                            SYSCLR_MENUHILITE)
                       : look::foregroundColor(hwnd, SYSCLR_MENUTEXT);
    if (it.attr & MIA_DISABLED)
        fore = look::controlColor(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX,
                                  SYSCLR_MENUDISABLEDTEXT);
    if (hilite)
        look::fillRect(hps, r, back);
    std::string_view label = labelOf(it.text);
    if (bar) {
        RECTL t{r.xLeft + kBarPadX, r.yBottom, r.xRight - kBarPadX, r.yTop};
        WinDrawText(hps, static_cast<LONG>(label.size()), label.data(), &t, fore, back,
                    DT_MNEMONIC | DT_VCENTER | DT_CENTER);
    } else {
        if (it.attr & MIA_CHECKED)
            look::drawCheckMark(hps, RECTL{r.xLeft + 2, r.yBottom, r.xLeft + kCheckArea - 2, r.yTop}, fore);
        RECTL t{r.xLeft + kCheckArea, r.yBottom, r.xRight - kArrowArea, r.yTop};
        WinDrawText(hps, static_cast<LONG>(label.size()), label.data(), &t, fore, back, DT_MNEMONIC | DT_VCENTER);
        std::string_view accel = accelOf(it.text);
        if (!accel.empty())
            WinDrawText(hps, static_cast<LONG>(accel.size()), accel.data(), &t, fore, back, DT_RIGHT | DT_VCENTER);
        if (it.style & MIS_SUBMENU)
            look::drawArrow(hps, RECTL{r.xRight - kArrowArea + 4, r.yBottom + 2, r.xRight - 4, r.yTop - 2},
                            look::Arrow::Right, fore);
    }
    if (it.attr & MIA_FRAMED)
        look::drawOutline(hps, r, fore);
}

void paint(HWND hwnd, Menu& m)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    look::prepareSpace(hwnd, hps);
    ensureLayout(hwnd, m);
    const bool bar = isBar(hwnd);
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    look::fillRect(hps, all, look::backgroundColor(hwnd, SYSCLR_MENU));
    for (int i = 0; i < static_cast<int>(m.items.size()); ++i)
        paintItem(hwnd, hps, m, i, bar);
    if (bar)
        look::fillRect(hps, RECTL{all.xLeft, all.yBottom, all.xRight, all.yBottom + 1},
                       WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
    else
        look::drawFrame(hps, all, true, kBorder);
    WinEndPaint(hps);
}

// ---------------------------------------------------------------------------
// Menu mode.

struct Session {
    HWND root = 0;            // the action bar or pop-up that started it
    HWND notify = 0;          // the window that hears of it
    bool bar = false;
    ULONG flags = 0;          // PU_* of a pop-up
    std::vector<HWND> open;   // root first, then the open pull-downs
    std::vector<USHORT> ids;  // their ids for WM_MENUEND
    bool running = true;
    bool pressed = false;     // a choosing button is down
    bool inherited = false;   // ... since before the menu opened
    bool moved = false;       // the pointer moved since the press
    int pressLevel = -1, pressIndex = -1;
    HWND anchor = 0;          // a second press on it soon after opening ...
    ULONG anchorTime = 0;
    bool anchorPressedAgain = false;  // ... was a double click on it
    bool chosen = false;
    ULONG choiceMsg = 0;
    USHORT choiceId = 0;
    bool choiceByMouse = false;
};

thread_local Session* t_session = nullptr;

// The window whose click opens the next pop-up of this thread (the frame's
// system-menu button): pressing it again within the double-click time
// closes the menu and counts as a double click on the button.
struct PopupAnchor {
    HWND window = 0;
    ULONG time = 0;  // of the press on it that opened the pop-up
};
thread_local PopupAnchor t_popupAnchor;
thread_local bool t_popupAnchorPressedAgain = false;

// Menu mode of this thread from before the owner hears WM_INITMENU until
// the loop ends, so that nothing the owner does meanwhile starts another.
class SessionScope {
public:
    explicit SessionScope(Session& s) : outer_(t_session) { t_session = &s; }
    ~SessionScope() { t_session = outer_; }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    Session* outer_;
};

HWND ownerOrParent(HWND hwnd)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    return owner ? owner : WinQueryWindow(hwnd, QW_PARENT);
}

void highlight(Session& s, HWND hwnd, int i)
{
    Menu* m = localMenu(hwnd);
    if (!m || i == m->selected)
        return;
    setHighlight(hwnd, *m, i);
    if (validIndex(m, m->selected))
        WinSendMsg(s.notify, WM_MENUSELECT, MPFROM2SHORT(m->items[m->selected].id, FALSE), MPFROMHWND(hwnd));
}

// Closes the pull-downs from `level` on, innermost first.
void closeFrom(Session& s, size_t level)
{
    level = std::max<size_t>(level, 1);
    while (s.open.size() > level) {
        HWND h = s.open.back();
        USHORT id = s.ids.back();
        s.open.pop_back();
        s.ids.pop_back();
        if (Menu* m = localMenu(h))
            setHighlight(h, *m, -1);
        WinShowWindow(h, FALSE);
        WinSendMsg(s.notify, WM_MENUEND, MPFROMSHORT(id), MPFROMHWND(h));
    }
}

void endSession(Session& s)
{
    if (!s.running)
        return;
    closeFrom(s, 1);
    s.running = false;
    if (Menu* m = localMenu(s.root))
        setHighlight(s.root, *m, -1);
    if (!s.bar)
        WinShowWindow(s.root, FALSE);
    WinSendMsg(s.notify, WM_MENUEND, MPFROMSHORT(s.ids.empty() ? 0 : s.ids.front()), MPFROMHWND(s.root));
}

// Keeps a menu of the given size on the screen; (x, top) is its top left.
void constrain(LONG& x, LONG& top, LONG cx, LONG cy)
{
    const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    x = std::max<LONG>(0, std::min(x, screenCx - cx));
    top = std::min(screenCy, std::max(top, cy));
}

// A pull-down or pop-up about to open: a top-level window laid out in
// columns, nothing highlighted.
void prepareToShow(HWND hwnd, Menu& m)
{
    if (WinQueryWindow(hwnd, QW_PARENT) != HWND_DESKTOP)
        WinSetParent(hwnd, HWND_DESKTOP, FALSE);
    WinSetWindowULong(hwnd, QWL_STYLE, WinQueryWindowULong(hwnd, QWL_STYLE) & ~MS_ACTIONBAR);
    m.selected = -1;
    m.laidOut = false;
    ensureLayout(hwnd, m);
}

// Opens the pull-down of item `index` of the menu at `level`.
bool openSubmenu(Session& s, size_t level, int index, bool selectFirst)
{
    if (level >= s.open.size())
        return false;
    HWND hwnd = s.open[level];
    Menu* m = localMenu(hwnd);
    if (!validIndex(m, index) || !(m->items[index].style & MIS_SUBMENU) || !isEnabled(m->items[index]))
        return false;
    const HWND sub = m->items[index].sub;
    const USHORT id = m->items[index].id;
    if (!localMenu(sub) || std::find(s.open.begin(), s.open.end(), sub) != s.open.end())
        return false;
    closeFrom(s, level + 1);
    WinSendMsg(s.notify, WM_INITMENU, MPFROMSHORT(id), MPFROMHWND(sub));
    // The owner may have changed anything meanwhile.
    m = localMenu(hwnd);
    Menu* sm = localMenu(sub);
    if (!s.running || !sm || !validIndex(m, index) || m->items[index].sub != sub || s.open.size() != level + 1)
        return false;
    prepareToShow(sub, *sm);
    RECTL ir = itemRect(hwnd, *m, index);
    WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&ir), 2);
    const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG x, top;
    if (isBar(hwnd)) {
        // Below the item; above it when there is no room below.
        x = ir.xLeft;
        top = ir.yBottom;
        if (top - sm->cy < 0 && ir.yTop + sm->cy <= WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN))
            top = ir.yTop + sm->cy;
    } else {
        // To the right of the item; to the left when there is no room.
        x = ir.xRight - kBorder;
        top = ir.yTop + kBorder;
        if (x + sm->cx > screenCx && ir.xLeft - sm->cx + kBorder >= 0)
            x = ir.xLeft - sm->cx + kBorder;
    }
    constrain(x, top, sm->cx, sm->cy);
    WinSetWindowPos(sub, HWND_TOP, x, top - sm->cy, sm->cx, sm->cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
    s.open.push_back(sub);
    s.ids.push_back(id);
    if (selectFirst)
        highlight(s, sub, firstHighlight(*sm));
    return true;
}

void postChoice(HWND notify, ULONG msg, USHORT id, bool mouse)
{
    WinPostMsg(notify, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, mouse ? TRUE : FALSE));
}

// Chooses a command item: the owner hears WM_MENUSELECT with the post flag,
// the menus close (unless MIA_NODISMISS) and the command is posted.
void choose(Session& s, size_t level, int index, bool mouse)
{
    if (level >= s.open.size())
        return;
    HWND hwnd = s.open[level];
    Menu* m = localMenu(hwnd);
    if (!validIndex(m, index) || !isEnabled(m->items[index]) || (m->items[index].style & MIS_SUBMENU))
        return;
    const Item it = m->items[index];
    WinSendMsg(s.notify, WM_MENUSELECT, MPFROM2SHORT(it.id, TRUE), MPFROMHWND(hwnd));
    ULONG msg = (it.style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND : (it.style & MIS_HELP) ? WM_HELP : WM_COMMAND;
    if (it.attr & MIA_NODISMISS) {
        postChoice(s.notify, msg, it.id, mouse);
        return;
    }
    s.chosen = true;
    s.choiceMsg = msg;
    s.choiceId = it.id;
    s.choiceByMouse = mouse;
    endSession(s);
}

// Enter on an item, or its mnemonic: a pull-down opens, a command is chosen.
void activate(Session& s, size_t level, int index, bool mouse)
{
    Menu* m = level < s.open.size() ? localMenu(s.open[level]) : nullptr;
    if (!validIndex(m, index))
        return;
    if (m->items[index].style & MIS_SUBMENU)
        openSubmenu(s, level, index, !mouse);
    else
        choose(s, level, index, mouse);
}

// Highlights item `index` of the action bar, closing the pull-down of the
// one before; with `open` its own pull-down opens.
void switchBarItem(Session& s, int index, bool open, bool selectFirst)
{
    closeFrom(s, 1);
    highlight(s, s.root, index);
    if (open)
        openSubmenu(s, 0, index, selectFirst);
}

// Moves the action bar's highlight by `step` and opens the new item's
// pull-down when one was open.
void moveInBar(Session& s, int step, bool reopen)
{
    Menu* bar = localMenu(s.root);
    if (!bar)
        return;
    int next = nextHighlight(*bar, bar->selected, step);
    if (next >= 0)
        switchBarItem(s, next, reopen, true);
}

void onKey(Session& s, MPARAM mp1, MPARAM mp2)
{
    const USHORT fl = charFlags(mp1);
    const USHORT vk = charVirtualKey(mp2);
    const USHORT ch = charCode(mp2);
    const bool virtualKey = (fl & KC_VIRTUALKEY) != 0;
    if (fl & KC_KEYUP) {
        if (virtualKey && vk == VK_ALT && (fl & KC_LONEKEY) && s.bar)
            endSession(s);
        return;
    }
    if (!s.bar && !(s.flags & PU_KEYBOARD) && !(virtualKey && vk == VK_ESC))
        return;
    const size_t level = s.open.size() - 1;
    const HWND cur = s.open.back();
    Menu* m = localMenu(cur);
    if (!m)
        return;
    const bool inBar = s.bar && level == 0;
    if (virtualKey) {
        switch (vk) {
        case VK_ESC:
            if (level == 0)
                endSession(s);
            else
                closeFrom(s, level);
            return;
        case VK_F10:
            if (s.bar)
                endSession(s);
            return;
        case VK_LEFT:
        case VK_RIGHT: {
            const bool right = vk == VK_RIGHT;
            if (inBar) {
                moveInBar(s, right ? 1 : -1, false);
            } else if (right && validIndex(m, m->selected) && (m->items[m->selected].style & MIS_SUBMENU) &&
                       isEnabled(m->items[m->selected])) {
                openSubmenu(s, level, m->selected, true);
            } else if (!right && level >= (s.bar ? 2u : 1u)) {
                closeFrom(s, level);
            } else if (s.bar) {
                moveInBar(s, right ? 1 : -1, true);
            }
            return;
        }
        case VK_UP:
        case VK_DOWN:
            if (inBar)
                openSubmenu(s, 0, m->selected, true);
            else if (int next = nextHighlight(*m, m->selected < 0 && vk == VK_UP ? 0 : m->selected,
                                              vk == VK_DOWN ? 1 : -1);
                     next >= 0)
                highlight(s, cur, next);
            return;
        case VK_HOME:
        case VK_END:
            if (!inBar && !m->items.empty())
                highlight(s, cur, vk == VK_HOME ? firstHighlight(*m) : nextHighlight(*m, 0, -1));
            return;
        case VK_NEWLINE:
        case VK_ENTER:
            activate(s, level, m->selected, false);
            return;
        default:
            break;
        }
    }
    if ((fl & KC_CHAR) && ch && !(fl & KC_CTRL)) {
        int i = mnemonicIndex(*m, static_cast<unsigned char>(ch));
        if (i >= 0) {
            highlight(s, cur, i);
            activate(s, level, i, false);
        }
    }
}

struct Hit {
    int level = -1;
    int index = -1;
};

Hit hitTest(Session& s, POINTL desktop)
{
    for (int k = static_cast<int>(s.open.size()) - 1; k >= 0; --k) {
        HWND h = s.open[k];
        POINTL p = desktop;
        RECTL r{};
        if (!WinMapWindowPoints(HWND_DESKTOP, h, &p, 1) || !WinQueryWindowRect(h, &r))
            continue;
        if (!plat::ctl::contains(r, p))
            continue;
        Menu* m = localMenu(h);
        return Hit{k, m ? itemAt(h, *m, p) : -1};
    }
    return Hit{};
}

// The record of the menu holding the item hit; null when no item was hit.
Menu* hitMenu(Session& s, Hit h)
{
    if (h.level < 0 || h.index < 0 || h.level >= static_cast<int>(s.open.size()))
        return nullptr;
    Menu* m = localMenu(s.open[h.level]);
    return validIndex(m, h.index) ? m : nullptr;
}

// The pointer is over item `h`: the highlight follows it and pull-downs
// open under it.
void track(Session& s, Hit h)
{
    Menu* m = hitMenu(s, h);
    if (!m)
        return;
    if (s.bar && h.level == 0) {
        // Sliding along the bar switches pull-downs only while one is open
        // or the button is held.
        if (h.index != m->selected && (s.open.size() > 1 || s.pressed))
            switchBarItem(s, h.index, true, false);
        return;
    }
    if (!canHighlight(m->items[h.index]))
        return;
    if (h.index == m->selected) {
        closeFrom(s, h.level + 2);
        return;
    }
    closeFrom(s, h.level + 1);
    highlight(s, s.open[h.level], h.index);
    openSubmenu(s, h.level, h.index, false);
}

void press(Session& s, Hit h)
{
    s.pressed = true;
    s.inherited = false;
    s.moved = false;
    s.pressLevel = h.level;
    s.pressIndex = h.index;
    Menu* m = hitMenu(s, h);
    if (!m)
        return;
    if (s.bar && h.level == 0) {
        // A second click on the item whose pull-down is open closes it.
        if (s.open.size() > 1 && m->selected == h.index)
            endSession(s);
        else
            switchBarItem(s, h.index, true, false);
        return;
    }
    track(s, h);
}

void release(Session& s, Hit h)
{
    const bool wasPressed = s.pressed;
    const bool inherited = s.inherited;
    s.pressed = false;
    s.inherited = false;
    Menu* m = hitMenu(s, h);
    if (!wasPressed || !m || (inherited && !s.moved) || (m->items[h.index].style & MIS_SUBMENU))
        return;  // a pull-down stays open for clicking
    if (s.bar && h.level == 0 && (s.pressLevel != 0 || s.pressIndex != h.index))
        return;  // a command on the bar needs press and release on it
    choose(s, h.level, h.index, true);
}

int mouseButton(ULONG msg)
{
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
        return 1;
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON2DBLCLK:
        return 2;
    case WM_BUTTON3DOWN:
    case WM_BUTTON3UP:
    case WM_BUTTON3DBLCLK:
        return 3;
    default:
        return 0;
    }
}

bool isMouseInput(ULONG msg)
{
    return msg == WM_MOUSEMOVE || mouseButton(msg) != 0 || msg == WM_BUTTON1CLICK || msg == WM_BUTTON2CLICK ||
           msg == WM_BUTTON3CLICK || msg == WM_BEGINDRAG || msg == WM_ENDDRAG;
}

bool mayChoose(const Session& s, int button)
{
    if (s.bar)
        return button == 1;
    ULONG allowed = s.flags & (PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3);
    if (!allowed)
        allowed = PU_MOUSEBUTTON1;
    return (allowed & (PU_MOUSEBUTTON1 << (button - 1))) != 0;
}

void onMouse(Session& s, const QMSG& q)
{
    const int button = mouseButton(q.msg);
    if (q.msg != WM_MOUSEMOVE && button == 0)
        return;  // click and drag messages made from the buttons
    POINTL p = plat::ctl::mousePoint(q.mp1);
    if (!WinMapWindowPoints(q.hwnd, HWND_DESKTOP, &p, 1))
        return;
    const Hit h = hitTest(s, p);
    if (q.msg == WM_MOUSEMOVE) {
        s.moved = true;
        track(s, h);
        return;
    }
    const bool up = q.msg == WM_BUTTON1UP || q.msg == WM_BUTTON2UP || q.msg == WM_BUTTON3UP;
    if (up) {
        if (mayChoose(s, button) || (s.inherited && s.pressed))
            release(s, h);
        return;
    }
    if (h.level < 0) {
        const ULONG when = q.time ? q.time : plat::wm::inputClock();
        if (s.anchor && button == 1 && WinWindowFromPoint(HWND_DESKTOP, &p, TRUE) == s.anchor &&
            when - s.anchorTime <= static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME)))
            s.anchorPressedAgain = true;
        endSession(s);  // a click outside every menu closes them all
        return;
    }
    if (mayChoose(s, button))
        press(s, h);
}

// The modal loop. It ends when an item is chosen, the menus are closed, the
// root menu goes away or WM_QUIT arrives (which is posted again for the
// loop outside).
void run(Session& s)
{
    const HAB hab = WinQueryAnchorBlock(s.root);
    if (s.running)
        WinSetCapture(HWND_DESKTOP, s.root);
    while (s.running) {
        if (!WinIsWindow(hab, s.root)) {
            s.running = false;
            break;
        }
        QMSG q{};
        if (!WinGetMsg(hab, &q, 0, 0, 0)) {
            endSession(s);
            WinPostMsg(q.hwnd, WM_QUIT, q.mp1, q.mp2);
            break;
        }
        if (q.msg == WM_CHAR)
            onKey(s, q.mp1, q.mp2);
        else if (isMouseInput(q.msg))
            onMouse(s, q);
        else
            WinDispatchMsg(hab, &q);
    }
    if (WinQueryCapture(HWND_DESKTOP) == s.root)
        WinSetCapture(HWND_DESKTOP, 0);
    if (s.chosen)
        postChoice(s.notify, s.choiceMsg, s.choiceId, s.choiceByMouse);
}

// Starts menu mode on an action bar with item `index` highlighted; with
// `activateIt` the item is opened (or chosen) at once.
void runBar(HWND bar, int index, bool activateIt, bool mouseHit)
{
    Session s;
    s.root = bar;
    s.bar = true;
    s.notify = ownerOrParent(bar);
    s.open = {bar};
    s.ids = {WinQueryWindowUShort(bar, QWS_ID)};
    SessionScope scope(s);
    WinSendMsg(s.notify, WM_INITMENU, MPFROMSHORT(s.ids[0]), MPFROMHWND(bar));
    if (!localMenu(bar))
        return;
    if (mouseHit)
        press(s, Hit{0, index});
    else {
        highlight(s, bar, index);
        if (activateIt)
            activate(s, 0, index, false);
    }
    run(s);
}

// WM_CHAR to an action bar outside menu mode: F10, a lone Alt and Alt with
// a mnemonic enter menu mode.
bool barKey(HWND hwnd, Menu& m, MPARAM mp1, MPARAM mp2)
{
    const USHORT fl = charFlags(mp1);
    const USHORT vk = charVirtualKey(mp2);
    const USHORT ch = charCode(mp2);
    const bool virtualKey = (fl & KC_VIRTUALKEY) != 0;
    if (t_session || m.items.empty())
        return false;
    if (fl & KC_KEYUP) {
        if (virtualKey && vk == VK_ALT && (fl & KC_LONEKEY)) {
            runBar(hwnd, firstHighlight(m), false, false);
            return true;
        }
        return false;
    }
    if (virtualKey && vk == VK_F10 && !(fl & (KC_ALT | KC_CTRL | KC_SHIFT))) {
        runBar(hwnd, firstHighlight(m), false, false);
        return true;
    }
    if ((fl & KC_ALT) && !(fl & KC_CTRL) && ch) {
        int i = mnemonicIndex(m, static_cast<unsigned char>(ch));
        if (i >= 0) {
            runBar(hwnd, i, true, false);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// The MM_ messages.

MRESULT mrLong(LONG v)
{
    return MRFROMLONG(static_cast<ULONG>(v));
}

// The menu that holds item `id`: this one, or with `deep` one of its
// pull-downs (which may belong to another thread: they are asked by message).
HWND holderOf(HWND hwnd, Menu& m, USHORT id, bool deep, LONG depth = 0)
{
    if (indexOf(m, id) >= 0)
        return hwnd;
    if (!deep || depth >= kMaxNesting)
        return 0;
    std::vector<HWND> subs;
    for (const Item& it : m.items)
        if (it.sub)
            subs.push_back(it.sub);
    for (HWND sub : subs)
        if (isMenuWindow(sub))
            if (HWND h = HWNDFROMMP(WinSendMsg(sub, kMmFindHolder, MPFROMSHORT(id), MPFROMLONG(depth + 1))))
                return h;
    return 0;
}

void fillItem(const Menu& m, int i, PMENUITEM out)
{
    const Item& it = m.items[i];
    out->iPosition = static_cast<SHORT>(i);
    out->afStyle = it.style;
    out->afAttribute = static_cast<USHORT>(it.attr | (i == m.selected ? MIA_HILITED : 0));
    out->id = it.id;
    out->hwndSubMenu = it.sub;
    out->hItem = it.handle;
}

MRESULT insertItem(HWND hwnd, Menu& m, const MENUITEM* mi, PCSZ text)
{
    if (!mi)
        return mrLong(MIT_ERROR);
    if ((mi->afStyle & MIS_SUBMENU) && (!isMenuWindow(mi->hwndSubMenu) || mi->hwndSubMenu == hwnd))
        return mrLong(MIT_ERROR);
    Item it;
    it.style = mi->afStyle;
    it.attr = static_cast<USHORT>(mi->afAttribute & ~MIA_HILITED);
    it.id = mi->id;
    it.sub = (mi->afStyle & MIS_SUBMENU) ? mi->hwndSubMenu : 0;
    it.handle = mi->hItem;
    if (text && !(mi->afStyle & MIS_SEPARATOR))
        it.text = text;
    if (it.sub)
        WinSetOwner(it.sub, hwnd);
    int count = static_cast<int>(m.items.size());
    int pos = mi->iPosition < 0 || mi->iPosition > count ? count : mi->iPosition;
    m.items.insert(m.items.begin() + pos, std::move(it));
    if (m.selected >= pos)
        ++m.selected;
    itemsChanged(hwnd, m);
    return mrLong(pos);
}

// Takes item i out; the session forgets its pull-down if it was open.
void removeAt(HWND hwnd, Menu& m, int i, bool destroySub)
{
    HWND sub = m.items[i].sub;
    if (sub && t_session) {
        auto at = std::find(t_session->open.begin(), t_session->open.end(), sub);
        if (at != t_session->open.end())
            closeFrom(*t_session, static_cast<size_t>(at - t_session->open.begin()));
    }
    if (!validIndex(&m, i) || m.items[i].sub != sub)
        return;
    m.items.erase(m.items.begin() + i);
    if (m.selected == i)
        m.selected = -1;
    else if (m.selected > i)
        --m.selected;
    itemsChanged(hwnd, m);
    if (sub && destroySub)
        WinDestroyWindow(sub);
}

MRESULT menuMessage(HWND hwnd, Menu& m, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const USHORT id = SHORT1FROMMP(mp1);
    const bool deep = SHORT2FROMMP(mp1) != 0;
    // Messages that name an item go to the menu that holds it.
    auto forward = [&](USHORT itemId, bool searchDeep, MPARAM shallow, HWND* holder) {
        *holder = holderOf(hwnd, m, itemId, searchDeep);
        return *holder && *holder != hwnd ? WinSendMsg(*holder, msg, shallow, mp2) : nullptr;
    };
    HWND holder = 0;
    switch (msg) {
    case MM_INSERTITEM:
        return insertItem(hwnd, m, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)),
                          static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case MM_DELETEITEM:
    case MM_REMOVEITEM: {
        MRESULT r = forward(id, deep, MPFROMSHORT(id), &holder);
        if (!holder)
            return mrLong(MIT_ERROR);
        if (holder != hwnd)
            return r;
        removeAt(hwnd, m, indexOf(m, id), msg == MM_DELETEITEM);
        return mrLong(static_cast<LONG>(m.items.size()));
    }
    case MM_QUERYITEMCOUNT:
        return mrLong(static_cast<LONG>(m.items.size()));
    case MM_QUERYITEM: {
        MRESULT r = forward(id, deep, MPFROMSHORT(id), &holder);
        if (!holder || !mp2)
            return MRFROMLONG(FALSE);
        if (holder != hwnd)
            return r;
        fillItem(m, indexOf(m, id), static_cast<PMENUITEM>(PVOIDFROMMP(mp2)));
        return MRFROMLONG(TRUE);
    }
    case MM_SETITEM: {
        const MENUITEM* mi = static_cast<const MENUITEM*>(PVOIDFROMMP(mp2));
        if (!mi)
            return MRFROMLONG(FALSE);
        MRESULT r = forward(mi->id, deep, MPFROM2SHORT(0, FALSE), &holder);
        if (!holder)
            return MRFROMLONG(FALSE);
        if (holder != hwnd)
            return r;
        if ((mi->afStyle & MIS_SUBMENU) && (!isMenuWindow(mi->hwndSubMenu) || mi->hwndSubMenu == hwnd))
            return MRFROMLONG(FALSE);
        Item& it = m.items[indexOf(m, mi->id)];
        it.style = mi->afStyle;
        it.attr = static_cast<USHORT>(mi->afAttribute & ~MIA_HILITED);
        it.handle = mi->hItem;
        it.sub = (mi->afStyle & MIS_SUBMENU) ? mi->hwndSubMenu : 0;
        if (it.sub)
            WinSetOwner(it.sub, hwnd);
        itemsChanged(hwnd, m);
        return MRFROMLONG(TRUE);
    }
    case MM_SETITEMTEXT: {
        MRESULT r = forward(id, true, mp1, &holder);
        if (!holder)
            return MRFROMLONG(FALSE);
        if (holder != hwnd)
            return r;
        PCSZ text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
        m.items[indexOf(m, id)].text = text ? text : "";
        itemsChanged(hwnd, m);
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMTEXT:
    case MM_QUERYITEMTEXTLENGTH: {
        MRESULT r = forward(id, true, mp1, &holder);
        if (!holder)
            return MRFROMLONG(0);
        if (holder != hwnd)
            return r;
        const std::string& text = m.items[indexOf(m, id)].text;
        if (msg == MM_QUERYITEMTEXTLENGTH)
            return mrLong(static_cast<LONG>(text.size()));
        const LONG cchMax = SHORT2FROMMP(mp1);
        PSZ buffer = static_cast<PSZ>(PVOIDFROMMP(mp2));
        if (!buffer || cchMax <= 0)
            return MRFROMLONG(0);
        size_t n = std::min<size_t>(text.size(), static_cast<size_t>(cchMax) - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return mrLong(static_cast<LONG>(n));
    }
    case MM_SETITEMHANDLE: {
        MRESULT r = forward(id, true, mp1, &holder);
        if (!holder)
            return MRFROMLONG(FALSE);
        if (holder != hwnd)
            return r;
        m.items[indexOf(m, id)].handle = reinterpret_cast<ULONG_PTR>(PVOIDFROMMP(mp2));
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMATTR:
    case MM_SETITEMATTR: {
        MRESULT r = forward(id, deep, MPFROMSHORT(id), &holder);
        if (!holder)
            return MRFROMLONG(msg == MM_SETITEMATTR ? FALSE : 0);
        if (holder != hwnd)
            return r;
        const int i = indexOf(m, id);
        Item& it = m.items[i];
        const USHORT mask = SHORT1FROMMP(mp2);
        if (msg == MM_QUERYITEMATTR)
            return MRFROMSHORT(static_cast<USHORT>((it.attr | (i == m.selected ? MIA_HILITED : 0)) & mask));
        const USHORT values = SHORT2FROMMP(mp2);
        it.attr = static_cast<USHORT>(((it.attr & ~mask) | (values & mask)) & ~MIA_HILITED);
        if (mask & MIA_HILITED)
            setHighlight(hwnd, m, (values & MIA_HILITED) ? i : (m.selected == i ? -1 : m.selected));
        invalidateItem(hwnd, m, i);
        return MRFROMLONG(TRUE);
    }
    case MM_ITEMPOSITIONFROMID: {
        MRESULT r = forward(id, deep, MPFROMSHORT(id), &holder);
        if (!holder)
            return mrLong(MIT_NONE);
        return holder != hwnd ? r : mrLong(indexOf(m, id));
    }
    case MM_ITEMIDFROMPOSITION: {
        LONG pos = static_cast<SHORT>(SHORT1FROMMP(mp1));
        return validIndex(&m, pos) ? MRFROMSHORT(m.items[pos].id) : mrLong(MIT_ERROR);
    }
    case MM_SELECTITEM: {
        if (static_cast<SHORT>(id) == MIT_NONE) {
            setHighlight(hwnd, m, -1);
            return MRFROMLONG(TRUE);
        }
        MRESULT r = forward(id, deep, MPFROMSHORT(id), &holder);
        if (!holder)
            return MRFROMLONG(FALSE);
        if (holder != hwnd)
            return r;
        setHighlight(hwnd, m, indexOf(m, id));
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYSELITEMID:
        return validIndex(&m, m.selected) ? MRFROMSHORT(m.items[m.selected].id) : mrLong(MIT_NONE);
    case MM_ISITEMVALID: {
        MRESULT r = forward(id, deep, MPFROMSHORT(id), &holder);
        if (!holder)
            return MRFROMLONG(FALSE);
        return holder != hwnd ? r : MRFROMLONG(isEnabled(m.items[indexOf(m, id)]) ? TRUE : FALSE);
    }
    case MM_QUERYITEMRECT: {
        MRESULT r = forward(id, deep, MPFROMSHORT(id), &holder);
        if (!holder || !mp2)
            return MRFROMLONG(FALSE);
        if (holder != hwnd)
            return r;
        *static_cast<PRECTL>(PVOIDFROMMP(mp2)) = itemRect(hwnd, m, indexOf(m, id));
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYBARHEIGHT: {
        Menu probe;
        probe.items = m.items;
        return mrLong(layoutBar(hwnd, probe, static_cast<LONG>(LONGFROMMP(mp1))));
    }
    case MM_STARTMENUMODE:
        if (!isBar(hwnd) || t_session || firstHighlight(m) < 0)
            return MRFROMLONG(FALSE);
        runBar(hwnd, firstHighlight(m), SHORT1FROMMP(mp1) != 0, false);
        return MRFROMLONG(TRUE);
    case MM_ENDMENUMODE:
        if (t_session && std::find(t_session->open.begin(), t_session->open.end(), hwnd) != t_session->open.end()) {
            endSession(*t_session);
            WinPostMsg(t_session->root, WM_NULL, nullptr, nullptr);  // wakes the loop
        }
        return MRFROMLONG(TRUE);
    case kMmFindHolder:
        return MRFROMLONG(holderOf(hwnd, m, id, true, static_cast<LONG>(LONGFROMMP(mp2))));
    default:
        return nullptr;
    }
}

bool isMenuMessage(ULONG msg)
{
    return (msg >= MM_INSERTITEM && msg <= MM_QUERYITEMRECT) || msg == MM_QUERYBARHEIGHT || msg == kMmFindHolder;
}

// ---------------------------------------------------------------------------
// The window procedure.

void destroyMenu(HWND hwnd, Menu* m)
{
    if (Session* s = t_session) {
        if (s->root == hwnd) {
            s->running = false;
        } else {
            auto at = std::find(s->open.begin(), s->open.end(), hwnd);
            if (at != s->open.end()) {
                // It and the pull-downs opened from it are gone.
                size_t level = static_cast<size_t>(at - s->open.begin());
                s->open.resize(level);
                s->ids.resize(level);
            }
        }
    }
    WinSetWindowPtr(hwnd, kStateWord, nullptr);
    if (!m)
        return;
    std::vector<HWND> subs;
    for (const Item& it : m->items)
        if (it.sub)
            subs.push_back(it.sub);
    delete m;
    for (HWND sub : subs)
        WinDestroyWindow(sub);
}

MRESULT menuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Menu* m = static_cast<Menu*>(WinQueryWindowPtr(hwnd, kStateWord));
    switch (msg) {
    case WM_CREATE:
        WinSetWindowPtr(hwnd, kStateWord, new Menu);
        return MRFROMLONG(FALSE);
    case WM_DESTROY:
        destroyMenu(hwnd, m);
        return nullptr;
    default:
        break;
    }
    if (!m)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (isMenuMessage(msg))
        return menuMessage(hwnd, *m, msg, mp1, mp2);
    switch (msg) {
    case WM_PAINT:
        paint(hwnd, *m);
        return nullptr;
    case WM_SIZE:
        // An action bar's rows follow its width; a pull-down sizes itself.
        if (isBar(hwnd))
            m->laidOut = false;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_PRESPARAMCHANGED:
        itemsChanged(hwnd, *m);
        return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {
        if (!isBar(hwnd) || t_session)
            return MRFROMLONG(TRUE);
        int i = itemAt(hwnd, *m, plat::ctl::mousePoint(mp1));
        if (i >= 0 && canHighlight(m->items[i]))
            runBar(hwnd, i, false, true);
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1UP:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON3DOWN:
    case WM_BUTTON3UP:
    case WM_MOUSEMOVE:
        return MRFROMLONG(TRUE);
    case WM_CHAR:
        // Never on to the owner: the frame passes its keys here.
        return MRFROMLONG(isBar(hwnd) && barKey(hwnd, *m, mp1, mp2) ? TRUE : FALSE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The frame's system-menu button: the pop-up below it, its items enabled
// as the frame's state allows; the choice reaches the frame as WM_SYSCOMMAND.
void showSystemMenu(HWND frame, HWND button)
{
    HWND menu = WinCreateSystemMenu(frame);
    if (!menu)
        return;
    const ULONG flags = LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMEINFO, nullptr, nullptr));
    const ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    const bool minimized = (style & WS_MINIMIZED) != 0, maximized = (style & WS_MAXIMIZED) != 0;
    auto enable = [&](USHORT id, bool on) {
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, FALSE), MPFROM2SHORT(MIA_DISABLED, on ? 0 : MIA_DISABLED));
    };
    enable(SC_RESTORE, minimized || maximized);
    enable(SC_MOVE, !maximized);
    enable(SC_SIZE, (flags & FCF_SIZEBORDER) && !minimized && !maximized);
    enable(SC_MINIMIZE, (flags & FCF_MINBUTTON) && !minimized);
    enable(SC_MAXIMIZE, (flags & FCF_MAXBUTTON) && !maximized);
    const HWND anchor = button ? button : frame;
    RECTL r{};
    WinQueryWindowRect(anchor, &r);
    POINTL at{r.xLeft, button ? r.yBottom : r.yTop};
    WinMapWindowPoints(anchor, HWND_DESKTOP, &at, 1);
    // Opened by a press on the button: a second press soon after that one
    // is a double click. The time is the first press's, on the input clock
    // that stamps the second: a second press made before the menu was up
    // (both clicks queued at once) must still count.
    HWND pressed = 0;
    ULONG pressTime = 0;
    if (button && plat::wm::lastButtonPress(1, &pressed, &pressTime) && pressed == button)
        t_popupAnchor = {button, pressTime};
    t_popupAnchorPressedAgain = false;
    WinPopupMenu(HWND_DESKTOP, frame, menu, at.x, at.y, 0,
                 PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
    t_popupAnchor = {};
    WinDestroyWindow(menu);
    // A double click on the system-menu button closes the window.
    if (t_popupAnchorPressedAgain && WinIsWindow(0, frame))
        WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

struct Registrar {
    Registrar()
    {
        plat::wm::registerSystemClass("#4", menuProc, 0, kWindowData);
        plat::frame::setSystemMenuHook(showSystemMenu);
    }
} registrar;

// Fills a menu from template items, creating a pull-down for each submenu.
void fillFromTemplate(HWND menu, const std::vector<resmod::MenuItem>& items)
{
    for (const resmod::MenuItem& t : items) {
        MENUITEM mi{MIT_END, t.style, t.attribute, t.id, 0, 0};
        if (t.style & MIS_SUBMENU) {
            mi.hwndSubMenu = WinCreateWindow(HWND_DESKTOP, WC_ID(WC_MENU), nullptr, 0, 0, 0, 0, 0, menu, HWND_TOP,
                                             t.id, nullptr, nullptr);
            if (!mi.hwndSubMenu)
                continue;
            fillFromTemplate(mi.hwndSubMenu, t.items);
        }
        WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(t.text.c_str()));
    }
}

bool isFrameWindow(HWND hwnd)
{
    char name[64];
    CLASSINFO ci{};
    return WinQueryClassName(hwnd, sizeof name, name) > 0 && WinQueryClassInfo(0, name, &ci) &&
           (ci.flClassStyle & CS_FRAME);
}

// Shows the pop-up of menu mode `s` with its top left corner at `at` (or
// item idItem under it), highlighting that item when asked to. False when
// the owner destroyed the menu while it heard WM_INITMENU.
bool showPopup(Session& s, POINTL at, LONG idItem, ULONG fs)
{
    const HWND hwnd = s.root;
    Menu* m = localMenu(hwnd);
    if (!m)
        return false;
    prepareToShow(hwnd, *m);
    LONG left = at.x, top = at.y;
    const int preselect = (fs & (PU_SELECTITEM | PU_POSITIONONITEM)) ? indexOf(*m, static_cast<USHORT>(idItem)) : -1;
    if ((fs & PU_POSITIONONITEM) && preselect >= 0) {
        const Box& b = m->items[preselect].box;
        left = at.x - b.x - kCheckArea / 2;
        top = at.y + b.y + b.cy / 2;
    }
    LONG inLeft = left, inTop = top;
    constrain(inLeft, inTop, m->cx, m->cy);
    if (fs & PU_HCONSTRAIN)
        left = inLeft;
    if (fs & PU_VCONSTRAIN)
        top = inTop;
    WinSetWindowPos(hwnd, HWND_TOP, left, top - m->cy, m->cx, m->cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
    if (preselect >= 0)
        highlight(s, hwnd, preselect);
    if ((fs >> 3) & 3) {
        // The button that opened the menu is still down: releasing it over
        // an item (after moving there) chooses it.
        s.pressed = true;
        s.inherited = true;
    }
    return true;
}

} // namespace

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu)
{
    std::shared_ptr<const resmod::MenuTemplate> t = resmod::findMenu(hmod, idMenu);
    if (!t)
        return 0;
    const bool frame = isFrameWindow(hwndFrame);
    const HWND parent = hwndFrame ? hwndFrame : HWND_DESKTOP;
    const HWND owner = hwndFrame == HWND_DESKTOP || hwndFrame == HWND_OBJECT ? 0 : hwndFrame;
    HWND menu = WinCreateWindow(parent, WC_ID(WC_MENU), nullptr, frame ? MS_ACTIONBAR : 0, 0, 0, 0, 0, owner,
                                HWND_TOP, frame ? FID_MENU : idMenu, nullptr, nullptr);
    if (menu)
        fillFromTemplate(menu, t->items);
    return menu;
}

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs)
{
    if (!localMenu(hwndMenu) || t_session)
        return FALSE;
    POINTL at{x, y};
    if (!WinMapWindowPoints(hwndParent ? hwndParent : HWND_DESKTOP, HWND_DESKTOP, &at, 1))
        return FALSE;
    if (hwndOwner && !WinSetOwner(hwndMenu, hwndOwner))
        return FALSE;
    const HWND oldParent = WinQueryWindow(hwndMenu, QW_PARENT);
    const ULONG oldStyle = WinQueryWindowULong(hwndMenu, QWL_STYLE);

    Session s;
    s.root = hwndMenu;
    s.notify = hwndOwner ? hwndOwner : ownerOrParent(hwndMenu);
    s.flags = fs;
    s.anchor = t_popupAnchor.window;
    s.anchorTime = t_popupAnchor.time;
    t_popupAnchor = {};
    s.open = {hwndMenu};
    s.ids = {WinQueryWindowUShort(hwndMenu, QWS_ID)};
    {
        SessionScope scope(s);
        WinSendMsg(s.notify, WM_INITMENU, MPFROMSHORT(s.ids[0]), MPFROMHWND(hwndMenu));
        if (!showPopup(s, at, idItem, fs))
            return FALSE;
        run(s);
    }
    t_popupAnchorPressedAgain = s.anchorPressedAgain;
    // Hidden and back where it was, for the next time.
    if (WinIsWindow(0, hwndMenu)) {
        WinShowWindow(hwndMenu, FALSE);
        if (oldParent != HWND_DESKTOP && WinIsWindow(0, oldParent))
            WinSetParent(hwndMenu, oldParent, FALSE);
        WinSetWindowULong(hwndMenu, QWL_STYLE, oldStyle);
    }
    return TRUE;
}

HWND WinCreateSystemMenu(HWND hwndFrame)
{
    HWND menu = WinCreateWindow(HWND_DESKTOP, WC_ID(WC_MENU), nullptr, 0, 0, 0, 0, 0, hwndFrame, HWND_TOP,
                                FID_SYSMENU, nullptr, nullptr);
    if (!menu)
        return 0;
    struct Entry {
        USHORT id;
        const char* text;
    };
    static const Entry entries[] = {
        {SC_RESTORE, "~Restore"}, {SC_MOVE, "~Move"},       {SC_SIZE, "~Size"}, {SC_MINIMIZE, "Mi~nimize"},
        {SC_MAXIMIZE, "Ma~ximize"}, {0, nullptr},           {SC_CLOSE, "~Close"},
    };
    for (const Entry& e : entries) {
        MENUITEM mi{MIT_END, static_cast<USHORT>(e.text ? MIS_TEXT | MIS_SYSCOMMAND : MIS_SEPARATOR), 0, e.id, 0, 0};
        WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(e.text));
    }
    return menu;
}
