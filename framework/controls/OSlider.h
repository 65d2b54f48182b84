// Sliders of dialog resources and the handler family that decodes their
// notifications.
#pragma once

#include "framework/core/OAttr.h"
#include "framework/core/OEventHandler.h"
#include "framework/core/OWindow.h"

// No creating constructor is declared, so this class itself never applies the style constants
// below.
class OSlider : public OWindow {
public:
    // Wraps and subclasses an existing slider.
    explicit OSlider(const OWindowHandle& slider);

    ULONG setScaleText(ULONG tick, const char* text);
    // kind and unit are separate OAttr arguments because equal values mean different things in
    // each slot.
    ULONG setSliderInfo(const OAttr kind, const OAttr unit, ULONG value);
    ULONG querySliderInfo(const OAttr kind, const OAttr unit);

    static const OStyle STYLE_HORIZONTAL;
    static const OStyle STYLE_VERTICAL;
    static const OStyle STYLE_CENTER;
    static const OStyle STYLE_BOTTOM;
    static const OStyle STYLE_LEFT;
    static const OStyle STYLE_TOP;
    static const OStyle STYLE_RIGHT;
    static const OStyle STYLE_SNAPTOINCREMENT;
    static const OStyle STYLE_BUTTONSLEFT;
    static const OStyle STYLE_BUTTONSBOTTOM;
    static const OStyle STYLE_BUTTONSRIGHT;
    static const OStyle STYLE_BUTTONSTOP;
    static const OStyle STYLE_OWNERDRAW;
    static const OStyle STYLE_READONLY;
    static const OStyle STYLE_RIBBONSTRIP;
    static const OStyle STYLE_HOMELEFT;
    static const OStyle STYLE_HOMEBOTTOM;
    static const OStyle STYLE_HOMERIGHT;
    static const OStyle STYLE_HOMETOP;
    static const OStyle STYLE_PRIMARYSCALE1;
    static const OStyle STYLE_PRIMARYSCALE2;

    static const OAttr ATTR_SHAFTDIMENSIONS;
    static const OAttr ATTR_SHAFTPOSITION;
    static const OAttr ATTR_ARMDIMENSIONS;
    static const OAttr ATTR_ARMPOSITION;
    static const OAttr ATTR_RANGEVALUE;
    static const OAttr ATTR_INCREMENTVALUE;
    static const OAttr ATTR_SETALLTICKS;
};

// Every hook returns 0 by default, and event discards what a hook returns.
class OSliderEventHandler : public OEventHandler {
public:
    virtual ULONG evSliderChange(OSlider* slider);
    virtual ULONG evSliderKillFocus(OSlider* slider);
    virtual ULONG evSliderSetFocus(OSlider* slider);
    virtual ULONG evSliderTrack(OSlider* slider);

    // Notices from sliders whose code has no hook are still consumed, with an empty result.
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};

// The zero-valued styles (HORIZONTAL, CENTER, HOMELEFT, HOMEBOTTOM and PRIMARYSCALE1) add no bit
// when ORed; each names what a style without the matching bit gives.
inline constexpr OStyle OSlider::STYLE_HORIZONTAL{0};
inline constexpr OStyle OSlider::STYLE_VERTICAL{0x1};
inline constexpr OStyle OSlider::STYLE_CENTER{0};
// BOTTOM and LEFT share 0x2, and TOP and RIGHT share 0x4, so a style value cannot tell the names
// of a pair apart.
inline constexpr OStyle OSlider::STYLE_BOTTOM{0x2};
inline constexpr OStyle OSlider::STYLE_LEFT{0x2};
inline constexpr OStyle OSlider::STYLE_TOP{0x4};
inline constexpr OStyle OSlider::STYLE_RIGHT{0x4};
inline constexpr OStyle OSlider::STYLE_SNAPTOINCREMENT{0x8};
// The button placements pair up the same way: LEFT with BOTTOM on 0x10, and RIGHT with TOP on
// 0x20.
inline constexpr OStyle OSlider::STYLE_BUTTONSLEFT{0x10};
inline constexpr OStyle OSlider::STYLE_BUTTONSBOTTOM{0x10};
inline constexpr OStyle OSlider::STYLE_BUTTONSRIGHT{0x20};
inline constexpr OStyle OSlider::STYLE_BUTTONSTOP{0x20};
inline constexpr OStyle OSlider::STYLE_OWNERDRAW{0x40};
inline constexpr OStyle OSlider::STYLE_READONLY{0x80};
inline constexpr OStyle OSlider::STYLE_RIBBONSTRIP{0x100};
inline constexpr OStyle OSlider::STYLE_HOMELEFT{0};
inline constexpr OStyle OSlider::STYLE_HOMEBOTTOM{0};
// HOMERIGHT and HOMETOP share 0x200 as well.
inline constexpr OStyle OSlider::STYLE_HOMERIGHT{0x200};
inline constexpr OStyle OSlider::STYLE_HOMETOP{0x200};
inline constexpr OStyle OSlider::STYLE_PRIMARYSCALE1{0};
inline constexpr OStyle OSlider::STYLE_PRIMARYSCALE2{0x400};

// ATTR_ values repeat across the two groups, with 0 and 1 each naming two attributes, so an
// OAttr's meaning comes only from whether it is passed as kind or as unit.
inline constexpr OAttr OSlider::ATTR_SHAFTDIMENSIONS{0};
inline constexpr OAttr OSlider::ATTR_SHAFTPOSITION{1};
inline constexpr OAttr OSlider::ATTR_ARMDIMENSIONS{2};
inline constexpr OAttr OSlider::ATTR_ARMPOSITION{3};
inline constexpr OAttr OSlider::ATTR_RANGEVALUE{0};
inline constexpr OAttr OSlider::ATTR_INCREMENTVALUE{1};
inline constexpr OAttr OSlider::ATTR_SETALLTICKS{0xFFFF};
