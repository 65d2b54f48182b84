/*
 * Shared helpers for the controls and the dialog manager: reading a window's whole text, finding
 * and comparing "~" mnemonics, rectangle and style queries, and listing a window's dialog items.
 * dialogItems drops the frame controls and keeps enumeration order; groupOf cuts the WS_GROUP run
 * around a window out of that same list, so both depend on that order.
 */
#include "platform/controls/ctlutil.h"

#include "platform/api/ctl.h"
#include "platform/api/win.h"

#include <cstring>

namespace plat::ctl {

std::string windowText(HWND hwnd)
{
    // The buffer is sized from the length plus one for the terminator, then shrunk to the count
    // actually copied, so a text that got shorter in between comes back shorter, not padded with
    // NULs.
    LONG n = WinQueryWindowTextLength(hwnd);
    if (n <= 0)
        return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    LONG got = WinQueryWindowText(hwnd, n + 1, s.data());
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
}

UCHAR mnemonicOf(const std::string& text)
{
    // A "~" as the last character marks nothing, and "~~" is skipped as a pair, so "a~~b~c" yields
    // 'c'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '~')
            continue;
        if (text[i + 1] == '~') {
            ++i;
            continue;
        }
        return static_cast<UCHAR>(text[i + 1]);
    }
    return 0;
}

UCHAR upperCase(UCHAR c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<UCHAR>(c - 'a' + 'A');
    // The accented letters of the German and Western European texts.
    switch (c) {
    case 0x84: return 0x8E;  // ä
    case 0x94: return 0x99;  // ö
    case 0x81: return 0x9A;  // ü
    case 0x82: return 0x90;  // é
    case 0x86: return 0x8F;  // å
    case 0x91: return 0x92;  // æ
    case 0xA4: return 0xA5;  // ñ
    case 0x87: return 0x80;  // ç
    default: return c;
    }
}

bool matchesMnemonic(const std::string& text, USHORT ch)
{
    UCHAR m = mnemonicOf(text);
    // Zero and characters from 0x100 up never match; both sides go through upperCase, so "~s"
    // matches 's' and 'S'.
    return m != 0 && ch != 0 && ch < 0x100 && upperCase(m) == upperCase(static_cast<UCHAR>(ch));
}

RECTL clientRect(HWND hwnd)
{
    RECTL r{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &r);
    return r;
}

bool contains(const RECTL& r, POINTL p)
{
    // Half-open: the right and top edges lie outside, so (cx, cy) is not inside clientRect.
    return p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop;
}

ULONG classStyle(HWND hwnd)
{
    return WinQueryWindowULong(hwnd, QWL_STYLE) & 0xFFFF;
}

bool isClass(HWND hwnd, const char* className)
{
    char cls[32];
    LONG n = WinQueryClassName(hwnd, sizeof cls, cls);
    return n > 0 && std::strcmp(cls, className) == 0;
}

bool isFrameControlId(USHORT id)
{
    return id >= FID_SYSMENU && id <= FID_CLIENT;
}

std::vector<HWND> dialogItems(HWND parent)
{
    std::vector<HWND> items;
    HENUM e = WinBeginEnumWindows(parent);
    for (HWND child; (child = WinGetNextWindow(e)) != 0;)
        if (!isFrameControlId(WinQueryWindowUShort(child, QWS_ID)))
            items.push_back(child);
    WinEndEnumWindows(e);
    return items;
}

std::vector<HWND> groupOf(HWND hwnd)
{
    std::vector<HWND> items = dialogItems(WinQueryWindow(hwnd, QW_PARENT));
    size_t at = 0;
    while (at < items.size() && items[at] != hwnd)
        ++at;
    if (at == items.size())
        return {hwnd};
    size_t first = at;
    // first backs up to an item with WS_GROUP or to index 0; last stops before the next WS_GROUP
    // item. With A(WS_GROUP), B, C(WS_GROUP), D, groupOf(B) is A, B and groupOf(D) is C, D.
    while (first > 0 && !(WinQueryWindowULong(items[first], QWL_STYLE) & WS_GROUP))
        --first;
    size_t last = at + 1;
    while (last < items.size() && !(WinQueryWindowULong(items[last], QWL_STYLE) & WS_GROUP))
        ++last;
    return std::vector<HWND>(items.begin() + static_cast<std::ptrdiff_t>(first),
                             items.begin() + static_cast<std::ptrdiff_t>(last));
}

} // namespace plat::ctl
