// The entry field "#6": one line of editable text with a cursor, a
// selection, a text limit and horizontal scrolling. The text is also kept
// as the window text, so WinQueryWindowText reads what the user typed.
#include "platform/api/gpi.h"
#include "platform/controls/cliptext.h"
#include "platform/controls/ctlwindow.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

namespace {

using namespace plat::controls;

// Per-window state of one entry field, created on WM_CREATE and deleted on WM_DESTROY. select()
// clamps anchor and cursor to [0, length()], and every edit goes through replaceSelection or
// setText, which reset them.
struct Entry {
    ULONG style = 0;
    std::string text;
    // Raised to at least the text's length whenever a program supplies text (create, setText), so
    // program text is never cut. Only typing or pasting that would grow the text past it is
    // refused.
    LONG limit = EF_DEFAULTTEXTLIMIT;
    LONG anchor = 0, cursor = 0;  // the selection runs between them
    LONG firstChar = 0;           // first character shown
    bool insertMode = true;
    // Set by replaceSelection and setText. Cleared only when EM_QUERYCHANGED reports it.
    bool changed = false;         // since the last EM_QUERYCHANGED
    bool focus = false;
    // True from a button-1 press until its release. While it is set, WM_MOUSEMOVE extends the
    // selection to the pointer.
    bool dragging = false;
    FontInfo font;

    LONG length() const { return static_cast<LONG>(text.size()); }
    LONG selStart() const { return std::min(anchor, cursor); }
    LONG selEnd() const { return std::max(anchor, cursor); }
    bool readOnly() const { return style & ES_READONLY; }
    // Measuring and painting both go through this, so an ES_UNREADABLE field is laid out by the
    // width of '*' and not of the hidden characters.
    UCHAR shown(LONG i) const { return (style & ES_UNREADABLE) ? '*' : static_cast<UCHAR>(text[i]); }
};

// The pointer that create stored in kStateWord. It is null before WM_CREATE and after WM_DESTROY
// has cleared it.
Entry* ef(HWND hwnd)
{
    return stateOf<Entry>(hwnd);
}

// --- geometry ---------------------------------------------------------------

RECTL textArea(HWND hwnd, const Entry& e)
{
    RECTL r = clientRect(hwnd);
    // With ES_MARGIN the text keeps 4 pixels from each side and 2 from top and bottom, inside the
    // frame drawn by paint. Without it the text keeps 2 pixels from each side. For a 100 x 20
    // client with ES_MARGIN this gives x 4..96 and y 2..18.
    LONG inset = (e.style & ES_MARGIN) ? 4 : 2;
    return RECTL{r.xLeft + inset, r.yBottom + ((e.style & ES_MARGIN) ? 2 : 0), r.xRight - inset,
                 r.yTop - ((e.style & ES_MARGIN) ? 2 : 0)};
}

// Width of the shown characters [from, to).
LONG widthOf(const Entry& e, LONG from, LONG to)
{
    LONG w = 0;
    // Sums the font's per-character widths. For three characters of width 6 it returns 18.
    for (LONG i = from; i < to; ++i)
        w += e.font.charWidth[e.shown(i)];
    return w;
}

// Where character offset i starts on screen.
LONG xOf(HWND hwnd, const Entry& e, LONG i)
{
    RECTL a = textArea(hwnd, e);
    LONG room = a.xRight - a.xLeft;
    LONG all = widthOf(e, 0, e.length());
    LONG base = a.xLeft;
    // Alignment applies only while unscrolled and while the whole text fits. For room 100, text
    // width 60 and ES_CENTER, base moves right by 20. A text that overflows is always drawn from
    // the left edge.
    if (e.firstChar == 0 && all < room) {
        if (e.style & ES_RIGHT)
            base += room - all;
        else if (e.style & ES_CENTER)
            base += (room - all) / 2;
    }
    // Offsets before firstChar are scrolled out and get x positions left of the area. offsetAt
    // relies on this by starting at xOf(0).
    return i >= e.firstChar ? base + widthOf(e, e.firstChar, i) : base - widthOf(e, i, e.firstChar);
}

// The character boundary nearest to x.
LONG offsetAt(HWND hwnd, const Entry& e, LONG x)
{
    // Walks the characters from offset 0's screen x and returns the boundary whose character
    // midpoint x has not passed. With widths of 6 and x at base+8: 8 < 0+3 fails, then 8 < 6+3
    // holds, so the result is 1.
    LONG pos = xOf(hwnd, e, 0);
    for (LONG i = 0; i < e.length(); ++i) {
        LONG w = e.font.charWidth[e.shown(i)];
        if (x < pos + w / 2)
            return i;
        pos += w;
    }
    return e.length();
}

// Scrolls by the least amount that brings the cursor into view, and lets
// the end of a text that got shorter come back to the right edge. Every
// field scrolls so, ES_AUTOSCROLL or not: no text is ever out of reach.
void showCursor(HWND hwnd, Entry& e)
{
    RECTL a = textArea(hwnd, e);
    // One pixel is kept back so the cursor bar after the last visible character still fits. The
    // minimum of 1 keeps a zero-width field from looping.
    LONG room = std::max<LONG>(1, a.xRight - a.xLeft - 1);
    // A cursor left of the view makes the view start at the cursor.
    LONG first = std::min(e.firstChar, e.cursor);
    // Moves the start right one character at a time until the text from start to cursor fits.
    while (first < e.cursor && widthOf(e, first, e.cursor) > room)
        ++first;
    // Moves the start back while everything from it to the end still fits. After a deletion this
    // fills the freed space with earlier text. With room 50, ten characters of width 6 and
    // firstChar 5, the start returns to 2, where 8 characters (48 pixels) fit.
    while (first > 0 && widthOf(e, first - 1, e.length()) <= room)
        --first;
    if (first != e.firstChar) {
        e.firstChar = first;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notifyOwner(hwnd, EN_SCROLL);
    }
}

// --- changes ----------------------------------------------------------------

void storeWindowText(HWND hwnd, const Entry& e)
{
    // The default procedure keeps the window text, so WinQueryWindowText sees the edit. setText
    // skips this because its text arrives through WM_SETWINDOWPARAMS, which the default procedure
    // has already stored.
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(e.text.size());
    wp.pszText = const_cast<PSZ>(e.text.c_str());
    WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, &wp, nullptr);
}

