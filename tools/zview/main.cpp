// zview [-044] FILE.png
// Shows the picture in a frame window beside the part the user marks with
// the mouse, scrolled with the scroll bars and the keys. The texts are
// English with -044 and German otherwise; a file that is no picture is
// reported in a message box.
#include "tools/zview/Viewer.h"

#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "platform/api/dos.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    bool english = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-044") == 0) {
            english = true;
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: zview [-044] FILE.png\n");
        return 2;
    }
    OApplication app(argc, argv);
    OModule module(zview::moduleName(english));
    if (!module.handle()) {
        DosBeep(880, 50);
        std::fprintf(stderr, "zview: cannot load %s\n", zview::moduleName(english));
        return 1;
    }
    zview::ViewerFrame frame(module, path);
    if (!frame.loaded()) {
        std::string name(path);
        frame.warningBoxOK(zview::CAPTION_MESSAGE, zview::UNREADABLE_MESSAGE, name.data(), module);
        return 1;
    }
    return app.messageLoop();
}
