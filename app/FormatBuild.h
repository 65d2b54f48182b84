// One format build: write the hyphenation set-up, run the engine in
// initialisation mode on the LaTeX kernel through a session runner, and
// install the dumped format in the distribution's program directory.
//
// Paths, for the tree root R (see ToolConfig.h):
//   engine             D + "/bin/tex.exe"
//   answer file        R + "/vordax/work/zelmar/latex.ans"
//   dumped format      R + "/vordax/work/zelmar/latex.fmt"
//   installed format   R + "/vordax/bin/" + name + ".fmt"
#pragma once

#include "app/LanguageEntry.h"
#include "app/ToolConfig.h"
#include "framework/services/OSession.h"

#include <initializer_list>
#include <string>

// The engine's argument string lives in a buffer of the length the session
// runner accepts: room for every path of it at the longest the system allows.
constexpr size_t ENGINE_ARGUMENTS_SIZE = OSession::ARGUMENTS_SIZE;

// The output list as a build sees it. The session runner's own lines reach
// the same list through the runner's notifications.
class BuildOutput {
public:
    virtual ~BuildOutput() = default;
    virtual void clearLines() = 0;
    virtual void addLine(const char* text) = 0;
    // Scrolls so that the last line is the top item.
    virtual void showLastLine() = 0;
    // True when the run was stopped: whatever it dumped is not installed.
    virtual bool runWasStopped() const { return false; }
    // A text of the language module's message table (ToolTexts.h).
    virtual std::string message(ULONG id) const = 0;

    // Adds the message with its values filled in.
    void report(ULONG id, std::initializer_list<std::string> values = {});
};

struct BuildRequest {
    const char* programDir;            // P
    const LanguageEntry* defaultRow;   // null: no default language chosen
    const LanguageEntry* secondRow;    // null: no second language
    bool languageDat;                  // write language.dat instead of hyphen.cfg
    const char* formatName;            // as typed; upper case stays
};

enum class EngineArguments {
    Composed,
    TooLong,     // the string does not fit
    QuotedPath,  // a path holds a double quote, which the string cannot carry
};

// "-i -r [-a A ]-pf R/vordax/bin -pt R/fonts/tfm -pi .;R/tex/generic/hyphen;R/tex;R/vordax/bin latex.ltx \dump"
// answerFile null leaves -a out. The session runner splits the string at
// blanks and keeps double-quoted parts whole: a value that holds a blank is
// quoted (the -pi list as one), so the string is exactly the one above when
// no path holds a blank.
EngineArguments composeEngineArguments(const char* root, const char* answerFile,
                                       char (&args)[ENGINE_ARGUMENTS_SIZE]);

// The answer file exists afterwards, or could not be made: a missing one is
// created with nine empty lines; an existing one is used as it is.
bool ensureAnswerFile(const char* path);

// R + "/vordax/bin/" + name + ".fmt", the file a build installs and the file
// the dialog must check before it overwrites anything. A name too long for
// the buffer is cut so that ".fmt" still fits. False for a name holding '/'
// (it would leave the directory) and when not even one character fits.
bool formatTargetPath(const char* root, const char* formatName, char (&target)[TOOL_PATH_SIZE]);

// Moves the dumped format to its place and lists both paths. An older format
// stays whole until the new one replaces it in one step: by rename, or, when
// the work directory is on another file system, by a copy beside the target
// that is synced and then renamed over it. When that fails the new format
// stays where it was dumped and the output says so. True when the format was
// installed.
bool installFormat(const char* source, const char* target, BuildOutput& out);

// The whole job: returns the engine's result code, or -1 when the engine did
// not start or never ran.
LONG buildFormat(const BuildRequest& request, OSession& session, BuildOutput& out);
