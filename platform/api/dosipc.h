// Control-program API: named pipes and shared memory.
//
// Named pipes are Unix-domain sockets in a private per-user directory; both
// ends check that the peer runs under the same user. Every message of a
// message pipe travels as one packet, so message boundaries survive and a
// message is written whole or not at all. A pipe name is "\PIPE\name"
// (at most 127 characters); names on other machines are refused.
//
// Shared memory blocks are POSIX shared memory objects (mode 0600) named
// "\SHAREMEM\name"; unnamed blocks are shared with child processes only.
// Shared and private blocks are freed with DosFreeMem (dos.h).
#pragma once

#include "platform/api/dos.h"

// ---------------------------------------------------------------------------
// Return codes of pipes and shared memory.
constexpr APIRET ERROR_BAD_NETPATH = 53;
constexpr APIRET ERROR_OUT_OF_STRUCTURES = 84;
constexpr APIRET ERROR_BROKEN_PIPE = 109;
constexpr APIRET ERROR_ALREADY_EXISTS = 183;
constexpr APIRET ERROR_BAD_PIPE = 230;
constexpr APIRET ERROR_PIPE_BUSY = 231;
constexpr APIRET ERROR_NO_DATA = 232;
constexpr APIRET ERROR_PIPE_NOT_CONNECTED = 233;
constexpr APIRET ERROR_MORE_DATA = 234;

// ---------------------------------------------------------------------------
// Named pipes.
using PHPIPE = HPIPE*;

constexpr ULONG CCHMAXPIPENAME = 128;     // with the terminating zero
constexpr ULONG CBMAXPIPEMESSAGE = 65535; // longest message of a message pipe

// Pipe mode: instance count in the low byte (255: unlimited) and these bits.
constexpr ULONG NP_WAIT = 0x0000;
constexpr ULONG NP_NOWAIT = 0x8000;
constexpr ULONG NP_END_CLIENT = 0x0000;
constexpr ULONG NP_END_SERVER = 0x4000;
constexpr ULONG NP_TYPE_BYTE = 0x0000;
constexpr ULONG NP_TYPE_MESSAGE = 0x0400;
constexpr ULONG NP_READMODE_BYTE = 0x0000;
constexpr ULONG NP_READMODE_MESSAGE = 0x0100;
constexpr ULONG NP_ICOUNT = 0x00FF;
constexpr ULONG NP_UNLIMITED_INSTANCES = 0x00FF;

// Server open mode: the direction seen from the server.
constexpr ULONG NP_ACCESS_INBOUND = 0x0001;  // the server reads, the client writes
constexpr ULONG NP_ACCESS_OUTBOUND = 0x0002; // the server writes, the client reads
constexpr ULONG NP_ACCESS_DUPLEX = 0x0003;
constexpr ULONG NP_NOINHERIT = 0x0000;
constexpr ULONG NP_INHERIT = 0x0010; // accepted; pipe handles are never inherited here
constexpr ULONG NP_WRITEBEHIND = 0x0000;
constexpr ULONG NP_NOWRITEBEHIND = 0x0020;

// Pipe states reported by DosPeekNPipe.
constexpr ULONG NP_STATE_DISCONNECTED = 1;
constexpr ULONG NP_STATE_LISTENING = 2;
constexpr ULONG NP_STATE_CONNECTED = 3;
constexpr ULONG NP_STATE_CLOSING = 4;

// Time-outs of DosCreateNPipe and DosWaitNPipe.
constexpr ULONG NP_DEFAULT_WAIT = 0; // the pipe's default: 50 ms
constexpr ULONG NP_INDEFINITE_WAIT = 0xFFFFFFFF;

struct AVAILDATA {
    ULONG cbpipe;    // bytes waiting in the pipe
    ULONG cbmessage; // bytes left of the current message (message pipes)
};
using PAVAILDATA = AVAILDATA*;

// Server end. Each call creates one instance of the named pipe; an instance
// accepts a client from its creation on and after each DosConnectNPipe.
APIRET DosCreateNPipe(PCSZ pszName, PHPIPE phpipe, ULONG openMode, ULONG pipeMode, ULONG cbOutbuf,
                      ULONG cbInbuf, ULONG msec);
APIRET DosConnectNPipe(HPIPE hpipe);
APIRET DosDisConnectNPipe(HPIPE hpipe);

// Client end: opens a free instance for reading and writing. The handle
// starts in blocking mode and byte read mode.
APIRET DosOpenNPipe(PCSZ pszName, PHPIPE phpipe);
// Waits until an instance of the named pipe is free to be opened.
APIRET DosWaitNPipe(PCSZ pszName, ULONG msec);

// Either end.
APIRET DosReadNPipe(HPIPE hpipe, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
APIRET DosWriteNPipe(HPIPE hpipe, const void* pBuffer, ULONG cbWrite, PULONG pcbActual);
APIRET DosTransactNPipe(HPIPE hpipe, const void* pOutbuf, ULONG cbOut, PVOID pInbuf, ULONG cbIn,
                        PULONG pcbRead);
APIRET DosPeekNPipe(HPIPE hpipe, PVOID pBuffer, ULONG cbBuffer, PULONG pcbActual, PAVAILDATA pAvail,
                    PULONG pulState);
APIRET DosQueryNPHState(HPIPE hpipe, PULONG pulState);
// Only NP_NOWAIT and NP_READMODE_MESSAGE change; other bits are ignored.
APIRET DosSetNPHState(HPIPE hpipe, ULONG state);
// Returns once the other end has read everything written so far.
APIRET DosResetBuffer(HPIPE hpipe);
// Attaches an event semaphore (dos.h) that is posted whenever data or room
// arrives at this end or the other end closes; 0 detaches it. The key is
// kept with it.
APIRET DosSetNPipeSem(HPIPE hpipe, HEV hev, ULONG key);
APIRET DosCloseNPipe(HPIPE hpipe);

// ---------------------------------------------------------------------------
// Shared memory. Attributes are the PAG_* flags of dos.h and these.
constexpr ULONG OBJ_GIVEABLE = 0x0100;
constexpr ULONG OBJ_GETTABLE = 0x0200;
constexpr ULONG CCHMAXSHAREMEMNAME = 260; // with the terminating zero

// With a null name the block is unnamed (giveable and gettable blocks are
// shared with child processes).
APIRET DosAllocSharedMem(PVOID* ppb, PCSZ pszName, ULONG cb, ULONG flag);
// Maps an existing named block; a block this process already holds comes
// back at the same address. Each success needs its own DosFreeMem.
APIRET DosGetNamedSharedMem(PVOID* ppb, PCSZ pszName, ULONG flag);
