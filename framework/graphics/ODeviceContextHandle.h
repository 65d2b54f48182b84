// Device contexts: the handle, a window's own context (which belongs to the
// window) and a memory context compatible with the display.
#pragma once

#include "framework/core/OAnchorBlock.h"
#include "platform/api/base.h"

class OWindow;

class ODeviceContextHandle {
public:
    constexpr ODeviceContextHandle(HDC hdc = 0) : hdc_(hdc) {}

    constexpr HDC handle() const { return hdc_; }
    constexpr operator HDC() const { return hdc_; }

    // The device's width and height in pels, as the device reports them.
    LONG queryWidth() const;
    LONG queryHeight() const;

protected:
    HDC hdc_;
};

// The window's device context; the destructor leaves it open.
class OWinDC : public ODeviceContextHandle {
public:
    explicit OWinDC(const OWindow& window);
    virtual ~OWinDC();

    OWinDC(const OWinDC&) = delete;
    OWinDC& operator=(const OWinDC&) = delete;
};

// A memory device context, closed by the destructor.
class OMemoryDC : public ODeviceContextHandle {
public:
    explicit OMemoryDC(const OAnchorBlockHandle& hab);
    virtual ~OMemoryDC();

    OMemoryDC(const OMemoryDC&) = delete;
    OMemoryDC& operator=(const OMemoryDC&) = delete;
};
