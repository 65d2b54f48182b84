// Picture files: PNG read through libpng into the bits of a 24-bit bitmap.
#include "platform/api/picture.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pngfile.h"

#include <cstddef>

namespace {

// Pictures are always delivered as 24 bits per pel.
constexpr USHORT kBitCount = 24;

size_t rowBytesOf(LONG width)
{
    // Rows are padded to a multiple of 4 bytes. A width of 10 gives 240 bits, (240 + 31) / 32 * 4
    // = 32 bytes, so 30 bytes of pels plus 2 bytes of padding.
    return (static_cast<size_t>(width) * kBitCount + 31) / 32 * 4;
}

// The size of the picture in the file, when the layer takes it.
bool pictureSize(PCSZ pszFile, LONG& width, LONG& height)
{
    if (!pszFile || !plat::readPngSize(pszFile, width, height))
        return false;
    // The pel count is multiplied in 64 bits, so a very large width times height cannot wrap past
    // the PIC_MAXPELS limit.
    return plat::Bitmap::validSize(width, height) &&
           static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= PIC_MAXPELS;
}

} // namespace

ULONG GpiQueryPictureFile(PCSZ pszFile, PBITMAPINFOHEADER2 pbmp)
{
    // cbFix must be between 16 and the full header size. cx, cy, cPlanes and cBitCount are written
    // in every accepted case.
    if (!pbmp || pbmp->cbFix < 16 || pbmp->cbFix > sizeof(BITMAPINFOHEADER2))
        return 0;
    LONG width = 0, height = 0;
    if (!pictureSize(pszFile, width, height))
        return 0;
    const size_t bytes = rowBytesOf(width) * static_cast<size_t>(height);
    pbmp->cx = static_cast<ULONG>(width);
    pbmp->cy = static_cast<ULONG>(height);
    pbmp->cPlanes = 1;
    pbmp->cBitCount = kBitCount;
    // cbImage is written only when the caller's header reaches at least to cxResolution, and so
    // includes cbImage.
    if (pbmp->cbFix >= offsetof(BITMAPINFOHEADER2, cxResolution))
        pbmp->cbImage = static_cast<ULONG>(bytes);
    // Returns the buffer size needed for the bits; 0 means the file could not be used.
    return static_cast<ULONG>(bytes);
}

LONG GpiReadPictureFile(PCSZ pszFile, const BITMAPINFOHEADER2* pbmp, PBYTE pbBuffer, ULONG cbBuffer)
{
    if (!pszFile || !pbmp || !pbBuffer || pbmp->cbFix < 16 || pbmp->cBitCount != kBitCount)
        return GPI_ALTERROR;
    const LONG width = static_cast<LONG>(pbmp->cx), height = static_cast<LONG>(pbmp->cy);
    // The caller's header is checked again here, because it need not be the one
    // GpiQueryPictureFile filled in.
    if (!plat::Bitmap::validSize(width, height) ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > PIC_MAXPELS)
        return GPI_ALTERROR;
    if (!plat::readPngBits(pszFile, width, height, rowBytesOf(width), pbBuffer, cbBuffer))
        return GPI_ALTERROR;
    // On success returns the number of rows, which is the full height.
    return height;
}
