#include "platform/graphics/pngfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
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
