#include "platform/graphics/pngfile.h"

#include "platform/window/region.h"

#include <png.h>

#include <cstring>

namespace plat {

bool writePng(const Surface& surface, const RECTL* area, const std::string& path)
{
    RECTL r = area ? rectIntersection(*area, surface.bounds()) : surface.bounds();
    if (rectIsEmpty(r))
        return false;
    const LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    // Image rows go top first.
    for (LONG i = 0; i < h; ++i) {
        const uint32_t* src = surface.row(r.yTop - 1 - i) + r.xLeft;
        uint8_t* dst = rgb.data() + static_cast<size_t>(i) * w * 3;
        for (LONG x = 0; x < w; ++x) {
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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<LONG>(image.width);
    height = static_cast<LONG>(image.height);
    rgb.swap(pels);
    return true;
}

} // namespace plat
