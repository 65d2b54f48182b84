// A 32-bit pixel surface. Each pel is 0x00RRGGBB. Callers address pels with
// the origin at the lower left, as the API does; rows are stored top row
// first, the order displays and image files want.
//
// Every top-level window owns one; bitmaps (and so memory device contexts)
// draw into one too.
#pragma once

#include "platform/api/base.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class Surface {
public:
    Surface() = default;
    Surface(LONG cx, LONG cy, uint32_t rgb = 0);

    LONG width() const { return width_; }
    LONG height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    RECTL bounds() const { return RECTL{0, 0, width_, height_}; }

    // Row y counted from the bottom (0 is the lowest row).
    uint32_t* row(LONG y) { return pixels_.data() + static_cast<size_t>(height_ - 1 - y) * width_; }
    const uint32_t* row(LONG y) const { return pixels_.data() + static_cast<size_t>(height_ - 1 - y) * width_; }
    // Rows in memory order, top row first; `stride` pels apart.
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }
    size_t stride() const { return static_cast<size_t>(width_); }

    uint32_t pixel(LONG x, LONG y) const;  // 0 outside the surface
    void setPixel(LONG x, LONG y, uint32_t rgb);
    void fill(uint32_t rgb);
    void fillRect(const RECTL& r, uint32_t rgb);  // cut to the surface

    // New size; the pels of the lower-left part that both sizes share stay.
    void resize(LONG cx, LONG cy, uint32_t rgb = 0);
    // Moves the pels inside `area` by (dx, dy). Pels moved out of the area
    // are dropped; the uncovered strip keeps its old pels.
    void scroll(const RECTL& area, LONG dx, LONG dy);

private:
    LONG width_ = 0;
    LONG height_ = 0;
    std::vector<uint32_t> pixels_;
};

// Fills n pels with one value; the rasterizer's inner loop for solid areas.
void fillPels(uint32_t* p, size_t n, uint32_t rgb);
// Fills `rows` runs of n pels, `stride` pels apart.
void fillBlock(uint32_t* p, size_t stride, size_t n, size_t rows, uint32_t rgb);

} // namespace plat
