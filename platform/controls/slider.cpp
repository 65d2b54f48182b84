// The slider control "#38": an arm moved along a shaft over a scale of
// increments, by dragging, by clicks on the shaft or the buttons and by the
// arrow keys, with ticks, scale texts and the optional ribbon strip.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/ctlwindow.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace look = plat::look;

using plat::controls::kStateWord;
using plat::controls::kWindowData;

// Also stands in for a zero increment count from the creation data. With 11 increments,
// pelsOfIncrement puts increment i at i/10 of the range.
constexpr USHORT kDefaultIncrements = 11;
// Kept at both ends of the length and between the buttons and the shaft. With SLS_TOP or
// SLS_BOTTOM it is also kept between the arm's edge and the window's edge.
constexpr LONG kMargin = 2;
constexpr LONG kButton = 16;        // length of each arrow button along the shaft
// The default arm, used only while both armCx and armCy are zero.
constexpr LONG kArmAlong = 10;
constexpr LONG kArmAcross = 20;
constexpr LONG kShaftBreadth = 6;
constexpr LONG kTickGap = 2;         // between the shaft and its ticks

// Per-window state, created on WM_CREATE, stored in the kStateWord window word and deleted on
// WM_DESTROY. tickSizes and scaleTexts get one entry per increment at creation and are never
// resized, so every tick index is checked against tickSizes.size(). Geometry is derived anew from
// this and the window on each use.
struct Slider {
    USHORT increments = kDefaultIncrements;
    // Pels between increments. When it is nonzero and there is more than one increment, it fixes
    // the range at spacing*(n-1) instead of fitting the shaft to the window.
    USHORT spacing = 0;
    // Kept as a fraction, so a resize leaves the arm at the same relative place. armPels rounds it
    // back to pels for the current range.
    double arm = 0.0;                // the arm's place, 0 at home .. 1 at the far end
    LONG shaftBreadth = kShaftBreadth;
    LONG armCx = 0, armCy = 0;       // 0: the default size
    bool shaftPlaced = false;        // SMA_SHAFTPOSITION was set
    // The shaft's lower-left corner in window coordinates, as given through SLM_SETSLIDERINFO; it
    // is read only when shaftPlaced is set.
    POINTL shaftAt{};
    // One size per increment, in pels across; a size of 0 draws no tick but still lets the scale
    // text be drawn.
    std::vector<LONG> tickSizes;
    std::vector<std::string> scaleTexts;
    bool dragging = false;
    LONG grab = 0;                   // pointer minus arm centre when the drag began
    LONG dragStart = 0;              // pels when the drag began
    // Set from WM_SETFOCUS; while it is true, paint draws a focus rectangle around the whole
    // window.
    bool focus = false;
};

// Null before WM_CREATE has stored the state and after WM_DESTROY has cleared it; sliderProc tests
// for this.
Slider* stateOf(HWND hwnd)
{
    return plat::controls::stateOf<Slider>(hwnd);
}

ULONG styleOf(HWND hwnd)
{
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}

// ---------------------------------------------------------------------------
// Geometry. "Along" runs with the shaft (x for a horizontal slider, y for a
// vertical one), "across" at right angles to it.

struct Geometry {
    bool vertical = false;
    bool homeFar = false;     // home at the right or top end
    LONG shaftStart = 0;      // along: the shaft's low end
    LONG shaftLength = 0;
    LONG acrossCentre = 0;
    LONG breadth = 0;
    LONG armAlong = 0, armAcross = 0;
    LONG range = 0;           // pels the arm's centre travels
    LONG buttonStart = -1;    // along: the low end of the two buttons, -1 without
    LONG buttonAcross = 0;

