// The clipboard: one for the whole process, shared by every thread, every
// control and every program part. A thread opens it with its anchor block,
// empties it, puts data on it, and closes it; while it is open no other
// thread can open it (they wait, serving the sends addressed to them).
//
// Data put on the clipboard is copied when it is set: the caller keeps (and
// frees) its own text buffer and its own bitmap. The clipboard's copies live
// until it is emptied or the format is set again.
//
// On the native display the text is also the host's clipboard text: closing
// the clipboard after a change hands the text to the host, and reading it
// takes the host's text when another program has put some there since.
#pragma once

#include "platform/api/base.h"

// Formats.
constexpr ULONG CF_TEXT = 1;    // code page 850 text ending in a NUL; lines end in CR LF
constexpr ULONG CF_BITMAP = 2;  // a bitmap handle

// Format information: how the data word is meant.
constexpr ULONG CFI_OWNERFREE = 0x0001;
constexpr ULONG CFI_OWNERDISPLAY = 0x0002;
constexpr ULONG CFI_HANDLE = 0x0200;   // the word is a handle (CF_BITMAP)
constexpr ULONG CFI_POINTER = 0x0400;  // the word is an address (CF_TEXT)

// Opens the clipboard for the calling thread; hab must be the caller's
// anchor block. Waits while another thread has it open. TRUE also when the
// caller has it open already.
BOOL WinOpenClipbrd(HAB hab);
// FALSE when the caller does not have it open.
BOOL WinCloseClipbrd(HAB hab);
// Drops every format (the clipboard's bitmap is deleted). Needs it open.
BOOL WinEmptyClipbrd(HAB hab);
// Puts data of one format on the open clipboard, replacing that format's
// data. CF_TEXT with CFI_POINTER: ulData is the text's address; the text is
// copied. CF_BITMAP with CFI_HANDLE: ulData is a bitmap handle; the bitmap
// is copied. Anything else, a null word or an invalid bitmap is refused.
BOOL WinSetClipbrdData(HAB hab, ULONG_PTR ulData, ULONG fmt, ULONG rgfFmtInfo);
// The data of one format on the open clipboard, 0 when there is none: the
// address of the clipboard's text, or the handle of its bitmap. Both stay
// the clipboard's: read them before closing it, and never free them.
ULONG_PTR WinQueryClipbrdData(HAB hab, ULONG fmt);
// Whether the clipboard holds a format, and its CFI_ flags. Works open or not.
BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo);
