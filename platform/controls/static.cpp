// The static control "#5": text (SS_TEXT, aligned and broken by the DT_*
// bits of its style), group boxes, icons and bitmaps. An icon or bitmap
// static made with the text "#n" shows resource n of its dialog's module
// (the program's own outside dialogs). A text static with DT_MNEMONIC
// answers its mnemonic, and the dialog manager moves the focus to the
// control after it.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/framestate.h"
#include "platform/controls/look.h"
#include "platform/kernel/module.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Window data after QWL_USER: the handle shown (SS_BITMAP, SS_ICON), whether
// the static loaded it itself (and deletes it), and the resource id of an
// icon from a module with the module handle.
constexpr LONG kHandle = 8;
// Nonzero only for a bitmap loaded by loadResource; a handle given by SM_SETHANDLE is never owned.
constexpr LONG kOwnsHandle = 12;
constexpr LONG kIconId = 16;
constexpr LONG kIconModule = 20;
constexpr ULONG kWindowData = 24;

// The only style bits passed on to text drawing; other bits of the style never reach
// drawTextBlock.
constexpr ULONG kTextFlags = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_HALFTONE | DT_MNEMONIC | DT_WORDBREAK;

ULONG kindOf(HWND hwnd)
{
    return WinQueryWindowULong(hwnd, QWL_STYLE) & SS_KINDMASK;
}

// "#n" names resource n.
bool resourceId(const std::string& text, ULONG* id)
{
    // "#12" gives 12; "#", "#0", "#12a" and "#70000" are refused, as is any text without the
    // leading '#'.
    if (text.size() < 2 || text[0] != '#')
        return false;
    char* end = nullptr;
    unsigned long n = std::strtoul(text.c_str() + 1, &end, 10);
    if (*end != '\0' || n == 0 || n > 0xFFFF)
        return false;
    *id = static_cast<ULONG>(n);
    return true;
}

// The module of the dialog the static belongs to.
HMODULE moduleOf(HWND hwnd)
{
    const plat::frame::State* st = plat::frame::stateOf(WinQueryWindow(hwnd, QW_PARENT));
    // 0 when the parent has no frame state or is not a dialog.
    return st && st->dialog ? st->hmod : 0;
}

void releaseHandle(HWND hwnd)
{
    // Only an owned bitmap is deleted; icons and handles set from outside are only forgotten.
    if (WinQueryWindowULong(hwnd, kOwnsHandle) && kindOf(hwnd) == SS_BITMAP)
        GpiDeleteBitmap(WinQueryWindowULong(hwnd, kHandle));
    WinSetWindowULong(hwnd, kHandle, 0);
    WinSetWindowULong(hwnd, kOwnsHandle, 0);
}

// Runs only at WM_CREATE, so a later "#n" text loads nothing. A bitmap is loaded into kHandle and
// owned; an icon only records its id and module for lookup at paint time, leaving kHandle 0.
void loadResource(HWND hwnd)
{
    ULONG id;
    if (!resourceId(plat::ctl::windowText(hwnd), &id))
        return;
    HMODULE hmod = moduleOf(hwnd);
    if (kindOf(hwnd) == SS_BITMAP) {
        HPS hps = WinGetPS(hwnd);
        HBITMAP hbm = GpiLoadBitmap(hps, hmod, id, 0, 0);
        WinReleasePS(hps);
        // A failed load leaves the handle 0, and the bitmap static paints only its background.
        if (hbm) {
            WinSetWindowULong(hwnd, kHandle, hbm);
            WinSetWindowULong(hwnd, kOwnsHandle, 1);
        }
    } else if (kindOf(hwnd) == SS_ICON) {
        WinSetWindowULong(hwnd, kIconId, id);
        WinSetWindowULong(hwnd, kIconModule, hmod);
    }
}

