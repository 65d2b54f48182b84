// System values and the system pointers.
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

using namespace plat;
using namespace plat::wm;

// The screen size is read from the shared globals under the lock, since setScreenSize can change
// it at any time. Every other case returns a fixed constant. An index not listed returns 0.
LONG WinQuerySysValue(HWND /*hwndDesktop*/, LONG iSysValue)
{
    switch (iSysValue) {
    case SV_CXSCREEN: {
        Lock lk(lock());
        return globals().screenCx;
    }
    case SV_CYSCREEN: {
        Lock lk(lock());
        return globals().screenCy;
    }
    // Mouse buttons are never reported as swapped.
    case SV_SWAPBUTTON:
        return 0;
    case SV_DBLCLKTIME:
        return kDoubleClickTime;
    case SV_CXDBLCLK:
    case SV_CYDBLCLK:
        return kDoubleClickDistance;
    case SV_CXMOTIONSTART:
    case SV_CYMOTIONSTART:
        return kDragThreshold;
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER:
        return 4;
    case SV_CURSORRATE:
        return kCursorRate;
    case SV_CXVSCROLL:
    case SV_CYHSCROLL:
    case SV_CYVSCROLLARROW:
    case SV_CXHSCROLLARROW:
        return 16;
    case SV_CXBORDER:
    case SV_CYBORDER:
        return 1;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME:
        return 3;
    case SV_CYTITLEBAR:
    case SV_CYMENU:
        return 20;
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON:
        return 20;
    case SV_CXICON:
    case SV_CYICON:
    case SV_CXPOINTER:
    case SV_CYPOINTER:
        return 32;
    default:
        return 0;
    }
}

// Fixed handles, valid before WinInitialize: the framework takes them while
// its static objects are built.
HPOINTER WinQuerySysPointer(HWND /*hwndDesktop*/, LONG iptr, BOOL /*fCopy*/)
{
    // Only indices 1 through SPTR_CPTR are accepted, and the result is kSysPointerBase plus the
    // index. For example, 1 gives kSysPointerBase + 1. isSystemPointer accepts exactly this range;
    // anything else gives 0. fCopy is ignored, so every call for the same index returns the same
    // handle.
    if (iptr < 1 || iptr > SPTR_CPTR)
        return 0;
    return kSysPointerBase + static_cast<HPOINTER>(iptr);
}
