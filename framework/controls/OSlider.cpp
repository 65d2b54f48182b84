/*
 * Adopts sliders by handle, sends them scale-text and slider-info messages, and turns their
 * WM_CONTROL notifications into calls on OSliderEventHandler. It uses the same
 * OControlNotification routing as the other control families: chain, consume, pass on or dispatch.
 */
#include "framework/controls/OSlider.h"

#include "framework/controls/OControlNotification.h"
#include "platform/api/ctl.h"

OSlider::OSlider(const OWindowHandle& slider) : OWindow(slider)
{
    // Adopting always subclasses the window; no constructor here creates a slider.
    subclassMainWindowProc();
}

ULONG OSlider::setScaleText(ULONG tick, const char* text)
{
    return LONGFROMMR(WinSendMsg(hwnd_, SLM_SETSCALETEXT, MPFROMSHORT(static_cast<USHORT>(tick)), MPFROMP(text)));
}

ULONG OSlider::setSliderInfo(const OAttr kind, const OAttr unit, ULONG value)
{
    // kind goes into the low word of mp1 and unit into its high word, each cut to 16 bits; value
    // travels whole in mp2.
    return LONGFROMMR(WinSendMsg(hwnd_, SLM_SETSLIDERINFO,
                                 MPFROM2SHORT(static_cast<USHORT>(kind()), static_cast<USHORT>(unit())),
                                 MPFROMLONG(value)));
}

ULONG OSlider::querySliderInfo(const OAttr kind, const OAttr unit)
{
    return LONGFROMMR(WinSendMsg(hwnd_, SLM_QUERYSLIDERINFO,
                                 MPFROM2SHORT(static_cast<USHORT>(kind()), static_cast<USHORT>(unit())), nullptr));
}

ULONG OSliderEventHandler::evSliderChange(OSlider*)
{
    return 0;
}

ULONG OSliderEventHandler::evSliderKillFocus(OSlider*)
{
    return 0;
}

ULONG OSliderEventHandler::evSliderSetFocus(OSlider*)
{
    return 0;
}

ULONG OSliderEventHandler::evSliderTrack(OSlider*)
{
    return 0;
}

OMsgResult OSliderEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    if (msg.msg() != WM_CONTROL || !isEnabled(index))
        return chainWithSource(index, source, msg);
    OControlNotification n(windowAt(index), source, msg, WC_SLIDER & 0xFFFF);
    if (!n.isOwn())
        return n.isConsumed() ? OMsgResult() : chainWithSource(index, n.passOnSource(source), msg);
    // This is null when the control object is not an OSlider, so every hook must allow for a null
    // argument.
    OSlider* slider = dynamic_cast<OSlider*>(n.control());
    switch (n.code()) {
    case SLN_CHANGE:
        evSliderChange(slider);
        break;
    case SLN_KILLFOCUS:
        evSliderKillFocus(slider);
        break;
    case SLN_SETFOCUS:
        evSliderSetFocus(slider);
        break;
    case SLN_SLIDERTRACK:
        evSliderTrack(slider);
        break;
    default:
        break;
    }
    return OMsgResult();
}
