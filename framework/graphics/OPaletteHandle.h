// A palette handle; 0 means none.
#pragma once

#include "platform/api/base.h"

class OPaletteHandle {
public:
    constexpr OPaletteHandle(HPAL hpal = 0) : hpal_(hpal) {}

    constexpr HPAL handle() const { return hpal_; }
    // This implicit conversion lets the object go wherever a raw HPAL is expected.
    constexpr operator HPAL() const { return hpal_; }

protected:
    HPAL hpal_;
};
