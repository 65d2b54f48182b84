// WinMessageBox: a modal dialog built on the spot. Caption in the title
// bar, an icon drawn by us, the text broken into lines, and the buttons of
// the style with the default one marked and holding the focus. The box is
// sized to its text and centred on its owner (or the screen). The texts
// are shown as they are: no "~" mnemonics and no formatting in them.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/dialogbuild.h"
#include "platform/controls/framestate.h"
#include "platform/controls/look.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct BoxButton {
    ULONG id;
    const char* text;
};

std::vector<BoxButton> buttonsFor(ULONG style)
{
    const BoxButton ok{MBID_OK, "OK"}, cancel{MBID_CANCEL, "Cancel"}, yes{MBID_YES, "~Yes"}, no{MBID_NO, "~No"},
        retry{MBID_RETRY, "~Retry"}, abort{MBID_ABORT, "~Abort"}, ignore{MBID_IGNORE, "~Ignore"};
    switch (style & MB_BUTTONMASK) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_YESNO: return {yes, no};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_RETRYCANCEL: return {retry, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_CANCEL: return {cancel};
    default: return {ok};
    }
}

HPOINTER iconFor(ULONG style)
{
    switch (style & MB_ICONMASK) {
    case MB_QUERY: return WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONQUESTION, FALSE);
    case MB_WARNING: return WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE);
    case MB_INFORMATION: return WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONINFORMATION, FALSE);
    case MB_ERROR: return WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONERROR, FALSE);
    default: return 0;
    }
}

// The buttons are the dialog items with the MBID_* ids; the text and the
// icon have ids of their own.
constexpr ULONG kTextId = 0xFFF0;
constexpr ULONG kIconId = 0xFFF1;

bool hasButton(HWND box, ULONG id)
{
    HWND b = WinWindowFromID(box, id);
    return b && plat::ctl::isClass(b, "#3");
}

// Esc, Alt+F4 and the system menu's Close answer Cancel when the box has
// it, or its only button; a box with a real choice stays open.
ULONG cancelAnswer(HWND box)
{
    if (hasButton(box, MBID_CANCEL))
        return MBID_CANCEL;
    std::vector<HWND> buttons;
    for (HWND item : plat::ctl::dialogItems(box))
        if (plat::ctl::isClass(item, "#3") && WinQueryWindowUShort(item, QWS_ID) != MBID_HELP)
            buttons.push_back(item);
    return buttons.size() == 1 ? WinQueryWindowUShort(buttons[0], QWS_ID) : MBID_ERROR;
}

MRESULT messageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_COMMAND: {
        ULONG id = SHORT1FROMMP(mp1);
        if (SHORT1FROMMP(mp2) != CMDSRC_PUSHBUTTON && id == DID_CANCEL) {
            ULONG answer = cancelAnswer(hwnd);
            if (answer != MBID_ERROR)
                WinDismissDlg(hwnd, answer);
            return nullptr;
        }
        if (hasButton(hwnd, id))
            WinDismissDlg(hwnd, id);
        return nullptr;
    }
    case WM_TRACKFRAME:
        // Only a box made with MB_MOVEABLE follows the mouse.
        if (const plat::frame::State* st = plat::frame::stateOf(hwnd); st && !(st->boxStyle & MB_MOVEABLE))
            return MRFROMLONG(FALSE);
        break;
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

struct Measure {
    LONG textCx = 0, textCy = 0;
    LONG buttonCx = 0, buttonCy = 0;
};

