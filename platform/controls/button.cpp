// The button control "#3": push buttons (default and help buttons among
// them), check boxes (two and three states, manual or automatic) and radio
// buttons (automatic ones keep their group to one checked button).
//
// A push button posts WM_COMMAND (id, CMDSRC_PUSHBUTTON and whether the
// pointer did it) to its owner; check boxes and radio buttons send
// WM_CONTROL with BN_CLICKED or BN_DBLCLICKED. A press follows the pointer:
// dragged off the button it lets go, dragged back it presses again, and
// only a release over the button counts. Space presses any button, Enter a
// push button; the dialog manager does Tab, arrows and mnemonics.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Window data after QWL_USER: the check state and the press state.
constexpr LONG kCheck = 8;
constexpr LONG kFlags = 12;
constexpr ULONG kWindowData = 16;

// Bits of kFlags.
constexpr ULONG F_HILITE = 0x01;    // drawn pressed (BM_SETHILITE or a press in progress)
constexpr ULONG F_MOUSE = 0x02;     // button 1 went down on it and has not come up
constexpr ULONG F_SPACE = 0x04;     // the space bar is down on it
constexpr ULONG F_DOUBLE = 0x08;    // the press is the second click of a double click

constexpr LONG kBoxSize = 13;   // check box and radio circle
constexpr LONG kBoxGap = 5;     // between the box and the text

ULONG kindOf(HWND hwnd)
{
    return WinQueryWindowULong(hwnd, QWL_STYLE) & BS_PRIMARYSTYLES & 0x7;
}

bool isPush(ULONG kind)
{
    return kind == BS_PUSHBUTTON || kind == BS_USERBUTTON;
}

