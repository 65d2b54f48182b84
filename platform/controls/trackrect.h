// The arithmetic of rectangle tracking, apart from its loop: where the
// rectangle goes for a pointer or keyboard offset, and the band that shows
// it. Not part of the API.
#pragma once

#include "platform/api/track.h"
#include "platform/window/region.h"

namespace plat::track {

// `start` with the edges named in ti.fs moved by (dx, dy): the offset in
// grid steps, the size held between the minimum and maximum track sizes
// while an edge is dragged, and the result kept inside the boundary on
// each axis where the boundary is not inverted (an inverted axis, or one
// where a moving rectangle does not fit, does not move).
RECTL movedRect(const TRACKINFO& ti, const RECTL& start, LONG dx, LONG dy);

// The band shown for a rectangle: its frame, cxBorder wide at the sides and
// cyBorder high at the bottom and top (one pel each when both are 0).
Region bandOf(const TRACKINFO& ti, const RECTL& r);

} // namespace plat::track
