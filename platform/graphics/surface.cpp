/*
 * Stores and fills the pels of a Surface and supplies the block fill used for solid runs.
 * fillBlock uses 32-byte stores when the running processor has AVX2 and a row has at least 8 pels,
 * 16-byte stores for rows of at least 4, and a plain loop otherwise. Surface methods map
 * lower-left coordinates onto top-first storage through row(), so a rectangle's top row sits at
 * its lowest address and each lower row follows one stride later.
 */
#include "platform/graphics/surface.h"

#include "platform/window/region.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat {

namespace {

#if defined(__SSE2__)
// 16-byte stores, the last one overlapping the ones before, so short rows
// need no scalar tail.
inline void fillRowNarrow(uint32_t* p, size_t n, __m128i v)
{
    // Needs n >= 4, because the final store writes p[n-4..n-1]; for n = 6 the loop stores pels
    // 0..3 and the tail store rewrites pels 2..5.
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 12), v);
    }
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    if (i < n)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), v);
}
#endif

#if defined(__x86_64__)
// The same with 32-byte stores where the processor has them.
__attribute__((target("avx2"))) void fillBlockWide(uint32_t* p, size_t stride, size_t n, size_t rows, uint32_t rgb)
{
    const __m256i v = _mm256_set1_epi32(static_cast<int>(rgb));
    for (; rows > 0; --rows, p += stride) {
        // One unaligned store at each end, aligned ones between, so that no
        // store straddles a cache line.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
        // Index of the first 32-byte-aligned pel after p, from 1 to 8; the pels before it are
        // covered by the unaligned store above. With p 4 bytes past a 32-byte boundary, i = (32 -
        // 4) / 4 = 7.
        size_t i = (32 - (reinterpret_cast<uintptr_t>(p) & 31)) / 4;
        for (; i + 32 <= n; i += 32) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 8), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 16), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 24), v);
        }
        for (; i + 8 <= n; i += 8)
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), v);
        // Covers the tail, which is why fillBlock only comes here for n >= 8.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 8), v);
    }
}

// Asked once, during static initialization; the avx2 target attribute lets the wide routine be
// compiled without building the whole file for AVX2.
const bool kWideStores = __builtin_cpu_supports("avx2");
#endif

} // namespace

void fillBlock(uint32_t* p, size_t stride, size_t n, size_t rows, uint32_t rgb)
{
#if defined(__x86_64__)
    if (n >= 8 && kWideStores) {
        fillBlockWide(p, stride, n, rows, rgb);
        return;
    }
#endif
#if defined(__SSE2__)
    if (n >= 4) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(rgb));
        for (; rows > 0; --rows, p += stride)
            fillRowNarrow(p, n, v);
        return;
    }
#endif
    for (; rows > 0; --rows, p += stride)
        for (size_t i = 0; i < n; ++i)
            p[i] = rgb;
}

void fillPels(uint32_t* p, size_t n, uint32_t rgb)
{
    // A stride of 0 does no harm because only one row is filled.
    fillBlock(p, 0, n, 1, rgb);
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
    fillBlock(row(c.yTop - 1) + c.xLeft, stride(), static_cast<size_t>(c.xRight - c.xLeft),
              static_cast<size_t>(c.yTop - c.yBottom), rgb);
}

void Surface::resize(LONG cx, LONG cy, uint32_t rgb)
{
    cx = std::max<LONG>(cx, 0);
    cy = std::max<LONG>(cy, 0);
    // The same size keeps every pel and ignores rgb.
    if (cx == width_ && cy == height_)
        return;
    std::vector<uint32_t> next(static_cast<size_t>(cx) * cy, rgb);
    LONG keepW = std::min(cx, width_);
    LONG keepH = std::min(cy, height_);
    // This has to run before width_ and height_ change, since row() still maps the old size. Old
    // row y lands at new memory row cy-1-y, so growing from 10 to 20 rows moves the bottom row
    // from memory row 9 to 19, and the new rows appear on top, filled with rgb.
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
        // memmove rather than memcpy, because with dy == 0 the source and destination overlap
        // within one row.
        std::memmove(row(y) + dst.xLeft, row(y - dy) + dst.xLeft - dx, n * sizeof(uint32_t));
    };
    // Walk rows against the direction of the move so no source row is
    // overwritten before it is read.
    if (dy > 0) {
        // Moving up by dy = 1 over rows 0..3 writes row 3 from 2, then 2 from 1, then 1 from 0,
        // and row 0 keeps its pels.
        for (LONG y = dst.yTop - 1; y >= dst.yBottom; --y)
            copyRow(y);
    } else {
        for (LONG y = dst.yBottom; y < dst.yTop; ++y)
            copyRow(y);
    }
}

} // namespace plat