bool isRadio(ULONG kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

ULONG flagsOf(HWND hwnd)
{
    return WinQueryWindowULong(hwnd, kFlags);
}

void setFlags(HWND hwnd, ULONG flags)
{
    ULONG old = flagsOf(hwnd);
    WinSetWindowULong(hwnd, kFlags, flags);
    if ((old & F_HILITE) != (flags & F_HILITE))
        WinInvalidateRect(hwnd, nullptr, FALSE);
}

ULONG setCheck(HWND hwnd, ULONG state)
{
    ULONG kind = kindOf(hwnd);
    if (state > 2 || (state == 2 && kind != BS_3STATE && kind != BS_AUTO3STATE))
        state = 1;
    ULONG old = WinQueryWindowULong(hwnd, kCheck);
    if (old != state) {
        WinSetWindowULong(hwnd, kCheck, state);
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    return old;
}

// A button text "#n" or "#n\ttext" asks for bitmap n of the program's
// resources, with the text after the tab.
struct Content {
    ULONG bitmap = 0;
    std::string text;
};

Content contentOf(HWND hwnd)
{
    Content c;
    c.text = plat::ctl::windowText(hwnd);
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    if ((style & (BS_BITMAP | BS_ICON)) && c.text.size() > 1 && c.text[0] == '#') {
        char* end = nullptr;
        unsigned long id = std::strtoul(c.text.c_str() + 1, &end, 10);
        if (end != c.text.c_str() + 1 && id <= 0xFFFF && (*end == '\0' || *end == '\t')) {
            c.bitmap = static_cast<ULONG>(id);
            c.text = *end == '\t' ? std::string(end + 1) : std::string();
            if (!(style & BS_TEXT))
                c.text.clear();
        }
    }
    return c;
}

SIZEL bitmapSize(HPS hps, ULONG id, HBITMAP* phbm)
{
    SIZEL s{0, 0};
    HBITMAP hbm = id ? GpiLoadBitmap(hps, 0, id, 0, 0) : 0;
    BITMAPINFOHEADER info{};
    info.cbFix = sizeof info;
    if (hbm && GpiQueryBitmapParameters(hbm, &info)) {
        s.cx = info.cx;
        s.cy = info.cy;
    }
    *phbm = hbm;
    return s;
}

// ---------------------------------------------------------------------------
// Notifications.

HWND ownerOf(HWND hwnd)
{
    return WinQueryWindow(hwnd, QW_OWNER);
}

void notify(HWND hwnd, USHORT code)
{
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    WinSendMsg(ownerOf(hwnd), WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd));
}

// What a completed click does. Push buttons post their command, so the
// owner acts after the button is done with the press (the owner may well
// destroy the button's dialog).
void clicked(HWND hwnd, bool byPointer, bool dbl)
{
    ULONG kind = kindOf(hwnd);
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    if (isPush(kind)) {
        ULONG msg = (WinQueryWindowULong(hwnd, QWL_STYLE) & BS_HELP) ? WM_HELP : WM_COMMAND;
        WinPostMsg(ownerOf(hwnd), msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE));
        return;
    }
    ULONG state = WinQueryWindowULong(hwnd, kCheck);
    switch (kind) {
    case BS_AUTOCHECKBOX:
        setCheck(hwnd, state ? 0 : 1);
        break;
    case BS_AUTO3STATE:
        setCheck(hwnd, (state + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        setCheck(hwnd, 1);
        for (HWND other : plat::ctl::groupOf(hwnd))
            if (other != hwnd && plat::ctl::isClass(other, "#3") && isRadio(kindOf(other)) &&
                WinSendMsg(other, BM_QUERYCHECK, nullptr, nullptr))
                WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(0), nullptr);
        break;
    default:
        break;
    }
    notify(hwnd, dbl ? BN_DBLCLICKED : BN_CLICKED);
}

// ---------------------------------------------------------------------------
// Drawing.

LONG textColour(HWND hwnd)
{
    if (!WinIsWindowEnabled(hwnd))
        return plat::look::controlColor(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX,
                                        SYSCLR_DISABLEDTEXT);
    return plat::look::foregroundColor(hwnd, SYSCLR_WINDOWTEXT);
}

void drawCheckMark(HPS hps, const RECTL& box, LONG colour)
{
    // A tick two pels thick: down from the left, then up to the right.
    LONG x = box.xLeft + 2, y = box.yBottom + 5;
    for (LONG i = 0; i < 3; ++i)
        plat::look::fillRect(hps, RECTL{x + i, y - i - 1, x + i + 1, y - i + 2}, colour);
    for (LONG i = 0; i < 6; ++i)
        plat::look::fillRect(hps, RECTL{x + 3 + i, y - 3 + i, x + 4 + i, y + i}, colour);
}

void drawCircle(HPS hps, POINTL centre, LONG radius, LONG colour)
{
    ARCPARAMS arc{radius, radius, 0, 0};
    GpiSetArcParams(hps, &arc);
    GpiSetColor(hps, colour);
    GpiMove(hps, &centre);
    GpiFullArc(hps, DRO_FILL, MAKEFIXED(1, 0));
}

void paintPush(HWND hwnd, HPS hps, const RECTL& r, ULONG flags, const Content& content)
{
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    bool down = flags & F_HILITE;
    RECTL face = r;
    if (style & BS_DEFAULT) {  // the default button wears a dark rim
        plat::look::drawOutline(hps, face, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDEFAULT, 0));
        face = RECTL{face.xLeft + 1, face.yBottom + 1, face.xRight - 1, face.yTop - 1};
    }
    plat::look::fillRect(hps, face, plat::look::backgroundColor(hwnd, SYSCLR_BUTTONMIDDLE));
    RECTL inner = face;
    if (!(style & BS_NOBORDER))
        inner = plat::look::drawFrame(hps, face, !down, down ? 1 : 2);
    if (down)  // the contents sink with the button
        inner = RECTL{inner.xLeft + 1, inner.yBottom - 1, inner.xRight + 1, inner.yTop - 1};
    HBITMAP hbm = 0;
    SIZEL bm = bitmapSize(hps, content.bitmap, &hbm);
    RECTL textArea = inner;
    if (hbm) {
        LONG textH = 0;
        if (!content.text.empty()) {
            RECTL t = plat::look::drawTextBlock(hps, content.text, inner, 0, DT_MNEMONIC, true);
            textH = t.yTop - t.yBottom;
        }
        LONG total = bm.cy + textH;
        POINTL at{inner.xLeft + (inner.xRight - inner.xLeft - bm.cx) / 2,
                  inner.yBottom + (inner.yTop - inner.yBottom - total) / 2 + textH};
        WinDrawBitmap(hps, hbm, nullptr, &at, 0, 0, DBM_NORMAL);
        GpiDeleteBitmap(hbm);
        textArea.yTop = at.y;
    }
    ULONG dt = DT_CENTER | DT_VCENTER | DT_MNEMONIC;
    if (!WinIsWindowEnabled(hwnd))
        dt |= DT_HALFTONE;
    RECTL text = plat::look::drawTextBlock(hps, content.text, textArea, textColour(hwnd), dt);
    if (WinQueryFocus(HWND_DESKTOP) == hwnd) {
        RECTL fr{std::max(inner.xLeft + 1, text.xLeft - 3), std::max(inner.yBottom + 1, text.yBottom - 1),
                 std::min(inner.xRight - 1, text.xRight + 3), std::min(inner.yTop - 1, text.yTop + 1)};
        if (content.text.empty())
            fr = RECTL{inner.xLeft + 1, inner.yBottom + 1, inner.xRight - 1, inner.yTop - 1};
        plat::look::drawFocusRect(hps, fr);
    }
}