// The text's box when broken at maxWidth, and the common button size.
Measure measure(HWND probe, const std::string& text, const std::vector<BoxButton>& buttons, LONG maxWidth)
{
    Measure m;
    HPS hps = WinGetPS(probe);
    plat::look::prepareSpace(probe, hps);
    if (!text.empty()) {
        RECTL r = plat::look::drawTextBlock(hps, text, RECTL{0, 0, maxWidth, 0x7FFF}, 0, DT_LEFT | DT_WORDBREAK, true);
        m.textCx = r.xRight - r.xLeft;
        m.textCy = r.yTop - r.yBottom;
    }
    WinReleasePS(hps);
    for (const BoxButton& b : buttons) {
        SIZEL s = plat::look::textExtent(probe, b.text);
        m.buttonCx = std::max<LONG>(m.buttonCx, s.cx + 24);
        m.buttonCy = std::max<LONG>(m.buttonCy, s.cy + 10);
    }
    m.buttonCx = std::max<LONG>(m.buttonCx, 72);
    return m;
}

} // namespace

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle)
{
    if (!WinQueryQueueOfThread())
        return MBID_ERROR;
    if (!hwndParent || !WinIsWindow(0, hwndParent))
        hwndParent = HWND_DESKTOP;
    if (hwndOwner && (hwndOwner == HWND_DESKTOP || !WinIsWindow(0, hwndOwner)))
        hwndOwner = 0;
    const std::string text = pszText ? pszText : "";
    const std::vector<BoxButton> buttons = buttonsFor(flStyle);
    HPOINTER icon = iconFor(flStyle);

    HWND box = plat::dialog::createFrame(hwndParent, hwndOwner, pszCaption ? pszCaption : "", 0,
                                         FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0, idWindow, nullptr);
    if (!box)
        return MBID_ERROR;
    plat::frame::stateOf(box)->boxStyle = flStyle;
    HWND textWnd = WinCreateWindow(box, WC_ID(WC_STATIC), text.c_str(),
                                   WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, 0, 0, 0, 0, box, HWND_BOTTOM,
                                   kTextId, nullptr, nullptr);
    if (!textWnd) {
        WinDestroyWindow(box);
        return MBID_ERROR;
    }

    const LONG margin = 12, gap = 10;
    const LONG iconSize = icon ? WinQuerySysValue(HWND_DESKTOP, SV_CXICON) : 0;
    const LONG maxWidth = std::max<LONG>(240, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 3);
    Measure m = measure(textWnd, text, buttons, maxWidth);
    // A text longer than the screen is cut, so that the buttons stay on it.
    m.textCy = std::min(m.textCy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) * 2 / 3);
    const LONG count = static_cast<LONG>(buttons.size()) + ((flStyle & MB_HELP) ? 1 : 0);
    const LONG rowCx = count * m.buttonCx + (count - 1) * gap;
    const LONG contentCx = std::max(rowCx, (icon ? iconSize + gap : 0) + m.textCx);
    const LONG topCy = std::max(iconSize, m.textCy);
    const LONG cx = 2 * margin + contentCx;
    const LONG cy = margin + topCy + 2 * gap + m.buttonCy;

    // Lay out inside the working area, which the frame's insets surround.
    plat::dialog::placeFrame(box, 0, 0, cx, cy);
    plat::frame::Insets in = plat::frame::frameInsets(box);
    const LONG top = in.bottom + cy - margin;
    LONG textX = in.left + margin;
    if (icon) {
        WinCreateWindow(box, WC_ID(WC_STATIC), nullptr, WS_VISIBLE | SS_ICON, textX, top - iconSize, iconSize, iconSize,
                        box, HWND_TOP, kIconId, nullptr, nullptr);
        WinSendDlgItemMsg(box, kIconId, SM_SETHANDLE, MPFROMLONG(icon), nullptr);
        textX += iconSize + gap;
    }
    const LONG textY = top - std::max(m.textCy, iconSize) + (icon && m.textCy < iconSize ? (iconSize - m.textCy) / 2 : 0);
    WinSetWindowPos(textWnd, 0, textX, textY, in.left + cx - margin - textX, m.textCy, SWP_MOVE | SWP_SIZE);

    ULONG defIndex = (flStyle >> 8) & 0x3;
    if (defIndex >= buttons.size())
        defIndex = 0;
    LONG x = in.left + (cx - rowCx) / 2;
    const LONG y = in.bottom + gap + 2;
    HWND defButton = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        ULONG style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0) | (i == defIndex ? BS_DEFAULT : 0);
        HWND b = WinCreateWindow(box, WC_ID(WC_BUTTON), buttons[i].text, style, x, y, m.buttonCx, m.buttonCy, box,
                                 HWND_BOTTOM, buttons[i].id, nullptr, nullptr);
        if (i == defIndex)
            defButton = b;
        x += m.buttonCx + gap;
    }
    if (flStyle & MB_HELP)  // posts WM_HELP, which goes on to the box's owner
        WinCreateWindow(box, WC_ID(WC_BUTTON), "Help", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_HELP, x, y,
                        m.buttonCx, m.buttonCy, box, HWND_BOTTOM, MBID_HELP, nullptr, nullptr);

    SWP swp{};
    WinQueryWindowPos(box, &swp);
    POINTL at = plat::dialog::centreOn(hwndOwner, swp.cx, swp.cy);
    WinSetWindowPos(box, HWND_TOP, at.x, at.y, 0, 0, SWP_MOVE | SWP_ZORDER);
    WinSubclassWindow(box, messageBoxProc);
    if (plat::frame::State* st = plat::frame::stateOf(box))
        st->dialogFocus = defButton;

    ULONG result = WinProcessDlg(box);
    WinDestroyWindow(box);
    return result == DID_ERROR ? MBID_ERROR : result;
}
