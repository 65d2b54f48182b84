// The changed parts of a window that wait to be shown. Drawing reports many
// small, overlapping areas; they are kept as a few rectangles, merging those
// whose common bounding box wastes little, so that a frame copies few pels
// twice and hands the host few rectangles.
#pragma once

#include "platform/api/base.h"

#include <vector>

namespace plat::display {

class DirtyRects {
public:
    static constexpr size_t kMaxRects = 8;

    void add(const RECTL& r);  // empty rectangles are ignored
    void add(const DirtyRects& other);
    bool empty() const { return rects_.empty(); }
    const std::vector<RECTL>& rects() const { return rects_; }
    void clear() { rects_.clear(); }

private:
    std::vector<RECTL> rects_;
};

} // namespace plat::display
