// The dialog manager: dialogs loaded from templates, the modal loop, the
// default dialog procedure with its keyboard interface, and the calls on
// dialog items.
//
// A dialog is a frame window of the frame class marked as a dialog; its
// controls are children created in template order (each behind the one
// before), so that the z-order is the Tab order.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/dialogbuild.h"
#include "platform/controls/framestate.h"
#include "platform/controls/look.h"
#include "platform/graphics/extras.h"
#include "platform/kernel/module.h"
#include "platform/window/wm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

using plat::frame::ModalRun;
using plat::frame::State;

namespace plat::dialog {

namespace {

// Rounds half away from zero, symmetric for negatives: roundDiv(7, 2) is 4 and roundDiv(-7, 2) is
// -4. Callers pass 4 or 8 as b.
LONG roundDiv(LONG a, LONG b)
{
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

// The dialog item that holds the focus window (the item itself or one of
// its children), or 0.
HWND focusItem(HWND hwndDlg)
{
    // Climbs from the focus window until its parent is the dialog; focus outside the dialog runs
    // the climb out to 0.
    HWND f = WinQueryFocus(HWND_DESKTOP);
    while (f && WinQueryWindow(f, QW_PARENT) != hwndDlg)
        f = WinQueryWindow(f, QW_PARENT);
    return f;
}

ULONG dialogCode(HWND hwnd)
{
    return LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, nullptr, nullptr));
}

bool canTakeFocus(HWND hwnd)
{
    // Hidden, disabled and static items (DLGC_STATIC from WM_QUERYDLGCODE) are passed over by Tab,
    // arrows, the static mnemonic hand-off and the initial focus proposal.
    return WinIsWindowVisible(hwnd) && WinIsWindowEnabled(hwnd) && !(dialogCode(hwnd) & DLGC_STATIC);
}

bool isAutoRadio(HWND hwnd)
{
    // The low three style bits hold the button kind, so they are compared as a whole with
    // BS_AUTORADIOBUTTON.
    return ctl::isClass(hwnd, "#3") && (WinQueryWindowULong(hwnd, QWL_STYLE) & 0x7) == BS_AUTORADIOBUTTON;
}

// Tabbing into a group of radio buttons lands on the checked one, or on
// the group's first when none is checked.
HWND checkedRadioOf(HWND hwnd)
{
    // Other windows pass through unchanged. Hidden or disabled radios in the group are ignored;
    // with no usable radio, hwnd itself comes back.
    if (!isAutoRadio(hwnd))
        return hwnd;
    HWND first = 0;
    for (HWND other : ctl::groupOf(hwnd)) {
        if (!isAutoRadio(other) || !canTakeFocus(other))
            continue;
        if (WinSendMsg(other, BM_QUERYCHECK, nullptr, nullptr))
            return other;
        if (!first)
            first = other;
    }
    return first ? first : hwnd;
}

// Commands end a dialog of its own (a top-level window) or one that runs
// modally. A dialog that fills part of another window stays: Esc or a
// stray command must not make it vanish from its window.
bool endsByCommands(HWND hwndDlg)
{
    const State* st = plat::frame::stateOf(hwndDlg);
    // st->run is set only while WinProcessDlg runs this dialog.
    return (st && st->run) || WinQueryWindow(hwndDlg, QW_PARENT) == HWND_DESKTOP;
}

bool sameGroup(HWND a, HWND b)
{
    for (HWND h : ctl::groupOf(a))
        if (h == b)
            return true;
    return false;
}

// Tab and Shift+Tab: the next tab stop, a group of radio buttons counting
// as one.
HWND nextTabStop(HWND hwndDlg, HWND from, bool previous)
{
    // Skips the radios sharing from's group, so one Tab leaves the group; stopping at from covers
    // a dialog whose only tab stops are that group, and the guard caps the walk at 1000 steps.
    HWND next = WinEnumDlgItem(hwndDlg, from, previous, FALSE);
    if (from && isAutoRadio(from))
        for (size_t guard = 0; next && next != from && isAutoRadio(next) && sameGroup(from, next) && guard < 1000; ++guard)
            next = WinEnumDlgItem(hwndDlg, next, previous, FALSE);
    return next;
}

void moveFocusTo(HWND hwndDlg, HWND item)
{
    if (!item)
        return;
    // The item is recorded as the dialog's focus in its frame state before the keyboard focus
    // moves.
    if (State* st = plat::frame::stateOf(hwndDlg))
        st->dialogFocus = item;
    WinSetFocus(HWND_DESKTOP, item);
}

// Mnemonics: the first item after the focus whose mnemonic the character
// is. A static hands the focus to the item after it; a button is pressed.
bool mnemonic(HWND hwndDlg, USHORT ch)
{
    // start is the index after the focused item, or 0 when nothing in the dialog has focus; the
    // scan wraps, so with items A, B, C and focus on B it tries C, A, B.
    std::vector<HWND> items = ctl::dialogItems(hwndDlg);
    if (items.empty())
        return false;
    HWND focus = focusItem(hwndDlg);
    size_t start = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == focus)
            start = i + 1;
    for (size_t k = 0; k < items.size(); ++k) {
        HWND item = items[(start + k) % items.size()];
        if (!WinIsWindowVisible(item) || !WinSendMsg(item, WM_MATCHMNEMONIC, MPFROMSHORT(ch), nullptr))
            continue;
        ULONG code = dialogCode(item);
        // A static's mnemonic moves focus forward to the next focusable item after it, without
        // wrapping; the key counts as used even when none follows.
        if (code & DLGC_STATIC) {
            size_t at = (start + k) % items.size();
            for (size_t j = at + 1; j < items.size(); ++j)
                if (canTakeFocus(items[j])) {
                    moveFocusTo(hwndDlg, items[j]);
                    break;
                }
            return true;
        }
        // Disabled non-static items are passed over and the search goes on.
        if (!WinIsWindowEnabled(item))
            continue;
        // Buttons with BS_NOPOINTERFOCUS are clicked without taking focus; every other matched
        // item gets focus first, and buttons are then clicked.
        if (!(WinQueryWindowULong(item, QWL_STYLE) & BS_NOPOINTERFOCUS) || !(code & DLGC_BUTTON))
            moveFocusTo(hwndDlg, item);
        if (code & DLGC_BUTTON)
            WinSendMsg(item, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
        return true;
    }
    return false;
}

HWND defaultButton(HWND hwndDlg)
{
    // The first visible, enabled item in z-order whose dialog code has DLGC_DEFAULT.
    for (HWND item : ctl::dialogItems(hwndDlg))
        if ((dialogCode(item) & DLGC_DEFAULT) && WinIsWindowVisible(item) && WinIsWindowEnabled(item))
            return item;
    return 0;
}

// The dialog manager's keys. True when the key was used.
bool dialogKey(HWND hwndDlg, MPARAM mp1, MPARAM mp2)
{
    USHORT fl = charFlags(mp1);
    // Key releases are never used. Tab, arrows, Enter and Esc with Alt or Ctrl are left to others.
    if (fl & KC_KEYUP)
        return false;
    if (fl & KC_VIRTUALKEY) {
        USHORT vk = charVirtualKey(mp2);
        bool plain = !(fl & (KC_ALT | KC_CTRL));
        switch (vk) {
        case VK_TAB:
        case VK_BACKTAB:
            if (!plain)
                return false;
            // Shift+Tab comes as VK_BACKTAB or as VK_TAB with KC_SHIFT; both go backward. True is
            // returned even when no stop exists, so Tab goes no further.
            if (HWND next = nextTabStop(hwndDlg, focusItem(hwndDlg), vk == VK_BACKTAB || (fl & KC_SHIFT)))
                moveFocusTo(hwndDlg, checkedRadioOf(next));
            return true;
        case VK_UP:
        case VK_LEFT:
        case VK_DOWN:
        case VK_RIGHT: {
            HWND focus = focusItem(hwndDlg);
            if (!plain || !focus)
                return false;
            // Arrows move within the focused item's group (fGroup TRUE), wrapping at its ends; up
            // and left go backward.
            HWND next = WinEnumDlgItem(hwndDlg, focus, vk == VK_UP || vk == VK_LEFT, TRUE);
            if (next && next != focus) {
                moveFocusTo(hwndDlg, next);
                if (isAutoRadio(next))  // moving through radio buttons picks them
                    WinSendMsg(next, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
            }
            return true;
        }
        case VK_NEWLINE:
        case VK_ENTER:
            if (!plain)
                return false;
            // Without a visible, enabled default button, Enter is not consumed.
            if (HWND def = defaultButton(hwndDlg)) {
                WinSendMsg(def, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
                return true;
            }
            return false;
        case VK_ESC:
            if (!plain || !endsByCommands(hwndDlg))
                return false;
            // Posted rather than sent, so the cancel command runs after this key is handled;
            // WinDefDlgProc turns it into a dismissal with DID_CANCEL.
            WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return true;
        default:
            break;
        }
    }
    // Alt with a letter anywhere; the letter alone when the focus is on a
    // control that does not take typed text (those keep their characters).
    USHORT ch = charCode(mp2);
    // Printable single-byte characters only and never with Ctrl; a plain character needs KC_CHAR,
    // while Alt suffices by itself.
    if (ch && ch < 0x100 && ch > ' ' && !(fl & KC_CTRL) && ((fl & KC_CHAR) || (fl & KC_ALT)))
        return mnemonic(hwndDlg, ch);
    return false;
}

// The dialog font's character cell, which dialog units are made of.
struct CharCell {
    // Average character width and maximum baseline extent of the font, in pels.
    LONG cx = 0;
    LONG cy = 0;
};

// Measures each name-and-size string once and caches the cell under a mutex. The lock is released
// while measuring, so two threads may measure the same font; the later store wins.
CharCell charCellOf(const std::string& fontNameSize)
{
    static std::mutex lock;
    static std::map<std::string, CharCell> cache;
    {
        std::lock_guard<std::mutex> lk(lock);
        auto it = cache.find(fontNameSize);
        if (it != cache.end())
            return it->second;
    }
    CharCell cell{6, 13};  // should no font be found at all
    HDC hdc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    HPS hps = hdc ? GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC) : 0;
    // Tries the requested font, then look::kDefaultFont; without a font or usable metrics the
    // fallback cell stays, and it is cached like any other.
    if (hps && (setFontNameSize(hps, fontNameSize.c_str()) || setFontNameSize(hps, look::kDefaultFont))) {
        FONTMETRICS fm{};
        if (GpiQueryFontMetrics(hps, sizeof fm, &fm) && fm.lAveCharWidth > 0 && fm.lMaxBaselineExt > 0)
            cell = CharCell{fm.lAveCharWidth, fm.lMaxBaselineExt};
    }
    if (hps)
        GpiDestroyPS(hps);
    if (hdc)
        DevCloseDC(hdc);
    std::lock_guard<std::mutex> lk(lock);
    cache[fontNameSize] = cell;
    return cell;
}

std::string dialogFont(const resmod::WindowTemplate& frame, HWND owner)
{
    // The template's own PP_FONTNAMESIZE wins, cut at its first NUL; then the font reported by the
    // window passed in; then look::kDefaultFont. An answer filling all 64 bytes is refused,
    // keeping room for the terminator.
    for (const resmod::PresParam& pp : frame.presParams)
        if (pp.id == PP_FONTNAMESIZE && !pp.value.empty())
            return std::string(reinterpret_cast<const char*>(pp.value.data()), strnlen(reinterpret_cast<const char*>(pp.value.data()), pp.value.size()));
    char font[64];
    ULONG id = 0;
    if (owner) {
        ULONG got = WinQueryPresParam(owner, PP_FONTNAMESIZE, 0, &id, sizeof font, font, 0);
        if (got > 0 && got < sizeof font) {
            font[got] = '\0';
            return font;
        }
    }
    return look::kDefaultFont;
}

// A template's presentation parameters as WinCreateWindow takes them.
std::vector<BYTE> presParamsBlock(const std::vector<resmod::PresParam>& params)
{
    if (params.empty())
        return {};
    // Layout: a ULONG count of the bytes after it, then per parameter its id, its value size and
    // the value. With a 4-byte ULONG, one 5-byte value gives 4 + 8 + 5 = 17 bytes and a count of
    // 13.
    std::vector<BYTE> block(sizeof(ULONG));
    for (const resmod::PresParam& pp : params) {
        ULONG head[2] = {pp.id, static_cast<ULONG>(pp.value.size())};
        const BYTE* h = reinterpret_cast<const BYTE*>(head);
        block.insert(block.end(), h, h + sizeof head);
        block.insert(block.end(), pp.value.begin(), pp.value.end());
    }
    ULONG cb = static_cast<ULONG>(block.size() - sizeof(ULONG));
    std::memcpy(block.data(), &cb, sizeof cb);
    return block;
}

} // namespace

HWND createFrame(HWND hwndParent, HWND hwndOwner, PCSZ title, ULONG style, ULONG frameFlags, HMODULE hmod, ULONG id,
                 PVOID presParams)
{
    // The frame loads a template's menu (FCF_MENU) by the dialog's id from
    // the dialog's module, as far as the record can name it.
    if (hmod > 0xFFFF || id > 0xFFFF)
        frameFlags &= ~static_cast<ULONG>(FCF_MENU);
    // FRAMECDATA carries the module and id as 16-bit fields, hence the check above.
    FRAMECDATA fcd{sizeof(FRAMECDATA), frameFlags, static_cast<USHORT>(hmod), static_cast<USHORT>(id)};
    // Created hidden whatever the style says; finishDialog shows it once it is sized and its
    // controls exist.
    HWND hwnd = WinCreateWindow(hwndParent ? hwndParent : HWND_DESKTOP, WC_ID(WC_FRAME), title,
                                style & ~WS_VISIBLE, 0, 0, 0, 0, hwndOwner, HWND_TOP, id, &fcd, presParams);
    State* st = plat::frame::stateOf(hwnd);
    // Without frame state the call fails with 0; otherwise the frame is marked as a dialog and
    // keeps its module.
    if (!st)
        return 0;
    st->dialog = true;
    st->hmod = hmod;
    return hwnd;
}

POINTL centreOn(HWND owner, LONG cx, LONG cy)
{
    // Centres on the owner's top-level window when that shows with a positive size, else on the
    // screen, then clamps onto the screen. Screen 1024 wide, owner at x 900 and 300 wide, cx 200:
    // 950 clamps to 824.
    LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    RECTL area{0, 0, sx, sy};
    HWND top = owner;
    while (top && WinQueryWindow(top, QW_PARENT) && WinQueryWindow(top, QW_PARENT) != HWND_DESKTOP)
        top = WinQueryWindow(top, QW_PARENT);
    SWP swp{};
    if (top && WinIsWindowShowing(top) && WinQueryWindowPos(top, &swp) && swp.cx > 0 && swp.cy > 0)
        area = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    POINTL p{area.xLeft + (area.xRight - area.xLeft - cx) / 2, area.yBottom + (area.yTop - area.yBottom - cy) / 2};
    p.x = std::max<LONG>(0, std::min(p.x, sx - cx));
    p.y = std::max<LONG>(0, std::min(p.y, sy - cy));
    return p;
}

void placeFrame(HWND hwnd, LONG x, LONG y, LONG cxInner, LONG cyInner)
{
    // WinCalcFrameRect with FALSE grows the inner rectangle by the frame border; only its size is
    // used, the frame's corner stays at x, y.
    RECTL r{x, y, x + cxInner, y + cyInner};
    WinCalcFrameRect(hwnd, &r, FALSE);
    WinSetWindowPos(hwnd, 0, x, y, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
}

HWND finishDialog(HWND hwnd, PVOID pCreateParams, bool show)
{
    if (show)
        WinShowWindow(hwnd, TRUE);
    // The proposal is the first tab stop, or the checked radio of its group, and reaches
    // WM_INITDLG in mp1.
    HWND proposal = WinEnumDlgItem(hwnd, 0, FALSE, FALSE);
    if (proposal)
        proposal = checkedRadioOf(proposal);
    MRESULT handled = WinSendMsg(hwnd, WM_INITDLG, MPFROMHWND(proposal), pCreateParams);
    // Looked up again after WM_INITDLG, since the dialog procedure may have destroyed the window.
    State* st = plat::frame::stateOf(hwnd);
    if (!st)  // the dialog procedure destroyed it
        return 0;
    // A procedure answering TRUE to WM_INITDLG has placed the focus itself; otherwise the proposal
    // is recorded, and focused only when the dialog is visible.
    if (!handled && proposal) {
        st->dialogFocus = proposal;
        if (WinIsWindowVisible(hwnd))
            WinSetFocus(HWND_DESKTOP, proposal);
    }
    return hwnd;
}

HWND createDialog(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod,
                  const resmod::DialogTemplate& templ, PVOID pCreateParams)
{
    const resmod::WindowTemplate& f = templ.frame;
    std::vector<BYTE> pp = presParamsBlock(f.presParams);
    HWND hwnd = createFrame(hwndParent, hwndOwner, f.text.c_str(), f.style, f.frameFlags, hmod, f.id,
                            pp.empty() ? nullptr : pp.data());
    if (!hwnd)
        return 0;
    CharCell cell = charCellOf(dialogFont(f, hwnd));
    // Dialog units are a quarter of the cell width and an eighth of its height: with a 6 by 13
    // cell, 10 units are 15 by 16 pels (130 / 8 rounds to 16).
    auto ux = [&](LONG du) { return roundDiv(du * cell.cx, 4); };
    auto uy = [&](LONG du) { return roundDiv(du * cell.cy, 8); };
    placeFrame(hwnd, ux(f.x), uy(f.y), ux(f.cx), uy(f.cy));
    // Subclassed before any control exists, so the dialog procedure (WinDefDlgProc when none is
    // given) receives what controls send while being created, and WM_INITDLG.
    WinSubclassWindow(hwnd, pfnDlgProc ? pfnDlgProc : WinDefDlgProc);
    // Template coordinates count from inside the frame border, so each control is offset by the
    // frame's insets.
    plat::frame::Insets in = plat::frame::frameInsets(hwnd);
    for (const resmod::WindowTemplate& c : templ.controls) {
        std::vector<BYTE> cpp = presParamsBlock(c.presParams);
        // HWND_BOTTOM puts each control behind those before it, so z-order, Tab order and template
        // order agree.
        HWND item = WinCreateWindow(hwnd, c.className.c_str(), c.text.c_str(), c.style, in.left + ux(c.x),
                                    in.bottom + uy(c.y), ux(c.cx), uy(c.cy), hwnd, HWND_BOTTOM, c.id, nullptr,
                                    cpp.empty() ? nullptr : cpp.data());
        // One failed control fails the whole dialog: the frame and the controls made so far are
        // destroyed and 0 returned.
        if (!item) {  // a class nobody registered, or a control that refused
            WinDestroyWindow(hwnd);
            return 0;
        }
    }
    return finishDialog(hwnd, pCreateParams, (f.style & WS_VISIBLE) != 0);
}

} // namespace plat::dialog

namespace plat::frame {

// Marks the dialog with FF_DLGDISMISSED and stores the result, so a later WinProcessDlg returns at
// once; the window is hidden, not destroyed.
BOOL dismissDialog(HWND hwnd, ULONG result)
{
    State* st = stateOf(hwnd);
    if (!st)
        return FALSE;
    WinSetWindowUShort(hwnd, QWS_FLAGS, WinQueryWindowUShort(hwnd, QWS_FLAGS) | FF_DLGDISMISSED);
    st->dialogResult = result;
    // Inside a modal run the result goes to the innermost ModalRun, which ends that loop.
    if (st->run) {
        st->run->result = result;
        st->run->dismissed = true;
        // The modal loop may be waiting for a message: give it one.
        WinPostQueueMsg(WinQueryQueueOfThread(), WM_NULL, nullptr, nullptr);
    }
    WinShowWindow(hwnd, FALSE);
    return TRUE;
}

} // namespace plat::frame

using namespace plat;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams)
{
    // Returns 0 when the module holds no dialog with that id.
    std::shared_ptr<const resmod::DialogTemplate> templ = resmod::findDialog(hmod, idDlg);
    if (!templ)
        return 0;
    return dialog::createDialog(hwndParent, hwndOwner, pfnDlgProc, hmod, *templ, pCreateParams);
}

