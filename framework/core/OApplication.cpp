/*
 * Ties a thread's anchor block to its message queue and runs the message loop. getMsg fills
 * current_ and dispatchMsg hands that same message on, so the two must be called in that order.
 * The first application constructed becomes the process-wide one in pApplication and stays there
 * until it is destroyed. The command-line constructor derives the program's directory once into
 * startupPath, which the two query methods copy out.
 */
#include "framework/core/OApplication.h"

#include "platform/api/win.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

OApplication* OApplication::pApplication = nullptr;

OApplication::OApplication() : queue_(*this, QUEUE_SIZE)
{
    becomeCurrent();
}

OApplication::OApplication(int argc, char** argv) : queue_(*this, QUEUE_SIZE), argc_(argc), argv_(argv)
{
    becomeCurrent();
    // With no argument or a null argv, null is passed and the directory comes from /proc/self/exe.
    deriveStartupPath(argc > 0 && argv ? argv[0] : nullptr, startupPath, sizeof startupPath);
}

OApplication::~OApplication()
{
    if (pApplication == this)
        pApplication = nullptr;
}

void OApplication::becomeCurrent()
{
    // A later application, such as one on a worker thread, never replaces the first.
    if (!pApplication)
        pApplication = this;
}

void OApplication::allowQuit() {}

OApplication* OApplication::getApplicationPtr()
{
    return pApplication;
}

OApplication* OApplication::getApplicationHandle()
{
    return pApplication;
}

HAB OApplication::applicationAnchorBlock()
{
    return pApplication ? pApplication->handle() : 0;
}

BOOL OApplication::getMsg()
{
    return WinGetMsg(hab_, &current_, 0, 0, 0);
}

BOOL OApplication::getMsg(OMsg& msg)
{
    BOOL got = getMsg();
    // On WM_QUIT the caller's message is left as it was.
    if (got)
        msg = OMsg(current_.msg, current_.mp1, current_.mp2);
    return got;
}

MRESULT OApplication::dispatchMsg()
{
    return WinDispatchMsg(hab_, &current_);
}

BOOL OApplication::translateMsg()
{
    return FALSE;
}

LONG OApplication::messageLoop()
{
    while (getMsg())
        dispatchMsg();
    return 0;
}

BOOL OApplication::peekMsg(OMsg& msg)
{
    QMSG waiting{};
    // PM_NOREMOVE leaves the message in the queue for the next getMsg.
    if (!WinPeekMsg(hab_, &waiting, 0, 0, 0, PM_NOREMOVE))
        return FALSE;
    msg = OMsg(waiting.msg, waiting.mp1, waiting.mp2);
    return TRUE;
}

BOOL OApplication::postQueueMsg(const OMsg& msg) const
{
    return queue_.postQueueMsg(msg);
}

BOOL OApplication::cancelShutdown(ULONG cancelAlways)
{
    return WinCancelShutdown(queue_.handle(), cancelAlways);
}

BOOL OApplication::shutdownSystem()
{
    return WinShutdownSystem(hab_, queue_.handle());
}

ULONG OApplication::queryStartupPath(LONG size, char* buffer) const
{
    size_t length = std::strlen(startupPath);
    // The copy needs length + 2 bytes for the separator and the null. For example, "/opt/app" (8
    // characters) fits into 10 bytes as "/opt/app/", and a 9-byte buffer is refused.
    if (!buffer || size <= 0 || length == 0 || length + 1 >= static_cast<size_t>(size))
        return 0;
    // The root directory already ends in its separator.
    bool root = length == 1 && startupPath[0] == '/';
    std::snprintf(buffer, static_cast<size_t>(size), root ? "%s" : "%s/", startupPath);
    return 1;
}

ULONG OApplication::queryStartupPath2(LONG size, char* buffer) const
{
    size_t length = std::strlen(startupPath);
    // Only the null is added here, so "/opt/app" needs 9 bytes.
    if (!buffer || size <= 0 || length == 0 || length >= static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, startupPath, length + 1);
    return 1;
}

bool OApplication::deriveStartupPath(const char* programPath, char* out, size_t size)
{
    // Links are resolved however the program was started, so that it finds
    // its files beside the program file and not beside a link to it.
    std::string path;
    if (programPath && std::strchr(programPath, '/')) {
        char resolved[PATH_MAX];
        // realpath fails with ENOENT when the path names no file. Any other failure leaves the
        // directory unknown.
        if (realpath(programPath, resolved)) {
            path = resolved;
        } else if (errno == ENOENT) {
            // A relative path is made absolute now: the program later runs
            // other programs in other working directories with paths built
            // from this one.
            std::error_code ec;
            path = std::filesystem::absolute(programPath, ec).lexically_normal().string();
            if (ec)
                return false;
        } else {
            return false;
        }
    } else {
        char exe[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
        // A result that fills the whole buffer may have been cut off, so it is refused.
        if (n <= 0 || static_cast<size_t>(n) >= sizeof exe)
            return false;
        path.assign(exe, static_cast<size_t>(n));
    }
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    // "/usr/bin/prog" keeps "/usr/bin", while "/prog" has its slash at 0 and keeps "/".
    path.resize(slash == 0 ? 1 : slash);
    if (!out || path.size() >= size)
        return false;  // refused rather than cut
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}
