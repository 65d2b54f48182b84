// A presentation-space handle; 0 means none.
#pragma once

#include "platform/api/base.h"

class OPresentationSpaceHandle {
public:
    constexpr OPresentationSpaceHandle(HPS hps = 0) : hps_(hps) {}

    constexpr HPS handle() const { return hps_; }
    // The implicit conversion lets any derived space be passed straight to calls that take an HPS.
    constexpr operator HPS() const { return hps_; }

protected:
    HPS hps_;
};
