// Keyboard messages decoded into key events. The handler keeps the caps-lock
// and num-lock state for all the windows it serves.
#pragma once

#include "framework/core/OEventHandler.h"
#include "platform/api/ctl_input.h"

class OCharEventHandler;

class OCharEvent {
public:
    OCharEvent(USHORT flags, UCHAR repeat, UCHAR scanCode, USHORT character, USHORT virtualKey)
        : flags_(flags), repeat_(repeat), scanCode_(scanCode), character_(character), virtualKey_(virtualKey)
    {
    }

    USHORT flags() const { return flags_; }
    UCHAR repeat() const { return repeat_; }
    UCHAR scanCode() const { return scanCode_; }
    USHORT character() const { return character_; }
    USHORT virtualKey() const { return virtualKey_; }
    bool isChar() const { return flags_ & KC_CHAR; }
    bool isVirtualKey() const { return flags_ & KC_VIRTUALKEY; }
    bool isKeyUp() const { return flags_ & KC_KEYUP; }
    bool isDeadKey() const { return flags_ & KC_DEADKEY; }
    bool isComposite() const { return flags_ & KC_COMPOSITE; }
    bool isShiftKeyDown() const { return flags_ & KC_SHIFT; }
    bool isCtrlKeyDown() const { return flags_ & KC_CTRL; }
    bool isAltKeyDown() const { return flags_ & KC_ALT; }
    bool isCapsLockOn() const { return capsLock_ != 0; }
    bool isNumLockOn() const { return numLock_ != 0; }
    bool processed() const { return processed_ != 0; }
    // A receiver consumes the key.
    void setProcessed() { processed_ = 1; }

private:
    friend class OCharEventHandler;

    USHORT flags_;
    UCHAR repeat_;
    UCHAR scanCode_;
    USHORT character_;
    USHORT virtualKey_;
    ULONG capsLock_ = 0;
    ULONG numLock_ = 0;
    ULONG processed_ = 0;
};

class OCharEventHandler : public OEventHandler {
public:
    OCharEventHandler() = default;

    // Every key message, down and up.
    virtual void key(OCharEvent& event);
    // Every key press not yet processed, before the two below.
    virtual void keyDown(OCharEvent& event);
    // A press of a key with a character and no virtual key.
    virtual void charKeyDown(OCharEvent& event) = 0;
    // A press of a virtual key (with or without a character, e.g. Enter).
    virtual void virtualKeyDown(OCharEvent& event) = 0;

    // A processed key gives 1; anything else goes on.
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;

private:
    ULONG capsLock_ = 0;
    ULONG numLock_ = 0;
};
