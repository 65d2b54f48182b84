/*
 * Creates static controls. OStatic either wraps an existing control or only prepares the object,
 * and OStaticText then creates the window through one of two createText helpers: a plain one, and
 * one that adds colour and font presentation parameters. Every text constructor adds the autosize
 * and text styles. Texts given by id are first loaded from a module into a stack buffer.
 */
#include "framework/controls/OStatic.h"

#include "framework/controls/OPresParams.h"
#include "platform/api/ctl.h"

namespace {

// Buffer sizes include the terminating null, so 33 bytes hold 32 characters.
constexpr ULONG SHORT_TEXT = 33;  // 32 characters
constexpr ULONG LONG_TEXT = 65;   // 64 characters

} // namespace

OStatic::OStatic(const OWindowHandle& control) : OWindow(control)
{
    // Records the static class name for the wrapped window; no window is created here.
    setClassName(CLASS_STATIC);
}

OStatic::OStatic(ULONG id, OWindow* parent) : OWindow(id, parent, parent, WC_STATIC) {}

OStaticText::OStaticText(ULONG id, OWindow* parent, const char* text) : OStatic(id, parent)
{
    // Without a style, the text is a child that is vertically centred and left aligned, since
    // STYLE_LEFT is 0.
    createText(id, text, STYLE_CHILD | STYLE_AUTOSIZE | STYLE_TEXT | STYLE_VCENTER);
}

OStaticText::OStaticText(ULONG id, OWindow* parent, ULONG textId, const OModuleHandle& module) : OStatic(id, parent)
{
    // The buffer starts empty, so a failed load still leaves a valid, empty text.
    char text[SHORT_TEXT] = "";
    module.loadString(textId, sizeof text, text);
    createText(id, text, STYLE_CHILD | STYLE_AUTOSIZE | STYLE_TEXT | STYLE_VCENTER);
}

OStaticText::OStaticText(ULONG id, OWindow* parent, const OStyle& style, const char* text) : OStatic(id, parent)
{
    // The caller's style gets autosize, text and child added, while the alignment bits are left to
    // the caller.
    createText(id, text, style | STYLE_AUTOSIZE | STYLE_TEXT | STYLE_CHILD);
}

OStaticText::OStaticText(ULONG id, OWindow* parent, const OStyle& style, ULONG textId, const OModuleHandle& module)
    : OStatic(id, parent)
{
    char text[SHORT_TEXT] = "";
    module.loadString(textId, sizeof text, text);
    createText(id, text, style | STYLE_AUTOSIZE | STYLE_TEXT | STYLE_CHILD);
}

OStaticText::OStaticText(ULONG id, OWindow* parent, const OStyle& style, const char* text, const OColor& foreground,
                         const OColor& background, const char* font)
    : OStatic(id, parent)
{
    createText(id, text, style | STYLE_AUTOSIZE | STYLE_TEXT, foreground, background, font);
}

OStaticText::OStaticText(ULONG id, OWindow* parent, const OStyle& style, ULONG textId, const OModuleHandle& module,
                         const OColor& foreground, const OColor& background, const char* font)
    : OStatic(id, parent)
{
    char text[LONG_TEXT] = "";
    module.loadString(textId, sizeof text, text);
    createText(id, text, style | STYLE_AUTOSIZE | STYLE_TEXT, foreground, background, font);
}

void OStaticText::createText(ULONG id, const char* text, const OStyle& style)
{
    create(id, text, OPoint(0, 0), OSize(-1, -1), style, nullptr, nullptr);
}

void OStaticText::createText(ULONG id, const char* text, const OStyle& style, const OColor& foreground,
                             const OColor& background, const char* font)
{
    OPresParams params;
    params.color(PP_FOREGROUNDCOLORINDEX, foreground).color(PP_BACKGROUNDCOLORINDEX, background).font(font);
    // This is the same creation, with the colours and the font passed as presentation parameters.
    create(id, text, OPoint(0, 0), OSize(-1, -1), style, nullptr, params.data());
}
