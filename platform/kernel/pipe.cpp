// Anonymous pipes and the read, write and close calls on file handles.
#include "platform/api/dosproc.h"
#include "platform/kernel/filehandle.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

APIRET fromErrno(int err)
{
    switch (err) {
    case EBADF: return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    default: return ERROR_PIPE_FAILED;
    }
}

} // namespace

// The size is a hint the host does not need: its pipes are at least a page.
APIRET DosCreatePipe(HFILE* phfRead, HFILE* phfWrite, ULONG)
{
    if (!phfRead || !phfWrite)
        return ERROR_INVALID_PARAMETER;
    int fds[2];
    // Close-on-exec, so that no other child started meanwhile inherits an end.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return fromErrno(errno);
    HFILE r = kernel::registerFileHandle(fds[0]);
    HFILE w = kernel::registerFileHandle(fds[1]);
    if (!r || !w) {
        if (r)
            kernel::closeFileHandle(r);
        if (w)
            kernel::closeFileHandle(w);
        return ERROR_TOO_MANY_HANDLES;
    }
    *phfRead = r;
    *phfWrite = w;
    return NO_ERROR;
}

namespace {

// One read or write on a handle's descriptor, repeated when a signal breaks it.
template <class Transfer>
APIRET transfer(HFILE hf, const void* buffer, ULONG cb, PULONG pcbActual, Transfer io)
{
    if (!pcbActual || (!buffer && cb))
        return ERROR_INVALID_PARAMETER;
    *pcbActual = 0;
    int fd = kernel::fileDescriptor(hf);
    if (fd < 0)
        return ERROR_INVALID_HANDLE;
    ssize_t n;
    do {
        n = io(fd);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return fromErrno(errno);
    *pcbActual = static_cast<ULONG>(n);
    return NO_ERROR;
}

} // namespace

APIRET DosRead(HFILE hf, PVOID pBuffer, ULONG cbRead, PULONG pcbActual)
{
    return transfer(hf, pBuffer, cbRead, pcbActual, [&](int fd) { return read(fd, pBuffer, cbRead); });
}

APIRET DosWrite(HFILE hf, const void* pBuffer, ULONG cbWrite, PULONG pcbActual)
{
    return transfer(hf, pBuffer, cbWrite, pcbActual, [&](int fd) { return write(fd, pBuffer, cbWrite); });
}

APIRET DosClose(HFILE hf)
{
    return kernel::closeFileHandle(hf) ? NO_ERROR : ERROR_INVALID_HANDLE;
}
