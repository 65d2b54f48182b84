// OSession runs a program as a related child session, hands every line the
// program writes to standard output and standard error to its owner, waits
// for the end and reports the result code. Owners override sessNotify.
//
// A run is synchronous (call it from a worker thread); sessStopSession may be
// called from any other thread at any time.
#pragma once

#include "platform/api/dosproc.h"

#include <atomic>
#include <climits>
#include <cstddef>

class OMutexSem;

class OSession {
public:
    // Notification codes passed to sessNotify.
    static constexpr ULONG SESS_STARTED = 1;  // the program started (report output on)
    static constexpr ULONG SESS_ENDED = 2;    // the run ended normally
    static constexpr ULONG SESS_STOPPED = 4;  // the run ended after a stop request
    static constexpr ULONG SESS_FAILED = 5;   // the program ended with a nonzero result code
    static constexpr ULONG SESS_TEXT = 6;     // one line of text, without line end
    static constexpr ULONG SESS_RESET = 7;    // a run begins; forget earlier output

    // Field sizes; every setter refuses a string that does not fit. The
    // program and the working directory are paths and take what the system
    // allows for one; the argument string takes eight such paths with their
    // options.
    static constexpr size_t PATH_SIZE = PATH_MAX;
    static constexpr size_t ARGUMENTS_SIZE = 8 * PATH_MAX;
    static constexpr size_t ENVIRONMENT_SIZE = 512;
    static constexpr size_t ENVIRONMENT_MAX = 508;
    static constexpr size_t QUEUE_NAME_SIZE = 128;
    static constexpr size_t DELETE_LIST_SIZE = 512;
    static constexpr size_t LINE_SIZE = 256;
    static constexpr ULONG CHUNK_SIZE = 31;

    OSession();
    virtual ~OSession();
    OSession(const OSession&) = delete;
    OSession& operator=(const OSession&) = delete;

    // One run; returns the program's result code (0 to 65535), or -1 when it
    // did not start or its result could not be learnt. Without pipe, and in
    // wait-only mode, a started program gives 0.
    virtual LONG sessStartSession(ULONG reserved);
    virtual LONG sessStartSession(ULONG reserved, OMutexSem* startLock);
    // Called on the thread of the run. The base class does nothing.
    virtual ULONG sessNotify(ULONG code, const char* text, ULONG reserved);

    // Marks a stop request and stops the running program, if any. Returns 1
    // when the stop went through or there was nothing to stop, 0 when the
    // system refused it (a session that has already ended).
    ULONG sessStopSession();

    // 1 when stored, 0 (old value kept) when too long.
    ULONG sessSetPgmExecute(const char* program);
    ULONG sessSetArguments(const char* arguments);
    ULONG sessSetWorkingDir(const char* dir);
    // "NAME=value NAME2=value2": each space ends a pair. An empty string lets
    // the program inherit the caller's environment.
    ULONG sessSetEnvironment(const char* environment);
    // File names separated by ';', removed (relative to the working
    // directory) after a nonzero result or after a stop. Used once.
    ULONG sessSetDelFileError(const char* files);
    ULONG sessSetDelFileStop(const char* files);

    ULONG sessSetTypeFullscreen();
    ULONG sessSetForeground(ULONG foreground);
    ULONG sessEnablePipe(ULONG enable);
    ULONG sessSetWaitOnly(ULONG waitOnly);
    ULONG sessSetReportOutput(ULONG report);

    // Appends captured output and reports every complete line.
    void sessCalcString(int length, const char* chunk);
    // The system's error of the last failed start (0 after a good start).
    ULONG sessGetLastError();

private:
    void appendChunk(const char* chunk, size_t length);
    void reportLine(const char* line, size_t length);
    LONG readTermination(ULONG id);
    void removeFiles(char* list);

    std::atomic<ULONG> sessionId{0};  // shared with sessStopSession
    ULONG sessionType = SSF_TYPE_FULLSCREEN;
    ULONG background = 1;
    ULONG lastError = 0;
    char arguments[ARGUMENTS_SIZE] = {};
    char environment[ENVIRONMENT_SIZE] = {};
    char workingDir[PATH_SIZE] = {};
    char program[PATH_SIZE] = {};
    char delFileError[DELETE_LIST_SIZE] = {};
    char delFileStop[DELETE_LIST_SIZE] = {};
    STARTDATA startData = {};
    PID processId = 0;
    HQUEUE termQueue = 0;
    HFILE pipeRead = 0;
    HFILE pipeWrite = 0;
    char queueName[QUEUE_NAME_SIZE] = {};
    char lineBuffer[LINE_SIZE] = {};
    ULONG lineStart = 0;
    ULONG pendingLength = 0;
    ULONG pipeEnabled = 0;
    ULONG waitOnly = 0;
    ULONG reportOutput = 1;
    ULONG bytesRead = 0;
    APIRET lastCall = 0;
    ULONG running = 0;
    std::atomic<ULONG> stopRequested{0};  // shared with sessStopSession
    ULONG deletedOnStop = 0;
};