ULONG WinProcessDlg(HWND hwndDlg)
{
    State* st = frame::stateOf(hwndDlg);
    // Only the thread owning the dialog's queue may run it; other threads, and windows without
    // frame state, get DID_ERROR.
    if (!st || static_cast<HMQ>(WinQueryWindowULong(hwndDlg, QWL_HMQ)) != WinQueryQueueOfThread())
        return DID_ERROR;
    // A dialog dismissed before its run, during WM_INITDLG for instance, returns its stored result
    // without being shown.
    if (WinQueryWindowUShort(hwndDlg, QWS_FLAGS) & FF_DLGDISMISSED)
        return st->dialogResult;

    // The owner's window waits while the dialog runs: its top-level window,
    // unless the dialog lives inside that, then the owner itself.
    HWND owner = WinQueryWindow(hwndDlg, QW_OWNER);
    HWND blocked = 0;
    // Nothing is blocked for a desktop owner or when the dialog lies inside its owner. An owner
    // already disabled is left as is, so it is not enabled afterwards.
    if (owner && owner != HWND_DESKTOP && !WinIsChild(hwndDlg, owner)) {
        HWND top = plat::wm::topLevelWindow(owner);
        // Disabling a top-level window that contains the dialog would disable the dialog too, so
        // then only the owner is blocked.
        blocked = (top && !WinIsChild(hwndDlg, top)) ? top : owner;
        if (!WinIsWindowEnabled(blocked))
            blocked = 0;
        else
            WinEnableWindow(blocked, FALSE);
    }

    // Runs chain through outer, so a nested WinProcessDlg on the same dialog gives the outer run
    // back on return.
    ModalRun run;
    run.outer = st->run;
    st->run = &run;
    WinShowWindow(hwndDlg, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, hwndDlg);
    // Focus already inside the dialog, set during WM_INITDLG for example, is kept.
    if (!dialog::focusItem(hwndDlg) && WinQueryFocus(HWND_DESKTOP) != hwndDlg)
        WinSetFocus(HWND_DESKTOP, hwndDlg);  // the frame passes it on to the dialog's control

    HAB hab = WinQueryAnchorBlock(hwndDlg);
    QMSG qmsg{};
    // Ends on dismissal, when the run is marked destroyed, or once the window is gone.
    while (!run.dismissed && !run.destroyed && WinIsWindow(hab, hwndDlg)) {
        if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            // WM_QUIT belongs to the loop outside: leave it there.
            if (!qmsg.hwnd || !WinPostMsg(qmsg.hwnd, WM_QUIT, qmsg.mp1, qmsg.mp2))
                WinPostQueueMsg(WinQueryQueueOfThread(), WM_QUIT, qmsg.mp1, qmsg.mp2);
            break;
        }
        WinDispatchMsg(hab, &qmsg);
    }
    // A run marked destroyed leaves the state record alone; otherwise the outer run, if any, is
    // put back.
    if (!run.destroyed)
        if (State* now = frame::stateOf(hwndDlg))
            now->run = run.outer;

    if (blocked) {
        // The dialog took the focus along when it went; the owner gets it.
        WinEnableWindow(blocked, TRUE);
        // The blocked window is activated only if nothing holds the focus.
        if (!WinQueryFocus(HWND_DESKTOP))
            WinSetActiveWindow(HWND_DESKTOP, blocked);
    }
    return run.dismissed ? run.result : DID_ERROR;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult)
{
    if (!WinIsWindow(0, hwndDlg))
        return FALSE;
    // From another thread the dismissal is sent to the dialog's thread as WM_DISMISSDLGFROMTHREAD,
    // and a nonzero answer becomes TRUE.
    if (static_cast<HMQ>(WinQueryWindowULong(hwndDlg, QWL_HMQ)) != WinQueryQueueOfThread())
        return LONGFROMMR(WinSendMsg(hwndDlg, frame::WM_DISMISSDLGFROMTHREAD, MPFROMLONG(usResult), nullptr)) ? TRUE
                                                                                                           : FALSE;
    return frame::dismissDialog(hwndDlg, usResult);
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams)
{
    // Load, run modally, then destroy in every case; a dialog that fails to load gives DID_ERROR.
    HWND hwnd = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (!hwnd)
        return DID_ERROR;
    ULONG result = WinProcessDlg(hwnd);
    WinDestroyWindow(hwnd);
    return result;
}

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        // FALSE tells finishDialog that focus was not set, so it focuses its proposal.
        return MRFROMLONG(FALSE);
    case WM_CHAR:
        if (dialog::dialogKey(hwndDlg, mp1, mp2))
            return MRFROMLONG(TRUE);
        break;
    case WM_COMMAND:
        // The command id, the low word of mp1, becomes the result; embedded dialogs without a
        // modal run ignore commands.
        if (dialog::endsByCommands(hwndDlg))
            WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
        return nullptr;
    case WM_CLOSE:
        // Close becomes a posted DID_CANCEL command, so it ends the dialog through the WM_COMMAND
        // path.
        if (dialog::endsByCommands(hwndDlg))
            WinPostMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return nullptr;
    default:
        break;
    }
    return frame::frameProc(hwndDlg, msg, mp1, mp2);
}

HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, BOOL fPrevious, BOOL fGroup)
{
    // With fGroup and a start window only that window's WS_GROUP group is searched and WS_TABSTOP
    // is ignored; otherwise all dialog items are.
    std::vector<HWND> items = fGroup && hwnd ? ctl::groupOf(hwnd) : ctl::dialogItems(hwndDlg);
    if (items.empty())
        return 0;
    size_t n = items.size();
    // For a null or unknown start, at sits just before the first item going forward: n = 3 gives
    // at = 2, and the first index tried is (2 + 1) % 3 = 0.
    size_t at = fPrevious ? 0 : n - 1;  // without a start: the first (or last) item
    for (size_t i = 0; i < n; ++i)
        if (items[i] == hwnd)
            at = i;
    // k runs up to n, so the start item is tried last; a lone tab stop returns itself.
    for (size_t k = 1; k <= n; ++k) {
        size_t i = fPrevious ? (at + n - k) % n : (at + k) % n;
        HWND item = items[i];
        if (!dialog::canTakeFocus(item))
            continue;
        if (!fGroup && !(WinQueryWindowULong(item, QWL_STYLE) & WS_TABSTOP))
            continue;
        return item;
    }
    return 0;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSetWindowText(item, pszText) : FALSE;
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    if (!item) {
        // A missing item gives an empty string, if the buffer can hold one, and 0.
        if (pchBuffer && cchBufferMax > 0)
            pchBuffer[0] = '\0';
        return 0;
    }
    LONG n = WinQueryWindowText(item, cchBufferMax, pchBuffer);
    // Negative counts come back as 0.
    return n > 0 ? static_cast<ULONG>(n) : 0;
}

