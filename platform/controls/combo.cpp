// The combination box "#2": an entry field with a list box. CBS_SIMPLE
// shows the list below the field; the drop-down kinds show it as a pop-up
// over the desktop while it is open, the focus staying in the field. The
// box turns its parts' notifications into its own and passes the LM_ and
// EM_ messages on to them.
#include "platform/api/gpi.h"
#include "platform/controls/ctlwindow.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <string>

namespace {

using namespace plat::controls;

// Posted to itself after the field lost the focus: close the list unless
// the focus is still in the box.
constexpr ULONG kCheckFocus = WM_USER - 0x10;

// State of one box. It is stored in the window word kStateWord before the parts are made in
// WM_CREATE, and cleared and deleted in WM_DESTROY. `entry` and `list` are the part windows. For
// the drop-down kinds the list is a top-level window of the desktop, owned by the box.
struct Combo {
    ULONG kind = CBS_SIMPLE;
    HWND entry = 0, list = 0;
    PFNWP entryProc = nullptr, listProc = nullptr;  // the parts' own procedures (drop-down kinds)
    // Replaced in create by one line of the field's font plus 8. For CBS_SIMPLE it caps how tall
    // the field may be.
    LONG fieldHeight = 20;
    // Height of the pop-up list in the drop-down kinds: the height the box was created with, less
    // the field, and at least four field heights.
    LONG listHeight = 100;
    // True only while a drop-down list is shown. showList is the one place that changes it.
    bool open = false;
    // The button is drawn pressed. A click on the button sets it; button-up or CBM_HILITE clears
    // it.
    bool hilite = false;

    bool dropDown() const { return kind != CBS_SIMPLE; }
};

// Null before WM_CREATE and after WM_DESTROY. Callers look the state up again after anything that
// reaches the owner, since the owner may destroy the box meanwhile.
Combo* cb(HWND hwnd)
{
    return stateOf<Combo>(hwnd);
}

// Zero for CBS_SIMPLE, so the field takes the full width. Otherwise it is the width of a vertical
// scroll bar, or 16 when the system reports none.
LONG buttonWidth(const Combo& c)
{
    if (!c.dropDown())
        return 0;
    LONG v = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    return v > 0 ? v : 16;
}

// In the drop-down kinds the field fills the whole client height, since create keeps the box at
// the field's height, and the button takes the right strip. In CBS_SIMPLE the field sits on top,
// at most fieldHeight high, and the list fills the rest. For example, with a 200x120 client and
// fieldHeight 24, the field spans y 96..120 and the list spans 0..96.
void layout(HWND hwnd, Combo& c)
{
    RECTL r = clientRect(hwnd);
    LONG fieldHeight = c.dropDown() ? r.yTop : std::min(c.fieldHeight, r.yTop);
    WinSetWindowPos(c.entry, 0, 0, r.yTop - fieldHeight, std::max<LONG>(0, r.xRight - buttonWidth(c)), fieldHeight,
                    SWP_MOVE | SWP_SIZE);
    if (!c.dropDown())
        WinSetWindowPos(c.list, 0, 0, 0, r.xRight, std::max<LONG>(0, r.yTop - fieldHeight), SWP_MOVE | SWP_SIZE);
}

// The strip at the right of the box, full height, buttonWidth wide. It has zero width for
// CBS_SIMPLE.
RECTL buttonRect(HWND hwnd, const Combo& c)
{
    RECTL r = clientRect(hwnd);
    return RECTL{r.xRight - buttonWidth(c), 0, r.xRight, r.yTop};
}

void showList(HWND hwnd, Combo& c, bool show)
{
    // Nothing happens for CBS_SIMPLE or when the list already is in the state asked for. This also
    // keeps CBN_SHOWLIST from being sent twice.
    if (!c.dropDown() || show == c.open)
        return;
    if (show) {
        // The owner hears of it before the list appears and may destroy the box while it does.
        notifyOwner(hwnd, CBN_SHOWLIST);
        if (!cb(hwnd))
            return;
        // Below the box, or above it when the screen ends first.
        RECTL r = clientRect(hwnd);
        // The box's bottom-left and top-left corners, mapped into desktop coordinates, where y
        // grows upward.
        POINTL corner[2] = {{0, 0}, {0, r.yTop}};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, corner, 2);
        // For example, with the box's bottom at screen y 50 and listHeight 100, y is -50. If the
        // top is at 74 and 74+100 fits on the screen, the list opens upward from 74 instead.
        // Otherwise it stays below, partly off the screen.
        LONG y = corner[0].y - c.listHeight;
        if (y < 0 && corner[1].y + c.listHeight <= WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN))
            y = corner[1].y;
        c.open = true;
        WinSetWindowPos(c.list, HWND_TOP, corner[0].x, y, r.xRight, c.listHeight,
                        SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
        // LM_QUERYSELECTION from LIT_FIRST gives the first selected item, or a negative value when
        // none is selected. That item is scrolled to the top so the current choice is visible on
        // opening.
        auto sel = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
        if (sel >= 0)
            WinSendMsg(c.list, LM_SETTOPINDEX, MPFROMSHORT(static_cast<USHORT>(sel)), nullptr);
    } else {
        c.open = false;
        // A click that activated the pop-up took the focus with it: give it
        // back to the field before the list goes.
        if (WinQueryFocus(HWND_DESKTOP) == c.list)
            WinSetFocus(HWND_DESKTOP, c.entry);
        if (WinQueryCapture(HWND_DESKTOP) == c.list)
            WinSetCapture(HWND_DESKTOP, 0);
        WinShowWindow(c.list, FALSE);
    }
    RECTL button = buttonRect(hwnd, c);
    WinInvalidateRect(hwnd, &button, FALSE);
}

