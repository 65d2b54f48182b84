// A width and a height in pels.
#pragma once

#include "platform/api/base.h"

class OSize {
public:
    OSize() = default;
    OSize(LONG cx_, LONG cy_) : cx(cx_), cy(cy_) {}

    LONG cx = 0;
    LONG cy = 0;
};
