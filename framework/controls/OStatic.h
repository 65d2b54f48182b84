// Static controls: the wrapper and the static texts the framework creates.
#pragma once

#include "framework/core/OColor.h"
#include "framework/core/OModule.h"
#include "framework/core/OWindow.h"

class OStatic : public OWindow {
public:
    // Wraps an existing static control (no subclassing).
    explicit OStatic(const OWindowHandle& control);
    // Only the object: OStaticText creates the window.
    OStatic(ULONG id, OWindow* parent);

    static const OStyle STYLE_TEXT;
    static const OStyle STYLE_ICON;
    static const OStyle STYLE_BITMAP;
    static const OStyle STYLE_AUTOSIZE;
};

// A static text, sized by the system.
class OStaticText : public OStatic {
public:
    OStaticText(ULONG id, OWindow* parent, const char* text);
    // The text from the module (up to 32 characters; empty when missing).
    OStaticText(ULONG id, OWindow* parent, ULONG textId, const OModuleHandle& module);
    OStaticText(ULONG id, OWindow* parent, const OStyle& style, const char* text);
    OStaticText(ULONG id, OWindow* parent, const OStyle& style, ULONG textId, const OModuleHandle& module);
    // With colours and a font (a font name of 32 characters or more is left
    // out).
    OStaticText(ULONG id, OWindow* parent, const OStyle& style, const char* text, const OColor& foreground,
                const OColor& background, const char* font);
    // The same with the text from the module (up to 64 characters).
    OStaticText(ULONG id, OWindow* parent, const OStyle& style, ULONG textId, const OModuleHandle& module,
                const OColor& foreground, const OColor& background, const char* font);

    static const OStyle STYLE_LEFT;
    static const OStyle STYLE_HCENTER;
    static const OStyle STYLE_RIGHT;
    static const OStyle STYLE_VCENTER;

private:
    void createText(ULONG id, const char* text, const OStyle& style);
    void createText(ULONG id, const char* text, const OStyle& style, const OColor& foreground,
                    const OColor& background, const char* font);
};

inline constexpr OStyle OStatic::STYLE_TEXT{0x1};
inline constexpr OStyle OStatic::STYLE_ICON{0x3};
inline constexpr OStyle OStatic::STYLE_BITMAP{0x4};
inline constexpr OStyle OStatic::STYLE_AUTOSIZE{0x40};
inline constexpr OStyle OStaticText::STYLE_LEFT{0};
inline constexpr OStyle OStaticText::STYLE_HCENTER{0x100};
inline constexpr OStyle OStaticText::STYLE_RIGHT{0x200};
inline constexpr OStyle OStaticText::STYLE_VCENTER{0x400};
