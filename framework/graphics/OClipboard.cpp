/*
 * Each call goes to the platform with the anchor block taken from the window at construction, and
 * returns the platform's flag. Text is handed over as a pointer and a bitmap as a handle.
 * queryClipboardDataBitmap returns the empty handle.
 */
#include "framework/graphics/OClipboard.h"

#include "framework/graphics/OBitmap.h"
#include "platform/api/clipboard.h"

OClipboard::OClipboard(const OWindowHandle& window) : hab_(window) {}

BOOL OClipboard::open()
{
    return WinOpenClipbrd(hab_);
}

BOOL OClipboard::close()
{
    return WinCloseClipbrd(hab_);
}

BOOL OClipboard::empty()
{
    return WinEmptyClipbrd(hab_);
}

BOOL OClipboard::setData(const OBitmap& bitmap)
{
    return WinSetClipbrdData(hab_, bitmap.handle(), CF_BITMAP, CFI_HANDLE);
}

BOOL OClipboard::setData(const char* text)
{
    // A null text is refused before it reaches the platform.
    if (!text)
        return 0;
    return WinSetClipbrdData(hab_, reinterpret_cast<ULONG_PTR>(text), CF_TEXT, CFI_POINTER);
}

OBitmapHandle OClipboard::queryClipboardDataBitmap()
{
    return OBitmapHandle(0);
}
