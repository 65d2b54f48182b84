// Window style: two words, both OR-ed into the style of a new window. Class
// styles and frame-creation flags travel in the first word as well.
#pragma once

#include "platform/api/base.h"

class OStyle {
public:
    constexpr OStyle(ULONG first = 0, ULONG second = 0) : first_(first), second_(second) {}

    constexpr OStyle operator|(const OStyle& o) const { return OStyle(first_ | o.first_, second_ | o.second_); }
    constexpr OStyle operator&(const OStyle& o) const { return OStyle(first_ & o.first_, second_ & o.second_); }
    OStyle& operator|=(const OStyle& o)
    {
        first_ |= o.first_;
        second_ |= o.second_;
        return *this;
    }

    constexpr ULONG first() const { return first_; }
    constexpr ULONG second() const { return second_; }
    // True when every bit of the argument's first word is set here.
    constexpr bool contains(const OStyle& o) const { return (first_ & o.first_) == o.first_; }

private:
    ULONG first_;
    ULONG second_;
};
