// The anchor block: a thread's connection to the window system.
#pragma once

#include "framework/core/OStyle.h"
#include "framework/core/OWindowHandle.h"
#include "platform/api/base.h"

class OAnchorBlockHandle {
public:
    constexpr OAnchorBlockHandle(HAB hab = 0) : hab_(hab) {}
    // The anchor block of the thread that created the window.
    explicit OAnchorBlockHandle(const OWindowHandle& window);

    constexpr HAB handle() const { return hab_; }
    constexpr operator HAB() const { return hab_; }

    // Registers a private class with the default window procedure; the
    // framework subclasses every window after creation. Window word 0 holds
    // the object, so the class needs room for a pointer.
    BOOL registerClass(const char* className, const OStyle& classStyle) const;
    BOOL registerClass(const char* className, const OStyle& classStyle, ULONG cbWindowData) const;
    // Asked through the first application's anchor block; 0 for a null name.
    BOOL isClassRegistered(const char* className) const;

    static constexpr ULONG DEFAULT_WINDOW_DATA = 16;

protected:
    HAB hab_;
};

// Owns the anchor block of the constructing thread.
class OAnchorBlock : public OAnchorBlockHandle {
public:
    OAnchorBlock();
    virtual ~OAnchorBlock();

    OAnchorBlock(const OAnchorBlock&) = delete;
    OAnchorBlock& operator=(const OAnchorBlock&) = delete;
};
