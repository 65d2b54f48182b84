// A point in window coordinates (origin at the lower left, y upwards).
#pragma once

#include "platform/api/base.h"

class OPoint {
public:
    OPoint() = default;
    OPoint(LONG x_, LONG y_) : x(x_), y(y_) {}

    LONG x = 0;
    LONG y = 0;
};
