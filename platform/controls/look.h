// The predefined controls' shared look: colours, fonts and the classic 3-D
// frame pieces. Every control draws through these so that they match.
#pragma once

#include "platform/api/base.h"

namespace plat::look {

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

} // namespace plat::look
