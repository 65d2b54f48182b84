// A bitmap format description with its colour table: a 64-byte extended
// header followed by room for 256 colour entries (0x00RRGGBB), 1088 bytes.
#pragma once

#include "framework/core/OSize.h"
#include "framework/core/OVBase.h"
#include "platform/api/gpi.h"

class OBitmapInfo : public OVBase {
public:
    static constexpr size_t BLOCK_SIZE = 1088;
    static constexpr size_t HEADER_SIZE = 64;
    static constexpr ULONG MAX_COLORS = 256;

    // An empty header (size 0) for a caller to fill.
    OBitmapInfo();
    // Size 64, the width and height, one plane and the bits per pel; up to
    // 8 bits per pel the colours are copied when given.
    OBitmapInfo(OSize size, LONG* colors, USHORT bitCount);
    // The same with a colours-used count, kept when it is not the full count
    // of the format.
    OBitmapInfo(OSize size, LONG* colors, USHORT bitCount, USHORT colorsUsed);
    ~OBitmapInfo() override;

    OBitmapInfo(const OBitmapInfo&) = delete;
    OBitmapInfo& operator=(const OBitmapInfo&) = delete;

    PBITMAPINFO2 pbmpinfo() const { return info_; }
    ULONG cx() const { return info_->cx; }
    ULONG cy() const { return info_->cy; }
    USHORT cPlanes() const { return info_->cPlanes; }
    USHORT cBitCount() const { return info_->cBitCount; }

private:
    void fill(OSize size, LONG* colors, USHORT bitCount, USHORT colorsUsed);

    PBITMAPINFO2 info_ = nullptr;
};
