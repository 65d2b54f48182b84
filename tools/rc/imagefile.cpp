/*
 * Loads a PNG or binary PPM file into a resource image. readImageFile reads the whole file into
 * memory and picks a decoder by its first bytes. readPng lets libpng's simplified API convert any
 * colour type to 8-bit RGBA, while readPpm parses the P6 header itself. Both check the size with
 * sizeAllowed before the samples are copied, then pass their top-down rows to storeRows, which
 * fills the image's pel vector from the bottom up.
 */
#include "tools/rc/imagefile.h"

#include "platform/kernel/modulefile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>
#include <vector>

namespace zrc {

namespace {

// The eight bytes every PNG file begins with, compared as one block.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool sizeAllowed(ULONG cx, ULONG cy, const std::string& name, std::string& error)
{
    // Zero and oversize sides fail alike; the message names the file and the accepted range.
    if (cx == 0 || cy == 0 || cx > resmod::kMaxImageSide || cy > resmod::kMaxImageSide) {
        error = "'" + name + "' is " + std::to_string(cx) + " x " + std::to_string(cy) +
                " pels; images are 1 to " + std::to_string(resmod::kMaxImageSide) + " pels wide and high";
        return false;
    }
    return true;
}

// Stores top-down RGBA rows as bottom-up 0xAARRGGBB pels.
void storeRows(const unsigned char* rgba, int channels, resmod::Image& image)
{
    image.pels.resize(size_t(image.cx) * image.cy);
    for (ULONG row = 0; row < image.cy; ++row) {
        // Output row 0 takes the last source row: with cy = 3, output rows 0, 1, 2 read source
        // rows 2, 1, 0.
        const unsigned char* src = rgba + size_t(image.cy - 1 - row) * image.cx * channels;
        ULONG* dst = image.pels.data() + size_t(row) * image.cx;
        for (ULONG x = 0; x < image.cx; ++x, src += channels) {
            ULONG alpha = channels == 4 ? src[3] : 0xFF;
            // A pel with RGBA 0x12, 0x34, 0x56, 0x80 becomes 0x80123456; three-channel data is
            // made opaque.
            dst[x] = (alpha << 24) | (ULONG(src[0]) << 16) | (ULONG(src[1]) << 8) | src[2];
        }
    }
}

bool readPng(const std::string& path, const std::vector<unsigned char>& bytes, resmod::Image& image,
             std::string& error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // On failure libpng fills png.message, which is passed on in the error.
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = "'" + path + "' is not a readable PNG file: " + png.message;
        return false;
    }
    if (!sizeAllowed(png.width, png.height, path, error)) {
        // Releases what the begin call set up, because finish_read will not run on this path.
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on png.format, so the format must be set first; for RGBA this is
    // width * height * 4 bytes.
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(png));
    // A row stride of 0 asks for packed rows of width * 4 bytes, the layout storeRows expects.
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        error = "'" + path + "' is not a readable PNG file: " + png.message;
        png_image_free(&png);
        return false;
    }
    image.cx = png.width;
    image.cy = png.height;
    storeRows(rgba.data(), 4, image);
    return true;
}

// P6 header: magic, width, height, maximum sample, each separated by white
// space or comments, then exactly one white-space byte before the samples.
bool readPpm(const std::string& path, const std::vector<unsigned char>& bytes, resmod::Image& image,
             std::string& error)
{
    // Parsing starts after the "P6" magic that readImageFile has already matched.
    size_t pos = 2;
    auto number = [&](ULONG& value) {
        for (;;) {
            while (pos < bytes.size() && std::isspace(bytes[pos]))
                ++pos;
            if (pos < bytes.size() && bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
                continue;
            }
            break;
        }
        size_t start = pos;
        value = 0;
        // Digits stop being consumed once the value exceeds 100000, which keeps it far from ULONG
        // overflow. For example, "1234567" yields 123456 and leaves "7" for the next field.
        while (pos < bytes.size() && std::isdigit(bytes[pos]) && value <= 100000)
            value = value * 10 + (bytes[pos++] - '0');
        return pos > start;
    };
    ULONG cx, cy, maxval;
    if (!number(cx) || !number(cy) || !number(maxval) || pos >= bytes.size() || !std::isspace(bytes[pos])) {
        error = "'" + path + "' has a malformed PPM header";
        return false;
    }
    // Skips the single separator byte, so a first sample whose value is a white-space byte is
    // kept.
    ++pos;
    if (maxval == 0 || maxval > 255) {
        error = "'" + path + "' uses samples of more than 8 bits; only 8-bit PPM files are read";
        return false;
    }
    if (!sizeAllowed(cx, cy, path, error))
        return false;
    size_t needed = size_t(cx) * cy * 3;
    // Here pos is at most bytes.size(), so the subtraction cannot wrap; bytes after the samples
    // are ignored.
    if (bytes.size() - pos < needed) {
        error = "'" + path + "' is truncated";
        return false;
    }
    std::vector<unsigned char> rgb(bytes.begin() + pos, bytes.begin() + pos + needed);
    // Rescales to 0..255, clamping samples above maxval: with maxval 15, sample 15 gives 255 and 7
    // gives 119.
    if (maxval != 255)
        for (unsigned char& sample : rgb)
            sample = static_cast<unsigned char>(std::min<ULONG>(sample, maxval) * 255 / maxval);
    image.cx = cx;
    image.cy = cy;
    storeRows(rgb.data(), 3, image);
    return true;
}

} // namespace

bool readImageFile(const std::string& path, resmod::Image& image, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the image '" + path + "'";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file shorter than the signature skips the PNG test and is tried as PPM.
    if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return readPng(path, bytes, image, error);
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6')
        return readPpm(path, bytes, image, error);
    error = "'" + path + "' is neither a PNG nor a binary PPM file";
    return false;
}

} // namespace zrc