    // Swaps the axes for a vertical slider, so the rest of the code can work in along/across terms
    // only.
    RECTL rect(LONG along0, LONG along1, LONG across0, LONG across1) const
    {
        return vertical ? RECTL{across0, along0, across1, along1} : RECTL{along0, across0, along1, across1};
    }
    LONG alongOf(POINTL p) const { return vertical ? p.y : p.x; }
    LONG acrossOf(POINTL p) const { return vertical ? p.x : p.y; }
    // The along position of the arm's centre `pels` from home.
    LONG centreAt(LONG pels) const
    {
        // Example: shaftStart 2, shaftLength 100, armAlong 10. With home near, pels 0 gives 7 and
        // pels 90 gives 97. With homeFar, pels 0 gives 97.
        return homeFar ? shaftStart + shaftLength - armAlong / 2 - pels : shaftStart + armAlong / 2 + pels;
    }
    LONG pelsAt(LONG along) const
    {
        // Inverse of centreAt. The clamp parks the arm at an end when the pointer runs past the
        // shaft. With the numbers above and homeFar, along 50 gives 102 - 5 - 50 = 47.
        LONG p = homeFar ? shaftStart + shaftLength - armAlong / 2 - along : along - shaftStart - armAlong / 2;
        return std::clamp<LONG>(p, 0, range);
    }
    RECTL shaft() const
    {
        // breadth / 2 rounds down, so for an odd breadth the extra pel lies on the high side of
        // acrossCentre.
        LONG a0 = acrossCentre - breadth / 2;
        return rect(shaftStart, shaftStart + shaftLength, a0, a0 + breadth);
    }
    RECTL arm(LONG pels) const
    {
        LONG c = centreAt(pels), a0 = acrossCentre - armAcross / 2;
        // Writing c - armAlong/2 + armAlong keeps the arm exactly armAlong long, even when
        // armAlong is odd.
        return rect(c - armAlong / 2, c - armAlong / 2 + armAlong, a0, a0 + armAcross);
    }
    // The two buttons: the one towards the low end first.
    RECTL button(int which) const
    {
        // An empty rectangle when there are no buttons; callers check buttonStart before using it.
        if (buttonStart < 0)
            return RECTL{};
        LONG a0 = acrossCentre - buttonAcross / 2;
        LONG s = buttonStart + which * kButton;
        return rect(s, s + kButton, a0, a0 + buttonAcross);
    }
};

USHORT incrementsOf(const Slider& s)
{
    // At least 1, so n - 1 is never negative; the divisions by n - 1 are guarded by n > 1.
    return std::max<USHORT>(s.increments, 1);
}

// The window rectangle starts at 0, so xRight and yTop are the width and height. Nothing is
// cached: each caller sees the current size and style.
Geometry geometryOf(HWND hwnd, const Slider& s)
{
    const ULONG style = styleOf(hwnd);
    RECTL w{};
    WinQueryWindowRect(hwnd, &w);
    Geometry g;
    g.vertical = (style & SLS_VERTICAL) != 0;
    g.homeFar = (style & SLS_HOMERIGHT) != 0;
    const LONG length = g.vertical ? w.yTop : w.xRight;
    const LONG breadth = g.vertical ? w.xRight : w.yTop;
    // The along room left for the shaft; the buttons narrow it below.
    LONG a0 = kMargin, a1 = length - kMargin;

    // If either custom dimension is set, both are used as stored. SMA_ARMDIMENSIONS refuses zeros,
    // so both are nonzero there.
    g.armAlong = s.armCx || s.armCy ? (g.vertical ? s.armCy : s.armCx) : kArmAlong;
    // The default across size fits the breadth minus the margins, is capped at kArmAcross and is
    // at least 4. A window 14 pels across gives 10.
    g.armAcross = s.armCx || s.armCy ? (g.vertical ? s.armCx : s.armCy)
                                     : std::max<LONG>(4, std::min(breadth - 2 * kMargin, kArmAcross));
    g.breadth = s.shaftBreadth;
    // SLS_BOTTOM and SLS_TOP put the arm's edge at the margin. (armAcross+1)/2 lands an odd arm's
    // top exactly at breadth - kMargin.
    if (style & SLS_BOTTOM)
        g.acrossCentre = kMargin + g.armAcross / 2;
    else if (style & SLS_TOP)
        g.acrossCentre = breadth - kMargin - (g.armAcross + 1) / 2;
    else
        g.acrossCentre = breadth / 2;

    // Both buttons sit together at one end. They take 2*kButton plus a margin from the shaft's
    // room and are no larger across than the arm.
    if (style & (SLS_BUTTONSLEFT | SLS_BUTTONSRIGHT)) {
        g.buttonAcross = std::min(g.armAcross, kButton);
        if (style & SLS_BUTTONSLEFT) {
            g.buttonStart = a0;
            a0 += 2 * kButton + kMargin;
        } else {
            g.buttonStart = a1 - 2 * kButton;
            a1 -= 2 * kButton + kMargin;
        }
    }
    const USHORT n = incrementsOf(s);
    // With spacing, the shaft length follows from the increments and may overrun the window. For
    // example, spacing 8 and 11 increments give range 80 and shaft 90 with the default arm.
    // Otherwise the shaft fills the room and the range follows: room 100 gives range 90.
    if (s.spacing && n > 1) {
        g.range = static_cast<LONG>(s.spacing) * (n - 1);
        g.shaftLength = g.range + g.armAlong;
    } else {
        g.shaftLength = std::max<LONG>(a1 - a0, g.armAlong);
        g.range = g.shaftLength - g.armAlong;
    }
    g.shaftStart = a0;
    // A placed shaft overrides both the start and the across centre, including SLS_TOP or
    // SLS_BOTTOM. Half the breadth is added because shaftAt is the shaft's low corner.
    if (s.shaftPlaced) {
        g.shaftStart = g.vertical ? s.shaftAt.y : s.shaftAt.x;
        g.acrossCentre = (g.vertical ? s.shaftAt.x : s.shaftAt.y) + g.breadth / 2;
    }
    return g;
}

