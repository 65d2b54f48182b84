// Small helpers the predefined controls share: window texts, mnemonics and
// the mouse and key parameters. Not part of the API.
#pragma once

#include "platform/api/base.h"

#include <string>
#include <vector>

namespace plat::ctl {

// The whole window text (WinQueryWindowText cuts to a buffer).
std::string windowText(HWND hwnd);

// The character marked with "~" in a control text ("~~" is a tilde), or 0.
UCHAR mnemonicOf(const std::string& text);
// Whether ch is the text's mnemonic, without regard to case (code page 850
// letters included).
bool matchesMnemonic(const std::string& text, USHORT ch);
// Upper case of a code page 850 letter; other bytes unchanged.
UCHAR upperCase(UCHAR c);

// Pointer position of a mouse message (window coordinates, signed).
inline POINTL mousePoint(MPARAM mp1)
{
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

// The window's own rectangle (0, 0, cx, cy).
RECTL clientRect(HWND hwnd);
bool contains(const RECTL& r, POINTL p);

// The first 16 bits of the style word that a class may use for itself.
ULONG classStyle(HWND hwnd);

// Whether the window's class is the given one ("#3").
bool isClass(HWND hwnd, const char* className);

// The frame controls (FID_SYSMENU to FID_CLIENT) are no dialog items.
bool isFrameControlId(USHORT id);
// The dialog items among the window's children, in z-order (top first),
// which for a dialog is the order of its template.
std::vector<HWND> dialogItems(HWND parent);
// The WS_GROUP group of a dialog item: from the nearest item with WS_GROUP
// at or before it (or the first item) up to the next item with WS_GROUP.
std::vector<HWND> groupOf(HWND hwnd);

} // namespace plat::ctl
