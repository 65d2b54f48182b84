#include "platform/graphics/surface.h"

#include "platform/window/region.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

void fillPels(uint32_t* p, size_t n, uint32_t rgb)
{
#if defined(__SSE2__)
    // Solid fills are the most frequent operation: write 16 bytes at a time.
    while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0) {
        *p++ = rgb;
        --n;
    }
    const __m128i v = _mm_set1_epi32(static_cast<int>(rgb));
    for (; n >= 16; n -= 16, p += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 4), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 8), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 12), v);
    }
    for (; n >= 4; n -= 4, p += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
#endif
    while (n-- > 0)
        *p++ = rgb;
}

Surface::Surface(LONG cx, LONG cy, uint32_t rgb)
{
    resize(cx, cy, rgb);
}

uint32_t Surface::pixel(LONG x, LONG y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return row(y)[x];
}

void Surface::setPixel(LONG x, LONG y, uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    row(y)[x] = rgb;
}

void Surface::fill(uint32_t rgb)
{
    fillPels(pixels_.data(), pixels_.size(), rgb);
}

void Surface::fillRect(const RECTL& r, uint32_t rgb)
{
    RECTL c = rectIntersection(r, bounds());
    if (rectIsEmpty(c))
        return;
    for (LONG y = c.yBottom; y < c.yTop; ++y)
        fillPels(row(y) + c.xLeft, static_cast<size_t>(c.xRight - c.xLeft), rgb);
}

void Surface::resize(LONG cx, LONG cy, uint32_t rgb)
{
    cx = std::max<LONG>(cx, 0);
    cy = std::max<LONG>(cy, 0);
    if (cx == width_ && cy == height_)
        return;
    std::vector<uint32_t> next(static_cast<size_t>(cx) * cy, rgb);
    LONG keepW = std::min(cx, width_);
    LONG keepH = std::min(cy, height_);
    for (LONG y = 0; y < keepH; ++y)
        std::memcpy(next.data() + static_cast<size_t>(cy - 1 - y) * cx, row(y), keepW * sizeof(uint32_t));
    pixels_.swap(next);
    width_ = cx;
    height_ = cy;
}

void Surface::scroll(const RECTL& area, LONG dx, LONG dy)
{
    RECTL a = rectIntersection(area, bounds());
    if (rectIsEmpty(a) || (dx == 0 && dy == 0))
        return;
    // The part of the area whose pels stay inside it after the move.
    RECTL dst = rectIntersection(RECTL{a.xLeft + dx, a.yBottom + dy, a.xRight + dx, a.yTop + dy}, a);
    if (rectIsEmpty(dst))
        return;
    LONG n = dst.xRight - dst.xLeft;
    auto copyRow = [&](LONG y) {
        std::memmove(row(y) + dst.xLeft, row(y - dy) + dst.xLeft - dx, n * sizeof(uint32_t));
    };
    // Walk rows against the direction of the move so no source row is
    // overwritten before it is read.
    if (dy > 0) {
        for (LONG y = dst.yTop - 1; y >= dst.yBottom; --y)
            copyRow(y);
    } else {
        for (LONG y = dst.yBottom; y < dst.yTop; ++y)
            copyRow(y);
    }
}

} // namespace plat