void select(HWND hwnd, Entry& e, LONG anchor, LONG cursor)
{
    // Out-of-range requests are clamped, not refused. An unchanged selection returns early, with
    // no repaint and no scroll.
    anchor = std::clamp<LONG>(anchor, 0, e.length());
    cursor = std::clamp<LONG>(cursor, 0, e.length());
    if (anchor == e.anchor && cursor == e.cursor)
        return;
    e.anchor = anchor;
    e.cursor = cursor;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    showCursor(hwnd, e);
}

// Replaces the selection (or, overwriting, the character after the cursor)
// with `insert`. False when the text limit refuses it.
bool replaceSelection(HWND hwnd, Entry& e, const std::string& insert, bool overwrite = false)
{
    // In overwrite mode with no selection, as many characters after the cursor are replaced as are
    // inserted, clipped at the end. Typing "X" at cursor 1 of "abcd" gives "aXcd".
    LONG from = e.selStart(), to = e.selEnd();
    if (overwrite && from == to && to < e.length())
        to = std::min<LONG>(e.length(), to + static_cast<LONG>(insert.size()));
    LONG newLength = e.length() - (to - from) + static_cast<LONG>(insert.size());
    // The limit is checked only when the text would grow. A deletion or same-size replacement
    // passes even when the text is already over the limit.
    if (newLength > e.limit && newLength > e.length()) {
        // The owner may raise the limit and ask for a second try.
        if (!LONGFROMMR(notifyOwner(hwnd, EN_OVERFLOW)) || ef(hwnd) != &e || newLength > e.limit)
            return false;
    }
    e.text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), insert);
    // The result is an empty selection just after the inserted text.
    e.anchor = e.cursor = from + static_cast<LONG>(insert.size());
    e.changed = true;
    // Text, repaint and scrolling are all updated before EN_CHANGE, so an owner that reads the
    // field from its notification sees the new state.
    storeWindowText(hwnd, e);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    showCursor(hwnd, e);
    notifyOwner(hwnd, EN_CHANGE);
    return true;
}

