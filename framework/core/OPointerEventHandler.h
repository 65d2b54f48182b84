// Pointer movement and the three mouse buttons decoded into mouse events.
// The handler keeps one pointer shape per window it serves and shows it
// while the pointer moves over that window.
#pragma once

#include "framework/core/OEventHandler.h"
#include "framework/core/OPoint.h"
#include "framework/core/OPointerHandle.h"

class OMouseEvent {
public:
    OMouseEvent() = default;
    OMouseEvent(OWindow* window, const OPoint& pos, USHORT flags) : window_(window), pos_(pos), flags_(flags) {}

    OWindow* window() const { return window_; }
    LONG x() const { return pos_.x; }
    LONG y() const { return pos_.y; }
    bool isShiftKeyDown() const { return flags_ & 0x8; }
    bool isCtrlKeyDown() const { return flags_ & 0x10; }
    bool isAltKeyDown() const { return flags_ & 0x20; }
    bool processed() const { return processed_ != 0; }
    void setProcessed() { processed_ = 1; }

private:
    OWindow* window_ = nullptr;
    OPoint pos_;
    USHORT flags_ = 0;
    ULONG processed_ = 0;
};

class OPointerEventHandler : public OEventHandler {
public:
    OPointerEventHandler() = default;

    // A newly served window starts with the arrow (entry 0).
    void handleEventsFor(OWindow* window) override;
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;

    // Each empty by default; a processed event ends the message.
    virtual void evPointerMove(OMouseEvent& event);
    virtual void evControlPointer(OMouseEvent& event);
    virtual void evButton1Down(OMouseEvent& event);
    virtual void evButton1Up(OMouseEvent& event);
    virtual void evButton2Down(OMouseEvent& event);
    virtual void evButton2Up(OMouseEvent& event);
    virtual void evButton3Down(OMouseEvent& event);
    virtual void evButton3Up(OMouseEvent& event);
    virtual void evButton1Click(OMouseEvent& event);
    virtual void evButton2Click(OMouseEvent& event);
    virtual void evButton3Click(OMouseEvent& event);
    virtual void evButton1DblClk(OMouseEvent& event);
    virtual void evButton2DblClk(OMouseEvent& event);
    virtual void evButton3DblClk(OMouseEvent& event);

    // Stores the pointer of a table entry (0 stands for the arrow) and shows
    // it at once when the pointer is over that visible window.
    void setPointer(int index, const OPointerHandle& pointer);
    void setPointer(OWindow* window, const OPointerHandle& pointer);
    void setPointer(const OPointerHandle& pointer) { setPointer(0, pointer); }
    void setPointerArrow(OWindow* window) { setPointer(window, OPointerHandle::arrow); }
    void setPointerText(OWindow* window) { setPointer(window, OPointerHandle::text); }
    void setPointerWait(OWindow* window) { setPointer(window, OPointerHandle::wait); }
    void setPointerSize(OWindow* window) { setPointer(window, OPointerHandle::size); }
    void setPointerMove(OWindow* window) { setPointer(window, OPointerHandle::move); }
    void setPointerArrow() { setPointer(0, OPointerHandle::arrow); }
    void setPointerText() { setPointer(0, OPointerHandle::text); }
    void setPointerWait() { setPointer(0, OPointerHandle::wait); }
    void setPointerSize() { setPointer(0, OPointerHandle::size); }
    void setPointerMove() { setPointer(0, OPointerHandle::move); }
    // The pointer position in desktop coordinates; 0 (point untouched) when
    // it cannot be read.
    ULONG queryPointerPos(OPoint& pos);
    OPointerHandle queryPointer(LONG index) const
    {
        return validEntry(index) ? pointerOf(windowAt(index)) : OPointerHandle();
    }

private:
    bool validEntry(LONG index) const { return index >= 0 && index < queryWindowCount(); }
    LONG entryOf(const OWindow* window) const;
    OPointerHandle pointerOf(const OWindow* window) const;
    void storePointer(const OWindow* window, const OPointerHandle& pointer);

    // Kept by window rather than by table entry: entries move when a window
    // is detached, and a window going away detaches its handlers without
    // asking the derived class.
    struct Shape {
        const OWindow* window = nullptr;
        OPointerHandle pointer;
    };
    Shape shapes_[MAX_WINDOWS] = {};
};
