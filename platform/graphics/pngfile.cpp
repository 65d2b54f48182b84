/*
 * Converts between surfaces and PNG files through libpng's simplified image interface. writePng
 * packs pels into top-first RGB bytes and writes them. The three readers open the file through
 * PngReader, which reads only the header, then either report the size or finish the read into a
 * vector or a caller's bitmap buffer.
 */
#include "platform/graphics/pngfile.h"

#include "platform/window/region.h"

#include <png.h>

#include <cstring>

namespace plat {

namespace {

// A PNG file with its header read; freed with the object.
class PngReader {
public:
    explicit PngReader(const std::string& path)
    {
        // The simplified API needs a zeroed structure carrying PNG_IMAGE_VERSION before a read
        // begins; when the header cannot be read, ok stays false and the destructor still frees.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        ok = png_image_begin_read_from_file(&image, path.c_str()) != 0;
    }
    ~PngReader() { png_image_free(&image); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_image image;
    bool ok;
};

} // namespace

bool writePng(const Surface& surface, const RECTL* area, const std::string& path)
{
    // A null area takes the whole surface; any other area is cut to it.
    RECTL r = area ? rectIntersection(*area, surface.bounds()) : surface.bounds();
    if (rectIsEmpty(r))
        return false;
    const LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    // Image rows go top first.
    for (LONG i = 0; i < h; ++i) {
        // Image row i is surface row yTop-1-i: for r with yBottom 0 and yTop 3, surface rows 2, 1
        // and 0 are written in that order.
        const uint32_t* src = surface.row(r.yTop - 1 - i) + r.xLeft;
        uint8_t* dst = rgb.data() + static_cast<size_t>(i) * w * 3;
        for (LONG x = 0; x < w; ++x) {
            // Bits 16-23, 8-15 and 0-7 of each pel become its red, green and blue bytes.
            dst[3 * x] = static_cast<uint8_t>(src[x] >> 16);
            dst[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<uint8_t>(src[x]);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), w * 3, nullptr);
    png_image_free(&image);
    return ok != 0;
}

bool readPng(const std::string& path, LONG& width, LONG& height, std::vector<uint8_t>& rgb)
{
    PngReader png(path);
    if (!png.ok)
        return false;
    // The format is set before PNG_IMAGE_SIZE, which sizes the buffer from it.
    png.image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pels(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, pels.data(), 0, nullptr))
        return false;
    width = static_cast<LONG>(png.image.width);
    height = static_cast<LONG>(png.image.height);
    rgb.swap(pels);
    return true;
}

bool readPngSize(const std::string& path, LONG& width, LONG& height)
{
    PngReader png(path);
    // Sizes beyond LONG's range are refused rather than cast to negative values.
    if (!png.ok || png.image.width > 0x7FFFFFFF || png.image.height > 0x7FFFFFFF)
        return false;
    width = static_cast<LONG>(png.image.width);
    height = static_cast<LONG>(png.image.height);
    return true;
}

bool readPngBits(const std::string& path, LONG width, LONG height, size_t rowBytes, uint8_t* buffer, size_t size)
{
    // Dividing size by rowBytes keeps rowBytes*height from overflowing; rowBytes must fit a
    // png_int_32 because it is passed negated below.
    if (width <= 0 || height <= 0 || !buffer || rowBytes < static_cast<size_t>(width) * 3 || rowBytes > 0x7FFFFFFF ||
        size / rowBytes < static_cast<size_t>(height))
        return false;
    PngReader png(path);
    if (!png.ok || png.image.width != static_cast<png_uint_32>(width) ||
        png.image.height != static_cast<png_uint_32>(height))
        return false;
    png.image.format = PNG_FORMAT_BGR;
    // Alpha is composed onto what the buffer holds: white.
    std::memset(buffer, 0xFF, rowBytes * static_cast<size_t>(height));
    // A negative stride puts the bottom row first.
    return png_image_finish_read(&png.image, nullptr, buffer, -static_cast<png_int_32>(rowBytes), nullptr) != 0;
}

} // namespace plat
