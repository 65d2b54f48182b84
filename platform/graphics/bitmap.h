// A bitmap: a pixel surface and the format it was created with. Every
// bitmap keeps 32-bit pels; the format is remembered for the queries and
// for monochrome bitmaps, which blit in the target's colours.
#pragma once

#include "platform/api/gpi.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/surface.h"

#include <memory>

namespace plat {

class Bitmap {
public:
    Bitmap(LONG cx, LONG cy, USHORT bitCount, USHORT planes);

    // The largest side a bitmap may have; larger sizes (and the negative
    // sizes a wrapped 16-bit value gives) are refused.
    static constexpr LONG kMaxSide = 32767;
    static bool validSize(LONG cx, LONG cy) { return cx > 0 && cy > 0 && cx <= kMaxSide && cy <= kMaxSide; }

    Surface& surface() { return *surface_; }
    const std::shared_ptr<Surface>& sharedSurface() const { return surface_; }
    USHORT bitCount() const { return bitCount_; }
    USHORT planes() const { return planes_; }
    bool mono() const { return bitCount_ == 1; }
    ULONG colorsUsed() const { return colorsUsed_; }
    void setColorsUsed(ULONG n) { colorsUsed_ = n; }

    HPS selectedIn = 0;  // the presentation space the bitmap is selected into

private:
    std::shared_ptr<Surface> surface_;
    USHORT bitCount_;
    USHORT planes_;
    ULONG colorsUsed_ = 0;
};

// Raw bits described by a bitmap information record (rows bottom-up, each
// padded to 4 bytes, 1/4/8/24/32 bits per pel with a colour table for 8 bits
// and fewer).
class BitsFormat {
public:
    // False for a record the layer cannot read.
    bool read(const BITMAPINFO2* info);

    LONG width() const { return width_; }
    LONG height() const { return height_; }
    USHORT bitCount() const { return bitCount_; }
    ULONG colorsUsed() const { return colors_; }
    size_t rowBytes() const { return rowBytes_; }

    // The pels of the rectangle `r` (inside the bits) into `out`, sized to it.
    // With `rawBits` a 1-bit source keeps its bit values (0 or 0xFFFFFF)
    // instead of taking the colour table.
    void decode(const BYTE* bits, const RECTL& r, Surface& out, bool rawBits = false) const;

private:
    LONG width_ = 0;
    LONG height_ = 0;
    USHORT bitCount_ = 0;
    ULONG colors_ = 0;
    size_t rowBytes_ = 0;
    uint32_t table_[256] = {};
};

} // namespace plat