void setText(HWND hwnd, Entry& e, const char* text, size_t length)
{
    // A null pointer gives an empty text. The cursor and view go back to the start; no scrolling
    // is computed here.
    e.text.assign(text ? text : "", text ? length : 0);
    e.limit = std::max(e.limit, e.length());  // a program's text is never cut
    e.anchor = e.cursor = 0;
    e.firstChar = 0;
    e.changed = true;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    notifyOwner(hwnd, EN_CHANGE);
}

void copySelection(HWND hwnd, const Entry& e)
{
    // An empty selection or an ES_UNREADABLE field puts nothing on the clipboard.
    if (e.selStart() == e.selEnd() || (e.style & ES_UNREADABLE))
        return;
    setClipboardText(hwnd, e.text.substr(static_cast<size_t>(e.selStart()), static_cast<size_t>(e.selEnd() - e.selStart())));
}

bool cut(HWND hwnd, Entry& e)
{
    // Refuses, returning false, when read-only or nothing is selected. The selection is copied
    // before it is removed.
    if (e.readOnly() || e.selStart() == e.selEnd())
        return false;
    copySelection(hwnd, e);
    return replaceSelection(hwnd, e, "");
}

bool paste(HWND hwnd, Entry& e)
{
    std::string clip;
    // Fails when read-only or when the clipboard holds no text.
    if (e.readOnly() || !queryClipboardText(hwnd, clip))
        return false;
    // One line: the paste ends at the first line end.
    clip = clip.substr(0, clip.find_first_of("\r\n"));
    return replaceSelection(hwnd, e, clip);
}

// --- keyboard and mouse --------------------------------------------------------

LONG wordLeft(const Entry& e, LONG i)
{
    // Skips spaces to the left, then the word before them. In "ab  cd" this goes from 6 to 4, and
    // from 4 to 0.
    while (i > 0 && std::isspace(static_cast<UCHAR>(e.text[i - 1])))
        --i;
    while (i > 0 && !std::isspace(static_cast<UCHAR>(e.text[i - 1])))
        --i;
    return i;
}

LONG wordRight(const Entry& e, LONG i)
{
    // Skips the rest of the word, then the spaces after it, landing at the next word's start. In
    // "ab  cd" this goes from 0 to 4.
    while (i < e.length() && !std::isspace(static_cast<UCHAR>(e.text[i])))
        ++i;
    while (i < e.length() && std::isspace(static_cast<UCHAR>(e.text[i])))
        ++i;
    return i;
}

void moveCursor(HWND hwnd, Entry& e, LONG to, bool extend)
{
    // Extending keeps the anchor. Otherwise the selection collapses at `to`. A target of -1 or
    // length()+1 is clamped by select.
    select(hwnd, e, extend ? e.anchor : to, to);
}

void autoTab(HWND hwnd, Entry& e)
{
    // A full field passes the focus on as if Tab had been pressed.
    if ((e.style & ES_AUTOTAB) && e.length() >= e.limit)
        WinDefWindowProc(hwnd, WM_CHAR, MPFROMSHORT(KC_VIRTUALKEY), MPFROM2SHORT(0, VK_TAB));
}

