#include "framework/graphics/OBitmapInfo.h"

#include <cstdlib>
#include <cstring>

namespace {

PBITMAPINFO2 allocateBlock(size_t zeroed)
{
    auto* block = static_cast<BYTE*>(std::malloc(OBitmapInfo::BLOCK_SIZE));
    if (block)
        std::memset(block, 0, zeroed);
    return reinterpret_cast<PBITMAPINFO2>(block);
}

// The full colour count of a format with a colour table, else 0.
ULONG fullColorCount(USHORT bitCount)
{
    return bitCount >= 1 && bitCount <= 8 ? 1u << bitCount : 0;
}

} // namespace

OBitmapInfo::OBitmapInfo() : info_(allocateBlock(HEADER_SIZE + 4)) {}

OBitmapInfo::OBitmapInfo(OSize size, LONG* colors, USHORT bitCount) : info_(allocateBlock(BLOCK_SIZE))
{
    fill(size, colors, bitCount, 0);
}

OBitmapInfo::OBitmapInfo(OSize size, LONG* colors, USHORT bitCount, USHORT colorsUsed)
    : info_(allocateBlock(BLOCK_SIZE))
{
    fill(size, colors, bitCount, colorsUsed);
}

OBitmapInfo::~OBitmapInfo()
{
    std::free(info_);
    info_ = nullptr;
}

void OBitmapInfo::fill(OSize size, LONG* colors, USHORT bitCount, USHORT colorsUsed)
{
    if (!info_)
        return;
    info_->cbFix = HEADER_SIZE;
    info_->cx = static_cast<ULONG>(size.cx);
    info_->cy = static_cast<ULONG>(size.cy);
    info_->cPlanes = 1;
    info_->cBitCount = bitCount;
    ULONG full = fullColorCount(bitCount);
    // Bits per pel 1, 4 and 8 keep a count that is not the full one; the
    // table has room for 256 entries, so no count goes beyond that.
    if ((bitCount == 1 || bitCount == 4 || bitCount == 8) && colorsUsed != 0 && colorsUsed != full)
        info_->cclrUsed = colorsUsed < MAX_COLORS ? colorsUsed : MAX_COLORS;
    if (!colors || full == 0)
        return;
    ULONG count = info_->cclrUsed ? info_->cclrUsed : full;
    std::memcpy(reinterpret_cast<BYTE*>(info_) + HEADER_SIZE, colors, count * sizeof(ULONG));
}
