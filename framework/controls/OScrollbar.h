// A scroll bar kept in step with a world range of any size. The system's
// bar counts in signed 16-bit units, so a range above 32000 world units is
// scaled down to at most 32000 bar units, and positions the bar reports are
// scaled back (mapHumbToWorld).
#pragma once

#include "framework/core/OWindow.h"

class OScrollbar : public OWindow {
public:
    static constexpr LONG MAX_BAR_UNITS = 32000;

    // Creates the bar with the parent as parent and owner, 16 pels thick,
    // vertical when the style has STYLE_VERT; it starts disabled.
    OScrollbar(ULONG id, OWindow* parent, const OStyle& style);

    void init();
    // The full update in world units: position, visible extent and total
    // extent. A bar whose visible extent covers the total is disabled.
    void setPosition(LONG position, LONG visible, LONG total);
    ULONG setPosition(LONG position);
    ULONG setPosition(LONG position, ULONG);
    ULONG setHumbSize(LONG visible, LONG total);
    LONG mapHumbToWorld(LONG barPosition) const;
    // In bar units with a map flag of 0, else in world units.
    LONG querySliderPosition(ULONG map);
    ULONG isHorizontal();

    double queryWorldFactor() const { return worldFactor_; }
    double queryBarFactor() const { return barFactor_; }

    // The factors for a range: bar units per world unit, and world units
    // per bar unit (1 when the scaled span is 0, so a position never leaves
    // the range).
    struct Factors {
        double world;
        double bar;
    };
    static Factors factorsFor(LONG visible, LONG total);
    // A double cut toward zero to 32 bits, held inside the 32-bit range.
    static LONG trunc(double value);

    static const OStyle STYLE_HORZ;
    static const OStyle STYLE_VERT;

private:
    double worldFactor_ = 1.0;
    double barFactor_ = 1.0;
    LONG lastVisible_ = 0;
    LONG lastTotal_ = 0;
};

inline constexpr OStyle OScrollbar::STYLE_HORZ{0};
inline constexpr OStyle OScrollbar::STYLE_VERT{0x1};
