/*
 * Runs one configured program at a time as a child session, captures its output through a pipe,
 * and reads its end from a private termination queue. The setters fill fixed-size fields.
 * sessStartSession reads them, starts the program, and pumps pipe chunks through sessCalcString,
 * appendChunk and reportLine, which turn them into one SESS_TEXT notification per line. Then
 * readTermination picks this session's result out of the queue, and removeFiles clears the listed
 * files. sessionId and stopRequested are the only state that sessStopSession touches from another
 * thread; exchanging sessionId to 0 ensures that only one caller stops a given session.
 */
#include "framework/services/OSession.h"
#include "framework/services/OSemaphore.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const char* const START_ERROR_TEXT = "Session: Fehler Nr. %i beim Starten der Sitzung";
const char* const TERMINATION_TEXT = "\nProcess terminated with result code %i\n";
const char* const TOO_LONG_TEXT = "... Quorvel-Fehler: String zu lang!";

// Copies s into a field of N bytes; false (field unchanged) when it does not fit.
template <size_t N>
ULONG store(char (&field)[N], const char* s)
{
    // A string of exactly N-1 characters still fits with its zero; a null pointer is refused like
    // an overlong one.
    if (!s || std::strlen(s) >= N)
        return 0;
    std::memcpy(field, s, std::strlen(s) + 1);
    return 1;
}

ULONG setFlag(ULONG& flag, ULONG value)
{
    // Any nonzero value is stored as 1, so the flags can be tested as plain truth values.
    flag = value ? 1 : 0;
    return 1;
}

// The program's file name: the path after its last '/'.
const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

OSession::OSession()
{
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    DosGetInfoBlocks(&tib, &pib);
    // The queue name includes the process id and the creating thread's ordinal, so two OSession
    // objects made on different threads of one process get different queues.
    std::snprintf(queueName, sizeof queueName, "\\QUEUES\\session\\%p\\%p.que",
                  reinterpret_cast<void*>(static_cast<uintptr_t>(pib ? pib->pib_ulpid : 0)),
                  reinterpret_cast<void*>(static_cast<uintptr_t>(tib ? tib->tib_ordinal : 0)));
    // When the queue cannot be made, the beep is the only signal. termQueue stays 0, and
    // readTermination then returns -1 at once.
    if (DosCreateQueue(&termQueue, QUE_FIFO | QUE_CONVERT_ADDRESS, queueName) != NO_ERROR) {
        termQueue = 0;
        DosBeep(880, 75);
    }
}

OSession::~OSession()
{
    if (termQueue)
        DosCloseQueue(termQueue);
}

LONG OSession::sessStartSession(ULONG reserved)
{
    return sessStartSession(reserved, nullptr);
}

