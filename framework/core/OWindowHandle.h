// A window handle; 0 means no window.
#pragma once

#include "framework/core/OMsg.h"
#include "platform/api/base.h"

class OWindowHandle {
public:
    constexpr OWindowHandle(HWND hwnd = 0) : hwnd_(hwnd) {}

    constexpr HWND handle() const { return hwnd_; }
    constexpr operator HWND() const { return hwnd_; }

    // Posts the message's number and parameters to this window.
    BOOL postMsg(const OMsg& msg) const;

    static const OWindowHandle desktop;
    static const OWindowHandle top;
    static const OWindowHandle bottom;

protected:
    HWND hwnd_;
};

inline constexpr OWindowHandle OWindowHandle::desktop{1};
inline constexpr OWindowHandle OWindowHandle::top{3};
inline constexpr OWindowHandle OWindowHandle::bottom{4};
