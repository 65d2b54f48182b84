// Control-program API: threads, semaphores, time, system information, beep,
// memory and resource modules. Child processes are in dosproc.h; pipes and
// shared memory in dosipc.h.
#pragma once

#include "platform/api/base.h"

// ---------------------------------------------------------------------------
// Return codes.
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_HANDLE = 6;
constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr APIRET ERROR_BAD_FORMAT = 11;
constexpr APIRET ERROR_BAD_LENGTH = 24;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_NOT_FROZEN = 90;
constexpr APIRET ERROR_INTERRUPT = 95;
constexpr APIRET ERROR_TOO_MANY_SEMAPHORES = 100;
constexpr APIRET ERROR_TOO_MANY_SEM_REQUESTS = 103;
constexpr APIRET ERROR_SEM_OWNER_DIED = 105;
constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
constexpr APIRET ERROR_SEM_TIMEOUT = 121;
constexpr APIRET ERROR_INVALID_NAME = 123;
constexpr APIRET ERROR_MOD_NOT_FOUND = 126;
constexpr APIRET ERROR_MAX_THRD_REACHED = 164;
constexpr APIRET ERROR_SEM_NOT_FOUND = 187;
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;
constexpr APIRET ERROR_DUPLICATE_HANDLE = 284;
constexpr APIRET ERROR_DUPLICATE_NAME = 285;
constexpr APIRET ERROR_EMPTY_MUXWAIT = 286;
constexpr APIRET ERROR_NOT_OWNER = 288;
constexpr APIRET ERROR_TOO_MANY_HANDLES = 290;
constexpr APIRET ERROR_WRONG_TYPE = 292;
constexpr APIRET ERROR_THREAD_NOT_TERMINATED = 294;
constexpr APIRET ERROR_TOO_MANY_POSTS = 298;
constexpr APIRET ERROR_ALREADY_POSTED = 299;
constexpr APIRET ERROR_ALREADY_RESET = 300;
constexpr APIRET ERROR_SEM_BUSY = 301;
constexpr APIRET ERROR_INVALID_THREADID = 309;
constexpr APIRET ERROR_INVALID_FREQUENCY = 395;
constexpr APIRET ERROR_CRITSEC_UNDERFLOW = 485;
constexpr APIRET ERROR_TIMEOUT = 640;

constexpr ULONG SEM_INDEFINITE_WAIT = 0xFFFFFFFF;
constexpr ULONG SEM_IMMEDIATE_RETURN = 0;

// ---------------------------------------------------------------------------
// Threads.
//
// Every thread of the process has an ordinal (TID): the main thread is 1,
// later threads get increasing ordinals that are never reused. A thread not
// created by DosCreateThread gets its ordinal the first time it asks for it
// (or uses a mutex, which records its owner by ordinal).
using PFNTHREAD = void (*)(void* arg);
constexpr ULONG CREATE_READY = 0;
constexpr ULONG CREATE_SUSPENDED = 1;
constexpr ULONG DCWW_WAIT = 0;
constexpr ULONG DCWW_NOWAIT = 1;

// The stack size is recorded as given; the real thread gets a floor that the
// layer's own code needs (see AutoQueryThreadStack).
APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, void* arg, ULONG flags, ULONG cbStack);
// Waits for a thread made by DosCreateThread to end; *ptid 0 waits for any
// such thread and returns its ordinal in *ptid. A thread that has ended is
// reported to one wait, after which its ordinal is invalid.
APIRET DosWaitThread(PTID ptid, ULONG option);
// Suspension is not counted: one resume undoes any number of suspends. A
// thread inside one of the layer's calls is parked when it leaves the call
// (or at once if it is blocked in it); elsewhere it stops where it is, so
// never suspend a thread that holds a lock the caller needs.
APIRET DosSuspendThread(TID tid);
APIRET DosResumeThread(TID tid);
TID DosQueryCurrentThreadId();
// The critical section holds back every semaphore call of the other threads
// of the process until the owner leaves it; it nests. It does not stop
// threads that make no semaphore calls.
APIRET DosEnterCritSec();
APIRET DosExitCritSec();

// ---------------------------------------------------------------------------
// Semaphores. Named semaphores ("\SEM32\name", case-insensitive) live in a
// name table of this process: there is no sharing between processes here.
// Opening a name or handle again gives the same handle and counts an open;
// the semaphore goes away with its last close.
constexpr ULONG DC_SEM_SHARED = 0x01;
constexpr ULONG DCMW_WAIT_ANY = 0x02;
constexpr ULONG DCMW_WAIT_ALL = 0x04;
constexpr ULONG CCHMAXSEMNAME = 255;   // longest name, prefix included
constexpr ULONG MAXMUXMEMBERS = 64;    // members of one multiple-wait semaphore

