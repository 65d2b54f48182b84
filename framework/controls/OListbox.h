// List boxes and the handler family that decodes their notifications. The
// list operations themselves are list-box messages the caller sends.
#pragma once

#include "framework/core/OEventHandler.h"
#include "framework/core/OWindow.h"

// Adopting a handle subclasses the window, unlike OEntryField's adopting constructor.
class OListbox : public OWindow {
public:
    // Wraps and subclasses an existing list box.
    explicit OListbox(const OWindowHandle& listbox);
    OListbox(ULONG id, OWindow* parent);
    OListbox(ULONG id, OWindow* parent, const OStyle& style);
    // Both shorter creating constructors end here, with position (0, 0), size (0, 0) and the style
    // plus STYLE_NOADJUSTPOS.
    OListbox(ULONG id, OWindow* parent, const OPoint& pos, const OSize& size, const OStyle& style);

    // STYLE_VERTSCROLL is 0, so ORing it adds no bit; the others are distinct single bits.
    static const OStyle STYLE_VERTSCROLL;
    static const OStyle STYLE_MULTIPLESEL;
    static const OStyle STYLE_OWNERDRAW;
    static const OStyle STYLE_NOADJUSTPOS;
    static const OStyle STYLE_HORZSCROLL;
    static const OStyle STYLE_EXTENDEDSEL;
};

// Each hook defaults to returning 0, and event ignores what a hook returns.
class OListboxEventHandler : public OEventHandler {
public:
    virtual ULONG evLBEnter(OListbox* listbox);
    virtual ULONG evLBKillFocus(OListbox* listbox);
    virtual ULONG evLBScroll(OListbox* listbox);
    virtual ULONG evLBSetFocus(OListbox* listbox);
    virtual ULONG evLBSelect(OListbox* listbox);

    // The result is empty for every own or private-class notice.
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};

inline constexpr OStyle OListbox::STYLE_VERTSCROLL{0};
inline constexpr OStyle OListbox::STYLE_MULTIPLESEL{0x1};
inline constexpr OStyle OListbox::STYLE_OWNERDRAW{0x2};
inline constexpr OStyle OListbox::STYLE_NOADJUSTPOS{0x4};
inline constexpr OStyle OListbox::STYLE_HORZSCROLL{0x8};
inline constexpr OStyle OListbox::STYLE_EXTENDEDSEL{0x10};
