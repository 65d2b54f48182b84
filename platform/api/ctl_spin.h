// Spin buttons.
//
// A spin button shows one value of a numeric range or of an array of
// strings in a field, with an up and a down arrow. A spin button with
// SPBS_MASTER draws the arrows; a servant (SPBS_SERVANT) draws none and is
// spun by its master's arrows while it has the focus (SPBM_SETMASTER), or
// by the arrow keys. The values wrap round at both ends.
//
// Notifications go to the owner as WM_CONTROL (sent), mp1 = (id, code),
// mp2 = the spin button's window:
//   SPBN_UPARROW, SPBN_DOWNARROW  an arrow (button or key) spins it one step,
//                                 sent before the value moves;
//   SPBN_ENDSPIN                  the arrow button or key was released;
//   SPBN_CHANGE                   the field's text changed (typed, spun or set);
//   SPBN_SETFOCUS, SPBN_KILLFOCUS.
//
// Keys: Up and Down spin by one (they repeat as the key repeats), Page Up
// and Page Down go to the last and the first value; typing edits the field
// (digits and a leading minus only with SPBS_NUMERICONLY, nothing with
// SPBS_READONLY). A typed text becomes the value when it is valid and the
// button spins or SPBM_QUERYVALUE takes it.
#pragma once

#include "platform/api/base.h"

// Spin-button styles.
constexpr ULONG SPBS_SERVANT = 0x0000;
constexpr ULONG SPBS_ALLCHARACTERS = 0x0000;
constexpr ULONG SPBS_NUMERICONLY = 0x0001;
constexpr ULONG SPBS_READONLY = 0x0002;
constexpr ULONG SPBS_JUSTRIGHT = 0x0004;
constexpr ULONG SPBS_JUSTLEFT = 0x0008;
constexpr ULONG SPBS_JUSTCENTER = 0x000C;
constexpr ULONG SPBS_MASTER = 0x0010;
constexpr ULONG SPBS_NOBORDER = 0x0020;
constexpr ULONG SPBS_FASTSPIN = 0x0100;

// Spin-button messages.
constexpr ULONG SPBM_OVERRIDESETLIMITS = 0x0200;  // mp1 upper, mp2 lower: numeric range; the value stays as it is
constexpr ULONG SPBM_QUERYLIMITS = 0x0201;        // mp1 PLONG upper, mp2 PLONG lower (array: last and first index)
constexpr ULONG SPBM_SETTEXTLIMIT = 0x0202;       // mp1 the most characters typing may give (1 to 65535)
constexpr ULONG SPBM_SPINUP = 0x0203;             // mp1 steps
constexpr ULONG SPBM_SPINDOWN = 0x0204;           // mp1 steps
constexpr ULONG SPBM_QUERYVALUE = 0x0205;         // see below
constexpr ULONG SPBM_SETARRAY = 0x0206;           // mp1 array of strings (copied), mp2 count
constexpr ULONG SPBM_SETLIMITS = 0x0207;          // mp1 upper, mp2 lower: numeric range; the value is kept inside
constexpr ULONG SPBM_SETCURRENTVALUE = 0x0208;    // mp1 the value (array: the index); FALSE when outside
constexpr ULONG SPBM_SETMASTER = 0x0209;          // mp1 the master spin button, 0 for none

// SPBM_QUERYVALUE: mp1 a buffer, mp2 its size in the low and one of the
// SPBQ_* in the high 16 bits. With size 0 the buffer is a LONG and gets the
// value as a number (array: the index); otherwise it gets the field's text,
// cut to the size. The result is TRUE when the field's text is a valid value.
constexpr USHORT SPBQ_UPDATEIFVALID = 0;  // a valid typed text becomes the value
constexpr USHORT SPBQ_ALWAYSUPDATE = 1;   // ... and an invalid one is replaced by the value
constexpr USHORT SPBQ_DONOTUPDATE = 3;    // nothing changes

// Spin-button notifications.
constexpr USHORT SPBN_UPARROW = 0x020A;
constexpr USHORT SPBN_DOWNARROW = 0x020B;
constexpr USHORT SPBN_ENDSPIN = 0x020C;
constexpr USHORT SPBN_CHANGE = 0x020D;
constexpr USHORT SPBN_SETFOCUS = 0x020E;
constexpr USHORT SPBN_KILLFOCUS = 0x020F;