MRESULT key(HWND hwnd, Entry& e, MPARAM mp1, MPARAM mp2)
{
    USHORT fl = charFlags(mp1);
    // Key releases are passed on untouched.
    if (fl & KC_KEYUP)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    bool shift = fl & KC_SHIFT, ctrl = fl & KC_CTRL;
    USHORT vk = (fl & KC_VIRTUALKEY) ? charVirtualKey(mp2) : 0;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, Left on a selection collapses it to its start rather than stepping. Right
        // collapses to its end. With Ctrl they jump by words.
        moveCursor(hwnd, e, ctrl ? wordLeft(e, e.cursor) : (!shift && e.anchor != e.cursor) ? e.selStart() : e.cursor - 1, shift);
        return MRFROMLONG(TRUE);
    case VK_RIGHT:
        moveCursor(hwnd, e, ctrl ? wordRight(e, e.cursor) : (!shift && e.anchor != e.cursor) ? e.selEnd() : e.cursor + 1, shift);
        return MRFROMLONG(TRUE);
    case VK_HOME:
        moveCursor(hwnd, e, 0, shift);
        return MRFROMLONG(TRUE);
    case VK_END:
        moveCursor(hwnd, e, e.length(), shift);
        return MRFROMLONG(TRUE);
    case VK_BACKSPACE:
        if (!e.readOnly()) {
            // With no selection, the character before the cursor is selected, so the deletion
            // takes the same replaceSelection path as a selected range.
            if (e.anchor == e.cursor && e.cursor > 0)
                e.anchor = e.cursor - 1;
            if (e.anchor != e.cursor)
                replaceSelection(hwnd, e, "");
        }
        return MRFROMLONG(TRUE);
    case VK_DELETE:
        // Shift+Delete cuts. Plain Delete removes the selection or the next character.
        if (shift)
            cut(hwnd, e);
        else if (!e.readOnly()) {
            if (e.anchor == e.cursor && e.cursor < e.length())
                e.anchor = e.cursor + 1;
            if (e.anchor != e.cursor)
                replaceSelection(hwnd, e, "");
        }
        return MRFROMLONG(TRUE);
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes. Plain Insert toggles insert mode and
        // repaints, because the cursor shape depends on it.
        if (ctrl)
            copySelection(hwnd, e);
        else if (shift)
            paste(hwnd, e);
        else {
            e.insertMode = !e.insertMode;
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return MRFROMLONG(TRUE);
    default:
        break;
    }
    // Keys with no character, and Alt combinations, go to the default procedure.
    if (!(fl & KC_CHAR) || (fl & KC_ALT))
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    auto ch = static_cast<UCHAR>(charCode(mp2));
    if (ctrl) {
        switch (std::tolower(ch)) {
        case 'c': copySelection(hwnd, e); return MRFROMLONG(TRUE);
        case 'x': cut(hwnd, e); return MRFROMLONG(TRUE);
        case 'v': paste(hwnd, e); return MRFROMLONG(TRUE);
        default: return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
        }
    }
    // Control characters and Tab, Enter and Esc are not typed into the field. They go on so a
    // dialog can act on them.
    if (ch < ' ' || vk == VK_TAB || vk == VK_BACKTAB || vk == VK_NEWLINE || vk == VK_ENTER || vk == VK_ESC)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (e.readOnly())  // the owner may use it (mnemonics, a list's type-ahead)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    // Overwrites when not in insert mode. Auto-tab follows only a character the limit accepted.
    if (replaceSelection(hwnd, e, std::string(1, static_cast<char>(ch)), !e.insertMode))
        autoTab(hwnd, e);
    return MRFROMLONG(TRUE);
}