LONG OSession::sessStartSession(ULONG, OMutexSem* startLock)
{
    // Run state is reset before any notification, so an earlier run's leftover line text or stop
    // request cannot leak into this one.
    stopRequested.store(0);
    deletedOnStop = 0;
    lineStart = 0;
    pendingLength = 0;
    running = 1;

    sessNotify(SESS_RESET, nullptr, 0);
    char commandLine[PATH_SIZE + ARGUMENTS_SIZE + 1];
    // The command line is echoed to the owner before the start; when program or arguments are
    // empty, only the separating space remains.
    std::snprintf(commandLine, sizeof commandLine, "%s %s", program, arguments);
    sessNotify(SESS_TEXT, commandLine, 0);

    // When a lock is given, it spans pipe creation and the start call, so callers sharing it never
    // create pipes and start programs at the same time.
    if (startLock)
        startLock->request();

    // The output pipe and the working directory belong to the child alone;
    // nothing of this process is redirected or changed.
    bool capture = pipeEnabled && !waitOnly;
    // A failed pipe leaves both handles 0. The start then passes no output handle, the read loop
    // is skipped at once, and readTermination still collects the result.
    if (capture && DosCreatePipe(&pipeRead, &pipeWrite, 32) != NO_ERROR)
        pipeRead = pipeWrite = 0;

    startData = STARTDATA{};
    startData.Length = STARTDATA_LENGTH;
    startData.Related = SSF_RELATED_CHILD;
    startData.FgBg = static_cast<USHORT>(background ? SSF_FGBG_BACK : SSF_FGBG_FORE);
    startData.TraceOpt = SSF_TRACEOPT_NONE;
    startData.PgmTitle = nullptr;
    startData.PgmName = program;
    startData.PgmInputs = arguments;
    startData.TermQ = queueName;
    startData.Environment = environment[0] ? environment : nullptr;
    startData.InheritOpt = SSF_INHERTOPT_PARENT;
    startData.SessionType = static_cast<USHORT>(sessionType);
    startData.WorkingDir = workingDir[0] ? workingDir : nullptr;
    startData.OutputHandle = capture ? pipeWrite : 0;
    ULONG id = 0;
    lastCall = DosStartSession(&startData, &id, &processId);
    bool started = lastCall == NO_ERROR;
    lastError = lastCall;

    // A stop that came while the start was under way finds no id; catch up
    // on it now that the program exists.
    sessionId.store(started ? id : 0);
    if (started && stopRequested.load()) {
        ULONG pending = sessionId.exchange(0);
        if (pending)
            DosStopSession(STOP_SESSION_SPECIFIED, pending);
    }

    if (startLock)
        startLock->release();

    if (capture && pipeWrite) {
        // As long as this process also holds the write end, DosRead never reports end of file, and
        // the read loop below would not end when the child exits.
        DosClose(pipeWrite);  // from now on only the child holds the write end
        pipeWrite = 0;
    }

    LONG result = 0;
    bool failed = false;
    // In wait-only mode the termination record is consumed but its result is not kept, so result
    // stays 0.
    if (waitOnly && started) {
        readTermination(id);
        DosPurgeQueue(termQueue);
    } else if (!started) {
        char text[80];
        std::snprintf(text, sizeof text, START_ERROR_TEXT, static_cast<int>(lastCall));
        if (reportOutput)
            sessNotify(SESS_TEXT, text, 0);
    } else {
        if (reportOutput)
            sessNotify(SESS_STARTED, nullptr, 0);
        if (capture) {
            char chunk[CHUNK_SIZE + 1];
            // The loop ends on a read error or a zero-byte read, which is end of file once the
            // child's write end is closed. Each chunk gets a terminating zero, which chunk has
            // room for at index CHUNK_SIZE.
            while (pipeRead && DosRead(pipeRead, chunk, CHUNK_SIZE, &bytesRead) == NO_ERROR && bytesRead > 0) {
                chunk[bytesRead] = '\0';
                if (reportOutput)
                    sessCalcString(static_cast<int>(bytesRead), chunk);
            }
            result = readTermination(id);
            char text[64];
            std::snprintf(text, sizeof text, TERMINATION_TEXT, static_cast<int>(result));
            // The termination text goes through the same line splitter as the output. Its leading
            // newline flushes any unterminated last line the program left.
            sessCalcString(static_cast<int>(std::strlen(text)), text);
            failed = result != 0;
            DosPurgeQueue(termQueue);
            if (delFileError[0] && failed) {
                removeFiles(delFileError);
                delFileError[0] = '\0';
            }
            // Files of the stop list are removed only in pipe mode and only when a stop was asked
            // for. The list is cleared after use.
            if (delFileStop[0] && stopRequested.load()) {
                deletedOnStop = 1;
                removeFiles(delFileStop);
                delFileStop[0] = '\0';
            }
        }
    }

    if (capture && pipeRead) {
        DosClose(pipeRead);
        pipeRead = 0;
    }

    // A stop request takes precedence over a nonzero result in the final notification.
    if (stopRequested.load())
        sessNotify(SESS_STOPPED, nullptr, 0);
    else if (failed)
        sessNotify(SESS_FAILED, nullptr, 0);
    else
        sessNotify(SESS_ENDED, nullptr, 0);

    stopRequested.store(0);
    deletedOnStop = 0;
    running = 0;
    return started ? result : -1;
}

// The result code from this session's termination record; records of
// earlier sessions nobody waited for are dropped. -1 when no record can come.
LONG OSession::readTermination(ULONG id)
{
    if (!termQueue)
        return -1;
    // The queue may hold records of earlier runs that were never read, for example runs that
    // failed to report. Those records are freed and skipped until one carries this session's id,
    // compared as 16 bits.
    for (;;) {
        REQUESTDATA request{};
        ULONG length = 0;
        PVOID data = nullptr;
        BYTE priority = 0;
        lastCall = DosReadQueue(termQueue, &request, &length, &data, 0, DCWW_WAIT, &priority, 0);
        if (lastCall != NO_ERROR)
            return -1;
        if (!data)
            continue;
        SESSIONEND record = *static_cast<SESSIONEND*>(data);
        DosFreeMem(data);
        if (record.idSession == static_cast<USHORT>(id))
            return record.usResult;
    }
}

void OSession::removeFiles(char* list)
{
    // The list is split in place by overwriting each ';' with a zero. For "a.o;;/tmp/b", "a.o" is
    // joined to workingDir, the empty name is skipped, and "/tmp/b" is used as it stands.
    char* name = list;
    while (name) {
        char* next = std::strchr(name, ';');
        if (next)
            *next++ = '\0';
        if (*name) {
            char path[PATH_SIZE + DELETE_LIST_SIZE + 1];
            if (name[0] != '/' && workingDir[0])
                std::snprintf(path, sizeof path, "%s/%s", workingDir, name);
            else
                std::snprintf(path, sizeof path, "%s", name);
            std::remove(path);
        }
        name = next;
    }
}

ULONG OSession::sessNotify(ULONG, const char*, ULONG)
{
    return 0;
}

ULONG OSession::sessStopSession()
{
    // The flag is set before the id is taken, so a start in progress will see it after storing its
    // id.
    stopRequested.store(1);
    ULONG id = sessionId.exchange(0);
    if (!id)
        return 1;
    return DosStopSession(STOP_SESSION_SPECIFIED, id) == NO_ERROR ? 1 : 0;
}

ULONG OSession::sessSetPgmExecute(const char* path)
{
    return store(program, path);
}