void paintCheck(HWND hwnd, HPS hps, const RECTL& r, ULONG flags, const Content& content)
{
    ULONG kind = kindOf(hwnd);
    ULONG state = WinQueryWindowULong(hwnd, kCheck);
    bool down = flags & F_HILITE;
    bool enabled = WinIsWindowEnabled(hwnd);
    plat::look::fillRect(hps, r, plat::look::backgroundColor(hwnd, SYSCLR_DIALOGBACKGROUND));
    LONG cyMid = (r.yBottom + r.yTop) / 2;
    RECTL box{r.xLeft + 1, cyMid - kBoxSize / 2, r.xLeft + 1 + kBoxSize, cyMid - kBoxSize / 2 + kBoxSize};
    LONG field = WinQuerySysColor(HWND_DESKTOP, (down || !enabled) ? SYSCLR_BUTTONMIDDLE : SYSCLR_FIELDBACKGROUND, 0);
    LONG ink = enabled ? WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0)
                       : WinQuerySysColor(HWND_DESKTOP, SYSCLR_DISABLEDTEXT, 0);
    if (isRadio(kind)) {
        POINTL c{box.xLeft + kBoxSize / 2, box.yBottom + kBoxSize / 2};
        drawCircle(hps, c, kBoxSize / 2, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
        drawCircle(hps, c, kBoxSize / 2 - 1, field);
        if (state)
            drawCircle(hps, c, 2, ink);
    } else {
        RECTL in = plat::look::drawFrame(hps, box, false, 1);
        plat::look::fillRect(hps, in, field);
        if (state == 2)
            plat::look::fillRect(hps, RECTL{in.xLeft + 2, in.yBottom + 2, in.xRight - 2, in.yTop - 2},
                                 WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
        else if (state)
            drawCheckMark(hps, in, ink);
    }
    RECTL textArea{box.xRight + kBoxGap, r.yBottom, r.xRight, r.yTop};
    ULONG dt = DT_LEFT | DT_VCENTER | DT_MNEMONIC;
    if (!enabled)
        dt |= DT_HALFTONE;
    RECTL text = plat::look::drawTextBlock(hps, content.text, textArea, textColour(hwnd), dt);
    if (WinQueryFocus(HWND_DESKTOP) == hwnd) {
        RECTL fr{text.xLeft - 2, std::max(r.yBottom, text.yBottom - 1), std::min(r.xRight, text.xRight + 2),
                 std::min(r.yTop, text.yTop + 1)};
        plat::look::drawFocusRect(hps, fr);
    }
}

void paint(HWND hwnd)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    plat::look::prepareSpace(hwnd, hps);
    RECTL r = plat::ctl::clientRect(hwnd);
    Content content = contentOf(hwnd);
    if (isPush(kindOf(hwnd)))
        paintPush(hwnd, hps, r, flagsOf(hwnd), content);
    else
        paintCheck(hwnd, hps, r, flagsOf(hwnd), content);
    WinEndPaint(hps);
}