LONG pelsOfIncrement(const Slider& s, const Geometry& g, LONG i)
{
    const USHORT n = incrementsOf(s);
    // A rounded share of the range: range 90, 11 increments and i = 3 give 27. With a single
    // increment the result is 0.
    return n > 1 ? static_cast<LONG>(std::lround(static_cast<double>(i) * g.range / (n - 1))) : 0;
}

LONG armPels(const Slider& s, const Geometry& g)
{
    // Example: arm 0.3 with range 90 gives 27 pels.
    return static_cast<LONG>(std::lround(s.arm * g.range));
}

LONG armIncrement(const Slider& s)
{
    const USHORT n = incrementsOf(s);
    // The nearest increment, rounded at halfway: arm 0.34 with 11 increments gives 3.4, which
    // rounds to 3.
    return static_cast<LONG>(std::lround(s.arm * (n - 1)));
}

// ---------------------------------------------------------------------------
// Moving the arm.

void notify(HWND hwnd, USHORT code, MPARAM mp2)
{
    // Sends WM_CONTROL to the owner, with the window id in the low short and the code in the high
    // short. WinSendMsg returns only after the owner has handled it.
    WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code),
               mp2);
}

// Puts the arm `pels` from home; true when it moved.
bool placeArm(HWND hwnd, Slider& s, const Geometry& g, LONG pels)
{
    // A move that comes to the same rounded pels neither repaints nor reports a change, so callers
    // notify only on true.
    pels = std::clamp<LONG>(pels, 0, g.range);
    if (pels == armPels(s, g))
        return false;
    s.arm = g.range > 0 ? static_cast<double>(pels) / g.range : 0.0;
    // The whole window is invalidated without erasing, because paint fills the background itself.
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

// Moves the arm to an increment and tells the owner when it moved.
void moveToIncrement(HWND hwnd, Slider& s, LONG i)
{
    const Geometry g = geometryOf(hwnd, s);
    // Out-of-range indices are clamped to the first or last increment. The notification carries
    // pels, not the index.
    i = std::clamp<LONG>(i, 0, incrementsOf(s) - 1);
    if (placeArm(hwnd, s, g, pelsOfIncrement(s, g, i)))
        notify(hwnd, SLN_CHANGE, MPFROMLONG(static_cast<ULONG>(armPels(s, g))));
}

// One increment away from home (+1) or towards it (-1), from where the arm
// is, so that an arm between increments goes to the next one.
void step(HWND hwnd, Slider& s, int direction)
{
    const Geometry g = geometryOf(hwnd, s);
    const LONG here = armPels(s, g);
    const LONG n = incrementsOf(s);
    // Example: range 90, 11 increments, arm at 30 pels, so armIncrement is 3 (27 pels). Going +1,
    // 27 is not past 30, so the arm goes to 4 (36). Going -1, 27 is below 30, so it stays at 3. An
    // arm exactly at 27 would go to 4 or 2.
    LONG i = armIncrement(s);
    if (direction > 0)
        i = pelsOfIncrement(s, g, i) > here ? i : i + 1;
    else
        i = pelsOfIncrement(s, g, i) < here ? i : i - 1;
    moveToIncrement(hwnd, s, std::clamp<LONG>(i, 0, n - 1));
}

// A direction on the screen (+1 right/up, -1 left/down) as a direction away
// from home.
int awayFromHome(HWND hwnd, int screen)
{
    // SLS_HOMERIGHT also sets homeFar for a vertical slider, so there "up" moves towards home.
    return (styleOf(hwnd) & SLS_HOMERIGHT) ? -screen : screen;
}

// ---------------------------------------------------------------------------
// Painting.

void paintButton(HPS hps, const RECTL& r, look::Arrow a)
{
    look::fillRect(hps, r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
    RECTL inner = look::drawFrame(hps, r, true, 1);
    // The arrow is inset 2 pels inside the frame's inner rectangle.
    look::drawArrow(hps, RECTL{inner.xLeft + 2, inner.yBottom + 2, inner.xRight - 2, inner.yTop - 2}, a,
                    WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0));
}

void paint(HWND hwnd, Slider& s)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    look::prepareSpace(hwnd, hps);
    const ULONG style = styleOf(hwnd);
    const Geometry g = geometryOf(hwnd, s);
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    // The whole window is filled first, because everything after it is drawn on top with no
    // clipping of its own.
    look::fillRect(hps, all, look::backgroundColor(hwnd, SYSCLR_DIALOGBACKGROUND));
    const LONG text = look::foregroundColor(hwnd, SYSCLR_WINDOWTEXT);

    // The shaft, a sunken groove, with the ribbon from home to the arm.
    const RECTL shaft = g.shaft();
    look::fillRect(hps, shaft, WinQuerySysColor(HWND_DESKTOP, SYSCLR_SCROLLBAR, 0));
    // drawFrame returns the groove's inner rectangle; the ribbon is kept within it.
    RECTL groove = look::drawFrame(hps, shaft, false, 1);
    const LONG pels = armPels(s, g);
    if (style & SLS_RIBBONSTRIP) {
        // The ribbon runs from the home end of the shaft to the arm's centre. The arm, drawn
        // later, covers its end.
        LONG home = g.homeFar ? g.shaftStart + g.shaftLength : g.shaftStart;
        LONG c = g.centreAt(pels);
        LONG lo = std::min(home, c), hi = std::max(home, c);
        RECTL ribbon = g.vertical ? RECTL{groove.xLeft, lo, groove.xRight, hi} : RECTL{lo, groove.yBottom, hi, groove.yTop};
        // Intersecting with the groove keeps the ribbon off the groove's frame.
        ribbon = RECTL{std::max(ribbon.xLeft, groove.xLeft), std::max(ribbon.yBottom, groove.yBottom),
                       std::min(ribbon.xRight, groove.xRight), std::min(ribbon.yTop, groove.yTop)};
        look::fillRect(hps, ribbon, look::controlColor(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX,
                                                       SYSCLR_HILITEBACKGROUND));
    }

    // Ticks and scale texts on the primary scale's side: above (right of) the
    // shaft for scale 1, below (left of) it for scale 2.
    const bool high = !(style & SLS_PRIMARYSCALE2);
    // The first pel beyond the shaft plus the gap. (breadth+1)/2 matches the shaft's high edge
    // when the breadth is odd.
    const LONG edge = high ? g.acrossCentre + (g.breadth + 1) / 2 + kTickGap : g.acrossCentre - g.breadth / 2 - kTickGap;
    // One tick and one text per increment; both vectors were sized together at creation.
    for (LONG i = 0; i < static_cast<LONG>(s.tickSizes.size()); ++i) {
        LONG along = g.centreAt(pelsOfIncrement(s, g, i));
        LONG size = s.tickSizes[i];
        if (size > 0) {
            // Each tick is one pel wide, starting at the increment's centre and reaching `size`
            // pels away from the shaft.
            RECTL tick = high ? g.rect(along, along + 1, edge, edge + size) : g.rect(along, along + 1, edge - size, edge);
            look::fillRect(hps, tick, text);
        }
        const std::string& label = s.scaleTexts[i];
        if (label.empty())
            continue;
        // A large box is needed so that DT_QUERYEXTENT reports the text's full extent into it.
        RECTL box{0, 0, 0x7FFF, 0x7FFF};
        WinDrawText(hps, static_cast<LONG>(label.size()), label.c_str(), &box, 0, 0, DT_QUERYEXTENT);
        const LONG cx = box.xRight - box.xLeft, cy = box.yTop - box.yBottom;
        // The text starts one pel beyond the tick's end, or beyond the edge when there is no tick,
        // and is centred on the increment.
        const LONG beyond = high ? edge + size + 1 : edge - size - 1;
        RECTL r;
        if (g.vertical)
            r = high ? RECTL{beyond, along - cy / 2, beyond + cx, along - cy / 2 + cy}
                     : RECTL{beyond - cx, along - cy / 2, beyond, along - cy / 2 + cy};
        else
            r = high ? RECTL{along - cx / 2, beyond, along - cx / 2 + cx, beyond + cy}
                     : RECTL{along - cx / 2, beyond - cy, along - cx / 2 + cx, beyond};
        // Kept inside the window at the ends of the scale.
        const LONG dx = std::max(all.xLeft - r.xLeft, std::min<LONG>(0, all.xRight - r.xRight));
        const LONG dy = std::max(all.yBottom - r.yBottom, std::min<LONG>(0, all.yTop - r.yTop));
        r = RECTL{r.xLeft + dx, r.yBottom + dy, r.xRight + dx, r.yTop + dy};
        WinDrawText(hps, static_cast<LONG>(label.size()), label.c_str(), &r, text, 0, DT_LEFT | DT_BOTTOM);
    }

    // The arm, a raised button.
    const RECTL arm = g.arm(pels);
    // The arm is drawn after the ribbon and ticks so that it lies on top.
    look::fillRect(hps, arm, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
    look::drawFrame(hps, arm, true, 2);

    if (g.buttonStart >= 0) {
        paintButton(hps, g.button(0), g.vertical ? look::Arrow::Down : look::Arrow::Left);
        paintButton(hps, g.button(1), g.vertical ? look::Arrow::Up : look::Arrow::Right);
    }
    if (s.focus)
        look::drawFocusRect(hps, all);
    WinEndPaint(hps);
}

// ---------------------------------------------------------------------------
// Mouse and keyboard.

void buttonDown(HWND hwnd, Slider& s, POINTL p)
{
    // Focus is taken even when the slider is read-only, so it still shows focus and swallows its
    // keys.
    WinSetFocus(HWND_DESKTOP, hwnd);
    if (styleOf(hwnd) & SLS_READONLY)
        return;
    const Geometry g = geometryOf(hwnd, s);
    // The buttons are tested before the arm. button(1) is at the high end, so on screen it means
    // +1.
    if (g.buttonStart >= 0 && (plat::ctl::contains(g.button(0), p) || plat::ctl::contains(g.button(1), p))) {
        step(hwnd, s, awayFromHome(hwnd, plat::ctl::contains(g.button(1), p) ? 1 : -1));
        return;
    }
    const LONG pels = armPels(s, g);
    if (plat::ctl::contains(g.arm(pels), p)) {
        s.dragging = true;
        // Keeping the pointer's offset from the arm's centre stops the arm jumping under the
        // pointer on the first move.
        s.grab = g.alongOf(p) - g.centreAt(pels);
        s.dragStart = pels;
        // Capture makes moves and the release outside the window still arrive here.
        WinSetCapture(HWND_DESKTOP, hwnd);
        return;
    }
    // A click on the shaft beside the arm moves it one increment that way.
    const RECTL shaft = g.shaft();
    const LONG across = g.acrossOf(p);
    const LONG a0 = g.vertical ? shaft.xLeft : shaft.yBottom, a1 = g.vertical ? shaft.xRight : shaft.yTop;
    // Widens the hit band to the arm's extent plus a pel, so clicks beside the thin shaft count.
    // An arm 20 across with breadth 6 gives a slack of 8.
    const LONG slack = (g.armAcross - g.breadth) / 2 + 1;
    if (across >= a0 - slack && across < a1 + slack && g.alongOf(p) >= g.shaftStart &&
        g.alongOf(p) < g.shaftStart + g.shaftLength)
        step(hwnd, s, awayFromHome(hwnd, g.alongOf(p) > g.centreAt(pels) ? 1 : -1));
}

void drag(HWND hwnd, Slider& s, POINTL p)
{
    const Geometry g = geometryOf(hwnd, s);
    // No snapping while dragging. SLN_SLIDERTRACK goes out only when the rounded pels change.
    if (placeArm(hwnd, s, g, g.pelsAt(g.alongOf(p) - s.grab)))
        notify(hwnd, SLN_SLIDERTRACK, MPFROMLONG(static_cast<ULONG>(armPels(s, g))));
}

void endDrag(HWND hwnd, Slider& s)
{
    // Capture is released only if this window still holds it.
    s.dragging = false;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    const Geometry g = geometryOf(hwnd, s);
    // Snapping goes to the nearest increment. SLN_CHANGE compares against the start, so a drag
    // ending where it began reports no change, even after track notifications.
    if (styleOf(hwnd) & SLS_SNAPTOINCREMENT)
        placeArm(hwnd, s, g, pelsOfIncrement(s, g, armIncrement(s)));
    if (armPels(s, g) != s.dragStart)
        notify(hwnd, SLN_CHANGE, MPFROMLONG(static_cast<ULONG>(armPels(s, g))));
}

bool key(HWND hwnd, Slider& s, MPARAM mp1, MPARAM mp2)
{
    const USHORT fl = charFlags(mp1);
    const USHORT vk = charVirtualKey(mp2);
    // Key releases and keys without a virtual key code go to default processing.
    if (!(fl & KC_VIRTUALKEY) || (fl & KC_KEYUP))
        return false;
    const bool vertical = (styleOf(hwnd) & SLS_VERTICAL) != 0;
    int screen = 0;
    // Only the arrows matching the orientation are handled. Home and End go to increment 0 and the
    // last increment, which are the home and far ends whatever SLS_HOMERIGHT says.
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
        if (vertical)
            return false;
        screen = vk == VK_RIGHT ? 1 : -1;
        break;
    case VK_UP:
    case VK_DOWN:
        if (!vertical)
            return false;
        screen = vk == VK_UP ? 1 : -1;
        break;
    case VK_HOME:
    case VK_END:
        if (!(styleOf(hwnd) & SLS_READONLY))
            moveToIncrement(hwnd, s, vk == VK_HOME ? 0 : incrementsOf(s) - 1);
        // The key is consumed even on a read-only slider.
        return true;
    default:
        return false;
    }
    if (!(styleOf(hwnd) & SLS_READONLY))
        step(hwnd, s, awayFromHome(hwnd, screen));
    return true;
}

