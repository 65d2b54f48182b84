/*
 * Keeps the font choice to its offered combinations and turns it into a window font string. Name
 * stepping pulls the size into the proportional font's range; size stepping cycles within each
 * name's allowed sizes.
 */
#include "framework/editor/EditorFonts.h"

namespace editorfonts {

bool valid(SHORT name, SHORT size)
{
    return (name == COURIER || name == PROPORTIONAL) && (size == 0 || size == 2 || size == 4);
}

Choice stepName(Choice c, bool)
{
    // Two names: up and down both go to the other one.
    c.name = c.name == COURIER ? PROPORTIONAL : COURIER;
    // The proportional font has no size 0, so switching to it forces size 2.
    if (c.name == PROPORTIONAL && c.size != 2 && c.size != 4)
        c.size = 2;
    return c;
}

Choice stepSize(Choice c, bool up)
{
    if (c.name == PROPORTIONAL) {
        c.size = c.size == 2 ? 4 : 2;
        return c;
    }
    if (up)
        c.size = c.size >= 4 ? 0 : static_cast<SHORT>(c.size + 2);
    else
        c.size = c.size <= 0 ? 4 : static_cast<SHORT>(c.size - 2);
    return c;
}

std::string fontName(Choice c)
{
    // An invalid choice falls back to Courier at size 0, which keeps both indexes inside SIZES and
    // NAMES.
    if (!valid(c.name, c.size))
        c = Choice{};
    return std::string(SIZES[c.size]) + "." + NAMES[c.name];
}

} // namespace editorfonts
