/*
 * Writes or reads the clipboard's text for a control window. Each call opens the clipboard with
 * the window's anchor block, does one operation and closes it again before returning.
 */
#include "platform/controls/cliptext.h"

#include "platform/api/clipboard.h"
#include "platform/api/win.h"

namespace plat::controls {

bool setClipboardText(HWND hwnd, const std::string& text)
{
    HAB hab = WinQueryAnchorBlock(hwnd);
    if (!WinOpenClipbrd(hab))
        return false;
    WinEmptyClipbrd(hab);
    BOOL ok = WinSetClipbrdData(hab, reinterpret_cast<ULONG_PTR>(text.c_str()), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(hab);
    return ok != FALSE;
}

bool queryClipboardText(HWND hwnd, std::string& text)
{
    HAB hab = WinQueryAnchorBlock(hwnd);
    if (!WinOpenClipbrd(hab))
        return false;
    const char* clip = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    if (clip)
        text = clip;
    WinCloseClipbrd(hab);
    // A clipboard without text leaves `text` unchanged and yields false.
    return clip != nullptr;
}

} // namespace plat::controls
