// A device context: where a presentation space's drawing goes. Memory
// contexts draw into the bitmap selected into their presentation space;
// window contexts into their window's place in its top-level surface.
#pragma once

#include "platform/api/base.h"

namespace plat {

class DeviceContext {
public:
    enum class Kind { Memory, Window };

    DeviceContext(Kind kind, HWND hwnd) : kind_(kind), hwnd_(hwnd) {}

    Kind kind() const { return kind_; }
    HWND window() const { return hwnd_; }  // 0 for memory contexts
    void detachWindow() { hwnd_ = 0; }

    HPS ps = 0;  // the associated presentation space

private:
    Kind kind_;
    HWND hwnd_;
};

} // namespace plat
