// A client window that lays out tool bars along its edges, a vertical and a
// horizontal scroll bar inside them, and one main child in the rest; it is
// its own client-notification handler.
#pragma once

#include "framework/core/OAttr.h"
#include "framework/core/OClientEventHandler.h"
#include "framework/core/OClientWindow.h"
#include "framework/core/OControlActionbar.h"

class OScrollbar;

class OControl : public OClientWindow, public OClientEventHandler {
public:
    static constexpr LONG MAX_BARS = 8;
    static constexpr LONG MAX_CONTROLS = 8;
    // What addControl returns when the table is full (or nothing is given).
    static constexpr ULONG ADD_REFUSED = 0xFFFF;

    OControl(ULONG id, OWindow* parent);
    ~OControl() override;

    // Each makes this control the parent (a tool bar also gets it as its
    // owner) and returns 0, or ADD_REFUSED when the table is full. The
    // children stay owned by their creators.
    ULONG addControl(OScrollbar* scrollbar);
    ULONG addControl(OWindow* control);
    ULONG addControl(OControlActionbar* bar, const OAttr& attr);

    // Computes the layout; a non-zero argument applies it at once.
    void arrangeControls(ULONG apply);
    // Hides or shows the tool bars with that window id, then arranges.
    void hideControl(ULONG id, ULONG apply);
    void showControl(ULONG id, ULONG apply);

    ULONG calcWindowSizeFromClient(OSize& size) override;
    OSize& queryClientSize(OSize& size) override;
    virtual BOOL setWindowSizeToClient(OSize size);

    ULONG evPaint() override;
    ULONG evSize(OSize& newSize, OSize& oldSize) override;

    // Insets of the client area left free by the bars: left and bottom 0 or
    // positive, right and top 0 or negative.
    const ORect& queryInnerRect() const { return inner_; }

    static const OAttr ATTR_POSLEFT;
    static const OAttr ATTR_POSBOTTOM;
    static const OAttr ATTR_POSRIGHT;
    static const OAttr ATTR_POSTOP;
    static const OAttr ATTR_HIDDEN;

private:
    struct Bar {
        OControlActionbar* window;
        OAttr attr;
    };

    void setBarHidden(ULONG id, bool hidden, ULONG apply);

    Bar bars_[MAX_BARS] = {};
    LONG barCount_ = 0;
    OScrollbar* hscroll_ = nullptr;
    OScrollbar* vscroll_ = nullptr;
    OWindow* controls_[MAX_CONTROLS] = {};
    LONG controlCount_ = 0;
    ORect inner_;
};

inline constexpr OAttr OControl::ATTR_POSLEFT{0x1};
inline constexpr OAttr OControl::ATTR_POSBOTTOM{0x2};
inline constexpr OAttr OControl::ATTR_POSRIGHT{0x4};
inline constexpr OAttr OControl::ATTR_POSTOP{0x8};
inline constexpr OAttr OControl::ATTR_HIDDEN{0x80000000};
