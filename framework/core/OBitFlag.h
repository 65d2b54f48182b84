// A flag word, used for positioning flags and semaphore attributes.
#pragma once

#include "platform/api/base.h"

class OBitFlag {
public:
    constexpr OBitFlag(ULONG value = 0) : value_(value) {}

    // Returns a new flag, because the word itself never changes after construction.
    constexpr OBitFlag operator|(const OBitFlag& o) const { return OBitFlag(value_ | o.value_); }
    constexpr OBitFlag operator&(const OBitFlag& o) const { return OBitFlag(value_ & o.value_); }
    constexpr ULONG operator()() const { return value_; }
    constexpr ULONG value() const { return value_; }
    // True when any bit is set, so (flags & OBitFlag(x)).isSet() tests for any bit of x.
    constexpr bool isSet() const { return value_ != 0; }

private:
    ULONG value_;
};
