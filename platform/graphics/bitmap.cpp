/*
 * Holds a bitmap's pixel surface with its recorded format, and turns raw bits described by a
 * bitmap information record into 32-bit pels. BitsFormat::read checks the record and captures its
 * size, bit count, padded row length and colour table; decode relies on a successful read and
 * converts one rectangle of the bits into a Surface.
 */
#include "platform/graphics/bitmap.h"

#include <cstring>

namespace plat {

Bitmap::Bitmap(LONG cx, LONG cy, USHORT bitCount, USHORT planes)
    : surface_(std::make_shared<Surface>(cx, cy, 0)), bitCount_(bitCount), planes_(planes)
{
}

bool BitsFormat::read(const BITMAPINFO2* info)
{
    // The header must reach the bits-per-pel field and may not exceed the
    // 64-byte record.
    if (!info || info->cbFix < 16 || info->cbFix > sizeof(BITMAPINFOHEADER2))
        return false;
    if (!Bitmap::validSize(static_cast<LONG>(info->cx), static_cast<LONG>(info->cy)))
        return false;
    switch (info->cBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    width_ = static_cast<LONG>(info->cx);
    height_ = static_cast<LONG>(info->cy);
    bitCount_ = info->cBitCount;
    // Rows are padded to whole 32-bit words: 10 pels at 4 bits are 40 bits, and (40 + 31) / 32 * 4
    // gives 8 bytes.
    rowBytes_ = (static_cast<size_t>(width_) * bitCount_ + 31) / 32 * 4;
    colors_ = 0;
    if (bitCount_ <= 8) {
        ULONG full = 1u << bitCount_;
        ULONG used = info->cbFix >= 36 ? info->cclrUsed : 0;
        // A used count of zero or above the table size means the full table: at 4 bits a count of
        // 0 or 20 gives 16, a count of 5 gives 5.
        colors_ = (used == 0 || used > full) ? full : used;
        const BYTE* table = reinterpret_cast<const BYTE*>(info) + info->cbFix;
        // All 256 entries are written, those past the used count as 0, and the fourth byte of each
        // entry is masked off.
        for (ULONG i = 0; i < 256; ++i) {
            uint32_t v = 0;
            if (i < colors_)
                std::memcpy(&v, table + 4 * i, 4);
            table_[i] = v & 0xFFFFFF;
        }
    }
    return true;
}

void BitsFormat::decode(const BYTE* bits, const RECTL& r, Surface& out, bool rawBits) const
{
    LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
    out.resize(w, h);
    for (LONG y = 0; y < h; ++y) {
        // Rows are stored bottom-up, so output row y comes from stored row yBottom + y.
        const BYTE* row = bits + static_cast<size_t>(r.yBottom + y) * rowBytes_;
        uint32_t* dst = out.row(y);
        for (LONG i = 0; i < w; ++i) {
            LONG x = r.xLeft + i;
            uint32_t v;
            switch (bitCount_) {
            case 1: {
                // The leftmost pel is the high bit: x = 10 reads byte 1 shifted right by 5.
                unsigned bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
                v = rawBits ? (bit ? 0xFFFFFF : 0) : table_[bit];
                break;
            }
            case 4:
                v = table_[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
                break;
            case 8:
                v = table_[row[x]];
                break;
            case 24: {
                const BYTE* p = row + 3 * static_cast<size_t>(x);
                v = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
                break;
            }
            // At 32 bits the fourth byte of each pel is not used.
            default: {
                const BYTE* p = row + 4 * static_cast<size_t>(x);
                v = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
            }
            }
            dst[i] = v;
        }
    }
}

} // namespace plat