struct SEMRECORD {
    HSEM hsemCur;
    ULONG ulUser;
};
using PSEMRECORD = SEMRECORD*;

APIRET DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL fState);
// With a null name the handle in *phev is opened again.
APIRET DosOpenEventSem(PCSZ pszName, PHEV phev);
APIRET DosCloseEventSem(HEV hev);
APIRET DosPostEventSem(HEV hev);
APIRET DosResetEventSem(HEV hev, PULONG pulPostCt);
APIRET DosWaitEventSem(HEV hev, ULONG ulTimeout);
APIRET DosQueryEventSem(HEV hev, PULONG pulPostCt);

// Mutexes are recursive and owned by a thread. When the owner ends without
// releasing, the next request gets the mutex with ERROR_SEM_OWNER_DIED.
APIRET DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState);
APIRET DosOpenMutexSem(PCSZ pszName, PHMTX phmtx);
APIRET DosCloseMutexSem(HMTX hmtx);
APIRET DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout);
APIRET DosReleaseMutexSem(HMTX hmtx);
APIRET DosQueryMutexSem(HMTX hmtx, PID* ppid, PTID ptid, PULONG pulCount);

// Members are all event or all mutex semaphores. A member closed while
// listed stays in the list (its handle invalid, no longer postable) until it
// is deleted from the list or the list is closed. A wait-any returns the user
// value of the first satisfied member in the order they were added; a
// wait-all returns the user value of the last member.
APIRET DosCreateMuxWaitSem(PCSZ pszName, PHMUX phmux, ULONG cSemRec, PSEMRECORD pSemRec, ULONG flAttr);
APIRET DosOpenMuxWaitSem(PCSZ pszName, PHMUX phmux);
APIRET DosCloseMuxWaitSem(HMUX hmux);
APIRET DosAddMuxWaitSem(HMUX hmux, PSEMRECORD pSemRec);
APIRET DosDeleteMuxWaitSem(HMUX hmux, HSEM hSem);
APIRET DosWaitMuxWaitSem(HMUX hmux, ULONG ulTimeout, PULONG pulUser);

// ---------------------------------------------------------------------------
// Time and system information.
struct DATETIME {
    UCHAR hours;
    UCHAR minutes;
    UCHAR seconds;
    UCHAR hundredths;
    UCHAR day;
    UCHAR month;
    USHORT year;
    SHORT timezone;
    UCHAR weekday;
};
using PDATETIME = DATETIME*;

// DosQuerySysInfo indices; each fills one ULONG.
constexpr ULONG QSV_MAX_PATH_LENGTH = 1;
constexpr ULONG QSV_MS_COUNT = 14;         // milliseconds since boot, wraps
constexpr ULONG QSV_TIME_LOW = 15;         // seconds since 1970, low word
constexpr ULONG QSV_TIME_HIGH = 16;        // and high word
constexpr ULONG QSV_TOTPHYSMEM = 17;       // bytes, capped at 0xFFFFFFFF
constexpr ULONG QSV_NUMPROCESSORS = 26;
constexpr ULONG QSV_MAX = 26;              // indices without a value give 0

APIRET DosSleep(ULONG msec);
// Local time; timezone is minutes west of UTC, weekday 0 is Sunday.
APIRET DosGetDateTime(PDATETIME pdt);
APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf);

// The tone sounds on the native display; every beep is also recorded (see
// AutoQueryBeeps). Without a display it returns at once.
constexpr ULONG BEEP_MIN_FREQUENCY = 37;
constexpr ULONG BEEP_MAX_FREQUENCY = 32767;
APIRET DosBeep(ULONG frequency, ULONG duration);

// ---------------------------------------------------------------------------
// Memory. Blocks are zero-filled and always committed; the access flags are
// checked, and private blocks are readable and writable whatever they say.
constexpr APIRET ERROR_INVALID_ADDRESS = 487;
constexpr ULONG PAG_READ = 0x0001;
constexpr ULONG PAG_WRITE = 0x0002;
constexpr ULONG PAG_EXECUTE = 0x0004;
constexpr ULONG PAG_COMMIT = 0x0010;
APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flag);
// Frees a private block, or this process's access to a shared one (dosipc.h).
APIRET DosFreeMem(PVOID pb);

// ---------------------------------------------------------------------------
// Resource modules. A name with a '/' is a path; a bare file name is looked up
// in the program's directory. A missing, unreadable or damaged module loads as
// handle 0 with an error code (ERROR_BAD_FORMAT for a damaged one).
APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, PHMODULE phmod);
APIRET DosFreeModule(HMODULE hmod);
APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PSZ pch);
