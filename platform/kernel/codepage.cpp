/*
 * Converts between code page 850 bytes and Unicode or UTF-8. Bytes map forward through a 128-entry
 * table for the upper half. The reverse uses a sorted copy of that table, built on first use and
 * searched by binary search. decodeUtf8 holds the strict UTF-8 rules that isValidUtf8, fromUtf8
 * and fromUtf8Dropping rely on, and toUtf8 encodes through appendUtf8.
 */
#include "platform/kernel/codepage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace cp850 {

namespace {

// Unicode characters of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Reverse lookup for the upper half, built once.
struct ReverseTable {
    // Pairs of (Unicode value, byte), sorted by value so that fromUnicode can binary-search them.
    std::array<std::pair<char16_t, unsigned char>, 128> entries{};
    ReverseTable()
    {
        for (int i = 0; i < 128; ++i)
            entries[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(entries.begin(), entries.end());
    }
};

// A function-local static: it is built on the first lookup, and C++ makes that initialization
// thread-safe.
const ReverseTable& reverseTable()
{
    static const ReverseTable table;
    return table;
}

// Writes at most three bytes, which covers characters only up to U+FFFF. That is every value
// toUnicode can return, since the table holds char16_t. Examples: U+00E9 gives 0xC3 0xA9, and
// U+2500 gives 0xE2 0x94 0x80.
void appendUtf8(std::string& out, char32_t ch)
{
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

} // namespace

char32_t toUnicode(unsigned char byte)
{
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

int fromUnicode(char32_t ch)
{
    if (ch < 0x80)
        return static_cast<int>(ch);
    // Without this check, the cast to char16_t below would drop the high bits and could match an
    // unrelated table entry.
    if (ch > 0xFFFF)
        return -1;
    const auto& entries = reverseTable().entries;
    // Pairing the probe with byte 0 puts it before any entry with the same character, so
    // lower_bound lands on that entry when it exists.
    auto it = std::lower_bound(entries.begin(), entries.end(), std::pair<char16_t, unsigned char>{static_cast<char16_t>(ch), 0});
    if (it == entries.end() || it->first != ch)
        return -1;
    return it->second;
}

bool decodeUtf8(const char*& p, const char* end, char32_t& ch)
{
    if (p >= end)
        return false;
    auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p[i]); };
    unsigned char b0 = byte(0);
    int length;
    char32_t value;
    if (b0 < 0x80) {
        ch = b0;
        ++p;
        return true;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
    } else {
        return false;
    }
    // Checked before any continuation byte is read, so a sequence cut off by the end is refused
    // without reading past it.
    if (end - p < length)
        return false;
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The smallest value each length may encode. E0 80 80 decodes to 0, which is below 0x800, so
    // it is refused as overlong.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    ch = value;
    p += length;
    return true;
}

bool isValidUtf8(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    char32_t ch;
    while (p < end)
        if (!decodeUtf8(p, end, ch))
            return false;
    return true;
}

bool fromUtf8(std::string_view utf8, std::string& out)
{
    std::string result;
    // Each decoded character yields one output byte and takes at least one input byte, so this
    // reserve is enough.
    result.reserve(utf8.size());
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        char32_t ch;
        if (!decodeUtf8(p, end, ch))
            return false;
        int b = fromUnicode(ch);
        if (b < 0)
            return false;
        result += static_cast<char>(b);
    }
    // result is moved into out only here, so out stays unchanged on any failure.
    out = std::move(result);
    return true;
}

std::string fromUtf8Dropping(std::string_view utf8)
{
    std::string result;
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        char32_t ch;
        if (!decodeUtf8(p, end, ch)) {
            // Skips the bad lead byte and the continuation bytes after it. A truncated "\xE2\x94"
            // at the end is dropped whole.
            ++p;
            while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
                ++p;
            continue;
        }
        int b = fromUnicode(ch);
        if (b >= 0)
            result += static_cast<char>(b);
    }
    return result;
}

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    // A rough allowance for non-ASCII bytes, which expand to two or three bytes each.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(c)));
    return out;
}

} // namespace cp850
