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
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_INTERRUPT = 95;
constexpr APIRET ERROR_TOO_MANY_SEMAPHORES = 100;
constexpr APIRET ERROR_SEM_TIMEOUT = 121;
constexpr APIRET ERROR_INVALID_NAME = 123;
constexpr APIRET ERROR_MOD_NOT_FOUND = 126;
constexpr APIRET ERROR_SEM_NOT_FOUND = 187;
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;
constexpr APIRET ERROR_DUPLICATE_NAME = 285;
constexpr APIRET ERROR_TOO_MANY_HANDLES = 290;
constexpr APIRET ERROR_NOT_OWNER = 288;
constexpr APIRET ERROR_ALREADY_POSTED = 299;
constexpr APIRET ERROR_ALREADY_RESET = 300;
constexpr APIRET ERROR_SEM_BUSY = 301;
constexpr APIRET ERROR_INVALID_THREADID = 309;
constexpr APIRET ERROR_TIMEOUT = 640;

constexpr ULONG SEM_INDEFINITE_WAIT = 0xFFFFFFFF;
constexpr ULONG SEM_IMMEDIATE_RETURN = 0;

// ---------------------------------------------------------------------------
// Threads. Thread ordinals start with 1 for the main thread.
using PFNTHREAD = void (*)(void* arg);
constexpr ULONG CREATE_READY = 0;
constexpr ULONG CREATE_SUSPENDED = 1;
constexpr ULONG DCWW_WAIT = 0;
constexpr ULONG DCWW_NOWAIT = 1;

// The stack size is recorded as given; the real thread gets at least the
// host's minimum.
APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, void* arg, ULONG flags, ULONG cbStack);
APIRET DosWaitThread(PTID ptid, ULONG option);
APIRET DosSuspendThread(TID tid);
APIRET DosResumeThread(TID tid);
TID DosQueryCurrentThreadId();
APIRET DosEnterCritSec();
APIRET DosExitCritSec();

// ---------------------------------------------------------------------------
// Semaphores. Names have the form "\SEM32\name".
constexpr ULONG DC_SEM_SHARED = 0x01;
constexpr ULONG DCMW_WAIT_ANY = 0x02;
constexpr ULONG DCMW_WAIT_ALL = 0x04;

struct SEMRECORD {
    HSEM hsemCur;
    ULONG ulUser;
};
using PSEMRECORD = SEMRECORD*;

APIRET DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL fState);
APIRET DosOpenEventSem(PCSZ pszName, PHEV phev);
APIRET DosCloseEventSem(HEV hev);
APIRET DosPostEventSem(HEV hev);
APIRET DosResetEventSem(HEV hev, PULONG pulPostCt);
APIRET DosWaitEventSem(HEV hev, ULONG ulTimeout);
APIRET DosQueryEventSem(HEV hev, PULONG pulPostCt);

APIRET DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState);
APIRET DosOpenMutexSem(PCSZ pszName, PHMTX phmtx);
APIRET DosCloseMutexSem(HMTX hmtx);
APIRET DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout);
APIRET DosReleaseMutexSem(HMTX hmtx);

APIRET DosCreateMuxWaitSem(PCSZ pszName, PHMUX phmux, ULONG cSemRec, PSEMRECORD pSemRec, ULONG flAttr);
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

constexpr ULONG QSV_MS_COUNT = 14;
constexpr ULONG QSV_NUMPROCESSORS = 26;

APIRET DosSleep(ULONG msec);
APIRET DosGetDateTime(PDATETIME pdt);
APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf);

// The tone sounds on the native display; every beep is also recorded.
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
// Resource modules.
APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, PHMODULE phmod);
APIRET DosFreeModule(HMODULE hmod);
APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PSZ pch);