// The size an autosized button takes: its text (and bitmap) with room for
// the frame, or the box and the text.
SIZEL autoSize(HWND hwnd)
{
    Content content = contentOf(hwnd);
    SIZEL text = plat::look::textExtent(hwnd, content.text.empty() ? std::string(" ") : content.text);
    if (!isPush(kindOf(hwnd)))
        return SIZEL{kBoxSize + kBoxGap + text.cx + 4, std::max<LONG>(kBoxSize, text.cy) + 2};
    SIZEL s{text.cx + 16, text.cy + 10};
    if (content.bitmap) {
        HPS hps = WinGetPS(hwnd);
        HBITMAP hbm = 0;
        SIZEL bm = bitmapSize(hps, content.bitmap, &hbm);
        if (hbm)
            GpiDeleteBitmap(hbm);
        WinReleasePS(hps);
        if (bm.cx) {
            s.cx = std::max(s.cx, bm.cx + 8);
            s.cy = bm.cy + 8 + (content.text.empty() ? 0 : text.cy);
        }
    }
    return s;
}

// ---------------------------------------------------------------------------
// Pressing.

void beginPress(HWND hwnd, ULONG how)
{
    setFlags(hwnd, (flagsOf(hwnd) & ~(F_MOUSE | F_SPACE | F_DOUBLE)) | how | F_HILITE);
}

// Ends a press; clicks when it ended over the button.
void endPress(HWND hwnd, bool click, bool byPointer)
{
    bool dbl = flagsOf(hwnd) & F_DOUBLE;
    setFlags(hwnd, flagsOf(hwnd) & ~(F_MOUSE | F_SPACE | F_DOUBLE | F_HILITE));
    if (click)
        clicked(hwnd, byPointer, dbl);
}

MRESULT mouseDown(HWND hwnd, bool dbl)
{
    if (!WinIsWindowEnabled(hwnd))
        return MRFROMLONG(TRUE);
    if (!(WinQueryWindowULong(hwnd, QWL_STYLE) & BS_NOPOINTERFOCUS))
        WinSetFocus(HWND_DESKTOP, hwnd);
    WinSetCapture(HWND_DESKTOP, hwnd);
    beginPress(hwnd, F_MOUSE | (dbl && !isPush(kindOf(hwnd)) ? F_DOUBLE : 0));
    return MRFROMLONG(TRUE);
}