void paint(HWND hwnd, Combo& c)
{
    // Only the button is drawn here; the field and the list are windows of their own.
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    plat::look::prepareSpace(hwnd, hps);
    if (c.dropDown()) {
        RECTL b = buttonRect(hwnd, c);
        plat::look::fillRect(hps, b, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
        // The frame is drawn raised unless the button is pressed. When it is pressed, the arrow's
        // area moves one pixel right and down so the arrow looks pushed in.
        RECTL inner = plat::look::drawFrame(hps, b, !c.hilite, 2);
        if (c.hilite)
            inner = RECTL{inner.xLeft + 1, inner.yBottom - 1, inner.xRight + 1, inner.yTop - 1};
        // The arrow turns SYSCLR_BUTTONDARK while the box is disabled.
        LONG ink = WinQuerySysColor(HWND_DESKTOP, WinIsWindowEnabled(hwnd) ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK, 0);
        plat::look::drawArrow(hps, inner, plat::look::Arrow::Down, ink);
    }
    WinEndPaint(hps);
}

// Keys the field or the list did not use come up to the box.
MRESULT key(HWND hwnd, Combo& c, MPARAM mp1, MPARAM mp2)
{
    // The tests run in order: key releases go straight to the default, then Alt+Up/Down toggles
    // the list, Esc closes it, and Enter closes it and reports CBN_ENTER. Plain Up, Down, PageUp
    // and PageDown always go to the list, even while it is hidden, so the selection moves and
    // LN_SELECT copies the item into the field.
    USHORT fl = charFlags(mp1);
    USHORT vk = (fl & KC_VIRTUALKEY) ? charVirtualKey(mp2) : 0;
    if (fl & KC_KEYUP)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (c.dropDown() && (fl & KC_ALT) && (vk == VK_DOWN || vk == VK_UP)) {
        showList(hwnd, c, !c.open);
        return MRFROMLONG(TRUE);
    }
    if (c.open && vk == VK_ESC) {
        showList(hwnd, c, false);
        return MRFROMLONG(TRUE);
    }
    if (c.open && (vk == VK_NEWLINE || vk == VK_ENTER)) {
        showList(hwnd, c, false);
        notifyOwner(hwnd, CBN_ENTER);
        return MRFROMLONG(TRUE);
    }
    if (!(fl & KC_ALT) && (vk == VK_UP || vk == VK_DOWN || vk == VK_PAGEUP || vk == VK_PAGEDOWN)) {
        WinSendMsg(c.list, WM_CHAR, mp1, mp2);
        return MRFROMLONG(TRUE);
    }
    // A drop-down list's field is read-only: letters pick items.
    if (c.kind == CBS_DROPDOWNLIST && (fl & KC_CHAR) && !(fl & (KC_CTRL | KC_ALT)) && charCode(mp2) > ' ') {
        WinSendMsg(c.list, WM_CHAR, mp1, mp2);
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT control(HWND hwnd, Combo& c, MPARAM mp1)
{
    // The parts' notifications carry CBID_EDIT or CBID_LIST as their id. They are turned into the
    // box's own CBN_ codes for its owner.
    USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
    if (id == CBID_EDIT) {
        if (code == EN_CHANGE)
            notifyOwner(hwnd, CBN_EFCHANGE);
        else if (code == EN_SCROLL)
            notifyOwner(hwnd, CBN_EFSCROLL);
        else if (code == EN_MEMFULL)
            notifyOwner(hwnd, CBN_MEMERROR);
        else if (code == EN_KILLFOCUS && c.open)
            WinPostMsg(hwnd, kCheckFocus, nullptr, nullptr);
    } else if (id == CBID_LIST) {
        if (code == LN_SELECT) {
            auto sel = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
            if (sel >= 0) {
                // The buffer holds the item's length plus the terminator. The field then gets the
                // text with all of it selected.
                auto length = SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(static_cast<USHORT>(sel)), nullptr));
                std::string text(length + 1u, '\0');
                WinSendMsg(c.list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(sel), static_cast<USHORT>(text.size())), text.data());
                WinSetWindowText(c.entry, text.c_str());
                WinSendMsg(c.entry, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), nullptr);
            }
            // Checked again because the owner may have destroyed the box while handling what was
            // sent above.
            if (cb(hwnd))
                notifyOwner(hwnd, CBN_LBSELECT);
        } else if (code == LN_ENTER) {
            showList(hwnd, c, false);
            notifyOwner(hwnd, CBN_ENTER);
        } else if (code == LN_SCROLL) {
            notifyOwner(hwnd, CBN_LBSCROLL);
        }
    }
    return nullptr;
}

