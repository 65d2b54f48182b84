// gallery [--message-box] [--drag]
// Shows every predefined control in a dialog inside a frame with a menu and
// prints each notification on standard output. With --message-box a message
// box opens over it as soon as it is shown; with --drag the two
// drag-and-drop windows open with it. The display is the one the
// platform layer picks (ZL_DISPLAY).
#include "tools/gallery/Gallery.h"

#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool messageBox = false;
    bool drag = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--message-box") == 0) {
            messageBox = true;
        } else if (std::strcmp(argv[i], "--drag") == 0) {
            drag = true;
        } else {
            std::fprintf(stderr, "usage: gallery [--message-box] [--drag]\n");
            return 2;
        }
    }
    OApplication app(argc, argv);
    OModule module(gallery::MODULE_NAME);
    if (!module.handle()) {
        std::fprintf(stderr, "gallery: cannot load %s\n", gallery::MODULE_NAME);
        return 1;
    }
    gallery::GalleryFrame frame(module, stdout);
    if (drag)
        frame.client().postMsg(OMsg(WM_COMMAND, MPFROMSHORT(gallery::CMD_DRAGDROP), MPFROMSHORT(CMDSRC_OTHER)));
    if (messageBox)
        frame.client().postMsg(OMsg(gallery::UM_SHOW_MESSAGE_BOX));
    return app.messageLoop();
}
