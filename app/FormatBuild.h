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

class OSession;

// The engine's argument string lives in a buffer of this size; the session
// runner accepts the same length.
constexpr size_t ENGINE_ARGUMENTS_SIZE = 1024;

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
};

struct BuildRequest {
    const char* programDir;            // P
    const LanguageEntry* defaultRow;   // null: no default language chosen
    const LanguageEntry* secondRow;    // null: no second language
    bool languageDat;                  // write language.dat instead of hyphen.cfg
    const char* formatName;            // as typed; upper case stays
};

// "-i -r [-a A ]-pf R/vordax/bin -pt R/fonts/tfm -pi .;R/tex/generic/hyphen;R/tex;R/vordax/bin latex.ltx \dump"
// answerFile null leaves -a out. False when the string does not fit.
bool composeEngineArguments(const char* root, const char* answerFile, char (&args)[ENGINE_ARGUMENTS_SIZE]);

// The answer file exists afterwards, or could not be made: a missing one is
// created with nine empty lines; an existing one is used as it is.
bool ensureAnswerFile(const char* path);

// R + "/vordax/bin/" + name + ".fmt", the file a build installs and the file
// the dialog must check before it overwrites anything. A name too long for
// the buffer is cut so that ".fmt" still fits. False for a name holding '/'
// (it would leave the directory) and when not even one character fits.
bool formatTargetPath(const char* root, const char* formatName, char (&target)[TOOL_PATH_SIZE]);

// Moves the dumped format to its place (replacing an older one in one step)
// and lists both paths. When that fails the new format stays where it was
// dumped and the output says so. True when the format was installed.
bool installFormat(const char* source, const char* target, BuildOutput& out);

// The whole job: returns the engine's result code, or -1 when the engine did
// not start or never ran.
LONG buildFormat(const BuildRequest& request, OSession& session, BuildOutput& out);
