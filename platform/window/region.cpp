/*
 * Keeps a pixel set as rectangles that share no pixel. Unite, subtract and intersect cut
 * rectangles with appendDifference or rectIntersection to keep them disjoint, then coalesce merges
 * neighbours that share a whole edge. Since nothing overlaps, area just sums the rectangles and
 * operator== compares by area plus one subtraction.
 */
#include "platform/window/region.h"

#include <algorithm>

namespace plat {

bool rectIsEmpty(const RECTL& r)
{
    // y grows upward, so a rectangle holds pixels only when xRight exceeds xLeft and yTop exceeds
    // yBottom.
    return r.xRight <= r.xLeft || r.yTop <= r.yBottom;
}

RECTL rectIntersection(const RECTL& a, const RECTL& b)
{
    RECTL r{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom), std::min(a.xRight, b.xRight),
            std::min(a.yTop, b.yTop)};
    // Touching rectangles count as disjoint: {0,0,5,5} and {5,0,9,5} meet at x = 5 and give the
    // all-zero result.
    if (rectIsEmpty(r))
        return RECTL{0, 0, 0, 0};
    return r;
}

RECTL rectUnionBounds(const RECTL& a, const RECTL& b)
{
    // An empty side is skipped so its coordinates cannot stretch the box.
    if (rectIsEmpty(a))
        return b;
    if (rectIsEmpty(b))
        return a;
    return RECTL{std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom), std::max(a.xRight, b.xRight),
                 std::max(a.yTop, b.yTop)};
}

bool rectContainsPoint(const RECTL& r, LONG x, LONG y)
{
    // Half-open: points on the right or top edge lie outside.
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

namespace {

// Appends the parts of `r` that lie outside `cut` (at most four rectangles).
void appendDifference(const RECTL& r, const RECTL& cut, std::vector<RECTL>& out)
{
    RECTL in = rectIntersection(r, cut);
    if (rectIsEmpty(in)) {
        out.push_back(r);
        return;
    }
    // Bottom and top strips take the full width of r, side strips only the overlap's height, so
    // the pieces never overlap; {0,0,10,10} minus {3,3,6,6} gives {0,0,10,3}, {0,6,10,10},
    // {0,3,3,6} and {6,3,10,6}.
    if (r.yBottom < in.yBottom)
        out.push_back(RECTL{r.xLeft, r.yBottom, r.xRight, in.yBottom});
    if (in.yTop < r.yTop)
        out.push_back(RECTL{r.xLeft, in.yTop, r.xRight, r.yTop});
    if (r.xLeft < in.xLeft)
        out.push_back(RECTL{r.xLeft, in.yBottom, in.xLeft, in.yTop});
    if (in.xRight < r.xRight)
        out.push_back(RECTL{in.xRight, in.yBottom, r.xRight, in.yTop});
}

} // namespace

Region::Region(const RECTL& r)
{
    if (!rectIsEmpty(r))
        rects_.push_back(r);
}

RECTL Region::bounds() const
{
    // The all-zero start is empty, so the first rectangle replaces it rather than the box reaching
    // to the origin.
    RECTL b{0, 0, 0, 0};
    for (const RECTL& r : rects_)
        b = rectUnionBounds(b, r);
    return b;
}

long long Region::area() const
{
    long long total = 0;
    for (const RECTL& r : rects_)
        total += static_cast<long long>(r.xRight - r.xLeft) * (r.yTop - r.yBottom);
    return total;
}

void Region::unite(const RECTL& r)
{
    if (rectIsEmpty(r))
        return;
    // Add only the pieces of r that no rectangle covers yet.
    std::vector<RECTL> pieces{r};
    // Each pass trims the remaining pieces against one stored rectangle; if none survive, r was
    // already covered and the region is unchanged.
    for (const RECTL& existing : rects_) {
        std::vector<RECTL> next;
        for (const RECTL& p : pieces)
            appendDifference(p, existing, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    coalesce();
}

void Region::unite(const Region& other)
{
    for (const RECTL& r : other.rects_)
        unite(r);
}

void Region::subtract(const RECTL& r)
{
    if (rectIsEmpty(r) || rects_.empty())
        return;
    std::vector<RECTL> next;
    next.reserve(rects_.size() + 4);
    for (const RECTL& existing : rects_)
        appendDifference(existing, r, next);
    rects_.swap(next);
    coalesce();
}

void Region::subtract(const Region& other)
{
    for (const RECTL& r : other.rects_)
        subtract(r);
}

void Region::intersect(const RECTL& r)
{
    std::vector<RECTL> next;
    for (const RECTL& existing : rects_) {
        RECTL in = rectIntersection(existing, r);
        if (!rectIsEmpty(in))
            next.push_back(in);
    }
    rects_.swap(next);
}

void Region::intersect(const Region& other)
{
    std::vector<RECTL> next;
    // Pairwise overlaps of two disjoint sets are disjoint too, so no extra cutting is needed.
    for (const RECTL& a : rects_)
        for (const RECTL& b : other.rects_) {
            RECTL in = rectIntersection(a, b);
            if (!rectIsEmpty(in))
                next.push_back(in);
        }
    rects_.swap(next);
    coalesce();
}

void Region::offset(LONG dx, LONG dy)
{
    for (RECTL& r : rects_) {
        r.xLeft += dx;
        r.xRight += dx;
        r.yBottom += dy;
        r.yTop += dy;
    }
}

bool Region::contains(LONG x, LONG y) const
{
    for (const RECTL& r : rects_)
        if (rectContainsPoint(r, x, y))
            return true;
    return false;
}

bool Region::intersects(const RECTL& r) const
{
    for (const RECTL& existing : rects_)
        if (!rectIsEmpty(rectIntersection(existing, r)))
            return true;
    return false;
}

bool Region::operator==(const Region& other) const
{
    // Equal areas and an empty difference mean this set lies inside other with as many pixels, so
    // the two sets match.
    if (area() != other.area())
        return false;
    Region diff = *this;
    diff.subtract(other);
    return diff.isEmpty();
}

// Merges rectangles that share a full edge, so that repeated invalidation of
// neighbouring strips does not grow the list without bound.
void Region::coalesce()
{
    bool merged = true;
    while (merged && rects_.size() > 1) {
        merged = false;
        // The scan restarts after each merge, since erase shifts indices and the grown rectangle
        // may now border an earlier one; {0,0,4,2} and {0,2,4,5} share a column and become
        // {0,0,4,5}.
        for (size_t i = 0; i < rects_.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                RECTL& a = rects_[i];
                const RECTL& b = rects_[j];
                bool sameColumn = a.xLeft == b.xLeft && a.xRight == b.xRight &&
                                  (a.yTop == b.yBottom || b.yTop == a.yBottom);
                bool sameRow = a.yBottom == b.yBottom && a.yTop == b.yTop &&
                               (a.xRight == b.xLeft || b.xRight == a.xLeft);
                if (sameColumn || sameRow) {
                    a = rectUnionBounds(a, b);
                    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
    }
}

} // namespace plat
