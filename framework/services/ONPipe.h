// Named pipes: the client and the server end.
#pragma once

#include "framework/core/OBitFlag.h"
#include "framework/services/OSemaphore.h"
#include "platform/api/dosipc.h"

// Pipe mode and server open mode, passed to the system unchanged.
class ONPMode : public OBitFlag {
public:
    constexpr ONPMode(ULONG value = 0) : OBitFlag(value) {}
    constexpr ONPMode(const OBitFlag& flags) : OBitFlag(flags) {}
};

class ONPSOpenMode : public OBitFlag {
public:
    constexpr ONPSOpenMode(ULONG value = 0) : OBitFlag(value) {}
    constexpr ONPSOpenMode(const OBitFlag& flags) : OBitFlag(flags) {}
};

// Results are the system's codes cut to 8 bits unless stated otherwise.
class ONPipe {
public:
    // The system's pipe states.
    enum State : UCHAR { disconnected = 1, listening = 2, connected = 3, closing = 4 };

    static constexpr ONPMode waitMode{NP_WAIT};
    static constexpr ONPMode noWaitMode{NP_NOWAIT};
    static constexpr ONPMode endClient{NP_END_CLIENT};
    static constexpr ONPMode endServer{NP_END_SERVER};
    static constexpr ONPMode typeByte{NP_TYPE_BYTE};
    static constexpr ONPMode typeMessage{NP_TYPE_MESSAGE};
    static constexpr ONPMode readModeByte{NP_READMODE_BYTE};
    static constexpr ONPMode readModeMessage{NP_READMODE_MESSAGE};

    ONPipe() = default;
    virtual ~ONPipe();
    ONPipe(const ONPipe&) = delete;
    ONPipe& operator=(const ONPipe&) = delete;

    virtual UCHAR open() = 0;
    UCHAR close();

    UCHAR queryPipeState(State* state);
    // -1 for an unlimited pipe.
    UCHAR queryInstanceCount(int* count);
    UCHAR queryCurrentMessageByteCount(ULONG* count);
    UCHAR queryCurrentMessageData(void* buffer, ULONG size, ULONG* count);
    // The error of the last close or query, once; then 0.
    UCHAR getLastError();

    UCHAR read(void* buffer, ULONG size, ULONG* count);
    UCHAR write(const void* buffer, ULONG size, ULONG* count);
    UCHAR transact(const void* out, ULONG outSize, void* in, ULONG inSize, ULONG* count);
    UCHAR resetBuffer();
    UCHAR setMode(const ONPMode& mode);
    APIRET queryMode(ONPMode& mode);
    // The semaphore is posted whenever data or room arrives, so another
    // thread can wait for the pipe.
    UCHAR setSem(OEventSem& sem, ULONG key);

protected:
    UCHAR remember(APIRET rc);
    UCHAR peek(void* buffer, ULONG size, ULONG* count, AVAILDATA* avail, ULONG* state);

    HPIPE handle = 0;
    UCHAR lastError = 0;
};

class ONPipeClient : public ONPipe {
public:
    ONPipeClient() = default;
    // `server` null: the local machine.
    ONPipeClient(const char* server, const char* pipe, const ONPMode& mode);

    UCHAR open() override { return 1; }
    UCHAR open(const char* server, const char* pipe);
    UCHAR open(const char* server, const char* pipe, const ONPMode& mode);
    UCHAR wait(const char* server, const char* pipe);
    UCHAR wait(const char* server, const char* pipe, ULONG timeout);
};

class ONPipeServer : public ONPipe {
public:
    ONPipeServer() = default;
    ONPipeServer(const char* name, const ONPSOpenMode& openMode, const ONPMode& pipeMode, ULONG instances,
                 ULONG outBufferSize, ULONG inBufferSize);

    UCHAR create(const char* name, const ONPSOpenMode& openMode, const ONPMode& pipeMode, ULONG instances,
                 ULONG outBufferSize, ULONG inBufferSize);
    UCHAR connect();
    UCHAR disconnect();
    UCHAR open() override { return 1; }
};
