// Basic types of the platform API: fixed-width words, handles, message
// parameters and the small records every other API header uses.
//
// Handles are 32-bit ids taken from tables inside the layer. They are never
// pointers and are never reused, so a stale handle fails harmlessly.
// MPARAM and MRESULT are pointer-sized, because many messages carry addresses.
#pragma once

#include <cstddef>
#include <cstdint>

using ULONG = uint32_t;
using LONG = int32_t;
using USHORT = uint16_t;
using SHORT = int16_t;
using UCHAR = uint8_t;
using BYTE = uint8_t;
using CHAR = char;
using BOOL = uint32_t;
using APIRET = ULONG;
using PVOID = void*;
using PSZ = char*;
using PCSZ = const char*;
using PULONG = ULONG*;
using PLONG = LONG*;
using PUSHORT = USHORT*;
using PBYTE = BYTE*;
using ULONG_PTR = uintptr_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles: 32-bit ids, 0 is "none".
using LHANDLE = uint32_t;
using HWND = LHANDLE;       // window
using HAB = LHANDLE;        // anchor block
using HMQ = LHANDLE;        // message queue
using HMODULE = LHANDLE;    // resource module
using HPS = LHANDLE;        // presentation space
using HDC = LHANDLE;        // device context
using HBITMAP = LHANDLE;    // bitmap
using HPOINTER = LHANDLE;   // pointer or icon
using HPAL = LHANDLE;       // palette
using HRGN = LHANDLE;       // region
using HENUM = LHANDLE;      // window enumeration
using HEV = LHANDLE;        // event semaphore
using HMTX = LHANDLE;       // mutex semaphore
using HMUX = LHANDLE;       // multiple-wait semaphore
using HSEM = LHANDLE;       // any semaphore
using HQUEUE = LHANDLE;     // termination queue of a session runner
using HPIPE = LHANDLE;      // pipe or named pipe
using HFILE = LHANDLE;
using HAPP = LHANDLE;       // help instance
using TID = ULONG;          // thread ordinal, main thread is 1
using PID = ULONG;

using PHWND = HWND*;
using PHEV = HEV*;
using PHMTX = HMTX*;
using PHMUX = HMUX*;
using PTID = TID*;
using PHMODULE = HMODULE*;

// Message parameters and results are pointer-sized.
using MPARAM = void*;
using MRESULT = void*;

using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

struct POINTL {
    LONG x;
    LONG y;
};
using PPOINTL = POINTL*;

struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;   // exclusive
    LONG yTop;     // exclusive
};
using PRECTL = RECTL*;

struct SIZEL {
    LONG cx;
    LONG cy;
};

// Window position record.
struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
};
using PSWP = SWP*;

// Queue message record.
struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
};
using PQMSG = QMSG*;

// Packing and unpacking of message parameters and results.
constexpr MPARAM MPVOID = nullptr;
inline MPARAM MPFROMP(const void* p) { return const_cast<void*>(p); }
inline MPARAM MPFROMHWND(HWND h) { return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(h)); }
inline MPARAM MPFROMLONG(ULONG l) { return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(l)); }
inline MPARAM MPFROMSHORT(USHORT s) { return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(s)); }
inline MPARAM MPFROM2SHORT(USHORT lo, USHORT hi)
{
    return reinterpret_cast<MPARAM>(static_cast<uintptr_t>(static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16)));
}
inline MPARAM MPFROMSH2CH(USHORT s, UCHAR c1, UCHAR c2)
{
    return MPFROMLONG(static_cast<ULONG>(s) | (static_cast<ULONG>(c1) << 16) | (static_cast<ULONG>(c2) << 24));
}
inline PVOID PVOIDFROMMP(MPARAM mp) { return mp; }
inline HWND HWNDFROMMP(MPARAM mp) { return static_cast<HWND>(reinterpret_cast<uintptr_t>(mp)); }
inline ULONG LONGFROMMP(MPARAM mp) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp)); }
inline USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(mp)); }
inline USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(mp) >> 16); }
inline UCHAR CHAR1FROMMP(MPARAM mp) { return static_cast<UCHAR>(reinterpret_cast<uintptr_t>(mp)); }
inline UCHAR CHAR2FROMMP(MPARAM mp) { return static_cast<UCHAR>(reinterpret_cast<uintptr_t>(mp) >> 8); }
inline UCHAR CHAR3FROMMP(MPARAM mp) { return static_cast<UCHAR>(reinterpret_cast<uintptr_t>(mp) >> 16); }
inline UCHAR CHAR4FROMMP(MPARAM mp) { return static_cast<UCHAR>(reinterpret_cast<uintptr_t>(mp) >> 24); }

inline MRESULT MRFROMP(const void* p) { return const_cast<void*>(p); }
inline MRESULT MRFROMLONG(ULONG l) { return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(l)); }
inline MRESULT MRFROMSHORT(USHORT s) { return reinterpret_cast<MRESULT>(static_cast<uintptr_t>(s)); }
inline MRESULT MRFROM2SHORT(USHORT lo, USHORT hi) { return MPFROM2SHORT(lo, hi); }
inline ULONG LONGFROMMR(MRESULT mr) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(mr)); }
inline USHORT SHORT1FROMMR(MRESULT mr) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(mr)); }
inline USHORT SHORT2FROMMR(MRESULT mr) { return static_cast<USHORT>(reinterpret_cast<uintptr_t>(mr) >> 16); }
inline PVOID PVOIDFROMMR(MRESULT mr) { return mr; }