// Bitmaps report their own size (0 by 0 without one), icons their resource image size, and text
// its extent with mnemonic marking taken into account.
SIZEL contentSize(HWND hwnd)
{
    switch (kindOf(hwnd)) {
    case SS_BITMAP: {
        BITMAPINFOHEADER info{};
        info.cbFix = sizeof info;
        if (GpiQueryBitmapParameters(WinQueryWindowULong(hwnd, kHandle), &info))
            return SIZEL{info.cx, info.cy};
        return SIZEL{0, 0};
    }
    case SS_ICON: {
        // SV_CXICON serves as both width and height when no resource image is found.
        LONG s = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
        if (auto image = resmod::findPointer(WinQueryWindowULong(hwnd, kIconModule), WinQueryWindowULong(hwnd, kIconId)))
            return SIZEL{static_cast<LONG>(image->cx), static_cast<LONG>(image->cy)};
        return SIZEL{s, s};
    }
    default: {
        ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        return plat::look::textExtent(hwnd, plat::ctl::windowText(hwnd), style & DT_MNEMONIC);
    }
    }
}

// A pointer resource's pels, its transparent ones left out.
void drawImage(HPS hps, const resmod::Image& image, POINTL at)
{
    // Pels are stored row by row; row 0 is drawn at at.y, the bottom, because y grows upward.
    for (ULONG y = 0; y < image.cy; ++y)
        for (ULONG x = 0; x < image.cx; ++x) {
            ULONG pel = image.pels[static_cast<size_t>(y) * image.cx + x];
            // The top byte is alpha: pels at 0x80 or above are drawn with the low 24 bits as
            // colour, the rest are left out.
            if ((pel >> 24) >= 0x80)
                plat::look::fillRect(hps, RECTL{at.x + static_cast<LONG>(x), at.y + static_cast<LONG>(y),
                                               at.x + static_cast<LONG>(x) + 1, at.y + static_cast<LONG>(y) + 1},
                                     static_cast<LONG>(pel & 0xFFFFFF));
        }
}

void paint(HWND hwnd)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    plat::look::prepareSpace(hwnd, hps);
    RECTL r = plat::ctl::clientRect(hwnd);
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    bool enabled = WinIsWindowEnabled(hwnd);
    LONG fore = enabled ? plat::look::foregroundColor(hwnd, SYSCLR_WINDOWSTATICTEXT)
                        : plat::look::controlColor(hwnd, PP_DISABLEDFOREGROUNDCOLOR, PP_DISABLEDFOREGROUNDCOLORINDEX,
                                                   SYSCLR_DISABLEDTEXT);
    LONG back = plat::look::backgroundColor(hwnd, SYSCLR_DIALOGBACKGROUND);
    std::string text = plat::ctl::windowText(hwnd);
    switch (kindOf(hwnd)) {
    case SS_TEXT: {
        plat::look::fillRect(hps, r, back);
        ULONG dt = style & kTextFlags;
        // A disabled text static is always halftoned, whatever its style says.
        if (!enabled)
            dt |= DT_HALFTONE;
        plat::look::drawTextBlock(hps, text, r, fore, dt);
        break;
    }
    case SS_GROUPBOX: {
        // An etched frame, the text set into its top edge.
        plat::look::fillRect(hps, r, back);
        SIZEL t = plat::look::textExtent(hwnd, text, DT_MNEMONIC);
        // The frame's top runs through the middle of the text: a 16-pel text puts it 8 pels below
        // the top, and at least 1 pel below it.
        LONG top = r.yTop - std::max<LONG>(1, t.cy / 2);
        RECTL frame{r.xLeft, r.yBottom, r.xRight, top};
        plat::look::drawOutline(hps, frame, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
        // A light outline one pel right and down from the dark one gives the etched look.
        plat::look::drawOutline(hps, RECTL{frame.xLeft + 1, frame.yBottom - 1, frame.xRight + 1, frame.yTop - 1},
                                WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0));
        if (!text.empty()) {
            // The box starts 6 pels in and is the text width plus 4 wide, clamped 6 pels from the
            // right; filling it blanks the frame under the text, which is then drawn 2 pels
            // further in.
            RECTL tr{r.xLeft + 6, r.yTop - t.cy, std::min(r.xRight - 6, r.xLeft + 10 + t.cx), r.yTop};
            plat::look::fillRect(hps, tr, back);
            tr.xLeft += 2;
            WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &tr, fore, 0,
                        DT_LEFT | DT_TOP | DT_MNEMONIC | (enabled ? 0 : DT_HALFTONE));
        }
        break;
    }
    case SS_BITMAP: {
        plat::look::fillRect(hps, r, back);
        HBITMAP hbm = WinQueryWindowULong(hwnd, kHandle);
        if (hbm) {
            POINTL at{r.xLeft, r.yBottom};
            // Drawn unscaled from the bottom-left corner; a larger bitmap is clipped by the
            // window.
            WinDrawBitmap(hps, hbm, nullptr, &at, 0, 0, DBM_NORMAL);
        }
        break;
    }
    case SS_ICON: {
        plat::look::fillRect(hps, r, back);
        SIZEL s = contentSize(hwnd);
        // The icon sits in the top-left corner at its content size.
        RECTL box{r.xLeft, r.yTop - s.cy, r.xLeft + s.cx, r.yTop};
        HPOINTER hptr = WinQueryWindowULong(hwnd, kHandle);
        // A handle set through SM_SETHANDLE is drawn in preference to the resource icon.
        if (hptr) {
            plat::look::drawSystemIcon(hps, hptr, box);
        } else if (auto image = resmod::findPointer(WinQueryWindowULong(hwnd, kIconModule),
                                                    WinQueryWindowULong(hwnd, kIconId))) {
            drawImage(hps, *image, POINTL{box.xLeft, box.yBottom});
        }
        break;
    }
    default:
        break;
    }
    WinEndPaint(hps);
}

