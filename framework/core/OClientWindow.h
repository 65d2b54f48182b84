// A window of a private framework class that fills a frame or a container
// and paints its own background; it can carry a text cursor.
#pragma once

#include "framework/core/OColor.h"
#include "framework/core/OWindow.h"
#include "platform/api/ctl.h"

class OClientWindow : public OWindow {
public:
    // Wraps an existing window and subclasses it.
    explicit OClientWindow(const OWindowHandle& window);
    // Creates a child of the class (OWindow::CLASS_CLIENT for null), which
    // is registered first when it is not yet.
    OClientWindow(ULONG id, OWindow* parent, const char* className = nullptr);
    OClientWindow(ULONG id, OWindow* parent, const OStyle& style, const char* className = nullptr);

    void setForegroundColor(const OColor& color) { foreground_ = color; }
    OColor queryForegroundColor() const { return foreground_; }
    void setBackgroundColor(const OColor& color) { background_ = color; }
    OColor queryBackgroundColor() const { return background_; }

    // The text cursor: a flashing bar two pels wide.
    BOOL createCursor(OPoint pos, LONG height)
    {
        return WinCreateCursor(hwnd_, pos.x, pos.y, 2, height, CURSOR_FLASH, nullptr);
    }
    BOOL setCursorPos(OPoint pos) { return WinCreateCursor(hwnd_, pos.x, pos.y, 0, 0, CURSOR_SETPOS, nullptr); }
    BOOL showCursor() { return WinShowCursor(hwnd_, TRUE); }
    BOOL hideCursor() { return WinShowCursor(hwnd_, FALSE); }
    BOOL destroyCursor() { return WinDestroyCursor(hwnd_); }

private:
    OColor foreground_ = OColor::WHITE;
    OColor background_ = OColor::WHITE;
};
