// Printing: the document's lines in runs of equal highlighting state, in
// the view's font made at the printer's resolution, page after page. The
// paper stays white where a state's background is the document's own.
#include "framework/editor/OEditorClient.h"

#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/gpi.h"

#include <cstdlib>
#include <cstring>

namespace {

// The local identifier under which the printing font is created and selected.
constexpr LONG PRINT_FONT_ID = 1;

// The view's font ("8.Courier") on a printer space of that resolution.
void selectPrintFont(OPresentationSpace& ps, const char* fontName, LONG dpi)
{
    // The leading number is the point size, and a '.' after it starts the face name, which is
    // copied only when it fits with its terminator. If the font cannot be made or selected, the
    // space keeps its font. A size from 1 to 999 sets the box: 8 points at 300 dpi gives 2400 / 72
    // = 33 pels, in 16.16 fixed point.
    char* face = nullptr;
    const long points = std::strtol(fontName, &face, 10);
    FATTRS attrs{};
    attrs.usRecordLength = sizeof attrs;
    if (face && *face == '.' && std::strlen(face + 1) < sizeof attrs.szFacename)
        std::strcpy(attrs.szFacename, face + 1);
    if (GpiCreateLogFont(ps.handle(), nullptr, PRINT_FONT_ID, &attrs) == GPI_ERROR ||
        !GpiSetCharSet(ps.handle(), PRINT_FONT_ID))
        return;
    if (points > 0 && points < 1000) {
        const LONG pels = static_cast<LONG>(points * dpi / 72);
        SIZEF box{static_cast<FIXED>(pels) << 16, static_cast<FIXED>(pels) << 16};
        GpiSetCharBox(ps.handle(), &box);
    }
}

} // namespace

OPrintJob::Result OEditorClient::printDocument()
{
    const char* slash = std::strrchr(fileName, '/');
    OPrintJob job{OAnchorBlockHandle(*this), slash ? slash + 1 : fileName};
    if (job.result() == OPrintJob::NO_PRINTER)
        warningBoxOK(MSG_CAPTION, MSG_NO_PRINTER, resources);
    // Any result other than READY returns without printing; only a missing printer is reported to
    // the user.
    if (job.result() != OPrintJob::READY)
        return job.result();
    OPoint dpi;
    job.dc().queryDeviceResolution(dpi);
    const OSize page = job.printableSize();
    SCRSEG line;
    const OHiliteTables& t = tables();
    if (t.states())
        line.scrSegSetAutomata(t.nextState(), t.advance(), t.states());
    LONG widths[256] = {};
    LONG height = 1, base = 0;
    LONG perPage = 1;
    const OEditorSegment* text = edQuerySegLine(0);
    // The first == 0 test makes the loop print one page even for an empty document. Each page gets
    // a new presentation space, so the font is selected and measured anew and perPage recomputed:
    // a 3000 pel page with 50 pel lines holds 60. `text` walks the line list across pages.
    for (ULONG first = 0; first == 0 || first < lineCount; first += static_cast<ULONG>(perPage)) {
        if (first > 0 && job.newPage() != 1)
            return OPrintJob::FAILED;
        OMicroPS ps(job.dc());
        selectPrintFont(ps, fontName, dpi.y);
        measureFont(ps, widths, height, base);
        perPage = std::max<LONG>(page.cy / height, 1);
        for (LONG i = 0; i < perPage && first + static_cast<ULONG>(i) < lineCount && text; ++i, text = text->succ)
            printLine(ps, line, text, widths, page.cy - (i + 1) * height, base, height);
    }
    return job.end() == 1 ? OPrintJob::READY : OPrintJob::FAILED;
}

void OEditorClient::printLine(OPresentationSpace& ps, SCRSEG& line, const OEditorSegment* text, const LONG* widths,
                              LONG y, LONG base, LONG height)
{
    // An empty line prints nothing, but its row is still used, since the caller places each line
    // by its index on the page.
    if (text->length <= 0)
        return;
    line.scrSegAssignString(static_cast<ULONG>(text->length), text->text, widths);
    if (!line.xPositions || !line.attributes)
        return;
    for (LONG i = 0; i < line.length;) {
        const unsigned char state = line.attributes[i];
        LONG end = i + 1;
        while (end < line.length && line.attributes[end] == state)
            ++end;
        // Paper has no horizontal origin, so positions in 1/256 pel are only scaled down.
        const LONG x0 = line.xPositions[i] / 256;
        if (stateBackground[state]() != background()) {
            RECTL r{x0, y, line.xPositions[end] / 256, y + height};
            WinFillRect(ps.handle(), &r, static_cast<LONG>(stateBackground[state]()));
        }
        GpiSetColor(ps.handle(), static_cast<LONG>(stateText[state]()));
        POINTL at{x0, y + base};
        GpiCharStringAt(ps.handle(), &at, end - i, line.text + i);
        i = end;
    }
}