ULONG OSession::sessSetArguments(const char* args)
{
    return store(arguments, args);
}

ULONG OSession::sessSetWorkingDir(const char* dir)
{
    return store(workingDir, dir);
}

ULONG OSession::sessSetEnvironment(const char* env)
{
    if (!env)
        return 0;
    size_t length = std::strlen(env);
    if (length > ENVIRONMENT_MAX)
        return 0;
    // Zero-filling the whole field leaves the block's end marker behind the
    // last pair, however long it is.
    std::memset(environment, 0, sizeof environment);
    // Each space becomes a zero separator. "A=1 B=2" becomes "A=1\0B=2" followed by the zeros from
    // memset. With ENVIRONMENT_MAX at 508, at least four zero bytes end the block.
    for (size_t i = 0; i < length; ++i) {
        if (env[i] == ' ') {
            environment[i] = '\0';
            // At the last character this reads the input's terminating zero, so a trailing single
            // space does not beep.
            if (env[i + 1] == ' ')
                DosBeep(2000, 200);  // an empty pair ends the block early
        } else {
            environment[i] = env[i];
        }
    }
    return 1;
}

ULONG OSession::sessSetDelFileError(const char* files)
{
    return store(delFileError, files);
}

ULONG OSession::sessSetDelFileStop(const char* files)
{
    return store(delFileStop, files);
}

ULONG OSession::sessSetTypeFullscreen()
{
    sessionType = SSF_TYPE_FULLSCREEN;
    return 1;
}

ULONG OSession::sessSetForeground(ULONG foreground)
{
    // The field stores the inverse: foreground 1 gives background 0.
    background = foreground ? 0 : 1;
    return 1;
}

ULONG OSession::sessEnablePipe(ULONG enable)
{
    return setFlag(pipeEnabled, enable);
}

ULONG OSession::sessSetWaitOnly(ULONG wait)
{
    return setFlag(waitOnly, wait);
}

ULONG OSession::sessSetReportOutput(ULONG report)
{
    return setFlag(reportOutput, report);
}

ULONG OSession::sessGetLastError()
{
    return lastError;
}

void OSession::sessCalcString(int length, const char* chunk)
{
    if (!chunk || length <= 0)
        return;
    // Chunks never exceed the line buffer; longer text is taken in pieces.
    size_t left = static_cast<size_t>(length);
    while (left > 0) {
        // Each piece is at most LINE_SIZE - 1 bytes. A 600-byte chunk is handled as 255, 255 and
        // 90.
        size_t piece = left < LINE_SIZE - 1 ? left : LINE_SIZE - 1;
        appendChunk(chunk, piece);
        chunk += piece;
        left -= piece;
    }
}

void OSession::appendChunk(const char* chunk, size_t length)
{
    // With 200 bytes pending and a 100-byte piece, 300 exceeds 255. The 200 pending bytes go out
    // as one line with no program-name prefix, and the piece starts a new line.
    if (pendingLength + length > LINE_SIZE - 1) {
        // The line is too long for the buffer: hand out what is there, bare.
        char text[LINE_SIZE];
        std::memcpy(text, lineBuffer + lineStart, pendingLength);
        text[pendingLength] = '\0';
        if (pendingLength > 0)
            sessNotify(SESS_TEXT, text, 0);
        lineStart = 0;
        pendingLength = 0;
    }
    std::memcpy(lineBuffer + lineStart + pendingLength, chunk, length);
    pendingLength += static_cast<ULONG>(length);

    char* line = lineBuffer + lineStart;
    char* end = line + pendingLength;
    // For pending "ab" plus the piece "c\r\nde", the buffer holds "abc\r\nde". The newline at
    // offset 4 gives length 4, trimmed to 3 because '\r' is below 32, so "abc" is reported and
    // "de" stays pending.
    while (char* feed = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)))) {
        size_t lineLength = static_cast<size_t>(feed - line);
        if (lineLength > 0 && static_cast<unsigned char>(line[lineLength - 1]) < 32)
            --lineLength;  // the carriage return of a CR LF line end
        reportLine(line, lineLength);
        line = feed + 1;
    }
    pendingLength = static_cast<ULONG>(end - line);
    // The unfinished rest is moved to the start of the buffer, which keeps lineStart at 0 between
    // calls.
    std::memmove(lineBuffer, line, pendingLength);
    lineStart = 0;
}

void OSession::reportLine(const char* line, size_t length)
{
    if (length == 0)
        return;
    const char* name = baseName(program);
    char text[LINE_SIZE + PATH_SIZE + 64];
    // The prefix is the program's base name plus ": ". For the name "cc" and a 252-byte line, 2 +
    // 2 + 252 reaches 256, so the fixed too-long text is sent instead of the line.
    if (std::strlen(name) + 2 + length >= LINE_SIZE)
        std::snprintf(text, sizeof text, "%s: %s", name, TOO_LONG_TEXT);
    else
        std::snprintf(text, sizeof text, "%s: %.*s", name, static_cast<int>(length), line);
    sessNotify(SESS_TEXT, text, 0);
}
