// The scroll bar "#8": two arrows, a shaft and a thumb. The bar never moves
// by itself: it reports what the user did to its owner (WM_VSCROLL or
// WM_HSCROLL, the id in mp1, position and SB_* code in mp2) and the owner
// sets the new position.
#include "platform/api/gpi.h"
#include "platform/controls/ctlwindow.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

#include <algorithm>

namespace {

using namespace plat::controls;

// The timer id for the auto-repeat of a held arrow or shaft.
constexpr ULONG kRepeatTimer = 1;
// The thumb is never shorter than 8 pels, unless the shaft itself is shorter.
constexpr LONG kMinThumb = 8;

enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// The state of each bar, kept in the window word kStateWord. first, last and pos are the owner's
// range and position. visible and total give the thumb its share of the shaft.
struct ScrollBar {
    bool vertical = false;
    SHORT first = 0, last = 0, pos = 0;
    USHORT visible = 0, total = 0;

    // Either an arrow or the shaft can be held; holding the thumb is kept apart in tracking.
    Part pressed = Part::None;   // arrow or shaft held down
    bool tracking = false;       // thumb being dragged
    // Keeps the same spot of the thumb under the pointer while it is dragged.
    LONG dragOffset = 0;         // pointer distance from the thumb's start
    // The position shown while dragging. pos changes only when the owner sets it.
    SHORT trackPos = 0;
    // The last pointer position. It decides whether a held arrow looks pressed and whether a
    // repeat still fires.
    POINTL lastPoint{0, 0};

    // A range with last <= first has no positions, so the bar is not usable.
    bool empty() const { return first >= last; }
};

// Geometry along the bar: 0 is the up (vertical) or left (horizontal) end.
struct Layout {
    LONG length = 0, thickness = 0;
    // Each arrow is as long as the bar is thick, but halved when the bar is shorter than two
    // thicknesses.
    LONG arrow = 0;              // size of each arrow along the bar
    LONG thumbStart = 0, thumbLength = 0;
    LONG shaftStart() const { return arrow; }
    LONG shaftEnd() const { return length - arrow; }
};

// Example: a vertical bar 16 wide and 200 high has arrows of 16 and a shaft of 168. With visible
// 10 of total 40 the thumb is 42 long, leaving a travel of 126. With range 0..100 and pos 50, the
// offset is 63 and thumbStart is 79.
Layout layoutOf(HWND hwnd, const ScrollBar& sb, SHORT pos)
{
    RECTL r = clientRect(hwnd);
    Layout l;
    l.length = sb.vertical ? r.yTop : r.xRight;
    l.thickness = sb.vertical ? r.xRight : r.yTop;
    l.arrow = std::min(l.thickness, l.length / 2);
    LONG shaft = std::max<LONG>(0, l.shaftEnd() - l.shaftStart());
    // The thumb is proportional only when both counts are set and visible < total. Otherwise it is
    // square, as long as the bar is thick.
    if (sb.visible > 0 && sb.total > 0 && sb.visible < sb.total)
        l.thumbLength = static_cast<LONG>(static_cast<int64_t>(shaft) * sb.visible / sb.total);
    else
        l.thumbLength = l.thickness;
    // Clamped to at least min(8, shaft) and at most the shaft, so the lower bound never exceeds
    // the upper.
    l.thumbLength = std::clamp<LONG>(l.thumbLength, std::min(kMinThumb, shaft), shaft);
    LONG travel = shaft - l.thumbLength;
    // The product is taken in 64 bits because travel times a range of up to 65535 can overflow 32
    // bits. An empty range puts the thumb at the shaft's start.
    LONG offset = sb.empty() ? 0 : static_cast<LONG>(static_cast<int64_t>(travel) * (pos - sb.first) / (sb.last - sb.first));
    l.thumbStart = l.shaftStart() + offset;
    return l;
}

// A stretch [a0, a1) along the bar as a window rectangle.
RECTL span(const ScrollBar& sb, const Layout& l, LONG a0, LONG a1)
{
    // Vertical bars flip y: the window's y grows upward, but along the bar 0 is the top.
    if (sb.vertical)
        return RECTL{0, l.length - a1, l.thickness, l.length - a0};
    return RECTL{a0, 0, a1, l.thickness};
}

LONG along(const ScrollBar& sb, const Layout& l, POINTL p)
{
    // Along a vertical bar, distance is measured down from the top. The top pel row, y = length -
    // 1, gives 0.
    return sb.vertical ? l.length - 1 - p.y : p.x;
}

Part hitTest(const ScrollBar& sb, const Layout& l, POINTL p)
{
    LONG a = along(sb, l, p);
    // A point outside the bar's length hits no part.
    if (a < 0 || a >= l.length)
        return Part::None;
    if (a < l.shaftStart())
        return Part::LineUp;
    if (a >= l.shaftEnd())
        return Part::LineDown;
    if (a < l.thumbStart)
        return Part::PageUp;
    if (a >= l.thumbStart + l.thumbLength)
        return Part::PageDown;
    return Part::Thumb;
}

// Clicks, keys and the thumb need a non-empty range and an enabled window.
bool usable(HWND hwnd, const ScrollBar& sb)
{
    return !sb.empty() && WinIsWindowEnabled(hwnd);
}

// Tells the owner; false when the bar did not survive it.
bool report(HWND hwnd, const ScrollBar& sb, USHORT code, SHORT pos)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner) {
        auto id = WinQueryWindowUShort(hwnd, QWS_ID);
        WinSendMsg(owner, sb.vertical ? WM_VSCROLL : WM_HSCROLL, MPFROMSHORT(id),
                   MPFROM2SHORT(static_cast<USHORT>(pos), code));
    }
    // The bar survived only if the window still exists and still holds this same state object.
    return WinIsWindow(0, hwnd) && stateOf<ScrollBar>(hwnd) == &sb;
}

