#include "app/FormatBuild.h"
#include "app/HyphenSetup.h"
#include "app/ToolTexts.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Appends formatted text at `length`; false (and the text cut) when it does not fit.
bool append(char* buffer, size_t size, size_t& length, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer + length, size - length, format, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= size - length)
        return false;
    length += static_cast<size_t>(n);
    return true;
}

template <size_t N>
bool format(char (&buffer)[N], const char* fmt, const char* a)
{
    size_t length = 0;
    return append(buffer, N, length, fmt, a);
}

bool holdsBlank(const std::string& value)
{
    return value.find_first_of(" \t") != std::string::npos;
}

// "OPTION VALUE ", the value double-quoted when it holds a blank.
bool appendOption(char* buffer, size_t size, size_t& length, const char* option, const std::string& value)
{
    const char* quote = holdsBlank(value) ? "\"" : "";
    return append(buffer, size, length, "%s %s%s%s ", option, quote, value.c_str(), quote);
}

// Stops a build before the engine runs: the reason is the last line.
LONG refuse(BuildOutput& out, ULONG reason, std::initializer_list<std::string> values = {})
{
    out.report(reason, values);
    out.showLastLine();
    return -1;
}

// Copies what is left to read of one file into another: 0, or the errno.
int copyBytes(int in, int out)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : 0;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR)
                return errno;
            done += w > 0 ? w : 0;
        }
    }
}

// Writes the source's bytes into a new file beside the target, syncs it and
// renames it over the target. 0, or the errno of the step that failed (the
// new file is then gone and the target untouched).
int copyOver(const char* source, const char* target)
{
    int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // A short name: the target's own name plus a suffix might be too long.
    std::string dir = target;
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
    std::string temp = dir + "/.zelmar-XXXXXX";
    int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        int error = errno;
        close(in);
        return error;
    }
    struct stat st;
    int error = fstat(in, &st) != 0 ? errno : copyBytes(in, out);
    close(in);
    // The installed format gets the mode a rename would have kept.
    if (!error && fchmod(out, st.st_mode & 07777) != 0)
        error = errno;
    if (!error && fsync(out) != 0)
        error = errno;
    if (close(out) != 0 && !error)
        error = errno;
    if (!error && std::rename(temp.c_str(), target) != 0)
        error = errno;
    if (error) {
        unlink(temp.c_str());
        return error;
    }
    // The rename itself lasts once the directory is synced.
    int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        fsync(d);
        close(d);
    }
    return 0;
}

} // namespace

void BuildOutput::report(ULONG id, std::initializer_list<std::string> values)
{
    addLine(fillIn(message(id), values).c_str());
}

EngineArguments composeEngineArguments(const char* root, const char* answerFile, char (&args)[ENGINE_ARGUMENTS_SIZE])
{
    args[0] = '\0';
    const std::string r = root;
    if (r.find('"') != std::string::npos || (answerFile && std::strchr(answerFile, '"')))
        return EngineArguments::QuotedPath;
    size_t length = 0;
    bool fits = append(args, sizeof args, length, "-i -r ") &&
                (!answerFile || appendOption(args, sizeof args, length, "-a", answerFile)) &&
                appendOption(args, sizeof args, length, "-pf", r + "/vordax/bin") &&
                appendOption(args, sizeof args, length, "-pt", r + "/fonts/tfm") &&
                appendOption(args, sizeof args, length, "-pi",
                             ".;" + r + "/tex/generic/hyphen;" + r + "/tex;" + r + "/vordax/bin") &&
                append(args, sizeof args, length, "latex.ltx \\dump");
    return fits ? EngineArguments::Composed : EngineArguments::TooLong;
}

bool ensureAnswerFile(const char* path)
{
    if (FILE* f = std::fopen(path, "r")) {
        std::fclose(f);
        return true;
    }
    if (FILE* f = std::fopen(path, "w")) {
        std::fputs("\n\n\n\n\n\n\n\n\n", f);
        std::fclose(f);
    }
    if (FILE* f = std::fopen(path, "r")) {
        std::fclose(f);
        return true;
    }
    return false;
}

