// A standard frame window: title bar, system menu, borders, menu bar and a
// client, as the frame-creation flags ask.
#pragma once

#include "framework/core/OWindow.h"

class OFrame : public OWindow {
public:
    // Creates the frame with the parent as parent and owner, position and
    // size 0; the flags are the first word of the style.
    OFrame(ULONG id, OWindow* parent, const char* title, const OStyle& flags);
    // The same, inserted behind the given window.
    OFrame(ULONG id, OWindow* parent, OWindow& behind, const char* title, const OStyle& flags);

    // The frame size around a client of the given size; 0 (size untouched)
    // for a size that is not positive both ways.
    ULONG calcWindowSizeFromClient(OSize& size) override;
    BOOL sizeWindowToClient(const OSize& size) override;

    // A rectangle to place the frame in: the middle two thirds of its parent
    // object's window, else its current rectangle, else the middle two
    // thirds of the screen.
    OFrame& frameShellPosition(ORect& rect);

    // The middle two thirds of an area of the given size.
    static ORect middleTwoThirds(const OSize& area);

    static const OStyle FRAME_TITLEBAR;
    static const OStyle FRAME_SYSMENU;
    static const OStyle FRAME_SIZEBORDER;
    static const OStyle FRAME_MINMAX;
    static const OStyle FRAME_DLGBORDER;
    static const OStyle FRAME_BORDER;
    static const OStyle FRAME_SHELLPOSITION;
    static const OStyle FRAME_TASKLIST;
    static const OStyle FRAME_ICON;
    static const OStyle FRAME_ACCELTABLE;
    static const OStyle FRAMESTYLE_NOBYTEALIGN;

private:
    void createFrame(ULONG id, const char* title, const OStyle& flags, HWND behind);
};

inline constexpr OStyle OFrame::FRAME_TITLEBAR{0x1};
inline constexpr OStyle OFrame::FRAME_SYSMENU{0x2};
inline constexpr OStyle OFrame::FRAME_SIZEBORDER{0x8};
inline constexpr OStyle OFrame::FRAME_MINMAX{0x30};
inline constexpr OStyle OFrame::FRAME_DLGBORDER{0x100};
inline constexpr OStyle OFrame::FRAME_BORDER{0x200};
inline constexpr OStyle OFrame::FRAME_SHELLPOSITION{0x400};
inline constexpr OStyle OFrame::FRAME_TASKLIST{0x800};
inline constexpr OStyle OFrame::FRAME_ICON{0x4000};
inline constexpr OStyle OFrame::FRAME_ACCELTABLE{0x8000};
inline constexpr OStyle OFrame::FRAMESTYLE_NOBYTEALIGN{0x10};
