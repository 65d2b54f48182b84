/*
 * Creates buttons of the platform's button class from a loaded or given text, a bitmap id or both.
 * Every constructor goes through createButton, which adds a black foreground and the 8.Helv font
 * when asked. The query and set calls each send one BM_ message with a single argument and return
 * its reply. The handler turns push-button WM_COMMAND messages and BN_CLICKED and BN_DBLCLICKED
 * notifications into evButtonClicked and evButtonDblClicked calls.
 */
#include "framework/controls/OButton.h"

#include "framework/controls/OControlNotification.h"
#include "framework/controls/OPresParams.h"
#include "platform/api/ctl.h"

#include <string>

OButton::OButton(ULONG id, OWindow* parent, const OStyle& style, const OIdString& text, const OIdBitmap& bitmap,
                 const OModuleHandle& module)
    : OWindow(id, parent, parent, WC_BUTTON)
{
    // The buffer starts empty, so a failed load leaves loaded[0] zero and the text passed on is
    // null, which bitmapText shows as "n/a".
    char loaded[TEXT_SIZE] = "";
    module.loadString(text.id(), sizeof loaded, loaded);
    createButton(id, bitmapText(bitmap.id(), loaded[0] ? loaded : nullptr),
                 STYLE_TEXT | STYLE_BITMAP | STYLE_AUTOSIZE | style | STYLE_NOPOINTERFOCUS, true);
}

OButton::OButton(ULONG id, OWindow* parent, const OStyle& style, const char* text, const OIdBitmap& bitmap,
                 const OModuleHandle&)
    : OWindow(id, parent, parent, WC_BUTTON)
{
    createButton(id, bitmapText(bitmap.id(), text),
                 STYLE_TEXT | STYLE_BITMAP | STYLE_AUTOSIZE | style | STYLE_NOPOINTERFOCUS, true);
}

OButton::OButton(ULONG id, OWindow* parent, const OStyle& style, const OIdBitmap& bitmap, const OModuleHandle&)
    : OWindow(id, parent, parent, WC_BUTTON)
{
    // Bitmap id 12 gives "#12": there is no tab or text part, and no presentation parameters are
    // passed.
    createButton(id, "#" + std::to_string(static_cast<LONG>(bitmap.id())),
                 STYLE_BITMAP | STYLE_AUTOSIZE | style | STYLE_NOPOINTERFOCUS, false);
}

OButton::OButton(ULONG id, OWindow* parent, const OStyle& style, const OIdString& text, const OModuleHandle& module)
    : OWindow(id, parent, parent, WC_BUTTON)
{
    std::string shown;
    // With STYLE_BITMAP the id is used as a bitmap number rather than loaded as a string, in the
    // same form as the bitmap-only constructor.
    if (style.contains(STYLE_BITMAP)) {
        shown = "#" + std::to_string(static_cast<LONG>(text.id()));
    } else {
        char loaded[TEXT_SIZE] = "";
        module.loadString(text.id(), sizeof loaded, loaded);
        shown = loaded;
    }
    createButton(id, shown, STYLE_AUTOSIZE | style | STYLE_NOPOINTERFOCUS, true);
}

std::string OButton::bitmapText(ULONG bitmap, const char* text)
{
    // Bitmap 5 with text "OK" gives "#5\tOK".
    return "#" + std::to_string(static_cast<LONG>(bitmap)) + "\t" + (text ? text : "n/a");
}

void OButton::createButton(ULONG id, const std::string& text, const OStyle& style, bool presParams)
{
    OPresParams params;
    params.color(PP_FOREGROUNDCOLORINDEX, OColor::BLACK).font("8.Helv");
    create(id, text.c_str(), OPoint(0, 0), OSize(-1, -1), style, nullptr, presParams ? params.data() : nullptr);
}

ULONG OButton::send(ULONG msg, ULONG mp1)
{
    // The second message parameter is always null.
    return LONGFROMMR(WinSendMsg(hwnd_, msg, MPFROMLONG(mp1), nullptr));
}

ULONG OButton::click(ULONG up)
{
    return send(BM_CLICK, up);
}

ULONG OButton::queryCheck()
{
    return send(BM_QUERYCHECK, 0);
}

ULONG OButton::queryCheckIndex()
{
    return send(BM_QUERYCHECKINDEX, 0);
}

ULONG OButton::queryHilite()
{
    return send(BM_QUERYHILITE, 0);
}

ULONG OButton::setCheck(ULONG state)
{
    return send(BM_SETCHECK, state);
}

ULONG OButton::setDefault(ULONG flag)
{
    return send(BM_SETDEFAULT, flag);
}

ULONG OButton::setHilite(ULONG flag)
{
    return send(BM_SETHILITE, flag);
}

// ---------------------------------------------------------------------------
// OButtonEventHandler.

ULONG OButtonEventHandler::evButtonClicked(OButton*)
{
    return 0;
}

ULONG OButtonEventHandler::evButtonDblClicked(OButton*)
{
    return 0;
}

OMsgResult OButtonEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    // A disabled handler passes the message on without its source.
    if (!isEnabled(index))
        return chain(index, msg);
    if (msg.msg() == WM_COMMAND) {
        // Only commands from push buttons reach evButtonClicked; other command sources are chained
        // unchanged. Without a source, the control is found from the attached window by the
        // command id in mp1.
        if (SHORT1FROMMP(msg.mp2()) == CMDSRC_PUSHBUTTON) {
            OWindow* control = source ? source : windowAt(index)->windowFromID(SHORT1FROMMP(msg.mp1()));
            if (evButtonClicked(dynamic_cast<OButton*>(control)))
                return OMsgResult();
        }
        return chainWithSource(index, source, msg);
    }
    if (msg.msg() != WM_CONTROL)
        return chain(index, msg);
    OControlNotification n(windowAt(index), source, msg, WC_BUTTON & 0xFFFF, true);
    if (!n.isOwn())
        return n.isConsumed() ? OMsgResult() : chainWithSource(index, n.passOnSource(source), msg);
    OButton* button = dynamic_cast<OButton*>(n.control());
    switch (n.code()) {
    case BN_CLICKED:
        // The results of both calls are ignored: a notification of the button's own class always
        // ends here.
        evButtonClicked(button);
        break;
    case BN_DBLCLICKED:
        evButtonDblClicked(button);
        break;
    default:
        break;
    }
    return OMsgResult();
}
