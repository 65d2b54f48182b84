// An attribute word.
#pragma once

#include "platform/api/base.h"

// The combining operators return new values; only |= and &= change the word in place.
class OAttr {
public:
    constexpr OAttr(ULONG value = 0) : value_(value) {}

    constexpr ULONG operator()() const { return value_; }
    constexpr ULONG value() const { return value_; }
    // Flips every bit, so attr &= ~x clears the bits of x.
    constexpr OAttr operator~() const { return OAttr(~value_); }
    constexpr OAttr operator|(const OAttr& o) const { return OAttr(value_ | o.value_); }
    constexpr OAttr operator&(const OAttr& o) const { return OAttr(value_ & o.value_); }
    OAttr& operator|=(const OAttr& o)
    {
        value_ |= o.value_;
        return *this;
    }
    OAttr& operator&=(const OAttr& o)
    {
        value_ &= o.value_;
        return *this;
    }
    // True only when every bit of o is set. For example, 0x6 contains 0x2 but not 0x3, and every
    // value contains 0.
    constexpr bool contains(const OAttr& o) const { return (value_ & o.value_) == o.value_; }

private:
    ULONG value_;
};
