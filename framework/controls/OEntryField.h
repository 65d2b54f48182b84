// Entry fields and the handler family that decodes their notifications.
#pragma once

#include "framework/core/OEventHandler.h"
#include "framework/core/OWindow.h"
#include "platform/api/ctl_entry.h"

// Unlike the list box and slider wrappers, adopting a handle here does not subclass the window.
class OEntryField : public OWindow {
public:
    // Wraps an existing entry field without subclassing it.
    explicit OEntryField(const OWindowHandle& field) : OWindow(field) {}
    // A field with the initial text, sized by the system.
    OEntryField(ULONG id, OWindow* parent, const char* text);
    // Always sized by the system; only the explicit style differs from the overload above.
    OEntryField(ULONG id, OWindow* parent, const OStyle& style, const char* text);

    // The limit is a USHORT, so at most 65535 characters can be requested; the reply is returned
    // as a ULONG.
    ULONG setTextLimit(USHORT limit)
    {
        return LONGFROMMR(WinSendMsg(hwnd_, EM_SETTEXTLIMIT, MPFROMSHORT(limit), nullptr));
    }

    static const OStyle STYLE_LEFT;
    static const OStyle STYLE_CENTER;
    static const OStyle STYLE_RIGHT;
    static const OStyle STYLE_AUTOSCROLL;
    static const OStyle STYLE_MARGIN;
    static const OStyle STYLE_AUTOTAB;
    static const OStyle STYLE_READONLY;
    static const OStyle STYLE_COMMAND;
    static const OStyle STYLE_UNREADABLE;
    static const OStyle STYLE_AUTOSIZE;
};

// Each hook defaults to doing nothing and returning 0; override only the ones needed.
class OEntryFieldEventHandler : public OEventHandler {
public:
    virtual ULONG evEFChange(OEntryField* field);
    virtual ULONG evEFKillFocus(OEntryField* field);
    virtual ULONG evEFMemFull(OEntryField* field);
    virtual ULONG evEFOverflow(OEntryField* field);
    virtual ULONG evEFScroll(OEntryField* field);
    virtual ULONG evEFSetFocus(OEntryField* field);

    // Consumes every notification of an entry field, even codes that have no hook.
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};

// STYLE_LEFT is 0, so ORing it changes nothing; it names what a style without CENTER or RIGHT
// gives.
inline constexpr OStyle OEntryField::STYLE_LEFT{0};
inline constexpr OStyle OEntryField::STYLE_CENTER{0x1};
inline constexpr OStyle OEntryField::STYLE_RIGHT{0x2};
inline constexpr OStyle OEntryField::STYLE_AUTOSCROLL{0x4};
inline constexpr OStyle OEntryField::STYLE_MARGIN{0x8};
inline constexpr OStyle OEntryField::STYLE_AUTOTAB{0x10};
inline constexpr OStyle OEntryField::STYLE_READONLY{0x20};
inline constexpr OStyle OEntryField::STYLE_COMMAND{0x40};
inline constexpr OStyle OEntryField::STYLE_UNREADABLE{0x80};
// The creating constructor also adds STYLE_AUTOSIZE, so passing it there has no further effect.
inline constexpr OStyle OEntryField::STYLE_AUTOSIZE{0x200};