// ---------------------------------------------------------------------------
// The SLM_ messages.

MRESULT queryInfo(HWND hwnd, Slider& s, USHORT kind, USHORT unit)
{
    // Every returned value is truncated to USHORT.
    const Geometry g = geometryOf(hwnd, s);
    switch (kind) {
    case SMA_SHAFTDIMENSIONS:
        return MRFROM2SHORT(static_cast<USHORT>(g.shaftLength), static_cast<USHORT>(g.breadth));
    case SMA_SHAFTPOSITION: {
        RECTL r = g.shaft();
        // The shaft's lower-left corner in window coordinates, for either orientation.
        return MRFROM2SHORT(static_cast<USHORT>(r.xLeft), static_cast<USHORT>(r.yBottom));
    }
    case SMA_ARMDIMENSIONS: {
        // Only the size is wanted here, so any arm position would do.
        RECTL r = g.arm(0);
        return MRFROM2SHORT(static_cast<USHORT>(r.xRight - r.xLeft), static_cast<USHORT>(r.yTop - r.yBottom));
    }
    case SMA_ARMPOSITION:
        // In increment units the nearest increment is returned; otherwise the pels go in the low
        // short and the range in the high short.
        if (unit == SMA_INCREMENTVALUE)
            return MRFROMLONG(static_cast<ULONG>(armIncrement(s)));
        return MRFROM2SHORT(static_cast<USHORT>(armPels(s, g)), static_cast<USHORT>(g.range));
    default:
        return nullptr;
    }
}

