/*
 * Reads a device context's capabilities one value at a time and opens window and memory contexts.
 * OWinDC opens the window's context and leaves it open. OMemoryDC opens a memory context for the
 * display driver and closes it once, in its destructor.
 */
#include "framework/graphics/ODeviceContextHandle.h"

#include "framework/core/OWindow.h"
#include "platform/api/gpi.h"

namespace {

LONG deviceCaps(HDC hdc, LONG index)
{
    // Starting at 0 means a failed query reports 0.
    LONG value = 0;
    DevQueryCaps(hdc, index, 1, &value);
    return value;
}

} // namespace

LONG ODeviceContextHandle::queryWidth() const
{
    return deviceCaps(hdc_, CAPS_WIDTH);
}

LONG ODeviceContextHandle::queryHeight() const
{
    return deviceCaps(hdc_, CAPS_HEIGHT);
}

OWinDC::OWinDC(const OWindow& window) : ODeviceContextHandle(WinOpenWindowDC(window.handle())) {}

OWinDC::~OWinDC() = default;

OMemoryDC::OMemoryDC(const OAnchorBlockHandle& hab)
{
    char token[] = "*";
    char driver[] = "DISPLAY";
    // Only these two fields of the open data are passed, which matches the count of 2 below.
    PSZ open[2] = {nullptr, driver};  // logical address, driver name
    hdc_ = DevOpenDC(hab.handle(), OD_MEMORY, token, 2, open, 0);
}

OMemoryDC::~OMemoryDC()
{
    if (hdc_ != 0) {
        DevCloseDC(hdc_);
        hdc_ = 0;
    }
}