LONG WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinQueryWindowTextLength(item) : 0;
}

BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned)
{
    // Eight bytes hold the longest forms, "-32768" and "65535", with the terminator.
    char text[8];
    if (fSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<SHORT>(usValue)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(usValue));
    return WinSetDlgItemText(hwndDlg, idItem, text);
}

BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, SHORT* pResult, BOOL fSigned)
{
    char text[16];
    // Texts of 16 characters or more fail before reading, so the number is never cut short by the
    // buffer.
    if (!pResult || WinQueryDlgItemTextLength(hwndDlg, idItem) >= static_cast<LONG>(sizeof text))
        return FALSE;
    WinQueryDlgItemText(hwndDlg, idItem, sizeof text, text);
    // Leading and trailing spaces are allowed; no digits, or anything else after the number,
    // fails.
    char* p = text;
    while (*p == ' ')
        ++p;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    while (end && *end == ' ')
        ++end;
    if (end == p || !end || *end != '\0')
        return FALSE;
    // In unsigned mode values up to 65535 are accepted and stored into the SHORT, so 65535 reads
    // back as -1 through a signed view.
    if (fSigned ? (v < -32768 || v > 32767) : (v < 0 || v > 65535))
        return FALSE;
    *pResult = static_cast<SHORT>(v);
    return TRUE;
}
