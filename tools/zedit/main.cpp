// zedit [-044] [-hilite=FILE]... [FILE]
// The editor in a frame window of its own. Texts are English with -044 and
// German otherwise. Each -hilite= names a highlighting configuration (read
// in the order given); the last argument, unless it is a switch, is the
// document. The per-file settings come from zedit.ini; a stand-alone
// editor stores nothing there.
#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "framework/editor/OEditorFrame.h"
#include "framework/services/OProfile.h"
#include "platform/api/dos.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool english = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-044") == 0)
            english = true;
    OApplication app(argc, argv);
    const char* moduleName = english ? "zed044.dll" : "zed049.dll";
    OModule module(moduleName);
    if (!module.handle()) {
        DosBeep(880, 50);
        std::fprintf(stderr, "zedit: cannot load %s\n", moduleName);
        return 1;
    }
    OProfile profile("zedit", "zedit.ini");
    OEditorFrame frame(argc, argv, 1, nullptr, &app, module, OAttr(0), profile.queryHandle() ? &profile : nullptr);
    return static_cast<int>(app.messageLoop());
}
