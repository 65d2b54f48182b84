// A WM_CONTROL notification as the control-notification handler families
// see it: which child sent it, whether its class is a system class and
// which one, and the notification code.
#pragma once

#include "framework/core/OMsg.h"
#include "platform/api/base.h"

class OWindow;

class OControlNotification {
public:
    enum class Route {
        Unknown,  // no child with that id: the family does not know it
        Private,  // a framework private class: consumed with result 0
        Foreign,  // another system class: passed on with the control as source
        Own,      // the family's class: decoded, result 0
    };

    // `served` is the window the handler serves; the control object is
    // `source`, or the child's object when `source` is null (or always when
    // `preferChildObject` is set).
    OControlNotification(const OWindow* served, OWindow* source, const OMsg& msg, ULONG classNumber,
                         bool preferChildObject = false);

    Route route() const { return route_; }
    bool isOwn() const { return route_ == Route::Own; }
    bool isConsumed() const { return route_ == Route::Private; }
    // The source to pass a notification that is not the family's on with.
    OWindow* passOnSource(OWindow* source) const { return route_ == Route::Foreign ? control_ : source; }
    OWindow* control() const { return control_; }
    USHORT code() const { return code_; }

    // The number behind "#" of a system class name, when all that follows
    // is a decimal number: "#3" gives 3, "#32" 32; anything else gives
    // false.
    static bool parseClassNumber(const char* className, ULONG* number);

private:
    Route route_ = Route::Unknown;
    OWindow* control_ = nullptr;
    USHORT code_ = 0;
};
