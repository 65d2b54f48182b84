// Push buttons, check boxes and radio buttons, and the handler family that
// decodes their notifications.
#pragma once

#include "framework/core/OEventHandler.h"
#include "framework/core/OIdString.h"
#include "framework/core/OModule.h"
#include "framework/core/OWindow.h"

class OButton : public OWindow {
public:
    // Wraps an existing button (one of a dialog, for example) without
    // subclassing it.
    explicit OButton(const OWindowHandle& button) : OWindow(button) {}
    // A bitmap button with a text from the module (up to 32 characters;
    // "n/a" when it is missing).
    OButton(ULONG id, OWindow* parent, const OStyle& style, const OIdString& text, const OIdBitmap& bitmap,
            const OModuleHandle& module);
    // The same with the text given ("n/a" for null).
    OButton(ULONG id, OWindow* parent, const OStyle& style, const char* text, const OIdBitmap& bitmap,
            const OModuleHandle& module);
    // A bitmap-only button.
    OButton(ULONG id, OWindow* parent, const OStyle& style, const OIdBitmap& bitmap, const OModuleHandle& module);
    // A text button with the text from the module (up to 32 characters,
    // empty when missing); with STYLE_BITMAP the id names the bitmap.
    OButton(ULONG id, OWindow* parent, const OStyle& style, const OIdString& text, const OModuleHandle& module);

    ULONG click(ULONG up);
    ULONG queryCheck();
    ULONG queryCheckIndex();
    ULONG queryHilite();
    ULONG setCheck(ULONG state);
    ULONG setDefault(ULONG flag);
    ULONG setHilite(ULONG flag);

    // "#<bitmap>\t<text>", which asks the system for a bitmap button.
    static std::string bitmapText(ULONG bitmap, const char* text);

    static const OStyle STYLE_PUSHBUTTON;
    static const OStyle STYLE_USERBUTTON;
    static const OStyle STYLE_TEXT;
    static const OStyle STYLE_BITMAP;
    static const OStyle STYLE_ICON;
    static const OStyle STYLE_NOPOINTERFOCUS;
    static const OStyle STYLE_AUTOSIZE;

    static constexpr ULONG TEXT_SIZE = 33;  // loaded texts: 32 characters

private:
    void createButton(ULONG id, const std::string& text, const OStyle& style, bool presParams);
    ULONG send(ULONG msg, ULONG mp1);
};

class OButtonEventHandler : public OEventHandler {
public:
    // Clicks of push buttons (WM_COMMAND) and of check boxes and radio
    // buttons (BN_CLICKED). A push button's command that this returns 0 for
    // goes on to the next handler.
    virtual ULONG evButtonClicked(OButton* button);
    virtual ULONG evButtonDblClicked(OButton* button);

    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};

inline constexpr OStyle OButton::STYLE_PUSHBUTTON{0};
inline constexpr OStyle OButton::STYLE_USERBUTTON{0x7};
inline constexpr OStyle OButton::STYLE_TEXT{0x10};
inline constexpr OStyle OButton::STYLE_BITMAP{0x40};
inline constexpr OStyle OButton::STYLE_ICON{0x80};
inline constexpr OStyle OButton::STYLE_NOPOINTERFOCUS{0x800};
inline constexpr OStyle OButton::STYLE_AUTOSIZE{0x4000};