MRESULT keyboard(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    USHORT fl = charFlags(mp1);
    USHORT vk = (fl & KC_VIRTUALKEY) ? charVirtualKey(mp2) : 0;
    bool up = fl & KC_KEYUP;
    if (fl & (KC_ALT | KC_CTRL))
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (vk == VK_SPACE || (!vk && (fl & KC_CHAR) && charCode(mp2) == ' ')) {
        ULONG flags = flagsOf(hwnd);
        if (!up && !(flags & (F_SPACE | F_MOUSE)))
            beginPress(hwnd, F_SPACE);
        else if (up && (flags & F_SPACE))
            endPress(hwnd, true, false);
        return MRFROMLONG(TRUE);
    }
    if ((vk == VK_NEWLINE || vk == VK_ENTER) && isPush(kindOf(hwnd))) {
        if (!up)
            clicked(hwnd, false, false);
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

ULONG dialogCode(HWND hwnd)
{
    ULONG kind = kindOf(hwnd);
    if (isPush(kind))
        return DLGC_BUTTON | DLGC_PUSHBUTTON |
               ((WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT) ? DLGC_DEFAULT : 0);
    if (isRadio(kind))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON | DLGC_CHECKBOX;
}

// The checked radio button's place in its group (radio buttons counted
// only), or -1 when none is checked.
LONG checkIndex(HWND hwnd)
{
    LONG index = 0;
    for (HWND other : plat::ctl::groupOf(hwnd)) {
        if (!plat::ctl::isClass(other, "#3") || !isRadio(kindOf(other)))
            continue;
        if (WinSendMsg(other, BM_QUERYCHECK, nullptr, nullptr))
            return index;
        ++index;
    }
    return -1;
}

MRESULT buttonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE: {
        auto* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
        // BS_AUTOSIZE sizes a button made without a size (the framework
        // passes -1 x -1, which arrives as 0 x 0).
        if (cs && (cs->flStyle & BS_AUTOSIZE) && (cs->cx <= 0 || cs->cy <= 0)) {
            SIZEL s = autoSize(hwnd);
            WinSetWindowPos(hwnd, 0, 0, 0, s.cx, s.cy, SWP_SIZE | SWP_NOADJUST);
        }
        return nullptr;
    }
    case WM_PAINT:
        paint(hwnd);
        return nullptr;
    case WM_BUTTON1DOWN:
        return mouseDown(hwnd, false);
    case WM_BUTTON1DBLCLK:
        return mouseDown(hwnd, true);
    case WM_MOUSEMOVE: {
        ULONG flags = flagsOf(hwnd);
        if (flags & F_MOUSE) {
            bool inside = plat::ctl::contains(plat::ctl::clientRect(hwnd), plat::ctl::mousePoint(mp1));
            setFlags(hwnd, inside ? (flags | F_HILITE) : (flags & ~F_HILITE));
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_BUTTON1UP: {
        ULONG flags = flagsOf(hwnd);
        if (!(flags & F_MOUSE))
            return MRFROMLONG(TRUE);
        bool inside = plat::ctl::contains(plat::ctl::clientRect(hwnd), plat::ctl::mousePoint(mp1));
        if (WinQueryCapture(HWND_DESKTOP) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        endPress(hwnd, inside, true);
        return MRFROMLONG(TRUE);
    }
    case WM_CHAR:
        return keyboard(hwnd, mp1, mp2);
    case WM_SETFOCUS:
        if (!SHORT1FROMMP(mp2) && (flagsOf(hwnd) & F_SPACE))  // a press by key does not survive the focus
            endPress(hwnd, false, false);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_QUERYDLGCODE:
        return MRFROMLONG(dialogCode(hwnd));
    case WM_MATCHMNEMONIC:
        return MRFROMLONG(plat::ctl::matchesMnemonic(contentOf(hwnd).text, SHORT1FROMMP(mp1)) ? TRUE : FALSE);
    case BM_CLICK:
        if (WinIsWindowEnabled(hwnd))
            clicked(hwnd, false, false);
        return nullptr;
    case BM_QUERYCHECK:
        return MRFROMLONG(WinQueryWindowULong(hwnd, kCheck));
    case BM_SETCHECK:
        return MRFROMLONG(setCheck(hwnd, SHORT1FROMMP(mp1)));
    case BM_QUERYCHECKINDEX:
        return MRFROMLONG(static_cast<ULONG>(checkIndex(hwnd)));
    case BM_QUERYHILITE:
        return MRFROMLONG((flagsOf(hwnd) & F_HILITE) ? TRUE : FALSE);
    case BM_SETHILITE: {
        ULONG flags = flagsOf(hwnd);
        setFlags(hwnd, SHORT1FROMMP(mp1) ? (flags | F_HILITE) : (flags & ~F_HILITE));
        return MRFROMLONG((flags & F_HILITE) ? TRUE : FALSE);
    }
    case BM_SETDEFAULT: {
        ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        ULONG want = SHORT1FROMMP(mp1) ? (style | BS_DEFAULT) : (style & ~BS_DEFAULT);
        if (want != style) {
            WinSetWindowULong(hwnd, QWL_STYLE, want);
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return MRFROMLONG(TRUE);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

const bool g_registered = plat::wm::registerSystemClass("#3", buttonProc, 0, kWindowData);

} // namespace