MRESULT buttonDown(HWND hwnd, Entry& e, POINTL p, USHORT kc)
{
    // Taking the focus sends WM_SETFOCUS and the owner's EN_SETFOCUS. If the field is destroyed
    // meanwhile, ef no longer returns this state and the click stops here.
    if (WinQueryFocus(HWND_DESKTOP) != hwnd)
        WinSetFocus(HWND_DESKTOP, hwnd);
    if (ef(hwnd) != &e)
        return MRFROMLONG(TRUE);
    moveCursor(hwnd, e, offsetAt(hwnd, e, p.x), kc & KC_SHIFT);
    e.dragging = true;
    // Capture keeps mouse moves and the release coming while dragging outside the field.
    WinSetCapture(HWND_DESKTOP, hwnd);
    return MRFROMLONG(TRUE);
}

// --- painting ---------------------------------------------------------------

void paint(HWND hwnd, Entry& e)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    plat::look::prepareSpace(hwnd, hps);
    bool enabled = WinIsWindowEnabled(hwnd);
    RECTL r = clientRect(hwnd);
    LONG back = plat::look::backgroundColor(hwnd, SYSCLR_ENTRYFIELD);
    LONG fore = plat::look::foregroundColor(hwnd, enabled ? SYSCLR_WINDOWTEXT : SYSCLR_DISABLEDTEXT);
    LONG hiBack = plat::look::controlColor(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX,
                                           SYSCLR_HILITEBACKGROUND);
    LONG hiFore = plat::look::controlColor(hwnd, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX,
                                           SYSCLR_HILITEFOREGROUND);
    RECTL inside = r;
    if (e.style & ES_MARGIN)
        inside = plat::look::drawFieldFrame(hps, r);
    plat::look::fillRect(hps, inside, back);

    RECTL a = textArea(hwnd, e);
    // ES_UNREADABLE draws one '*' per character, matching Entry::shown.
    std::string shown(static_cast<size_t>(e.length()), '*');
    if (!(e.style & ES_UNREADABLE))
        shown = e.text;
    LONG from = e.selStart(), to = e.selEnd();
    // An unfocused field hides its selection, except a read-only one.
    bool showSel = from != to && (e.focus || (e.style & ES_READONLY));
    // Clipping to the text area keeps scrolled-out text off the margin and frame.
    GpiIntersectClipRectangle(hps, &a);
    // Three runs: before, inside and after the selection.
    auto run = [&](LONG s, LONG t, bool hilite) {
        if (s >= t)
            return;
        // The highlight fills only the run's own width. The text box is then widened to the area's
        // right edge so WinDrawText is not cut at the run's measured end.
        RECTL box{xOf(hwnd, e, s), a.yBottom, xOf(hwnd, e, t), a.yTop};
        if (hilite)
            plat::look::fillRect(hps, box, hiBack);
        box.xRight = a.xRight;
        WinDrawText(hps, t - s, shown.c_str() + s, &box, hilite ? hiFore : fore, 0, DT_LEFT | DT_VCENTER);
    };
    if (showSel) {
        run(0, from, false);
        run(from, to, true);
        run(to, e.length(), false);
    } else {
        run(0, e.length(), false);
    }

    if (e.focus && enabled) {
        // The cursor: a bar in insert mode, a block over the next character
        // in overwrite mode.
        LONG x = xOf(hwnd, e, e.cursor);
        // The cursor is at most the area's height, centred vertically.
        LONG h = std::min(e.font.height, a.yTop - a.yBottom);
        LONG y0 = a.yBottom + (a.yTop - a.yBottom - h) / 2;
        // In overwrite mode the block covers the character under the cursor, or an 'x' width at
        // the end, and is at least 2 pixels wide.
        LONG w = e.insertMode ? 1 : std::max<LONG>(2, e.cursor < e.length() ? e.font.charWidth[e.shown(e.cursor)] : e.font.charWidth['x']);
        LONG saved = GpiQueryMix(hps);
        // Filling white in XOR mode inverts what is under the cursor. The previous mix is put back
        // afterwards.
        GpiSetMix(hps, FM_XOR);
        plat::look::fillRect(hps, RECTL{x, y0, std::min(x + w, a.xRight), y0 + h}, 0xFFFFFF);
        GpiSetMix(hps, saved);
    }
    WinEndPaint(hps);
}

