// Spin buttons and the handler family that decodes their notifications.
#pragma once

#include "framework/core/OColor.h"
#include "framework/core/OEventHandler.h"
#include "framework/core/OWindow.h"

class OSpin : public OWindow {
public:
    // Wraps an existing spin button without subclassing it.
    explicit OSpin(const OWindowHandle& spin) : OWindow(spin) {}
    // Creates a spin button with colours and a font (a font name of 32
    // characters or more is left out).
    OSpin(ULONG id, OWindow* parent, const OStyle& style, const OPoint& pos, const OSize& size,
          const OColor& foreground, const OColor& background, const char* font);

    ULONG overrideSetLimits(LONG upper, LONG lower);
    ULONG queryLimits(LONG* upper, LONG* lower);
    ULONG setTextLimit(LONG limit);
    // The system's spin-up message (spinDown) and spin-down message (spinUp).
    ULONG spinDown();
    ULONG spinDown(LONG count);
    ULONG spinUp();
    ULONG spinUp(LONG count);
    // The current value as text into a buffer of the given size (at most
    // 0xFFFF bytes are used); size 0 stores it as a LONG. A negative size
    // is refused: 0.
    ULONG queryValue(LONG size, void* buffer);
    // The current value as a number.
    ULONG querySelection(LONG* value);
    ULONG setArray(LONG count, char** array);
    ULONG setLimits(LONG upper, LONG lower);
    ULONG setCurrentValue(LONG value);
    // The given spin button becomes this one's master.
    ULONG setMaster(OSpin& master);

    static const OStyle STYLE_SERVANT;
    static const OStyle STYLE_ALLCHARACTERS;
    static const OStyle STYLE_NUMERICONLY;
    static const OStyle STYLE_READONLY;
    static const OStyle STYLE_RIGHTALIGN;
    static const OStyle STYLE_RIGHTADJUST;
    static const OStyle STYLE_JUSTRIGHT;
    static const OStyle STYLE_LEFTALIGN;
    static const OStyle STYLE_LEFTADJUST;
    static const OStyle STYLE_JUSTLEFT;
    static const OStyle STYLE_CENTERED;
    static const OStyle STYLE_JUSTCENTER;
    static const OStyle STYLE_MASTER;
    static const OStyle STYLE_NOBORDER;
    static const OStyle STYLE_FASTSPIN;

private:
    ULONG send(ULONG msg, MPARAM mp1, MPARAM mp2);
};

class OSpinEventHandler : public OEventHandler {
public:
    virtual ULONG evSpinUpArrow(OSpin* spin);
    virtual ULONG evSpinDownArrow(OSpin* spin);
    virtual ULONG evSpinSetFocus(OSpin* spin);
    virtual ULONG evSpinKillFocus(OSpin* spin);
    virtual ULONG evSpinEndSpin(OSpin* spin);
    virtual ULONG evSpinChange(OSpin* spin);

    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};

inline constexpr OStyle OSpin::STYLE_SERVANT{0};
inline constexpr OStyle OSpin::STYLE_ALLCHARACTERS{0};
inline constexpr OStyle OSpin::STYLE_NUMERICONLY{0x1};
inline constexpr OStyle OSpin::STYLE_READONLY{0x2};
inline constexpr OStyle OSpin::STYLE_RIGHTALIGN{0x4};
inline constexpr OStyle OSpin::STYLE_RIGHTADJUST{0x4};
inline constexpr OStyle OSpin::STYLE_JUSTRIGHT{0x4};
inline constexpr OStyle OSpin::STYLE_LEFTALIGN{0x8};
inline constexpr OStyle OSpin::STYLE_LEFTADJUST{0x8};
inline constexpr OStyle OSpin::STYLE_JUSTLEFT{0x8};
inline constexpr OStyle OSpin::STYLE_CENTERED{0xC};
inline constexpr OStyle OSpin::STYLE_JUSTCENTER{0xC};
inline constexpr OStyle OSpin::STYLE_MASTER{0x10};
inline constexpr OStyle OSpin::STYLE_NOBORDER{0x20};
inline constexpr OStyle OSpin::STYLE_FASTSPIN{0x100};