MRESULT setInfo(HWND hwnd, Slider& s, USHORT kind, USHORT unit, MPARAM mp2)
{
    // The whole of mp2 is read as one value, used by SMA_SHAFTDIMENSIONS and SMA_ARMPOSITION.
    const ULONG value = LONGFROMMP(mp2);
    switch (kind) {
    case SMA_SHAFTDIMENSIONS:
        // A zero breadth is refused; any other value is stored as given.
        if (value == 0)
            return MRFROMLONG(FALSE);
        s.shaftBreadth = static_cast<LONG>(value);
        break;
    case SMA_SHAFTPOSITION:
        s.shaftPlaced = true;
        // Both shorts are sign-extended, so negative coordinates survive.
        s.shaftAt = POINTL{static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2))};
        break;
    case SMA_ARMDIMENSIONS:
        if (SHORT1FROMMP(mp2) == 0 || SHORT2FROMMP(mp2) == 0)
            return MRFROMLONG(FALSE);
        s.armCx = SHORT1FROMMP(mp2);
        s.armCy = SHORT2FROMMP(mp2);
        break;
    case SMA_ARMPOSITION:
        if (unit == SMA_INCREMENTVALUE) {
            // An index past the last increment is refused, not clamped.
            if (value >= incrementsOf(s))
                return MRFROMLONG(FALSE);
            moveToIncrement(hwnd, s, static_cast<LONG>(value));
        } else {
            const Geometry g = geometryOf(hwnd, s);
            // Pels past the range are refused. The notification carries the value as given.
            if (value > static_cast<ULONG>(g.range))
                return MRFROMLONG(FALSE);
            if (placeArm(hwnd, s, g, static_cast<LONG>(value)))
                notify(hwnd, SLN_CHANGE, MPFROMLONG(value));
        }
        // Returns here without the shared invalidate, because placeArm already repainted if the
        // arm moved.
        return MRFROMLONG(TRUE);
    default:
        return MRFROMLONG(FALSE);
    }
    // Shape changes repaint the whole window; paint recomputes the geometry.
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

