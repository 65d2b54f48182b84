// A colour: a window-system colour index (small numbers and the negative
// special indices) or an RGB value red * 65536 + green * 256 + blue.
#pragma once

#include "platform/api/base.h"

// Holds a single ULONG; the value alone does not record whether it is an index or RGB, so
// OColor(0, 0, 5) holds 5, the same as CYAN.
class OColor {
public:
    OColor();  // the value of OColor::WHITE
    // Not explicit, so a plain ULONG index converts wherever an OColor is expected.
    constexpr OColor(ULONG value) : value_(value) {}
    // Each channel is widened before it is multiplied into place: red 1, green 2, blue 3 gives
    // 65536 + 512 + 3 = 66051.
    constexpr OColor(UCHAR red, UCHAR green, UCHAR blue)
        : value_(static_cast<ULONG>(red) * 65536u + static_cast<ULONG>(green) * 256u + blue)
    {
    }

    // Returns the raw value, as OControl::evPaint passes it to WinFillRect.
    constexpr ULONG operator()() const { return value_; }

    static const OColor WHITE;
    static const OColor BLACK;
    static const OColor DEFAULT;
    static const OColor BACKGROUND;
    static const OColor BLUE;
    static const OColor RED;
    static const OColor PINK;
    static const OColor GREEN;
    static const OColor CYAN;
    static const OColor YELLOW;
    static const OColor NEUTRAL;
    static const OColor DARKGRAY;
    static const OColor DARKBLUE;
    static const OColor DARKRED;
    static const OColor DARKPINK;
    static const OColor DARKGREEN;
    static const OColor DARKCYAN;
    static const OColor BROWN;
    static const OColor PALEGRAY;

private:
    ULONG value_;
};

// Constant-initialised, so every other static object sees them set.
inline constexpr OColor OColor::WHITE{static_cast<ULONG>(-2)};
// Negative indices wrap in the ULONG: BLACK is 0xFFFFFFFF, WHITE 0xFFFFFFFE, DEFAULT 0xFFFFFFFD.
inline constexpr OColor OColor::BLACK{static_cast<ULONG>(-1)};
inline constexpr OColor OColor::DEFAULT{static_cast<ULONG>(-3)};
// The non-negative indices 0 to 15 follow in sequence.
inline constexpr OColor OColor::BACKGROUND{0u};
inline constexpr OColor OColor::BLUE{1u};
inline constexpr OColor OColor::RED{2u};
inline constexpr OColor OColor::PINK{3u};
inline constexpr OColor OColor::GREEN{4u};
inline constexpr OColor OColor::CYAN{5u};
inline constexpr OColor OColor::YELLOW{6u};
inline constexpr OColor OColor::NEUTRAL{7u};
inline constexpr OColor OColor::DARKGRAY{8u};
inline constexpr OColor OColor::DARKBLUE{9u};
inline constexpr OColor OColor::DARKRED{10u};
inline constexpr OColor OColor::DARKPINK{11u};
inline constexpr OColor OColor::DARKGREEN{12u};
inline constexpr OColor OColor::DARKCYAN{13u};
inline constexpr OColor OColor::BROWN{14u};
inline constexpr OColor OColor::PALEGRAY{15u};
