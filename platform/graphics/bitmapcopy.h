// A bitmap's own copy, for holders that must outlive the original (the
// clipboard).
#pragma once

#include "platform/api/base.h"

namespace plat {

// A new bitmap with the pels and format of `source`; 0 for an invalid
// handle. The copy is selected nowhere.
HBITMAP copyBitmap(HBITMAP source);

} // namespace plat
