// A region: a set of pixels described by non-overlapping rectangles. Used for
// update regions and for clipping. Rectangles are lower-left inclusive,
// upper-right exclusive, in whatever coordinate system the owner uses.
#pragma once

#include "platform/api/base.h"

#include <vector>

namespace plat {

bool rectIsEmpty(const RECTL& r);
RECTL rectIntersection(const RECTL& a, const RECTL& b);  // empty when disjoint
RECTL rectUnionBounds(const RECTL& a, const RECTL& b);   // bounding box of both
bool rectContainsPoint(const RECTL& r, LONG x, LONG y);

class Region {
public:
    Region() = default;
    explicit Region(const RECTL& r);

    bool isEmpty() const { return rects_.empty(); }
    const std::vector<RECTL>& rects() const { return rects_; }
    RECTL bounds() const;  // all zero when empty
    long long area() const;

    void clear() { rects_.clear(); }
    void unite(const RECTL& r);
    void unite(const Region& other);
    void subtract(const RECTL& r);
    void subtract(const Region& other);
    void intersect(const RECTL& r);
    void intersect(const Region& other);
    void offset(LONG dx, LONG dy);

    bool contains(LONG x, LONG y) const;
    bool intersects(const RECTL& r) const;
    bool operator==(const Region& other) const;  // same pixel set

private:
    void coalesce();
    std::vector<RECTL> rects_;
};

} // namespace plat