// ES_AUTOSIZE: a field made without a size gets one line of its font.
void autoSize(HWND hwnd, Entry& e)
{
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    // Width gets 8 (4 without ES_MARGIN) added, and height is the font height plus 6 (plus 2). A
    // missing width becomes the larger of the text's width and eight 'x' widths.
    LONG inset = (e.style & ES_MARGIN) ? 8 : 4;
    LONG cy = e.font.height + ((e.style & ES_MARGIN) ? 6 : 2);
    LONG cx = swp.cx > 0 ? swp.cx : std::max<LONG>(widthOf(e, 0, e.length()), 8 * e.font.charWidth['x']) + inset;
    // Only a zero or negative dimension is replaced; a given one is kept. With font height 16,
    // ES_MARGIN and a width already set, only the height becomes 22.
    if (swp.cy <= 0 || swp.cx <= 0)
        WinSetWindowPos(hwnd, 0, 0, 0, cx, swp.cy > 0 ? swp.cy : cy, SWP_SIZE);
}

MRESULT create(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    auto* e = new Entry;
    e->style = WinQueryWindowULong(hwnd, QWL_STYLE);
    // Attached before anything else so ef finds the state from here on.
    WinSetWindowPtr(hwnd, kStateWord, e);
    if (auto* data = static_cast<const ENTRYFDATA*>(PVOIDFROMMP(mp1)); data && data->cb >= sizeof(ENTRYFDATA)) {
        // ENTRYFDATA counts only when its cb is large enough, and its limit only when positive.
        if (data->cchEditLimit > 0)
            e->limit = data->cchEditLimit;
    }
    auto* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
    if (cs && cs->pszText) {
        e->text = cs->pszText;
        e->limit = std::max(e->limit, e->length());
    }
    // Measured before autoSize, which sizes by character widths.
    e->font = measureFont(hwnd);
    if (e->style & ES_AUTOSIZE)
        autoSize(hwnd, *e);
    return nullptr;
}

