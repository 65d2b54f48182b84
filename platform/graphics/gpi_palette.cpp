// Palettes. The display has true colour, so a palette only gives the
// colours of the indices a presentation space uses while it is selected.
#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"

#include <algorithm>

using plat::GraphicsState;
using plat::Palette;
using plat::PresentationSpace;

namespace {

// Upper bound on a palette's entry count. It is checked only at creation; GpiSetPaletteEntries can
// overwrite entries but never add any.
constexpr ULONG kMaxEntries = 4096;

} // namespace

HPAL GpiCreatePalette(HAB /*hab*/, ULONG /*flOptions*/, ULONG ulFormat, ULONG ulCount, const ULONG* aulTable)
{
    // Only LCOLF_CONSECRGB is accepted. A count of zero with a null table passes and gives an
    // empty palette.
    if (ulFormat != static_cast<ULONG>(LCOLF_CONSECRGB) || ulCount > kMaxEntries || (ulCount > 0 && !aulTable))
        return 0;
    std::vector<ULONG> entries(aulTable, aulTable + ulCount);
    for (ULONG& e : entries)
        e &= 0xFFFFFF;
    // The entries are built before the lock is taken, so the graphics lock is held only while the
    // palette is added to the table.
    auto lock = plat::lockGraphics();
    return GraphicsState::instance().palettes.add(std::make_unique<Palette>(std::move(entries)));
}

BOOL GpiDeletePalette(HPAL hpal)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    // An unknown handle fails before any presentation space is touched.
    if (!st.palettes.find(hpal))
        return FALSE;
    // Spaces that still hold the palette go back to their colour tables.
    st.spaces.forEach([hpal](HPS, PresentationSpace& ps) {
        if (ps.palette == hpal) {
            ps.palette = 0;
            ps.paletteObject = nullptr;
        }
    });
    // The palette is removed only after every space is cleared, so no space is left with
    // paletteObject pointing at the removed palette.
    st.palettes.remove(hpal);
    return TRUE;
}

HPAL GpiSelectPalette(HPS hps, HPAL hpal)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    PresentationSpace* ps = st.spaces.find(hps);
    if (!ps)
        return PAL_ERROR;
    Palette* next = nullptr;
    // A zero hpal deselects: next stays null and the space goes back to its colour table. An
    // unknown nonzero handle fails and leaves the current selection as it was.
    if (hpal && !(next = st.palettes.find(hpal)))
        return PAL_ERROR;
    HPAL previous = ps->palette;
    ps->palette = hpal;
    ps->paletteObject = next;
    // Returns the handle that was selected before, or 0 when there was none.
    return previous;
}

BOOL GpiSetPaletteEntries(HPAL hpal, ULONG ulFormat, ULONG ulStart, ULONG ulCount, const ULONG* aulTable)
{
    if (ulFormat != static_cast<ULONG>(LCOLF_CONSECRGB) || (ulCount > 0 && !aulTable))
        return FALSE;
    auto lock = plat::lockGraphics();
    Palette* pal = GraphicsState::instance().palettes.find(hpal);
    // The range is checked by subtraction so that ulStart + ulCount cannot overflow. With 16
    // entries, start 10 and count 6 pass, but count 7 fails. A start equal to the size passes only
    // with a count of 0.
    if (!pal || ulStart > pal->entries.size() || ulCount > pal->entries.size() - ulStart)
        return FALSE;
    for (ULONG i = 0; i < ulCount; ++i)
        pal->entries[ulStart + i] = aulTable[i] & 0xFFFFFF;
    return TRUE;
}

LONG GpiQueryPaletteInfo(HPAL hpal, HPS /*hps*/, ULONG /*flOptions*/, ULONG ulStart, ULONG ulCount, PULONG aulArray)
{
    auto lock = plat::lockGraphics();
    Palette* pal = GraphicsState::instance().palettes.find(hpal);
    if (!pal || (ulCount > 0 && !aulArray))
        return static_cast<LONG>(PAL_ERROR);
    const ULONG size = static_cast<ULONG>(pal->entries.size());
    // A count of zero asks for the palette's size, not for entries.
    if (ulCount == 0)
        return static_cast<LONG>(size);  // the number of entries
    if (ulStart >= size)
        return 0;
    // The copy is cut short at the end of the palette. With 16 entries, start 12 and count 10 copy
    // 4 entries and return 4.
    ULONG n = std::min(ulCount, size - ulStart);
    std::copy_n(pal->entries.begin() + ulStart, n, aulArray);
    return static_cast<LONG>(n);
}

LONG WinRealizePalette(HWND /*hwnd*/, HPS hps, PULONG pcclr)
{
    auto lock = plat::lockGraphics();
    if (!GraphicsState::instance().spaces.find(hps))
        return static_cast<LONG>(PAL_ERROR);
    // Reports that no colours were changed.
    if (pcclr)
        *pcclr = 0;
    return 0;  // with true colour nothing changes on the screen
}
