#include "app/ToolApplication.h"

#include "app/ToolContext.h"
#include "app/ToolClient.h"
#include "app/ToolFrame.h"
#include "app/ToolTexts.h"
#include "framework/core/OModule.h"
#include "framework/services/OHelp.h"
#include "platform/api/ctl.h"
#include "platform/api/dos.h"

#include <cstdio>
#include <cstring>

namespace {

// dir + name into buf; false (buf empty) when it does not fit.
bool joinPath(char (&buf)[ToolApplication::PATH_SIZE], const char* dir, const char* name)
{
    int n = std::snprintf(buf, sizeof buf, "%s%s", dir, name);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buf) {
        buf[0] = '\0';
        return false;
    }
    return true;
}

} // namespace

bool ToolApplication::englishRequested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "-044") == 0)
            return true;
    return false;
}

const char* ToolApplication::moduleFileName(bool english)
{
    return english ? "/zlm044.dll" : "/zlm049.dll";
}

const char* ToolApplication::helpFileName(bool english)
{
    return english ? "/zlm044.hlp" : "/zlm049.hlp";
}

ToolApplication::ToolApplication(int argc, char** argv, ULONG frameId) : OApplication(argc, argv)
{
    char dir[PATH_SIZE] = {};
    const bool english = englishRequested(argc, argv);
    if (!queryStartupPath2(sizeof dir, dir)) {
        // Every file of the program lies in its directory, and no other
        // directory stands in for it. No module can be loaded to say so:
        // this is the one text the program carries.
        std::fprintf(stderr, "%s\n", unknownDirectoryText(english));
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, unknownDirectoryText(english), unknownDirectoryTitle(), 0,
                      MB_OK | MB_ERROR | MB_MOVEABLE);
        return;
    }

    char path[PATH_SIZE];
    joinPath(path, dir, moduleFileName(english));
    module = new OModule(path);
    if (module->handle() == 0)
        DosBeep(880, 50);

    module->loadString(IDS_TITLE, sizeof title, title);

    help = nullptr;
    frame = new ToolFrame(frameId, nullptr, title, module, &help, this);

    char helpPath[PATH_SIZE];
    joinPath(helpPath, dir, helpFileName(english));
    help = new OHelp(helpPath, IDS_HELP_TITLE, *module);
    help->associateHelpInstance(frame);

    quitPermitted = 1;
}

ToolApplication::~ToolApplication()
{
    delete help;
    help = nullptr;
    delete frame;
    frame = nullptr;
    delete module;
    module = nullptr;
}

void ToolApplication::allowQuit()
{
    quitPermitted = 1;
}

void ToolApplication::run()
{
    for (;;) {
        while (getMsg()) {
            translateMsg();
            dispatchMsg();
        }
        if (!quitPermitted)
            continue;
        // A WM_QUIT from anywhere but the handshake (a window's default
        // close, say) must not take the windows from under a working
        // worker: run the handshake now and leave once the worker is gone.
        ToolClient* client = frame ? &frame->queryClient() : nullptr;
        if (client && !client->isWorkerGone()) {
            client->evClose();
            continue;
        }
        return;
    }
}

int runTool(int argc, char** argv)
{
    auto* application = new ToolApplication(argc, argv, 1);
    const bool ready = application->isReady();
    if (ready)
        application->run();
    delete application;
    return ready ? 0 : 1;
}
