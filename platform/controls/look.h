// The predefined controls' shared look: colours, fonts and the classic 3-D
// frame pieces. Every control draws through these so that they match.
#pragma once

#include "platform/api/base.h"

#include <string>

namespace plat::look {

// DT_MNEMONIC of gpi.h, for the default argument below.
constexpr ULONG DT_MNEMONIC_FLAG = 0x2000;

// The font a control uses when neither it nor its owners set one.
constexpr const char* kDefaultFont = "9.Helv";

// A control's colour: its presentation parameter (RGB or index form, looked
// up the owner chain) when set, else the given system colour. Returns RGB.
LONG controlColor(HWND hwnd, ULONG ppRgb, ULONG ppIndex, LONG sysColor);
LONG foregroundColor(HWND hwnd, LONG sysColor);
LONG backgroundColor(HWND hwnd, LONG sysColor);

// Puts the presentation space into RGB mode and selects the control's font
// (its PP_FONTNAMESIZE up the owner chain, else kDefaultFont).
void prepareSpace(HWND hwnd, HPS hps);

void fillRect(HPS hps, const RECTL& r, LONG rgb);
// A 3-D frame of the given width inside r: raised (light top and left) or
// sunken. Returns r shrunk by the width.
RECTL drawFrame(HPS hps, const RECTL& r, bool raised, LONG width = 1);
// The sunken two-pel frame of an entry field or a list box: the outer ring
// like drawFrame's, the inner ring darker at the top and left. Returns r
// shrunk by two.
RECTL drawFieldFrame(HPS hps, const RECTL& r);
// A one-pel outline inside r.
void drawOutline(HPS hps, const RECTL& r, LONG rgb);
// The dotted focus rectangle, drawn with XOR so that drawing it twice
// removes it.
void drawFocusRect(HPS hps, const RECTL& r);

// A solid triangle pointing in the given direction, centred in r and as
// large as the smaller side allows (scroll-bar arrows, drop buttons).
enum class Arrow { Up, Down, Left, Right };
void drawArrow(HPS hps, const RECTL& r, Arrow direction, LONG rgb);

// The line height of the space's current font (ascender plus descender) and
// the descender, for placing one line of text.
LONG fontHeight(HPS hps, LONG* descender = nullptr);

// A check mark centred in r.
void drawCheckMark(HPS hps, const RECTL& r, LONG rgb);

// The size of a text in the control's font (prepareSpace's), as
// WinDrawText draws it with the given DT_* flags (DT_MNEMONIC: "~" takes no
// room). One line.
SIZEL textExtent(HWND hwnd, const std::string& text, ULONG flags = DT_MNEMONIC_FLAG);

// Several lines of text in r: the text breaks at line ends and, with
// DT_WORDBREAK, between words. The DT_* alignment applies to each line
// (horizontally) and to the block of lines (DT_VCENTER, DT_BOTTOM).
// Returns the lines' bounding box; with measureOnly nothing is drawn.
RECTL drawTextBlock(HPS hps, const std::string& text, const RECTL& r, LONG fore, ULONG flags,
                    bool measureOnly = false);

// The system icons (SPTR_ICONINFORMATION, SPTR_ICONQUESTION,
// SPTR_ICONERROR, SPTR_ICONWARNING, and SPTR_FILE, SPTR_FOLDER and
// SPTR_PROGRAM, given as their WinQuerySysPointer handles) drawn into r;
// false for any other pointer.
bool drawSystemIcon(HPS hps, HPOINTER hptr, const RECTL& r);

} // namespace plat::look
