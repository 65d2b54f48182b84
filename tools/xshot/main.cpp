// xshot FILE.png [WINDOW-ID]
// Writes what the X display of $DISPLAY shows, the whole screen or one
// window (an id as xdotool prints it), to a PNG file.
#include "platform/graphics/pngfile.h"
#include "platform/graphics/surface.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The 8-bit value of a pel's channel under `mask`.
unsigned channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask has no set bit, and the shift loop below would never end.
    if (!mask)
        return 0;
    int shift = 0;
    // shift finds the mask's lowest set bit. max is the channel's largest raw value: mask 0xF800
    // gives shift 11 and max 31, so raw 16 maps to 16 * 255 / 31 = 131.
    while (!((mask >> shift) & 1))
        ++shift;
    unsigned long max = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: xshot FILE.png [WINDOW-ID]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xshot: cannot open the display\n");
        return 1;
    }
    Window window = DefaultRootWindow(display);
    // Base 0 lets strtoul accept a 0x-prefixed hexadecimal id as well as a decimal one.
    if (argc == 3)
        window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "xshot: no such window\n");
        return 1;
    }
    // Reads the whole window from its own origin, all planes, in Z format so that XGetPixel can
    // decode each pel.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "xshot: the window's pels cannot be read\n");
        return 1;
    }
    plat::Surface pels(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        // The X image's top row goes into the surface's last row.
        uint32_t* row = pels.row(attributes.height - 1 - y);
        for (int x = 0; x < attributes.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            // Only the three colour channels are packed; the top byte stays zero.
            row[x] = channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                     channel(p, image->blue_mask);
        }
    }
    // The X image and the display are released before the PNG is written; from here on only pels
    // is used.
    XDestroyImage(image);
    XCloseDisplay(display);
    if (!plat::writePng(pels, nullptr, argv[1])) {
        std::fprintf(stderr, "xshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