MRESULT entryProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Entry* e = ef(hwnd);
    // Messages before WM_CREATE or after WM_DESTROY reach only the default procedure.
    if (!e && msg != WM_CREATE)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CREATE:
        return create(hwnd, mp1, mp2);
    case WM_DESTROY:
        // Cleared before the delete so later messages find no state.
        WinSetWindowPtr(hwnd, kStateWord, nullptr);
        delete e;
        return nullptr;
    case WM_PAINT:
        paint(hwnd, *e);
        return nullptr;
    case WM_SIZE:
        // A new size changes the room, so the view is recomputed.
        showCursor(hwnd, *e);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_ENABLE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_PRESPARAMCHANGED:
        e->font = measureFont(hwnd);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_SETFOCUS:
        // The low word of mp2 is nonzero when focus is gained.
        e->focus = SHORT1FROMMP(mp2) != 0;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notifyOwner(hwnd, e->focus ? EN_SETFOCUS : EN_KILLFOCUS);
        return nullptr;
    case WM_SETWINDOWPARAMS: {
        auto* wp = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
        // The default procedure stores the window text first. The field copies it only when text
        // was set and the call succeeded. strnlen stops at the first NUL within cchText.
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (wp && (wp->fsStatus & WPM_TEXT) && LONGFROMMR(r)) {
            const char* t = wp->pszText;
            setText(hwnd, *e, t, t ? strnlen(t, wp->cchText) : 0);
        }
        return r;
    }
    case WM_BUTTON1DOWN:
        return buttonDown(hwnd, *e, mousePoint(mp1), mouseFlags(mp2));
    case WM_MOUSEMOVE:
        // Mouse moves outside a drag go to the default procedure.
        if (e->dragging) {
            moveCursor(hwnd, *e, offsetAt(hwnd, *e, mousePoint(mp1).x), true);
            return MRFROMLONG(TRUE);
        }
        break;
    case WM_BUTTON1UP:
        if (e->dragging) {
            e->dragging = false;
            if (WinQueryCapture(HWND_DESKTOP) == hwnd)
                WinSetCapture(HWND_DESKTOP, 0);
        }
        return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK:
        // A double click selects the whole text.
        select(hwnd, *e, 0, e->length());
        return MRFROMLONG(TRUE);
    case WM_CHAR:
        return key(hwnd, *e, mp1, mp2);

    case EM_QUERYCHANGED: {
        bool was = e->changed;
        e->changed = false;
        return MRFROMLONG(was);
    }
    case EM_QUERYSEL:
        // Both offsets are packed as 16-bit values.
        return MRFROM2SHORT(static_cast<USHORT>(e->selStart()), static_cast<USHORT>(e->selEnd()));
    case EM_SETSEL:
        select(hwnd, *e, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return MRFROMLONG(TRUE);
    case EM_SETTEXTLIMIT: {
        // A limit of 0 is refused. A limit below the current length is accepted: the text is not
        // cut, but no further growth is allowed.
        LONG limit = SHORT1FROMMP(mp1);
        if (limit == 0)
            return MRFROMLONG(FALSE);
        e->limit = limit;
        return MRFROMLONG(TRUE);
    }
    case EM_QUERYTEXTLIMIT:
        return MRFROMSHORT(static_cast<USHORT>(e->limit));
    case EM_CUT:
        return MRFROMLONG(cut(hwnd, *e));
    case EM_COPY:
        copySelection(hwnd, *e);
        return MRFROMLONG(e->selStart() != e->selEnd());
    case EM_CLEAR:
        // Short-circuits, so a read-only field or an empty selection returns false without any
        // change.
        return MRFROMLONG(!e->readOnly() && e->selStart() != e->selEnd() && replaceSelection(hwnd, *e, ""));
    case EM_PASTE:
        return MRFROMLONG(paste(hwnd, *e));
    case EM_QUERYFIRSTCHAR:
        return MRFROMSHORT(static_cast<USHORT>(e->firstChar));
    case EM_SETFIRSTCHAR: {
        // Sets the view directly without showCursor, so the cursor may stay out of view until it
        // next moves.
        LONG first = SHORT1FROMMP(mp1);
        if (first > e->length())
            return MRFROMLONG(FALSE);
        if (first != e->firstChar) {
            e->firstChar = first;
            WinInvalidateRect(hwnd, nullptr, FALSE);
            notifyOwner(hwnd, EN_SCROLL);
        }
        return MRFROMLONG(TRUE);
    }
    case EM_QUERYREADONLY:
        return MRFROMLONG(e->readOnly());
    case EM_SETREADONLY: {
        bool was = e->readOnly();
        // Only the ES_READONLY bit is copied into the window's style word, so QWL_STYLE and
        // Entry::style agree on it.
        e->style = SHORT1FROMMP(mp1) ? (e->style | ES_READONLY) : (e->style & ~ES_READONLY);
        WinSetWindowULong(hwnd, QWL_STYLE, (WinQueryWindowULong(hwnd, QWL_STYLE) & ~ES_READONLY) | (e->style & ES_READONLY));
        return MRFROMLONG(was);
    }
    case EM_SETINSERTMODE: {
        bool was = e->insertMode;
        e->insertMode = SHORT1FROMMP(mp1) != 0;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(was);
    }
    case EM_QUERYCURSOR:
        // The low word is the cursor offset. The high word is 1 while the field has the focus.
        return MRFROM2SHORT(static_cast<USHORT>(e->cursor), e->focus ? 1 : 0);
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct Registrar {
    // Registers "#6" during static initialisation, with entryProc and kWindowData bytes of window
    // data.
    Registrar() { plat::wm::registerSystemClass("#6", entryProc, 0, kWindowData); }
} registrar;

} // namespace
