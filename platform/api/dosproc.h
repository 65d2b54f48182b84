// Control-program API: child sessions, their termination queues, the pipes
// that carry a child's output, and the process and thread information blocks.
//
// A session is a child process. It is started with an argument vector split
// from the argument string (never through a shell), in its own process group,
// with standard input from /dev/null. The working directory and the
// redirection of standard output and standard error apply to the child only;
// the caller's own directory and handles are never touched.
#pragma once

#include "platform/api/base.h"
#include "platform/api/dos.h"

// ---------------------------------------------------------------------------
// Return codes of this part of the API (values of our own).
constexpr APIRET ERROR_QUE_INVALID_NAME = 1330;
constexpr APIRET ERROR_QUE_DUPLICATE = 1331;
constexpr APIRET ERROR_QUE_NAME_NOT_EXIST = 1332;
constexpr APIRET ERROR_QUE_INVALID_HANDLE = 1333;
constexpr APIRET ERROR_QUE_EMPTY = 1334;
constexpr APIRET ERROR_QUE_INVALID_PRIORITY = 1335;
constexpr APIRET ERROR_SMG_SESSION_NOT_FOUND = 1340;
constexpr APIRET ERROR_SMG_INVALID_START_DATA = 1341;
constexpr APIRET ERROR_SMG_START_FAILED = 1342;
constexpr APIRET ERROR_PIPE_FAILED = 1343;

// ---------------------------------------------------------------------------
// Queues. Names have the form "\QUEUES\name" (at most 127 characters). The
// creator reads; the system writes the termination record of a related
// child session into the queue that the start data names.
constexpr ULONG QUE_FIFO = 0;
constexpr ULONG QUE_LIFO = 1;
constexpr ULONG QUE_PRIORITY = 2;
constexpr ULONG QUE_CONVERT_ADDRESS = 4;  // accepted; addresses need no conversion here

constexpr ULONG QUEUE_NAME_MAX = 127;

struct REQUESTDATA {
    PID pid;      // process that wrote the element
    ULONG ulData; // request word given by the writer
};
using PREQUESTDATA = REQUESTDATA*;

APIRET DosCreateQueue(HQUEUE* phq, ULONG flags, PCSZ pszName);
APIRET DosCloseQueue(HQUEUE hq);
APIRET DosWriteQueue(HQUEUE hq, ULONG ulRequest, ULONG cbData, PVOID pbData, ULONG ulPriority);
// Takes the first element (element code 0; others are treated alike).
// DCWW_WAIT blocks until there is one; DCWW_NOWAIT returns ERROR_QUE_EMPTY.
// A queue closed while a reader waits makes the read fail with
// ERROR_QUE_INVALID_HANDLE. hsem is accepted and not used.
APIRET DosReadQueue(HQUEUE hq, PREQUESTDATA pRequest, PULONG pcbData, PVOID* ppbuf, ULONG ulElement,
                    ULONG fWait, PBYTE pbPriority, HEV hsem);
APIRET DosPurgeQueue(HQUEUE hq);
APIRET DosQueryQueue(HQUEUE hq, PULONG pcbEntries);

// ---------------------------------------------------------------------------
// Sessions.
constexpr USHORT SSF_RELATED_INDEPENDENT = 0;
constexpr USHORT SSF_RELATED_CHILD = 1;
constexpr USHORT SSF_FGBG_FORE = 0;
constexpr USHORT SSF_FGBG_BACK = 1;
constexpr USHORT SSF_TRACEOPT_NONE = 0;
constexpr USHORT SSF_INHERTOPT_SHELL = 0;
constexpr USHORT SSF_INHERTOPT_PARENT = 1;
constexpr USHORT SSF_TYPE_DEFAULT = 0;
constexpr USHORT SSF_TYPE_FULLSCREEN = 1;
constexpr USHORT SSF_TYPE_WINDOWABLEVIO = 2;
constexpr USHORT SSF_TYPE_PM = 3;

constexpr ULONG STOP_SESSION_SPECIFIED = 0;
constexpr ULONG STOP_SESSION_ALL = 1;

// Length of the start data up to and including SessionType, as a caller
// states it in Length.
constexpr USHORT STARTDATA_LENGTH = 32;

struct STARTDATA {
    USHORT Length;       // STARTDATA_LENGTH or more
    USHORT Related;      // SSF_RELATED_*: only related children report to TermQ
    USHORT FgBg;         // SSF_FGBG_*: recorded
    USHORT TraceOpt;     // recorded
    PCSZ PgmTitle;       // recorded
    PCSZ PgmName;        // program path; without '/' it is searched in PATH
    PCSZ PgmInputs;      // argument string: split at blanks, "double-quoted parts" stay whole
    PCSZ TermQ;          // name of the queue for the termination record, or null
    PCSZ Environment;    // "a=b\0c=d\0\0", or null to inherit the caller's environment
    USHORT InheritOpt;   // recorded
    USHORT SessionType;  // SSF_TYPE_*: recorded
    // Fields of this layer, read whatever Length says (zero them when unused).
    PCSZ WorkingDir;     // the child's working directory; null or empty: the caller's
    HFILE OutputHandle;  // standard output and standard error of the child; 0: the caller's
};
using PSTARTDATA = STARTDATA*;

// The element a related child session leaves in its termination queue when it
// ends: request word 0, data pointing to this record. The reader frees it
// with DosFreeMem. A child that died of a signal reports 128 + the signal.
struct SESSIONEND {
    USHORT idSession;  // low 16 bits of the session id
    USHORT usResult;   // the program's result code
};

// A start failure returns an error mapped from the host's error: a missing
// program ERROR_FILE_NOT_FOUND, a working directory that cannot be entered
// ERROR_PATH_NOT_FOUND, a program that may not be run ERROR_ACCESS_DENIED, ...
APIRET DosStartSession(const STARTDATA* psd, PULONG pidSession, PID* ppid);
// Asks the session's process group to end (SIGTERM) and forces it
// (SIGKILL) after SESSION_STOP_GRACE_MS if it has not ended by then. Never
// waits. A session whose termination record was read, or that has ended
// without a queue, is no longer known: ERROR_SMG_SESSION_NOT_FOUND.
APIRET DosStopSession(ULONG scope, ULONG idSession);
constexpr ULONG SESSION_STOP_GRACE_MS = 2000;

// ---------------------------------------------------------------------------
// Anonymous pipes and reading/writing/closing file handles.
APIRET DosCreatePipe(HFILE* phfRead, HFILE* phfWrite, ULONG cb);
APIRET DosRead(HFILE hf, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
APIRET DosWrite(HFILE hf, const void* pBuffer, ULONG cbWrite, PULONG pcbActual);
APIRET DosClose(HFILE hf);

// ---------------------------------------------------------------------------
// Information blocks of the calling thread and its process.
struct TIB {
    TID tib_ordinal;  // the thread's ordinal, 1 for the main thread
};
struct PIB {
    PID pib_ulpid;
    PID pib_ulppid;
};
using PTIB = TIB*;
using PPIB = PIB*;

// Both pointers stay valid for the life of the calling thread.
APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib);