bool formatTargetPath(const char* root, const char* formatName, char (&target)[TOOL_PATH_SIZE])
{
    static const char extension[] = ".fmt";
    if (!formatName || std::strchr(formatName, '/'))
        return false;
    size_t length = 0;
    if (!append(target, sizeof target, length, "%s/vordax/bin/", root))
        return false;
    const size_t extensionLength = sizeof extension - 1;
    size_t nameLength = std::strlen(formatName);
    if (nameLength == 0 || length + 1 + extensionLength >= sizeof target)
        return false;
    size_t room = sizeof target - 1 - length - extensionLength;
    if (nameLength > room)
        nameLength = room;
    std::memcpy(target + length, formatName, nameLength);
    std::memcpy(target + length + nameLength, extension, sizeof extension);
    return true;
}

bool installFormat(const char* source, const char* target, BuildOutput& out)
{
    out.addLine(source);
    out.addLine(target);
    // Nothing deletes the old format first: it stays whole until the new
    // one takes its name in one step.
    int error = std::rename(source, target) == 0 ? 0 : errno;
    if (error == EXDEV) {
        // The work directory is on another file system.
        error = copyOver(source, target);
        if (error == 0)
            std::remove(source);
    }
    if (error == 0)
        return true;
    if (access(source, F_OK) != 0)
        out.report(IDMSG_NOT_DUMPED, {source});
    else
        out.report(IDMSG_NOT_INSTALLED, {target, std::strerror(error), source});
    return false;
}

LONG buildFormat(const BuildRequest& request, OSession& session, BuildOutput& out)
{
    out.clearLines();
    ToolPaths paths;
    if (!deriveToolPaths(request.programDir, paths))
        return refuse(out, IDMSG_PROGRAM_DIR_TOO_LONG);

    mkdir(paths.work, 0777);  // one level; an existing directory is fine
    bool workDirSet = session.sessSetWorkingDir(paths.work) != 0;
    writeHyphenationSetup(paths.distribution, request.languageDat, request.defaultRow, request.secondRow);

    session.sessSetDelFileError("log");
    session.sessSetDelFileStop("log");
    session.sessSetReportOutput(1);

    char engine[TOOL_PATH_SIZE];
    bool engineSet = format(engine, "%s/bin/tex.exe", paths.distribution) && session.sessSetPgmExecute(engine);

    char answerFile[TOOL_PATH_SIZE];
    bool withAnswers = format(answerFile, "%s/vordax/work/zelmar/latex.ans", paths.root) && ensureAnswerFile(answerFile);
    char args[ENGINE_ARGUMENTS_SIZE];
    EngineArguments composed = composeEngineArguments(paths.root, withAnswers ? answerFile : nullptr, args);
    bool argsSet = composed == EngineArguments::Composed && session.sessSetArguments(args);

    char source[TOOL_PATH_SIZE];
    char target[TOOL_PATH_SIZE];
    bool sourceKnown = format(source, "%s/vordax/work/zelmar/latex.fmt", paths.root);
    bool targetKnown = formatTargetPath(paths.root, request.formatName, target);

    // A refused setting would leave the previous run's value in place: never
    // run with that.
    if (!workDirSet)
        return refuse(out, IDMSG_WORK_DIR_TOO_LONG);
    if (!engineSet)
        return refuse(out, IDMSG_ENGINE_PATH_TOO_LONG);
    if (composed == EngineArguments::QuotedPath)
        return refuse(out, IDMSG_PATH_HOLDS_QUOTE, {paths.root});
    if (!argsSet)
        return refuse(out, IDMSG_ARGUMENTS_TOO_LONG);
    if (!sourceKnown || !targetKnown)
        return refuse(out, IDMSG_NAME_NOT_A_FILE);

    session.sessSetEnvironment("");
    session.sessSetWaitOnly(0);
    session.sessSetForeground(0);
    session.sessEnablePipe(1);
    session.sessSetTypeFullscreen();

    LONG result = session.sessStartSession(0);
    if (result == 0 && !out.runWasStopped())
        installFormat(source, target, out);
    out.showLastLine();
    return result;
}
