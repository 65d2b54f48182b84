// The spooler: the print queues and printers the print server knows.
//
// Both calls fill the caller's buffer with records followed by the strings
// (and, for queues, the driver data) they point to, so that one block holds
// everything. The size protocol takes two calls: with no buffer (or one too
// small) the call reports the bytes it needs in *pcbNeeded and the number of
// records in *pcTotal; with a buffer it fills as many whole records as fit,
// reports them in *pcReturned and returns ERROR_MORE_DATA when some did not
// fit (the server's list may have grown between the calls).
//
// Each queue is one destination of the print server; each printer the
// device behind it. Printers that other hosts announce on the network are
// not listed, only what the server has. Without a server both lists are
// empty; a server that does not answer is given up after a few seconds.
#pragma once

#include "platform/api/base.h"
#include "platform/api/dev.h"
#include "platform/api/dos.h"
#include "platform/api/dosfile.h"
#include "platform/api/dosipc.h"

// Results: NO_ERROR, ERROR_INVALID_PARAMETER, ERROR_INVALID_LEVEL (dosfile.h)
// and ERROR_MORE_DATA (dosipc.h).
using SPLERR = ULONG;

// A queue at level 3.
struct PRQINFO3 {
    PSZ pszName;        // the queue name ("name" or "name/instance")
    USHORT uPriority;
    USHORT uStartTime;
    USHORT uUntilTime;
    USHORT fsType;
    PSZ pszSepFile;
    PSZ pszPrProc;
    PSZ pszParms;
    PSZ pszComment;     // the server's description of the queue
    USHORT fsStatus;    // PRQ3_*
    USHORT cJobs;
    PSZ pszPrinters;    // the printers of the queue, separated by commas
    PSZ pszDriverName;  // "driver.device": "CUPS." and the printer's make and model
    PDRIVDATA pDriverData;  // the queue's default job properties (a JOBPROPS)
};
using PPRQINFO3 = PRQINFO3*;

constexpr USHORT PRQ3_PAUSED = 0x0001;
constexpr USHORT PRQ3_PENDING = 0x0002;

// A printer (device) at level 3.
struct PRDINFO3 {
    PSZ pszPrinterName;
    PSZ pszUserName;    // the owner of the job being printed; empty
    PSZ pszLogAddr;     // the device the printer writes to (its URI)
    USHORT uJobId;
    USHORT fsStatus;
    PSZ pszStatus;
    PSZ pszComment;
    PSZ pszDrivers;     // the driver names of the printer, separated by commas
    USHORT time;
    USHORT usTimeOut;
};
using PPRDINFO3 = PRDINFO3*;

// pszComputerName must be null or empty (the local server); ulLevel 3.
SPLERR SplEnumQueue(PSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf, PULONG pcReturned, PULONG pcTotal,
                    PULONG pcbNeeded, PVOID pReserved);
SPLERR SplEnumDevice(PSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf, PULONG pcReturned,
                     PULONG pcTotal, PULONG pcbNeeded, PVOID pReserved);
