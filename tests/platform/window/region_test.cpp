/*
 * Checks plat::Region against a brute-force set of covered pixels. Random unions, subtractions and
 * intersections must leave both covering the same pixels, with the region's rectangles pairwise
 * disjoint. Two short tests check that adjacent strips merge and that empty rectangles change
 * nothing.
 */
#include "platform/window/region.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

using plat::Region;

namespace {

// Reference model: the set of covered pixels.
using Pixels = std::set<std::pair<int, int>>;

// Treats rectangles as half-open: columns xLeft up to xRight - 1 and rows yBottom up to yTop - 1,
// so {0, 0, 10, 10} paints 100 pixels.
void paint(Pixels& px, const RECTL& r, bool on)
{
    for (int x = r.xLeft; x < r.xRight; ++x)
        for (int y = r.yBottom; y < r.yTop; ++y)
            on ? (void)px.insert({x, y}) : (void)px.erase({x, y});
}

Pixels pixelsOf(const Region& rg)
{
    Pixels px;
    for (const RECTL& r : rg.rects())
        paint(px, r, true);
    return px;
}

// Compares every pair of rectangles; any two sharing a pixel fail the check.
bool disjoint(const Region& rg)
{
    const auto& rs = rg.rects();
    for (size_t i = 0; i < rs.size(); ++i)
        for (size_t j = i + 1; j < rs.size(); ++j)
            if (!plat::rectIsEmpty(plat::rectIntersection(rs[i], rs[j])))
                return false;
    return true;
}

} // namespace

TEST(Region, RandomOperationsMatchPixelModel)
{
    // A fixed seed makes a failing step reproducible.
    std::mt19937 rng(7);
    Region rg;
    Pixels model;
    for (int step = 0; step < 400; ++step) {
        RECTL r{LONG(rng() % 30), LONG(rng() % 30), 0, 0};
        // Widths and heights run from 0 to 11, so empty rectangles are exercised too.
        r.xRight = r.xLeft + LONG(rng() % 12);
        r.yTop = r.yBottom + LONG(rng() % 12);
        switch (rng() % 3) {
        case 0:
            rg.unite(r);
            paint(model, r, true);
            break;
        case 1:
            rg.subtract(r);
            paint(model, r, false);
            break;
        case 2: {
            // Corners drawn from 0..9 and 20..39 give the clip rectangle at least 11 pixels each
            // way.
            RECTL big{LONG(rng() % 10), LONG(rng() % 10), LONG(20 + rng() % 20), LONG(20 + rng() % 20)};
            rg.intersect(big);
            Pixels kept;
            for (auto p : model)
                if (plat::rectContainsPoint(big, p.first, p.second))
                    kept.insert(p);
            model.swap(kept);
            break;
        }
        }
        ASSERT_EQ(pixelsOf(rg), model) << "step " << step;
        ASSERT_TRUE(disjoint(rg)) << "step " << step;
    }
}

TEST(Region, AdjacentStripsCoalesce)
{
    Region rg;
    // A hundred one-pixel rows of equal width must merge into one 50 x 100 rectangle.
    for (LONG y = 0; y < 100; ++y)
        rg.unite(RECTL{0, y, 50, y + 1});
    EXPECT_EQ(rg.rects().size(), 1u);
    EXPECT_EQ(rg.bounds().yTop, 100);
}

TEST(Region, EmptyRectanglesAreIgnored)
{
    // Zero width, so the region starts empty.
    Region rg(RECTL{5, 5, 5, 10});
    EXPECT_TRUE(rg.isEmpty());
    rg.unite(RECTL{0, 0, 10, 10});
    rg.subtract(RECTL{3, 3, 3, 3});
    EXPECT_EQ(rg.area(), 100);
    EXPECT_TRUE(rg.contains(0, 0));
    EXPECT_FALSE(rg.contains(10, 10));
}
