// Picture files from outside the program (PNG), read as bits that
// GpiCreateBitmap and GpiDrawBits take: 24 bits per pel in the order blue,
// green, red, rows from the bottom, each padded to 4 bytes. Transparent
// parts come out white. Not part of the original API.
#pragma once

#include "platform/api/gpi.h"

// Larger pictures are refused rather than read into memory.
constexpr ULONG PIC_MAXPELS = 1u << 26;

// Fills the header's cx, cy, cPlanes (1) and cBitCount (24) from the file;
// its cbFix (16 to 64) says how much of the header there is, and cbImage is
// set when it reaches that field. Returns the number of bytes the bits
// take, 0 when the file is no picture the layer reads or is too large.
ULONG GpiQueryPictureFile(PCSZ pszFile, PBITMAPINFOHEADER2 pbmp);

// Reads the bits into the buffer. The header gives the size and format the
// caller expects (as GpiQueryPictureFile filled it); a file of another size
// or a buffer too small reads nothing. Returns the rows read, GPI_ALTERROR
// on failure.
LONG GpiReadPictureFile(PCSZ pszFile, const BITMAPINFOHEADER2* pbmp, PBYTE pbBuffer, ULONG cbBuffer);
