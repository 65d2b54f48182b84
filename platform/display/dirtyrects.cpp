#include "platform/display/dirtyrects.h"

#include "platform/window/region.h"

#include <limits>

namespace plat::display {

namespace {

long long area(const RECTL& r)
{
    return static_cast<long long>(r.xRight - r.xLeft) * (r.yTop - r.yBottom);
}

// What merging a and b would show that neither holds.
long long waste(const RECTL& a, const RECTL& b)
{
    long long both = area(a) + area(b) - area(rectIntersection(a, b));
    return area(rectUnionBounds(a, b)) - both;
}

// Merging pays when the box wastes no more than a quarter of what it covers.
bool worthMerging(const RECTL& a, const RECTL& b)
{
    return 4 * waste(a, b) <= area(rectUnionBounds(a, b));
}

} // namespace

void DirtyRects::add(const RECTL& r0)
{
    if (rectIsEmpty(r0))
        return;
    RECTL r = r0;
    // A merge makes a larger rectangle that may now pay with others too.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (worthMerging(rects_[i], r)) {
                r = rectUnionBounds(rects_[i], r);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(r);
    while (rects_.size() > kMaxRects) {
        // Too many: merge the pair that wastes least.
        size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < rects_.size(); ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j)
                if (long long w = waste(rects_[i], rects_[j]); w < best) {
                    best = w;
                    bi = i;
                    bj = j;
                }
        rects_[bi] = rectUnionBounds(rects_[bi], rects_[bj]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

void DirtyRects::add(const DirtyRects& other)
{
    for (const RECTL& r : other.rects_)
        add(r);
}

} // namespace plat::display
