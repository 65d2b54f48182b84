/*
 * Keeps a 16-bit system scroll bar in step with a world range. factorsFor derives the scale pair
 * for a range, and setPosition(position, visible, total) stores it. That call either just moves
 * the thumb or rebuilds the range, the thumb size and the enabled state. The shorter setters and
 * queries use the factors stored by the last full update.
 */
#include "framework/controls/OScrollbar.h"

#include "platform/api/ctl.h"

#include <cmath>
#include <cstdint>

OScrollbar::OScrollbar(ULONG id, OWindow* parent, const OStyle& style) : OWindow(id, parent, parent, WC_SCROLLBAR)
{
    if (style.contains(STYLE_VERT))
        create(id, nullptr, OPoint(0, 0), OSize(16, 0), style | STYLE_CHILD, nullptr, nullptr);
    else
        create(id, nullptr, OPoint(0, 0), OSize(0, 16), style | STYLE_HORZ | STYLE_CHILD, nullptr, nullptr);
    // init runs a full update with a zero range, which disables the new bar.
    init();
}

void OScrollbar::init()
{
    lastVisible_ = 0;
    lastTotal_ = 0;
    setPosition(0, 0, 0);
}

LONG OScrollbar::trunc(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<LONG>(value);
}

OScrollbar::Factors OScrollbar::factorsFor(LONG visible, LONG total)
{
    if (total <= MAX_BAR_UNITS)
        return {1.0, 1.0};
    double bar = static_cast<double>(MAX_BAR_UNITS) / total;
    double range = static_cast<double>(total) - visible;
    LONG span = trunc(range * bar);
    // For visible 1000 and total 64000 this gives bar 0.5, range 63000, span 31500 and world 2.0,
    // so bar position 100 maps back to world 200.
    return {span != 0 ? range / span : 1.0, bar};
}

void OScrollbar::setPosition(LONG position, LONG visible, LONG total)
{
    Factors f = factorsFor(visible, total);
    worldFactor_ = f.world;
    barFactor_ = f.bar;
    LONG p = trunc(position * barFactor_);
    LONG hi = trunc(total * barFactor_);
    LONG lo = trunc(visible * barFactor_);
    // Only a repeat of a nonzero visible and total takes the cheap path; any change, or a first
    // call, rebuilds the bar.
    if (total == lastTotal_ && visible == lastVisible_ && lastTotal_ != 0 && lastVisible_ != 0) {
        WinSendMsg(hwnd_, SBM_SETPOS, MPFROMSHORT(static_cast<USHORT>(p)), nullptr);
    } else {
        disableUpdate();
        // With the example above, the range is 0 to 31500 (hi 32000 minus lo 500) and the thumb
        // size is 500 of 32000.
        WinSendMsg(hwnd_, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(p)),
                   MPFROM2SHORT(0, static_cast<USHORT>(hi - lo)));
        WinSendMsg(hwnd_, SBM_SETTHUMBSIZE, MPFROM2SHORT(static_cast<USHORT>(lo), static_cast<USHORT>(hi)), nullptr);
        if (visible < total) {
            if (!WinIsWindowEnabled(hwnd_))
                WinEnableWindow(hwnd_, TRUE);
        } else if (WinIsWindowEnabled(hwnd_)) {
            WinEnableWindow(hwnd_, FALSE);
        }
        enableUpdate();
    }
    lastVisible_ = visible;
    lastTotal_ = total;
}

ULONG OScrollbar::setPosition(LONG position)
{
    return LONGFROMMR(
        WinSendMsg(hwnd_, SBM_SETPOS, MPFROMSHORT(static_cast<USHORT>(trunc(position * barFactor_))), nullptr));
}

ULONG OScrollbar::setPosition(LONG position, ULONG)
{
    return setPosition(position);
}

ULONG OScrollbar::setHumbSize(LONG visible, LONG total)
{
    return LONGFROMMR(WinSendMsg(
        hwnd_, SBM_SETTHUMBSIZE,
        MPFROM2SHORT(static_cast<USHORT>(trunc(visible * barFactor_)), static_cast<USHORT>(trunc(total * barFactor_))),
        nullptr));
}

LONG OScrollbar::mapHumbToWorld(LONG barPosition) const
{
    return trunc(barPosition * worldFactor_);
}

LONG OScrollbar::querySliderPosition(ULONG map)
{
    // The reply's low word is read as signed, so positions run from -32768 to 32767.
    LONG pos = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(hwnd_, SBM_QUERYPOS, nullptr, nullptr)));
    return map ? mapHumbToWorld(pos) : pos;
}

ULONG OScrollbar::isHorizontal()
{
    return (WinQueryWindowULong(hwnd_, QWL_STYLE) & STYLE_VERT.first()) ? 0 : 1;
}
