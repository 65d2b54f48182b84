// gallery [--message-box] [--drag] | gallery --container [DIR]
// Shows a notebook inside a frame with a menu: every predefined control in a
// dialog, the container listing the current directory, a split canvas; it
// prints each notification on standard output. With --message-box a message
// box opens over it as soon as it is shown; with --drag the two
// drag-and-drop windows open with it. With --container a window of its own
// shows the container page listing DIR (the current directory when none is
// given). The display is the one the platform layer picks (ZL_DISPLAY).
#include "tools/gallery/ContainerPage.h"
#include "tools/gallery/Gallery.h"

#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    bool messageBox = false;
    bool drag = false;
    std::optional<std::string> directory;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--message-box") == 0 && !directory) {
            messageBox = true;
        } else if (std::strcmp(argv[i], "--drag") == 0 && !directory) {
            drag = true;
        } else if (std::strcmp(argv[i], "--container") == 0 && !messageBox && !drag && !directory) {
            directory = i + 1 < argc ? argv[++i] : ".";
        } else {
            std::fprintf(stderr, "usage: gallery [--message-box] [--drag] | gallery --container [DIR]\n");
            return 2;
        }
    }
    OApplication app(argc, argv);
    OModule module(gallery::MODULE_NAME);
    if (!module.handle()) {
        std::fprintf(stderr, "gallery: cannot load %s\n", gallery::MODULE_NAME);
        return 1;
    }
    if (directory) {
        gallery::ContainerWindow window(module, *directory, stdout);
        return app.messageLoop();
    }
    gallery::GalleryFrame frame(module, stdout);
    if (drag)
        frame.client().postMsg(OMsg(WM_COMMAND, MPFROMSHORT(gallery::CMD_DRAGDROP), MPFROMSHORT(CMDSRC_OTHER)));
    if (messageBox)
        frame.client().postMsg(OMsg(gallery::UM_SHOW_MESSAGE_BOX));
    return app.messageLoop();
}
