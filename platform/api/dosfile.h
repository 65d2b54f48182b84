// Control-program API for files and directories: finding the entries of a
// directory that match a pattern, and the current directory.
//
// Paths use '/' and there are no drive letters. Names pass through as the
// bytes the file system holds.
#pragma once

#include "platform/api/base.h"
#include "platform/api/dos.h"

constexpr APIRET ERROR_INVALID_DRIVE = 15;
constexpr APIRET ERROR_NO_MORE_FILES = 18;
constexpr APIRET ERROR_NO_MORE_SEARCH_HANDLES = 113;
constexpr APIRET ERROR_INVALID_LEVEL = 124;

// Longest path with its terminating zero (what the system allows), and the
// longest name of one directory entry with its zero.
constexpr ULONG CCHMAXPATH = 4096;
constexpr ULONG CCHMAXPATHCOMP = 256;

// ---------------------------------------------------------------------------
// Attributes of a directory entry, as the host's file gives them:
// read-only when the permission bits that apply to us have no write bit,
// hidden when the name begins with '.' (but not "." and ".."), system for
// anything that is neither a regular file nor a directory (devices, pipes,
// sockets). FILE_ARCHIVED is never set.
constexpr ULONG FILE_NORMAL = 0x0000;
constexpr ULONG FILE_READONLY = 0x0001;
constexpr ULONG FILE_HIDDEN = 0x0002;
constexpr ULONG FILE_SYSTEM = 0x0004;
constexpr ULONG FILE_DIRECTORY = 0x0010;
constexpr ULONG FILE_ARCHIVED = 0x0020;

// The attribute word of a search: the low byte says which of hidden, system
// and directory entries may be found besides the normal ones (read-only and
// archived entries always may); the high byte lists bits an entry must have.
constexpr ULONG MUST_HAVE_READONLY = FILE_READONLY << 8;
constexpr ULONG MUST_HAVE_HIDDEN = FILE_HIDDEN << 8;
constexpr ULONG MUST_HAVE_SYSTEM = FILE_SYSTEM << 8;
constexpr ULONG MUST_HAVE_DIRECTORY = FILE_DIRECTORY << 8;
constexpr ULONG MUST_HAVE_ARCHIVED = FILE_ARCHIVED << 8;

// Packed dates and times, local time: the year counts from 1980 (earlier
// times give 1980-01-01 00:00:00, later than 2107 give 2107-12-31 23:59:58),
// seconds in steps of two.
struct FDATE {
    USHORT day : 5;
    USHORT month : 4;
    USHORT year : 7;
};
struct FTIME {
    USHORT twosecs : 5;
    USHORT minutes : 6;
    USHORT hours : 5;
};

// Information levels.
constexpr ULONG FIL_STANDARD = 1;    // FILEFINDBUF3
constexpr ULONG FIL_STANDARDL = 11;  // FILEFINDBUF3L: sizes of 64 bits

// One found entry. Creation dates are not kept by the host: they are zero.
// With FIL_STANDARD a size beyond 32 bits shows as 0xFFFFFFFF; FIL_STANDARDL
// gives it whole. cbFileAlloc is the space the file takes on the disk.
struct FILEFINDBUF3 {
    ULONG oNextEntryOffset;  // to the next entry of the buffer, 0 for the last
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONG cbFile;
    ULONG cbFileAlloc;
    ULONG attrFile;
    UCHAR cchName;
    CHAR achName[CCHMAXPATHCOMP];
};
using PFILEFINDBUF3 = FILEFINDBUF3*;

struct FILEFINDBUF3L {
    ULONG oNextEntryOffset;
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    uint64_t cbFile;
    uint64_t cbFileAlloc;
    ULONG attrFile;
    UCHAR cchName;
    CHAR achName[CCHMAXPATHCOMP];
};
using PFILEFINDBUF3L = FILEFINDBUF3L*;

// ---------------------------------------------------------------------------
// Finding files.
//
// The pattern is a directory part (up to the last '/'; none: the current
// directory) and a name pattern in which '*' stands for any bytes and '?'
// for one; every other byte stands for itself. A name pattern ending in
// ".*" also matches names without a dot ("*.*" matches every name).
//
// A search handle is a 32-bit id that is never reused. HDIR_CREATE in
// *phdir asks for a new one; an open handle in it starts that search
// afresh. A search that finds nothing keeps no handle. The directory's
// descriptor stays open while entries remain and is closed as soon as the
// search reaches the end, or by DosFindClose.
using HDIR = LHANDLE;
using PHDIR = HDIR*;
constexpr HDIR HDIR_CREATE = 0xFFFFFFFF;

// Fills the buffer with up to *pcFileNames entries (at least one is asked
// for), chained by oNextEntryOffset (each entry aligned for its record: 4
// bytes, 8 for FILEFINDBUF3L; so must the buffer be), and sets *pcFileNames
// to the number delivered. ERROR_NO_MORE_FILES when nothing matches,
// ERROR_PATH_NOT_FOUND for a directory that cannot be opened,
// ERROR_BUFFER_OVERFLOW when not even one entry fits the buffer.
APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf, ULONG cbBuf,
                    PULONG pcFileNames, ULONG ulInfoLevel);
// The next entries of the search, in the same form. ERROR_NO_MORE_FILES at
// the end; ERROR_INVALID_HANDLE for a handle that is not an open search.
APIRET DosFindNext(HDIR hdir, PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames);
APIRET DosFindClose(HDIR hdir);

// ---------------------------------------------------------------------------
// The current directory of the process as an absolute path without a
// trailing '/' (the root is "/"). Disk 0 is the only one (the current);
// another gives ERROR_INVALID_DRIVE. A buffer too small for the path and its
// zero gives ERROR_BUFFER_OVERFLOW with the size needed in *pcbBuf.
APIRET DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf);
