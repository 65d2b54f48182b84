// The format tool's application object: language choice, resource module,
// main window, help, and the main thread's message loop.
#pragma once

#include "framework/core/OApplication.h"

#include <climits>

class OHelp;
class OModule;
class ToolFrame;

class ToolApplication : public OApplication {
public:
    static constexpr size_t TITLE_SIZE = 256;
    static constexpr size_t PATH_SIZE = PATH_MAX;

    ToolApplication(int argc, char** argv, ULONG frameId);
    ~ToolApplication() override;

    void allowQuit() override;

    // Dispatches until the first WM_QUIT that finds quitting permitted.
    void run();
    // False when the program's directory is unknown: then nothing was made
    // but the report of it, and the program ends at once.
    bool isReady() const { return frame != nullptr; }

    // "-044" as a whole argument after the program name selects English.
    static bool englishRequested(int argc, char** argv);
    // "/zlm044.dll" and the like, for English or German.
    static const char* moduleFileName(bool english);
    static const char* helpFileName(bool english);

    ToolFrame* queryFrame() const { return frame; }
    OHelp* queryHelp() const { return help; }
    OModule* queryModule() const { return module; }

private:
    ToolFrame* frame = nullptr;
    OHelp* help = nullptr;
    OModule* module = nullptr;
    ULONG quitPermitted = 0;
    char title[TITLE_SIZE] = {};
};

// The whole program: build, run and take down the application. Returns 0,
// or 1 when the program's directory is unknown.
int runTool(int argc, char** argv);
