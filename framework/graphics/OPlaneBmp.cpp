#include "framework/graphics/OPlaneBmp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The entries of a colour table that follow a header: the colours-used
// count when the header has that field and it is set, else the full count
// of the format, never more than that nor 256; none above 8 bits per pel.
ULONG tableEntries(const BITMAPINFO2& info)
{
    if (info.cBitCount < 1 || info.cBitCount > 8)
        return 0;
    const ULONG full = 1u << info.cBitCount;
    const ULONG used = info.cbFix >= offsetof(BITMAPINFOHEADER2, cclrUsed) + sizeof info.cclrUsed ? info.cclrUsed : 0;
    return std::min({used ? used : full, full, OBitmapInfo::MAX_COLORS});
}

} // namespace

OPlaneBmp::OPlaneBmp(ULONG id, OWindow* parent) : OPlane(id, parent), activation_(*this)
{
    activation_.handleEventsFor(&queryClient());
}

OPlaneBmp::~OPlaneBmp()
{
    activation_.stopHandlingEventsFor(&queryClient());
}

void OPlaneBmp::mDraw(OPaintPS& ps, ORect& target, ORect& source)
{
    if (bitmap_) {
        // The client draws once per paint, so this is said once per paint.
        if (bitmap_->handle() == 0) {
            std::fputs("Invalid bitmap handle\n", stdout);
            std::fflush(stdout);
        }
        ps.drawBitmap(*bitmap_, source, OPoint(target.xLeft, target.yBottom), OColor::WHITE, OColor::BLACK);
    } else if (bits_) {
        ps.drawBits(target, source, info_, bits_);
    }
}

// The header is copied as far as the header says, never beyond our 64
// bytes, and the colour table (it follows the header) only as far as the
// format has colours. A header of another size than ours keeps its size,
// so the platform refuses what it would refuse from the caller's block.
void OPlaneBmp::copyInfo(const OBitmapInfo& info)
{
    const BITMAPINFO2* from = info.pbmpinfo();
    BITMAPINFO2* to = info_.pbmpinfo();
    if (!to)
        return;
    std::memset(to, 0, OBitmapInfo::BLOCK_SIZE);
    if (!from)
        return;
    const ULONG header = std::min<ULONG>(from->cbFix, OBitmapInfo::HEADER_SIZE);
    std::memcpy(to, from, header);
    if (from->cbFix > OBitmapInfo::HEADER_SIZE)
        return;
    const auto* table = reinterpret_cast<const BYTE*>(from) + header;
    std::memcpy(reinterpret_cast<BYTE*>(to) + header, table, tableEntries(*from) * sizeof(ULONG));
}

void OPlaneBmp::selectPalette(OPalette* palette)
{
    OPresentationSpace& ps = queryClient().queryPS();
    if (palette) {
        ps.selectPalette(*palette);
    } else {
        OPalette none(0UL);
        ps.selectPalette(none);
    }
}

void OPlaneBmp::place(OSize pictureSize, const OSize* size, OPoint position, const OAttr& attr)
{
    if (!bitmap_ && !bits_) {
        enableMark(0);
        clearPlane();
        return;
    }
    if (size)
        setPlaneSize(*size, pictureSize, position, 1, attr);
    else
        setPlaneSize(pictureSize, 1, attr);
    enableMark(1);
}

namespace {

OSize sizeOf(const OBitmap* bitmap)
{
    OSize size;
    if (bitmap)
        bitmap->querySize(size);
    return size;
}

} // namespace

void OPlaneBmp::setBitmap(OBitmap* bitmap, const OAttr& attr)
{
    bitmap_ = bitmap;
    bits_ = nullptr;
    selectPalette(nullptr);
    place(sizeOf(bitmap), nullptr, OPoint(), attr);
}

void OPlaneBmp::setBitmap(OBitmap* bitmap, OPalette* palette, const OAttr& attr)
{
    bitmap_ = bitmap;
    bits_ = nullptr;
    selectPalette(palette);
    if (!palette)
        queryClient().realizePalette(queryClient().queryPS());
    place(sizeOf(bitmap), nullptr, OPoint(), attr);
}

void OPlaneBmp::setBitmap(OBitmap* bitmap, OSize size, OPoint position, const OAttr& attr)
{
    bitmap_ = bitmap;
    bits_ = nullptr;
    selectPalette(nullptr);
    place(sizeOf(bitmap), &size, position, attr);
}

void OPlaneBmp::setBitmap(OBitmap* bitmap, OSize size, OPoint position, OPalette* palette, const OAttr& attr)
{
    bitmap_ = bitmap;
    bits_ = nullptr;
    selectPalette(palette);
    place(sizeOf(bitmap), &size, position, attr);
}

void OPlaneBmp::setBitmap(OBitmapInfo& info, char* bits, const OAttr& attr)
{
    bitmap_ = nullptr;
    bits_ = bits;
    copyInfo(info);
    selectPalette(nullptr);
    place(OSize(static_cast<LONG>(info_.cx()), static_cast<LONG>(info_.cy())), nullptr, OPoint(), attr);
}

void OPlaneBmp::setBitmap(OBitmapInfo& info, char* bits, OSize size, OPoint position, const OAttr& attr)
{
    bitmap_ = nullptr;
    bits_ = bits;
    copyInfo(info);
    selectPalette(nullptr);
    place(OSize(static_cast<LONG>(info_.cx()), static_cast<LONG>(info_.cy())), &size, position, attr);
}

ULONG OPlaneBmp::realizePalette()
{
    queryClient().invalidate();
    return 0;
}

ULONG OPlaneBmp::Activation::evActivate(ULONG active)
{
    OPlaneClient& client = plane_.queryClient();
    if (active && client.realizePalette(client.queryPS()) > 0)
        client.invalidate();
    return 1;
}
