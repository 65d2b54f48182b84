/*
 * ONPipe holds one handle and a stored error byte; the client opens an existing pipe by name and
 * the server creates one. Every result is the system code cut to 8 bits. Only close, the
 * peek-based queries and queryInstanceCount store it for getLastError, while reads, writes and
 * mode calls just return it. Opening or creating closes a previously held pipe only after the new
 * one succeeds.
 */
#include "framework/services/ONPipe.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the low 8 bits, so a code of 300 is returned as 44.
UCHAR cut(APIRET rc)
{
    return static_cast<UCHAR>(rc);
}

// "\PIPE\name" or "\\server\PIPE\name". A name that does not fit is
// refused, never cut.
UCHAR pipeName(const char* server, const char* pipe, char (&name)[CCHMAXPIPENAME])
{
    if (!pipe)
        return cut(ERROR_INVALID_PARAMETER);
    // Server "host" and pipe "data" give "\\host\PIPE\data"; the doubled backslashes in the format
    // strings are C escapes.
    int n = server ? std::snprintf(name, sizeof name, "\\\\%s\\PIPE\\%s", server, pipe)
                   : std::snprintf(name, sizeof name, "\\PIPE\\%s", pipe);
    return n < 0 || static_cast<size_t>(n) >= sizeof name ? cut(ERROR_OUT_OF_STRUCTURES) : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// ONPipe

ONPipe::~ONPipe()
{
    close();
}

UCHAR ONPipe::remember(APIRET rc)
{
    lastError = cut(rc);
    return lastError;
}

UCHAR ONPipe::close()
{
    // Handle 0 is refused without touching lastError; otherwise the handle is cleared even when
    // the system close fails.
    if (!handle)
        return cut(ERROR_INVALID_HANDLE);
    UCHAR rc = remember(DosCloseNPipe(handle));
    handle = 0;
    return rc;
}

UCHAR ONPipe::peek(void* buffer, ULONG size, ULONG* count, AVAILDATA* avail, ULONG* state)
{
    // Locals receive every result, so each out parameter may be null.
    ULONG got = 0, st = 0;
    AVAILDATA av{};
    UCHAR rc = remember(DosPeekNPipe(handle, buffer, size, &got, &av, &st));
    if (count)
        *count = got;
    if (avail)
        *avail = av;
    if (state)
        *state = st;
    return rc;
}

UCHAR ONPipe::queryPipeState(State* state)
{
    ULONG st = 0;
    // A peek of zero bytes with a null buffer reads only the state.
    UCHAR rc = peek(nullptr, 0, nullptr, nullptr, &st);
    if (rc == NO_ERROR && state)
        *state = static_cast<State>(st);
    return rc;
}

UCHAR ONPipe::queryInstanceCount(int* count)
{
    ULONG st = 0;
    UCHAR rc = remember(DosQueryNPHState(handle, &st));
    if (rc == NO_ERROR && count) {
        // NP_ICOUNT keeps the instance-count byte; the unlimited marker becomes -1.
        ULONG instances = st & NP_ICOUNT;
        *count = instances == NP_UNLIMITED_INSTANCES ? -1 : static_cast<int>(instances);
    }
    return rc;
}

UCHAR ONPipe::queryCurrentMessageByteCount(ULONG* count)
{
    AVAILDATA avail{};
    UCHAR rc = peek(nullptr, 0, nullptr, &avail, nullptr);
    if (rc == NO_ERROR && count)
        *count = avail.cbmessage;
    return rc;
}

UCHAR ONPipe::queryCurrentMessageData(void* buffer, ULONG size, ULONG* count)
{
    return peek(buffer, size, count, nullptr, nullptr);
}

UCHAR ONPipe::getLastError()
{
    // Read and clear: a second call returns 0 until another recorded call fails.
    UCHAR rc = lastError;
    lastError = 0;
    return rc;
}

UCHAR ONPipe::read(void* buffer, ULONG size, ULONG* count)
{
    return cut(DosReadNPipe(handle, buffer, size, count));
}

UCHAR ONPipe::write(const void* buffer, ULONG size, ULONG* count)
{
    return cut(DosWriteNPipe(handle, buffer, size, count));
}

UCHAR ONPipe::transact(const void* out, ULONG outSize, void* in, ULONG inSize, ULONG* count)
{
    return cut(DosTransactNPipe(handle, out, outSize, in, inSize, count));
}

UCHAR ONPipe::resetBuffer()
{
    return cut(DosResetBuffer(handle));
}

UCHAR ONPipe::setMode(const ONPMode& mode)
{
    return cut(DosSetNPHState(handle, mode()));
}

APIRET ONPipe::queryMode(ONPMode& mode)
{
    ULONG state = 0;
    // Returns the full code, not cut, and leaves mode untouched on failure.
    APIRET rc = DosQueryNPHState(handle, &state);
    if (rc == NO_ERROR)
        mode = ONPMode(state);
    return rc;
}

UCHAR ONPipe::setSem(OEventSem& sem, ULONG key)
{
    return cut(DosSetNPipeSem(handle, sem.handle(), key));
}

// ---------------------------------------------------------------------------
// ONPipeClient

ONPipeClient::ONPipeClient(const char* server, const char* pipe, const ONPMode& mode)
{
    // The result is discarded; a failed open leaves the handle 0.
    open(server, pipe, mode);
}

UCHAR ONPipeClient::open(const char* server, const char* pipe)
{
    char name[CCHMAXPIPENAME];
    if (UCHAR rc = pipeName(server, pipe, name))
        return rc;
    HPIPE opened = 0;
    UCHAR rc = cut(DosOpenNPipe(name, &opened));
    // A failed open returns before this point, leaving any earlier pipe open and held.
    if (rc == NO_ERROR) {
        close(); // a pipe opened before is not left behind
        handle = opened;
    }
    return rc;
}

UCHAR ONPipeClient::open(const char* server, const char* pipe, const ONPMode& mode)
{
    UCHAR rc = open(server, pipe);
    // setMode's result is not reported; the open's code is returned.
    if (rc == NO_ERROR)
        setMode(mode);
    return rc;
}

UCHAR ONPipeClient::wait(const char* server, const char* pipe)
{
    // Waits without a time limit for an instance to become free.
    return wait(server, pipe, NP_INDEFINITE_WAIT);
}

UCHAR ONPipeClient::wait(const char* server, const char* pipe, ULONG timeout)
{
    char name[CCHMAXPIPENAME];
    if (UCHAR rc = pipeName(server, pipe, name))
        return rc;
    return cut(DosWaitNPipe(name, timeout));
}

// ---------------------------------------------------------------------------
// ONPipeServer

ONPipeServer::ONPipeServer(const char* name, const ONPSOpenMode& openMode, const ONPMode& pipeMode, ULONG instances,
                           ULONG outBufferSize, ULONG inBufferSize)
{
    // As with the client, the result is discarded and the handle stays 0 on failure.
    create(name, openMode, pipeMode, instances, outBufferSize, inBufferSize);
}

UCHAR ONPipeServer::create(const char* name, const ONPSOpenMode& openMode, const ONPMode& pipeMode, ULONG instances,
                           ULONG outBufferSize, ULONG inBufferSize)
{
    // A count beyond the instance byte would spill into the mode bits.
    if (!name || instances > NP_UNLIMITED_INSTANCES)
        return cut(ERROR_INVALID_PARAMETER);
    char full[CCHMAXPIPENAME];
    if (UCHAR rc = pipeName(nullptr, name, full))
        return rc;
    HPIPE created = 0;
    // The instance count is ORed into the pipe mode's instance byte, hence the check above; the
    // system's default wait timeout is passed.
    UCHAR rc = cut(DosCreateNPipe(full, &created, openMode(), pipeMode() | instances, outBufferSize, inBufferSize,
                                  NP_DEFAULT_WAIT));
    if (rc == NO_ERROR) {
        close();
        handle = created;
    }
    return rc;
}

UCHAR ONPipeServer::connect()
{
    return cut(DosConnectNPipe(handle));
}

UCHAR ONPipeServer::disconnect()
{
    return cut(DosDisConnectNPipe(handle));
}
