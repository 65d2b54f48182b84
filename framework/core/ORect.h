// A rectangle in window coordinates; the right and top edges are exclusive.
#pragma once

#include "platform/api/base.h"

class ORect {
public:
    ORect() = default;
    ORect(LONG left, LONG bottom, LONG right, LONG top) : xLeft(left), yBottom(bottom), xRight(right), yTop(top) {}

    // Edge moves used by the control layout: left and bottom grow inwards by
    // adding, right and top by subtracting.
    void moveLeft(LONG d) { xLeft += d; }
    void moveBottom(LONG d) { yBottom += d; }
    void moveRight(LONG d) { xRight += d; }
    void moveTop(LONG d) { yTop += d; }

    LONG width() const { return xRight - xLeft; }
    LONG height() const { return yTop - yBottom; }

    LONG xLeft = 0;
    LONG yBottom = 0;
    LONG xRight = 0;
    LONG yTop = 0;
};
