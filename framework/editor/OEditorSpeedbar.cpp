/*
 * Builds a bar of two read-only spin buttons, each sized to a text from the resource module, and
 * registers itself as their event handler. An arrow press steps the held font choice through
 * editorfonts, shows the single new value in its spin button and hands the composed font name to
 * the view through the globals. The destructor stops the event handling the constructor started.
 */
#include "framework/editor/OEditorSpeedbar.h"

#include "framework/editor/OEditorClient.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"

#include <algorithm>

OEditorSpeedbar::OEditorSpeedbar(ULONG id, OWindow* owner, const OStyle& style, const OModuleHandle& resources,
                                 EDITORGLOBALS* editorGlobals)
    : OControlSpeedbar(id, owner, style), globals(editorGlobals)
{
    nameSpin = makeSpin(ID_NAME, STR_NAME_WIDTH, resources);
    sizeSpin = makeSpin(ID_SIZE, STR_SIZE_WIDTH, resources);
    showChoice();
    addControl(nameSpin.get(), ATTR_DISTANCE1);
    addControl(sizeSpin.get(), ATTR_DISTANCE1);
    arrangeControls(1);
    // Handling starts only after both spin buttons exist, so an event never finds nameSpin or
    // sizeSpin null.
    OSpinEventHandler::handleEventsFor(this);
}

OEditorSpeedbar::~OEditorSpeedbar()
{
    OSpinEventHandler::stopHandlingEventsFor(this);
}

// A read-only spin button as wide as a text of the module in the bar's
// font, with room for its border and arrows.
std::unique_ptr<OSpin> OEditorSpeedbar::makeSpin(ULONG id, ULONG widthText, const OModuleHandle& resources)
{
    auto spin = std::make_unique<OSpin>(id, this, OStyle(WS_VISIBLE) | OSpin::STYLE_READONLY | OSpin::STYLE_MASTER,
                                        OPoint(0, 0), OSize(1, 1), OColor::BLACK, OColor::WHITE, FONT);
    char text[33] = "";
    resources.loadString(widthText, sizeof text, text);
    LONG width = 0, height = 0;
    {
        OWinPS ps(*spin);
        POINTL box[TXTBOX_COUNT];
        const LONG length = static_cast<LONG>(std::strlen(text));
        // An empty text is measured as one space, so the height still comes out while the width
        // stays 0.
        if (GpiQueryTextBox(ps.handle(), std::max<LONG>(length, 1), length ? text : " ", TXTBOX_COUNT, box)) {
            width = length ? box[TXTBOX_CONCAT].x : 0;
            height = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
        }
    }
    // Example: a 40-pixel text, borders of 1 and a 16-pixel arrow give 40 + 3 + 16 + 3 = 62
    // pixels.
    width += 3 * WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER) + WinQuerySysValue(HWND_DESKTOP, SV_CXHSCROLLARROW) + 3;
    spin->setSize(OSize(width, height + 4));
    return spin;
}

ULONG OEditorSpeedbar::evSpinUpArrow(OSpin* spin)
{
    step(spin, true);
    // The arrow is reported as handled even when the id is not one of the bar's spin buttons.
    return 1;
}

ULONG OEditorSpeedbar::evSpinDownArrow(OSpin* spin)
{
    step(spin, false);
    return 1;
}

void OEditorSpeedbar::step(OSpin* spin, bool up)
{
    if (!spin)
        return;
    if (spin->queryId() == ID_NAME)
        choice = editorfonts::stepName(choice, up);
    else if (spin->queryId() == ID_SIZE)
        choice = editorfonts::stepSize(choice, up);
    else
        return;
    showChoice();
    createNewFont();
}

// Each spin button holds the one value it shows.
void OEditorSpeedbar::showChoice()
{
    // setArray takes non-const strings, hence the casts; the spin button only shows them.
    char* name[] = {const_cast<char*>(editorfonts::NAMES[choice.name])};
    char* size[] = {const_cast<char*>(editorfonts::SIZES[choice.size])};
    nameSpin->setArray(1, name);
    sizeSpin->setArray(1, size);
}

void OEditorSpeedbar::createNewFont()
{
    // Without globals or a client the choice changes but no font is applied.
    if (globals && globals->client)
        globals->client->selectNewFont(editorfonts::fontName(choice).c_str());
}

ULONG OEditorSpeedbar::setFontNameSizeIndex(SHORT name, SHORT size)
{
    // An invalid pair leaves the choice and the display unchanged.
    if (!editorfonts::valid(name, size))
        return 0;
    choice = editorfonts::Choice{name, size};
    showChoice();
    createNewFont();
    return 1;
}

void OEditorSpeedbar::queryFontNameSizeIndex(SHORT* name, SHORT* size) const
{
    if (name)
        *name = choice.name;
    if (size)
        *size = choice.size;
}
