#include "app/FormatBuild.h"
#include "app/HyphenSetup.h"
#include "framework/services/OSession.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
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

void report(BuildOutput& out, const char* format, ...)
{
    char line[3 * TOOL_PATH_SIZE + 160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out.addLine(line);
}

// Stops a build before the engine runs: the reason is the last line.
LONG refuse(BuildOutput& out, const char* reason)
{
    report(out, "Zelmar: %s; tex.exe was not started.", reason);
    out.showLastLine();
    return -1;
}

} // namespace

bool composeEngineArguments(const char* root, const char* answerFile, char (&args)[ENGINE_ARGUMENTS_SIZE])
{
    size_t length = 0;
    args[0] = '\0';
    return append(args, sizeof args, length, "-i -r ") &&
           (!answerFile || append(args, sizeof args, length, "-a %s ", answerFile)) &&
           append(args, sizeof args, length, "-pf %s/vordax/bin ", root) &&
           append(args, sizeof args, length, "-pt %s/fonts/tfm ", root) &&
           append(args, sizeof args, length, "-pi .;%s/tex/generic/hyphen;%s/tex;%s/vordax/bin ", root, root, root) &&
           append(args, sizeof args, length, "latex.ltx \\dump");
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
    // rename replaces an older format in one step, so a failure never costs it.
    if (std::rename(source, target) == 0)
        return true;
    int error = errno;
    if (access(source, F_OK) != 0)
        report(out, "Zelmar: %s was not dumped; no format was installed.", source);
    else
        report(out, "Zelmar: %s could not be installed (%s); the new format stays in %s.", target,
               std::strerror(error), source);
    return false;
}

LONG buildFormat(const BuildRequest& request, OSession& session, BuildOutput& out)
{
    out.clearLines();
    ToolPaths paths;
    if (!deriveToolPaths(request.programDir, paths))
        return refuse(out, "the program directory's path is too long");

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
    bool argsSet = composeEngineArguments(paths.root, withAnswers ? answerFile : nullptr, args) &&
                   session.sessSetArguments(args);

    char source[TOOL_PATH_SIZE];
    char target[TOOL_PATH_SIZE];
    bool sourceKnown = format(source, "%s/vordax/work/zelmar/latex.fmt", paths.root);
    bool targetKnown = formatTargetPath(paths.root, request.formatName, target);

    // A refused setting would leave the previous run's value in place: never
    // run with that.
    if (!workDirSet)
        return refuse(out, "the work directory's path is too long");
    if (!engineSet)
        return refuse(out, "the engine's path is too long");
    if (!argsSet)
        return refuse(out, "the argument string is too long");
    if (!sourceKnown || !targetKnown)
        return refuse(out, "the format name cannot be used as a file name in the program directory");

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