MRESULT tickMessage(HWND hwnd, Slider& s, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const USHORT tick = SHORT1FROMMP(mp1);
    // SMA_SETALLTICKS counts only for SLM_SETTICKSIZE. For every other message a tick index past
    // the end fails: SLM_QUERYTICKPOS returns -1, the rest return 0.
    const bool all = msg == SLM_SETTICKSIZE && tick == SMA_SETALLTICKS;
    if (!all && tick >= s.tickSizes.size())
        return msg == SLM_QUERYTICKPOS ? MRFROMLONG(static_cast<ULONG>(-1)) : MRFROMLONG(0);
    switch (msg) {
    case SLM_SETTICKSIZE:
        if (all)
            std::fill(s.tickSizes.begin(), s.tickSizes.end(), SHORT2FROMMP(mp1));
        else
            s.tickSizes[tick] = SHORT2FROMMP(mp1);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    case SLM_QUERYTICKSIZE:
        return MRFROMLONG(static_cast<ULONG>(s.tickSizes[tick]));
    case SLM_QUERYTICKPOS: {
        const Geometry g = geometryOf(hwnd, s);
        const bool high = !(styleOf(hwnd) & SLS_PRIMARYSCALE2);
        const LONG along = g.centreAt(pelsOfIncrement(s, g, tick));
        // The point on the shaft's edge, on the primary scale's side, at the increment's centre.
        const LONG across = high ? g.acrossCentre + (g.breadth + 1) / 2 : g.acrossCentre - g.breadth / 2;
        const LONG x = g.vertical ? across : along, y = g.vertical ? along : across;
        return MRFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y));
    }
    case SLM_SETSCALETEXT: {
        PCSZ text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
        // The text is copied into the state, so the caller's buffer need not outlive the call; a
        // null pointer clears it.
        s.scaleTexts[tick] = text ? text : "";
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    case SLM_QUERYSCALETEXT: {
        const USHORT size = SHORT2FROMMP(mp1);
        char* out = static_cast<char*>(PVOIDFROMMP(mp2));
        // With no buffer or a zero size, the text's length is returned and nothing is copied.
        // Otherwise at most size - 1 characters are copied and terminated, and the count copied is
        // returned.
        if (!out || size == 0)
            return MRFROMLONG(static_cast<ULONG>(s.scaleTexts[tick].size()));
        size_t n = std::min<size_t>(s.scaleTexts[tick].size(), size - 1u);
        std::memcpy(out, s.scaleTexts[tick].data(), n);
        out[n] = '\0';
        return MRFROMLONG(static_cast<ULONG>(n));
    }
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// The window procedure.

MRESULT sliderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Slider* s = stateOf(hwnd);
    if (msg == WM_CREATE) {
        // The creation data is read only if cbSize covers the whole structure. The increments and
        // spacing come from the primary scale's fields.
        s = new Slider;
        const SLDCDATA* data = static_cast<const SLDCDATA*>(PVOIDFROMMP(mp1));
        if (data && data->cbSize >= sizeof(SLDCDATA)) {
            const bool second = (styleOf(hwnd) & SLS_PRIMARYSCALE2) != 0;
            s->increments = second ? data->usScale2Increments : data->usScale1Increments;
            s->spacing = second ? data->usScale2Spacing : data->usScale1Spacing;
            if (s->increments == 0)
                s->increments = kDefaultIncrements;
        }
        // The increment count is fixed from here on; nothing later resizes these vectors.
        s->tickSizes.assign(s->increments, 0);
        s->scaleTexts.assign(s->increments, std::string());
        WinSetWindowPtr(hwnd, kStateWord, s);
        // FALSE lets the window's creation go ahead.
        return MRFROMLONG(FALSE);
    }
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY:
        // The pointer is cleared before the delete, so later messages find no state.
        WinSetWindowPtr(hwnd, kStateWord, nullptr);
        delete s;
        return nullptr;
    case WM_PAINT:
        paint(hwnd, *s);
        return nullptr;
    case WM_SIZE:
        // Only a repaint is needed: geometry follows the window size at each use, and the arm
        // fraction keeps its relative place.
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_SETFOCUS:
        s->focus = SHORT1FROMMP(mp2) != 0;
        // Losing focus mid-drag ends the drag at the last point, with snapping and SLN_CHANGE.
        if (!s->focus && s->dragging)
            endDrag(hwnd, *s);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notify(hwnd, s->focus ? SLN_SETFOCUS : SLN_KILLFOCUS, MPFROMHWND(hwnd));
        return nullptr;
    case WM_BUTTON1DOWN:
    // A double click acts as a second press; presses are ignored while a drag is under way.
    case WM_BUTTON1DBLCLK:
        if (!s->dragging)
            buttonDown(hwnd, *s, plat::ctl::mousePoint(mp1));
        return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE:
        if (s->dragging) {
            drag(hwnd, *s, plat::ctl::mousePoint(mp1));
            return MRFROMLONG(TRUE);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
        if (s->dragging) {
            // Moving to the release point first makes the last movement count before the drag
            // ends.
            drag(hwnd, *s, plat::ctl::mousePoint(mp1));
            endDrag(hwnd, *s);
        }
        return MRFROMLONG(TRUE);
    case WM_CHAR:
        return key(hwnd, *s, mp1, mp2) ? MRFROMLONG(TRUE) : WinDefWindowProc(hwnd, msg, mp1, mp2);
    case SLM_QUERYSLIDERINFO:
        return queryInfo(hwnd, *s, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case SLM_SETSLIDERINFO:
        return setInfo(hwnd, *s, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2);
    case SLM_SETTICKSIZE:
    case SLM_QUERYTICKSIZE:
    case SLM_QUERYTICKPOS:
    case SLM_SETSCALETEXT:
    case SLM_QUERYSCALETEXT:
        return tickMessage(hwnd, *s, msg, mp1, mp2);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The static object registers the class "#38" with sliderProc and kWindowData bytes of window
// words during static initialisation.
struct Registrar {
    Registrar() { plat::wm::registerSystemClass("#38", sliderProc, 0, kWindowData); }
} registrar;

} // namespace
