// A bar that holds a row (or a column) of child controls and sizes itself
// to them: a tool bar of buttons, entry fields, spin buttons and texts, or,
// with STYLE_STATELINE, a state line whose fields sit in sunken or raised
// panels. The controls follow the bar through the window layout rule
// (setPosParams, mSetWindowPos); the bar paints its background (a colour or
// a tiled bitmap) and its borders. The control objects and the bitmap stay
// with their creators.
#pragma once

#include "framework/core/OAttr.h"
#include "framework/core/OClientEventHandler.h"
#include "framework/core/OControlActionbar.h"
#include "framework/core/OStyle.h"

class OBitmap;
class OPresentationSpace;

class OControlSpeedbar : public OControlActionbar, public OClientEventHandler {
public:
    static constexpr LONG MAX_CONTROLS = 32;

    OControlSpeedbar(ULONG id, OWindow* parent, const OStyle& style);
    ~OControlSpeedbar() override;

    // Makes the bar the control's parent and owner and appends it; returns
    // 0, or -1 when 32 controls are held (or no control is given). Without
    // a distance the control gets ATTR_DISTANCE1; a spin button never gets
    // a panel frame.
    LONG addControl(OWindow* control, const OAttr& attr);
    LONG addControl(OWindow* control);
    // Takes the first entry of the control out (later ones move up); its
    // parent and owner stay. 1, or 0 when the control is not held.
    ULONG removeControl(OWindow* control);
    // Lays the controls out and sizes the bar; non-zero applies the layout
    // to the controls at once (else the next resize of the bar does).
    void arrangeControls(ULONG apply);
    // The bitmap tiled over the background; null for the background colour.
    void setBitmap(OBitmap* bitmap);

    ULONG evSize(OSize& newSize, OSize& oldSize) override;
    ULONG evPaint() override;

    static const OAttr ATTR_DISTANCE;
    static const OAttr ATTR_DISTANCE0;
    static const OAttr ATTR_DISTANCE1;
    static const OAttr ATTR_DISTANCE2;
    static const OAttr ATTR_DISTANCE3;
    static const OAttr ATTR_DISTANCE4;
    static const OAttr ATTR_DISTANCE5;
    static const OAttr ATTR_DISTANCE6;
    static const OAttr ATTR_DISTANCE7;
    static const OAttr ATTR_DISTANCE8;
    static const OAttr ATTR_NOBORDER;
    static const OAttr ATTR_TOPBORDER;

    static const OStyle STYLE_VERTICAL;
    static const OStyle STYLE_STATELINE;
    static const OStyle STYLE_NOBORDER;
    static const OStyle STYLE_TOPBORDER;
    static const OStyle STYLE_BUTTONSAMEWIDTH;
    static const OStyle STYLE_BUTTONSAMEHEIGHT;

private:
    // The distance before control i, in units.
    LONG distance(LONG i) const;
    void paintBackground(OPresentationSpace& ps, const ORect& paint);
    void paintOuterBorder(HPS hps, LONG width, LONG height);
    void paintPanels(HPS hps, LONG width, LONG height);

    OStyle style_;
    LONG count_ = 0;
    OWindow* controls_[MAX_CONTROLS] = {};
    OAttr attributes_[MAX_CONTROLS] = {};
    LONG unitV_ = 2;
    LONG unitH_ = 2;
    OBitmap* bitmap_ = nullptr;
};

inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE{0xF};
inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE0{0x1};
inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE1{0x2};
inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE2{0x3};
inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE3{0x4};
inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE4{0x5};
inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE5{0x6};
inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE6{0x7};
inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE7{0x8};
inline constexpr OAttr OControlSpeedbar::ATTR_DISTANCE8{0x9};
inline constexpr OAttr OControlSpeedbar::ATTR_NOBORDER{0x40};
inline constexpr OAttr OControlSpeedbar::ATTR_TOPBORDER{0x80};

inline constexpr OStyle OControlSpeedbar::STYLE_VERTICAL{0x1};
inline constexpr OStyle OControlSpeedbar::STYLE_STATELINE{0x2};
inline constexpr OStyle OControlSpeedbar::STYLE_NOBORDER{0x4};
inline constexpr OStyle OControlSpeedbar::STYLE_TOPBORDER{0x8};
inline constexpr OStyle OControlSpeedbar::STYLE_BUTTONSAMEWIDTH{0x10000};
inline constexpr OStyle OControlSpeedbar::STYLE_BUTTONSAMEHEIGHT{0x20000};
