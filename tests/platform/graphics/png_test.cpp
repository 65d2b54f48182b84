#include "platform/api/picture.h"
#include "platform/graphics/pngfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

TEST(Png, WriteAndReadBack)
{
    plat::Surface s(5, 4, 0x000000);
    s.setPixel(0, 3, 0xFF0000);  // top left
    s.setPixel(4, 0, 0x00FF00);  // bottom right
    s.setPixel(2, 1, 0x123456);
    const std::string path = ::testing::TempDir() + "gfx_png_" + std::to_string(getpid()) + ".png";

    ASSERT_TRUE(plat::writePng(s, nullptr, path));
    LONG w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(plat::readPng(path, w, h, rgb));
    ASSERT_EQ(w, 5);
    ASSERT_EQ(h, 4);
    auto at = [&](LONG x, LONG row) {  // row 0 is the file's first row: the top
        const uint8_t* p = &rgb[(static_cast<size_t>(row) * w + x) * 3];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    EXPECT_EQ(at(0, 0), 0xFF0000u);
    EXPECT_EQ(at(4, 3), 0x00FF00u);
    EXPECT_EQ(at(2, 2), 0x123456u);
    EXPECT_EQ(at(1, 1), 0u);

    // A part of the surface, cut to it.
    RECTL part{2, 0, 9, 2};
    ASSERT_TRUE(plat::writePng(s, &part, path));
    ASSERT_TRUE(plat::readPng(path, w, h, rgb));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(at(0, 0), 0x123456u);
    EXPECT_EQ(at(2, 1), 0x00FF00u);
    std::remove(path.c_str());

    RECTL outside{10, 10, 20, 20};
    EXPECT_FALSE(plat::writePng(s, &outside, path));
    EXPECT_FALSE(plat::writePng(s, nullptr, "/nonexistent-dir/x.png"));
    EXPECT_FALSE(plat::readPng("/nonexistent-dir/x.png", w, h, rgb));
}

namespace {

uint32_t crc32Of(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
    }
    return ~c;
}

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        v.push_back(static_cast<uint8_t>(x >> shift));
}

void chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data)
{
    put32(file, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    put32(file, crc32Of(body.data(), body.size()));
}

// An 8-bit RGBA PNG of the pels (0xAARRGGBB, top row first), its data
// stored without compression. The header may claim another size than the
// pels have, as a damaged or hostile file would.
std::vector<uint8_t> rgbaPng(uint32_t width, uint32_t height, uint32_t pelsWide, const std::vector<uint32_t>& pels)
{
    std::vector<uint8_t> raw;
    for (size_t i = 0; i < pels.size(); ++i) {
        if (i % pelsWide == 0)
            raw.push_back(0);  // no filter
        raw.push_back(static_cast<uint8_t>(pels[i] >> 16));
        raw.push_back(static_cast<uint8_t>(pels[i] >> 8));
        raw.push_back(static_cast<uint8_t>(pels[i]));
        raw.push_back(static_cast<uint8_t>(pels[i] >> 24));
    }
    uint32_t a = 1, b = 0;
    for (uint8_t x : raw) {
        a = (a + x) % 65521;
        b = (b + a) % 65521;
    }
    std::vector<uint8_t> z{0x78, 0x01, 0x01};  // zlib header, one final stored block
    const uint16_t len = static_cast<uint16_t>(raw.size());
    z.insert(z.end(), {static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(~len),
                       static_cast<uint8_t>(~len >> 8)});
    z.insert(z.end(), raw.begin(), raw.end());
    put32(z, (b << 16) | a);

    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    chunk(file, "IHDR", ihdr);
    chunk(file, "IDAT", z);
    chunk(file, "IEND", {});
    return file;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

} // namespace

// A picture file becomes the bits of a 24-bit bitmap: bottom row first,
// blue green red, rows padded to 4 bytes, transparent pels white. Files
// that are no picture, too large, or not of the size asked read nothing.
TEST(Png, PictureFilesReadAsBitmapBits)
{
    const std::string path = ::testing::TempDir() + "gfx_picture_" + std::to_string(getpid()) + ".png";
    writeFile(path, rgbaPng(3, 2, 3, {0xFFFF0000, 0xFF00FF00, 0x00000000, 0xFF0000FF, 0xFF123456, 0xFFFFFFFF}));

    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    ASSERT_EQ(GpiQueryPictureFile(path.c_str(), &header), 24u);
    EXPECT_EQ(header.cx, 3u);
    EXPECT_EQ(header.cy, 2u);
    EXPECT_EQ(header.cPlanes, 1);
    EXPECT_EQ(header.cBitCount, 24);
    EXPECT_EQ(header.cbImage, 24u);

    std::vector<BYTE> bits(24, 0xAA);
    ASSERT_EQ(GpiReadPictureFile(path.c_str(), &header, bits.data(), 24), 2);
    EXPECT_EQ(bits, (std::vector<BYTE>{0xFF, 0, 0, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    EXPECT_EQ(GpiReadPictureFile(path.c_str(), &header, bits.data(), 23), GPI_ALTERROR);
    BITMAPINFOHEADER2 other = header;
    other.cx = 4;
    std::vector<BYTE> larger(64);
    EXPECT_EQ(GpiReadPictureFile(path.c_str(), &other, larger.data(), 64), GPI_ALTERROR);
    BITMAPINFOHEADER2 shortHeader{};
    shortHeader.cbFix = 12;
    EXPECT_EQ(GpiQueryPictureFile(path.c_str(), &shortHeader), 0u);

    // A header claiming 10000 x 10000 pels is refused before anything is
    // read; so is a file that is no PNG, and one that is missing.
    writeFile(path, rgbaPng(10000, 10000, 1, {0xFF000000}));
    LONG w = 0, h = 0;
    ASSERT_TRUE(plat::readPngSize(path, w, h));
    EXPECT_EQ(w, 10000);
    EXPECT_EQ(GpiQueryPictureFile(path.c_str(), &header), 0u);
    header.cx = header.cy = 10000;
    EXPECT_EQ(GpiReadPictureFile(path.c_str(), &header, bits.data(), 24), GPI_ALTERROR);
    writeFile(path, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    EXPECT_EQ(GpiQueryPictureFile(path.c_str(), &header), 0u);
    std::remove(path.c_str());
    EXPECT_EQ(GpiQueryPictureFile(path.c_str(), &header), 0u);
    EXPECT_EQ(GpiQueryPictureFile(nullptr, &header), 0u);
}
