// The application of one thread: anchor block, message queue, command line
// and the program's directory, and the message loop.
#pragma once

#include "framework/core/OAnchorBlock.h"
#include "framework/core/OMsg.h"
#include "framework/core/OMsgQueue.h"
#include "platform/api/base.h"

#include <climits>
#include <cstddef>

class OApplication : public OAnchorBlock {
public:
    static constexpr LONG QUEUE_SIZE = 64;
    // The program's directory takes what the system allows for a path.
    static constexpr size_t STARTUP_PATH_SIZE = PATH_MAX;

    OApplication();
    // Derives the program's directory from the first argument.
    OApplication(int argc, char** argv);
    // Forgets itself as the current application, so the pointer never
    // outlives the object.
    virtual ~OApplication();

    // The application's own hook: its main window is closing.
    virtual void allowQuit();

    // The first application of the process; worker threads' applications
    // never replace it. Null while none exists.
    static OApplication* getApplicationPtr();
    static OApplication* getApplicationHandle();
    // Its anchor block, 0 while there is none: used for class registration
    // queries and string loading from every thread.
    static HAB applicationAnchorBlock();

    // Takes the next message into the current message; false for WM_QUIT.
    BOOL getMsg();
    BOOL getMsg(OMsg& msg);
    MRESULT dispatchMsg();
    BOOL translateMsg();
    // Dispatches until WM_QUIT arrives; returns 0.
    LONG messageLoop();
    // Looks at the next message without taking it.
    BOOL peekMsg(OMsg& msg);
    BOOL postQueueMsg(const OMsg& msg) const;
    BOOL cancelShutdown(ULONG cancelAlways);
    BOOL shutdownSystem();

    // The program's directory followed by '/'. 0 when the buffer is too
    // small or the directory is unknown; the buffer is then untouched.
    ULONG queryStartupPath(LONG size, char* buffer) const;
    // The program's directory without a trailing '/', exactly as stored.
    ULONG queryStartupPath2(LONG size, char* buffer) const;

    const OMsgQueue& queryMsgQueue() const { return queue_; }
    LONG queryArgc() const { return argc_; }
    char** queryArgv() const { return argv_; }

    // The directory of the program file, its symbolic links resolved: of
    // its path as started, or of /proc/self/exe for a bare name. A path
    // that names no file (a program run in process by another) is taken as
    // written, made absolute. A program in the root directory gives "/".
    // False, with `out` untouched, when the directory is unknown or does
    // not fit into `size` bytes.
    static bool deriveStartupPath(const char* programPath, char* out, size_t size);

    static OApplication* pApplication;

protected:
    OMsgQueue queue_;
    QMSG current_{};
    LONG argc_ = 0;
    char** argv_ = nullptr;
    char startupPath[STARTUP_PATH_SIZE] = {};

private:
    void becomeCurrent();
};