USHORT codeOf(Part part)
{
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return 0;
    }
}

// Undoes layoutOf's mapping, rounded to the nearest position. With travel 126 and range 100, an
// offset of 63 gives (6300 + 63) / 126 = 50. The offset is clamped first, so dragging past an end
// pins the result to first or last.
SHORT positionAt(const ScrollBar& sb, const Layout& l, LONG thumbStart)
{
    LONG travel = l.shaftEnd() - l.shaftStart() - l.thumbLength;
    if (travel <= 0)
        return sb.first;
    LONG offset = std::clamp<LONG>(thumbStart - l.shaftStart(), 0, travel);
    LONG range = sb.last - sb.first;
    return static_cast<SHORT>(sb.first + (static_cast<int64_t>(offset) * range + travel / 2) / travel);
}

// While dragging, the thumb is drawn at trackPos, so it follows the pointer before the owner
// answers.
void paint(HWND hwnd, ScrollBar& sb)
{
    RECTL update;
    HPS hps = WinBeginPaint(hwnd, 0, &update);
    plat::look::prepareSpace(hwnd, hps);
    bool live = usable(hwnd, sb);
    Layout l = layoutOf(hwnd, sb, sb.tracking ? sb.trackPos : sb.pos);
    LONG face = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
    LONG ink = WinQuerySysColor(HWND_DESKTOP, live ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK, 0);

    plat::look::fillRect(hps, span(sb, l, l.shaftStart(), l.shaftEnd()),
                         WinQuerySysColor(HWND_DESKTOP, SYSCLR_SCROLLBAR, 0));
    auto button = [&](const RECTL& r, bool down) {
        plat::look::fillRect(hps, r, face);
        return plat::look::drawFrame(hps, r, !down, 1);
    };
    // An arrow looks pressed only while it is held and the pointer is still over it.
    bool upDown = sb.pressed == Part::LineUp && hitTest(sb, l, sb.lastPoint) == Part::LineUp;
    bool downDown = sb.pressed == Part::LineDown && hitTest(sb, l, sb.lastPoint) == Part::LineDown;
    RECTL a1 = button(span(sb, l, 0, l.arrow), upDown);
    RECTL a2 = button(span(sb, l, l.shaftEnd(), l.length), downDown);
    plat::look::drawArrow(hps, a1, sb.vertical ? plat::look::Arrow::Up : plat::look::Arrow::Left, ink);
    plat::look::drawArrow(hps, a2, sb.vertical ? plat::look::Arrow::Down : plat::look::Arrow::Right, ink);
    // The thumb is drawn only on a usable bar; it gets a focus rectangle inside its frame while
    // the bar has the focus.
    if (live && l.thumbLength > 0) {
        RECTL thumb = span(sb, l, l.thumbStart, l.thumbStart + l.thumbLength);
        RECTL inner = button(thumb, false);
        if (WinQueryFocus(HWND_DESKTOP) == hwnd)
            plat::look::drawFocusRect(hps, RECTL{inner.xLeft + 1, inner.yBottom + 1, inner.xRight - 1, inner.yTop - 1});
    }
    WinEndPaint(hps);
}

