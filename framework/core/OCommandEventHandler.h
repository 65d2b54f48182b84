// Commands from menus, push buttons and accelerators (WM_COMMAND).
#pragma once

#include "framework/core/OEventHandler.h"

// The WM_COMMAND message as received.
class OCommandEvent {
public:
    explicit OCommandEvent(const OMsg& msg) : hwnd_(msg.hwnd()), msg_(msg.msg()), mp1_(msg.mp1()), mp2_(msg.mp2()) {}

    // The command id.
    USHORT command() const { return SHORT1FROMMP(mp1_); }
    // Where the command came from: SOURCE_PUSHBUTTON, SOURCE_MENU or
    // SOURCE_OTHER (accelerators and the rest).
    ULONG source() const;

    HWND hwnd() const { return hwnd_; }
    ULONG msg() const { return msg_; }
    MPARAM mp1() const { return mp1_; }
    MPARAM mp2() const { return mp2_; }

    static constexpr ULONG SOURCE_OTHER = 0;
    static constexpr ULONG SOURCE_MENU = 1;
    static constexpr ULONG SOURCE_PUSHBUTTON = 2;

private:
    HWND hwnd_;
    ULONG msg_;
    MPARAM mp1_;
    MPARAM mp2_;
};

class OCommandEventHandler : public OEventHandler {
public:
    // Non-zero: the command is handled and goes no further (result 1).
    virtual ULONG evCommand(OCommandEvent& event);
    // A spare slot; nothing calls it.
    virtual ULONG evCommandReserved(OCommandEvent& event);

    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};
