/*
 * Classifies a WM_CONTROL message for a handler family. The low word of mp1 names the child by id
 * and the high word is the notification code. The child's class name decides the route: names of
 * the form "#n" are system classes, parsed and compared with the family's number.
 */
#include "framework/controls/OControlNotification.h"

#include "framework/core/OWindow.h"
#include "platform/api/win.h"

bool OControlNotification::parseClassNumber(const char* className, ULONG* number)
{
    if (!className || className[0] != '#' || className[1] == '\0')
        return false;
    ULONG value = 0;
    for (const char* p = className + 1; *p; ++p) {
        // Checking value > 0xFFFF before each multiply keeps the sum far below ULONG overflow:
        // "#655360" fails at its last digit, while "#65536" still parses.
        if (*p < '0' || *p > '9' || value > 0xFFFF)
            return false;
        value = value * 10 + static_cast<ULONG>(*p - '0');
    }
    *number = value;
    return true;
}

OControlNotification::OControlNotification(const OWindow* served, OWindow* source, const OMsg& msg,
                                           ULONG classNumber, bool preferChildObject)
    : code_(SHORT2FROMMP(msg.mp1()))
{
    // Window ids are 16 bits: 0x8000 and above are ids like any other.
    ULONG id = SHORT1FROMMP(msg.mp1());
    HWND child = served ? WinWindowFromID(served->handle(), id) : 0;
    char name[OWindow::CLASS_NAME_SIZE] = "";
    if (!child || WinQueryClassName(child, sizeof name, name) <= 0)
        return;  // Unknown: nothing was read
    if (name[0] != '#') {
        route_ = Route::Private;
        return;
    }
    // With a source and no preference, the caller's object is reused; otherwise it is the object
    // bound to the child handle.
    control_ = source && !preferChildObject ? source : OWindow::windowFromWindowHandle(child);
    ULONG number = 0;
    route_ = parseClassNumber(name, &number) && number == classNumber ? Route::Own : Route::Foreign;
}