// Ends both a held part and a drag: stops the timer, and releases the capture if this bar holds
// it.
void stopPress(HWND hwnd, ScrollBar& sb)
{
    WinStopTimer(0, hwnd, kRepeatTimer);
    sb.pressed = Part::None;
    sb.tracking = false;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

MRESULT buttonDown(HWND hwnd, ScrollBar& sb, POINTL p)
{
    // A disabled or empty bar still consumes the click.
    if (!usable(hwnd, sb))
        return MRFROMLONG(TRUE);
    Layout l = layoutOf(hwnd, sb, sb.pos);
    Part part = hitTest(sb, l, p);
    sb.lastPoint = p;
    if (part == Part::None)
        return MRFROMLONG(TRUE);
    // Capture makes later moves and the release reach the bar even outside it.
    WinSetCapture(HWND_DESKTOP, hwnd);
    if (part == Part::Thumb) {
        sb.tracking = true;
        sb.trackPos = sb.pos;
        sb.dragOffset = along(sb, l, p) - l.thumbStart;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    sb.pressed = part;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    // The first step is reported at once. The repeat timer starts only if the bar survived; it
    // first waits SB_REPEATDELAY.
    if (report(hwnd, sb, codeOf(part), sb.pos))
        WinStartTimer(0, hwnd, kRepeatTimer, SB_REPEATDELAY);
    return MRFROMLONG(TRUE);
}

MRESULT mouseMove(HWND hwnd, ScrollBar& sb, POINTL p, MPARAM mp1, MPARAM mp2)
{
    if (!sb.tracking && sb.pressed == Part::None)
        return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
    // wasOver is judged on the previous point, so a redraw happens only when the pointer crosses
    // the pressed part's border.
    Layout l = layoutOf(hwnd, sb, sb.pos);
    bool wasOver = hitTest(sb, l, sb.lastPoint) == sb.pressed;
    sb.lastPoint = p;
    if (sb.tracking) {
        // SB_SLIDERTRACK goes out only when the dragged position actually changes.
        SHORT pos = positionAt(sb, l, along(sb, l, p) - sb.dragOffset);
        if (pos != sb.trackPos) {
            sb.trackPos = pos;
            WinInvalidateRect(hwnd, nullptr, FALSE);
            report(hwnd, sb, SB_SLIDERTRACK, pos);
        }
    } else if (wasOver != (hitTest(sb, l, p) == sb.pressed)) {
        WinInvalidateRect(hwnd, nullptr, FALSE);  // the arrow pops out or in
    }
    return MRFROMLONG(TRUE);
}

MRESULT buttonUp(HWND hwnd, ScrollBar& sb)
{
    if (!sb.tracking && sb.pressed == Part::None)
        return MRFROMLONG(TRUE);
    // Copied before stopPress clears them. After a drag the owner hears SB_SLIDERPOSITION with the
    // final position, then SB_ENDSCROLL; it hears no more if the bar died at the first report.
    bool tracked = sb.tracking;
    SHORT trackPos = sb.trackPos;
    stopPress(hwnd, sb);
    if (tracked && !report(hwnd, sb, SB_SLIDERPOSITION, trackPos))
        return MRFROMLONG(TRUE);
    // Carries pos as it stands now, which the owner may have set while hearing the previous
    // report.
    report(hwnd, sb, SB_ENDSCROLL, sb.pos);
    return MRFROMLONG(TRUE);
}

void repeat(HWND hwnd, ScrollBar& sb)
{
    // A tick that arrives after the release stops the timer.
    if (sb.pressed == Part::None) {
        WinStopTimer(0, hwnd, kRepeatTimer);
        return;
    }
    // Restarted at SB_REPEATRATE, so only the first tick waits the longer delay.
    WinStartTimer(0, hwnd, kRepeatTimer, SB_REPEATRATE);
    // Only while the pointer is over the part: a page scroll stops when the
    // thumb has reached the pointer.
    Layout l = layoutOf(hwnd, sb, sb.pos);
    if (usable(hwnd, sb) && hitTest(sb, l, sb.lastPoint) == sb.pressed)
        report(hwnd, sb, codeOf(sb.pressed), sb.pos);
}

MRESULT key(HWND hwnd, ScrollBar& sb, MPARAM mp1, MPARAM mp2)
{
    // Only virtual keys without Alt or Ctrl are handled; everything else goes to the default.
    USHORT fl = charFlags(mp1);
    if (!(fl & KC_VIRTUALKEY) || (fl & (KC_ALT | KC_CTRL)))
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    USHORT vk = charVirtualKey(mp2);
    // Only the arrow keys along the bar's direction scroll it; the other two fall through to the
    // default.
    USHORT back = sb.vertical ? VK_UP : VK_LEFT;
    USHORT forward = sb.vertical ? VK_DOWN : VK_RIGHT;
    USHORT code = 0;
    SHORT pos = sb.pos;
    if (vk == back)
        code = SB_LINEUP;
    else if (vk == forward)
        code = SB_LINEDOWN;
    else if (vk == VK_PAGEUP)
        code = SB_PAGEUP;
    else if (vk == VK_PAGEDOWN)
        code = SB_PAGEDOWN;
    else if (vk == VK_HOME || vk == VK_END) {
        // Home and End report the range's end directly as the new position.
        code = SB_SLIDERPOSITION;
        pos = vk == VK_HOME ? sb.first : sb.last;
    } else
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    // Key-up of a handled key is consumed, so only the press reports.
    if (fl & KC_KEYUP)
        return MRFROMLONG(TRUE);
    // Once the first report proves the bar survived, SB_ENDSCROLL follows with the position the
    // owner may just have set.
    if (usable(hwnd, sb) && report(hwnd, sb, code, pos))
        report(hwnd, sb, SB_ENDSCROLL, stateOf<ScrollBar>(hwnd)->pos);
    return MRFROMLONG(TRUE);
}

void setPos(HWND hwnd, ScrollBar& sb, LONG pos)
{
    // Clamped into the range, and pinned to first when the range is empty. Range 0..100 with pos
    // 150 gives 100. A redraw happens only on change.
    auto clamped = static_cast<SHORT>(sb.empty() ? sb.first : std::clamp<LONG>(pos, sb.first, sb.last));
    if (clamped != sb.pos) {
        sb.pos = clamped;
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
}

MRESULT scrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ScrollBar* sb = stateOf<ScrollBar>(hwnd);
    // There is no state before WM_CREATE or after WM_DESTROY.
    if (!sb && msg != WM_CREATE)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CREATE: {
        sb = new ScrollBar;
        // The orientation is read once, from SBS_VERT at creation.
        sb->vertical = (WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_VERT) != 0;
        WinSetWindowPtr(hwnd, kStateWord, sb);
        return nullptr;
    }
    case WM_DESTROY:
        // The state word is cleared before the delete, so any later message finds no state.
        WinStopTimer(0, hwnd, kRepeatTimer);
        WinSetWindowPtr(hwnd, kStateWord, nullptr);
        delete sb;
        return nullptr;
    case WM_PAINT:
        paint(hwnd, *sb);
        return nullptr;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_PRESPARAMCHANGED:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_BUTTON1DOWN:
        return buttonDown(hwnd, *sb, mousePoint(mp1));
    case WM_BUTTON1DBLCLK:  // a fast second click is another click
        return buttonDown(hwnd, *sb, mousePoint(mp1));
    case WM_MOUSEMOVE:
        return mouseMove(hwnd, *sb, mousePoint(mp1), mp1, mp2);
    case WM_BUTTON1UP:
        return buttonUp(hwnd, *sb);
    case WM_TIMER:
        // Other timers go to the default.
        if (LONGFROMMP(mp1) == kRepeatTimer) {
            repeat(hwnd, *sb);
            return nullptr;
        }
        break;
    case WM_CHAR:
        return key(hwnd, *sb, mp1, mp2);
    case SBM_SETSCROLLBAR:
        // The range comes from mp2 and the position from mp1, clamped into the new range. The
        // unconditional redraw covers a new range whose position did not change.
        sb->first = static_cast<SHORT>(SHORT1FROMMP(mp2));
        sb->last = static_cast<SHORT>(SHORT2FROMMP(mp2));
        sb->pos = sb->first;
        setPos(hwnd, *sb, static_cast<SHORT>(SHORT1FROMMP(mp1)));
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    case SBM_SETPOS:
        setPos(hwnd, *sb, static_cast<SHORT>(SHORT1FROMMP(mp1)));
        return MRFROMLONG(TRUE);
    case SBM_QUERYPOS:
        // The signed position is returned as its 16-bit pattern.
        return MRFROMSHORT(static_cast<USHORT>(sb->pos));
    case SBM_QUERYRANGE:
        return MRFROM2SHORT(static_cast<USHORT>(sb->first), static_cast<USHORT>(sb->last));
    case SBM_SETTHUMBSIZE:
        // Neither count is checked here; layoutOf falls back to a square thumb when either is 0.
        sb->visible = SHORT1FROMMP(mp1);
        sb->total = SHORT2FROMMP(mp1);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Registers class "#8" during static initialisation.
struct Registrar {
    Registrar() { plat::wm::registerSystemClass("#8", scrollBarProc, CS_SIZEREDRAW, kWindowData); }
} registrar;

} // namespace
