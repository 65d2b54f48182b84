// Reads a text file in blocks and hands it out as lines without copying:
// each call returns a piece inside the filter's buffer and its length.
//
// A line end is CR LF, LF CR, a lone CR or a lone LF; the kind of each line
// end is reported, so that a file can be written back byte for byte. No byte
// is dropped except one Ctrl-Z that is the very last byte of the file, which
// is reported instead. A CR and LF that arrive in different reads still form
// one line end.
#pragma once

#include "platform/api/base.h"

// Size of the read buffer: longer lines come out in several pieces.
constexpr LONG TXTFLT_BUFFER_SIZE = 16384;

// readFlags
constexpr ULONG TXTFLT_FLAG_EOF = 2;       // the end of the file has been reached
constexpr ULONG TXTFLT_FLAG_ERROR = 4;     // a read failed (the file ends there)
constexpr ULONG TXTFLT_FLAG_EOF_MARK = 8;  // the file ended with a Ctrl-Z, not handed out

// Results of TxtfltGetNextLine.
constexpr ULONG TXTFLT_PIECE = 0;    // a piece without a line end
constexpr ULONG TXTFLT_NOTHING = 1;  // no buffer, or called again after the end
constexpr ULONG TXTFLT_END = 2;      // end of file, no piece
constexpr ULONG TXTFLT_LINE = 4;     // a piece (possibly empty) that ends a line

// Line end kinds (lineEnd after TXTFLT_LINE).
constexpr UCHAR TXTFLT_EOL_NONE = 0;
constexpr UCHAR TXTFLT_EOL_CRLF = 1;
constexpr UCHAR TXTFLT_EOL_LF = 2;
constexpr UCHAR TXTFLT_EOL_CR = 3;
constexpr UCHAR TXTFLT_EOL_LFCR = 4;

constexpr char TXTFLT_CTRL_Z = 0x1A;

struct TXTFILTER {
    ULONG readFlags;
    int readFile;       // file descriptor, owned
    char* readBuffer;
    LONG readPos;       // first unread byte
    LONG readCount;     // unread bytes
    LONG bufferSize;
    int lookahead;      // a byte read ahead of the buffer, -1 none, -2 the file ends
    LONG nextLf;        // index of the next LF in the buffer (readPos + readCount: none), -1 unknown
    UCHAR lineEnd;      // kind of the line end of the last TXTFLT_LINE piece
};

// Opens the file for reading; null when it cannot be opened. `mode` is unused.
TXTFILTER* TxtfltCreateFileFilter(const char* name, ULONG mode);

// A filter over an open descriptor, which it takes over, with a buffer of the
// given size (1 or more). Null on failure (the descriptor is then closed).
TXTFILTER* TxtfltCreateFilter(int fd, LONG bufferSize);

ULONG TxtfltGetNextLine(TXTFILTER* filter, char** piece, LONG* length);

void TxtfltCloseFileFilter(TXTFILTER* filter);

// The bytes that end a line of the given kind ("" for TXTFLT_EOL_NONE).
const char* TxtfltLineEndText(UCHAR kind);