// The parts of a drop-down box: a click on a drop-down list's field opens
// the list, releasing the button in the open list closes it.
MRESULT partProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Both parts are owned by the box, which is how a part finds the state. The part's own
    // procedure runs first, then the state is looked up again in case that destroyed the box.
    HWND box = WinQueryWindow(hwnd, QW_OWNER);
    Combo* c = cb(box);
    if (!c)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    bool isList = hwnd == c->list;
    PFNWP own = isList ? c->listProc : c->entryProc;
    MRESULT r = own(hwnd, msg, mp1, mp2);
    if (!(c = cb(box)))
        return r;
    // Releasing the button inside the open list ends the choice. In CBS_DROPDOWNLIST a press or
    // double click on the read-only field toggles the list, like the button does.
    if (isList && msg == WM_BUTTON1UP && c->open)
        showList(box, *c, false);
    else if (!isList && (msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK) && c->kind == CBS_DROPDOWNLIST)
        showList(box, *c, !c->open);
    return r;
}

MRESULT create(HWND hwnd, MPARAM mp2)
{
    // The state goes into the window word before the parts are created, so messages the box
    // receives meanwhile find it.
    auto* c = new Combo;
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    c->kind = comboKind(style);
    WinSetWindowPtr(hwnd, kStateWord, c);

    // A CBS_DROPDOWNLIST field is read-only, so its typed letters reach key() and pick list items.
    ULONG entryStyle = WS_VISIBLE | ES_MARGIN | ES_AUTOSCROLL | (c->kind == CBS_DROPDOWNLIST ? ES_READONLY : 0);
    auto* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
    // The field starts with the box's creation text, or empty when none was given.
    c->entry = WinCreateWindow(hwnd, WC_ID(WC_ENTRYFIELD), cs && cs->pszText ? cs->pszText : "", entryStyle, 0, 0,
                               0, 0, hwnd, HWND_TOP, CBID_EDIT, nullptr, nullptr);
    // One line of the field's font decides the field's height.
    HPS hps = WinGetPS(c->entry);
    plat::look::prepareSpace(c->entry, hps);
    // For example, a font 16 high gives a field 24 high.
    c->fieldHeight = plat::look::fontHeight(hps) + 8;
    WinReleasePS(hps);

    if (c->dropDown()) {
        // Without WS_VISIBLE the pop-up starts hidden. With the desktop as parent it can extend
        // past the box and past its parent's edges.
        c->list = WinCreateWindow(HWND_DESKTOP, WC_ID(WC_LISTBOX), "", LS_COMBOLIST | LS_NOADJUSTPOS | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                  hwnd, HWND_TOP, CBID_LIST, nullptr, nullptr);
        // The height given to the box is the height of the box with its
        // list open; the box itself keeps the field's height, top edge in place.
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        // For example, a box created 200 high with fieldHeight 24 gets a list 176 high. One
        // created 30 high gets max(6, 96) = 96.
        c->listHeight = std::max<LONG>(swp.cy - c->fieldHeight, 4 * c->fieldHeight);
        c->listProc = WinSubclassWindow(c->list, partProc);
        c->entryProc = WinSubclassWindow(c->entry, partProc);
        // The box shrinks to the field's height and moves up by the difference, so its top edge
        // stays where it was given.
        if (swp.cy > c->fieldHeight)
            WinSetWindowPos(hwnd, 0, swp.x, swp.y + swp.cy - c->fieldHeight, swp.cx, c->fieldHeight,
                            SWP_MOVE | SWP_SIZE);
    } else {
        c->list = WinCreateWindow(hwnd, WC_ID(WC_LISTBOX), "", WS_VISIBLE | LS_NOADJUSTPOS, 0, 0, 0, 0, hwnd, HWND_TOP, CBID_LIST,
                                  nullptr, nullptr);
    }
    layout(hwnd, *c);
    return nullptr;
}