void autoSize(HWND hwnd)
{
    SIZEL s = contentSize(hwnd);
    // Only a positive size is applied; SWP_SIZE keeps the position.
    if (s.cx > 0 && s.cy > 0)
        WinSetWindowPos(hwnd, 0, 0, 0, s.cx, s.cy, SWP_SIZE | SWP_NOADJUST);
}

MRESULT staticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE: {
        // The resource is loaded first, so autosizing measures the loaded image.
        loadResource(hwnd);
        auto* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
        if (cs && (cs->flStyle & SS_AUTOSIZE))
            autoSize(hwnd);
        return nullptr;
    }
    case WM_DESTROY:
        releaseHandle(hwnd);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_PAINT:
        paint(hwnd);
        return nullptr;
    case WM_SETWINDOWPARAMS: {
        // The default procedure stores the new text; the repaint shows it, but a new "#n" text
        // loads no resource.
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case SM_SETHANDLE: {
        // The previous handle is returned; the new one is not owned and is never deleted by the
        // static.
        ULONG old = WinQueryWindowULong(hwnd, kHandle);
        releaseHandle(hwnd);
        WinSetWindowULong(hwnd, kHandle, LONGFROMMP(mp1));
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(old);
    }
    case SM_QUERYHANDLE:
        return MRFROMLONG(WinQueryWindowULong(hwnd, kHandle));
    case WM_QUERYDLGCODE:
        return MRFROMLONG(DLGC_STATIC);
    case WM_MATCHMNEMONIC:
        // Group boxes always answer their mnemonic, text statics only with DT_MNEMONIC; the
        // character comes from mp1's low word.
        if (kindOf(hwnd) == SS_GROUPBOX || (kindOf(hwnd) == SS_TEXT && (WinQueryWindowULong(hwnd, QWL_STYLE) & DT_MNEMONIC)))
            return MRFROMLONG(plat::ctl::matchesMnemonic(plat::ctl::windowText(hwnd), SHORT1FROMMP(mp1)) ? TRUE : FALSE);
        return MRFROMLONG(FALSE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Evaluated during static initialisation, registering "#5" with kWindowData bytes of window data.
const bool g_registered = plat::wm::registerSystemClass("#5", staticProc, 0, kWindowData);

} // namespace
