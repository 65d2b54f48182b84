// A bitmap handle; 0 means none.
#pragma once

#include "platform/api/base.h"

// Holds a handle without owning it: copies share the handle, and nothing here deletes it.
class OBitmapHandle {
public:
    constexpr OBitmapHandle(HBITMAP hbm = 0) : hbm_(hbm) {}

    constexpr HBITMAP handle() const { return hbm_; }
    constexpr operator HBITMAP() const { return hbm_; }

protected:
    HBITMAP hbm_;
};