bool forwardedToList(ULONG msg)
{
    // Every message numbered from LM_QUERYITEMCOUNT to LM_QUERYCURSOR inclusive goes to the list
    // unchanged, and its result is returned.
    return msg >= LM_QUERYITEMCOUNT && msg <= LM_QUERYCURSOR;
}

bool forwardedToEntry(ULONG msg)
{
    return msg >= EM_QUERYCHANGED && msg <= EM_QUERYCURSOR;
}

MRESULT comboProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Combo* c = cb(hwnd);
    // Without state only WM_CREATE is handled; everything else gets the default.
    if (!c && msg != WM_CREATE)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (c && forwardedToList(msg))
        return WinSendMsg(c->list, msg, mp1, mp2);
    if (c && forwardedToEntry(msg))
        return WinSendMsg(c->entry, msg, mp1, mp2);
    switch (msg) {
    case WM_CREATE:
        return create(hwnd, mp2);
    case WM_DESTROY:
        // The CBS_SIMPLE list is a child and goes with the box. The pop-up must be destroyed by
        // hand.
        if (c->dropDown())
            WinDestroyWindow(c->list);  // a pop-up, not our child
        // The word is cleared before the delete so that cb() returns null to any handler still
        // running.
        WinSetWindowPtr(hwnd, kStateWord, nullptr);
        delete c;
        return nullptr;
    case WM_SIZE:
        layout(hwnd, *c);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_PAINT:
        paint(hwnd, *c);
        return nullptr;
    case WM_ENABLE:
        WinEnableWindow(c->entry, WinIsWindowEnabled(hwnd));
        WinEnableWindow(c->list, WinIsWindowEnabled(hwnd));
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_SHOW:
        // Hiding the box also closes the pop-up, which is not its child and would otherwise stay
        // on the screen.
        if (!SHORT1FROMMP(mp1))
            showList(hwnd, *c, false);
        return nullptr;
    case WM_SETFOCUS:
        // A nonzero value means the box is gaining the focus. The box hands it on to the field.
        if (SHORT1FROMMP(mp2))
            WinSetFocus(HWND_DESKTOP, c->entry);
        return nullptr;
    case WM_SETWINDOWPARAMS:
    case WM_QUERYWINDOWPARAMS:
        return WinSendMsg(c->entry, msg, mp1, mp2);
    case WM_CONTROL:
        return control(hwnd, *c, mp1);
    case WM_CHAR:
        return key(hwnd, *c, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: {  // a quick second click on the button is another click
        RECTL b = buttonRect(hwnd, *c);
        if (c->dropDown() && contains(b, mousePoint(mp1))) {
            // Moving the focus can reach the owner, so the state is looked up again before it is
            // used.
            WinSetFocus(HWND_DESKTOP, c->entry);
            if (!(c = cb(hwnd)))
                return MRFROMLONG(TRUE);
            c->hilite = true;
            showList(hwnd, *c, !c->open);
            WinInvalidateRect(hwnd, &b, FALSE);
        }
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1UP:
        if (c->hilite) {
            c->hilite = false;
            RECTL b = buttonRect(hwnd, *c);
            WinInvalidateRect(hwnd, &b, FALSE);
        }
        return MRFROMLONG(TRUE);
    case kCheckFocus: {
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        // A focus still in the field, the pop-up or the box itself keeps the list open, for
        // example after a click into the pop-up.
        if (focus != c->entry && focus != c->list && focus != hwnd)
            showList(hwnd, *c, false);
        return nullptr;
    }
    case CBM_SHOWLIST:
        showList(hwnd, *c, SHORT1FROMMP(mp1) != 0);
        return MRFROMLONG(TRUE);
    case CBM_ISLISTSHOWING:
        // A CBS_SIMPLE list always counts as showing.
        return MRFROMLONG(c->dropDown() ? c->open : TRUE);
    case CBM_HILITE: {
        bool was = c->hilite;
        c->hilite = SHORT1FROMMP(mp1) != 0;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        // Returns the earlier state.
        return MRFROMLONG(was);
    }
    case CBM_QUERYHILITE:
        return MRFROMLONG(c->hilite);
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A static object that registers the class "#2" with comboProc and kWindowData of window words
// when the program starts.
struct Registrar {
    Registrar() { plat::wm::registerSystemClass("#2", comboProc, 0, kWindowData); }
} registrar;

} // namespace
