/*
 * Wraps a platform palette handle and decides whether it owns it. The handle constructor marks the
 * palette borrowed, and the colour-table constructor creates one through the graphics API and owns
 * it. The destructor deletes only an owned, non-zero handle.
 */
#include "framework/graphics/OPalette.h"

#include "platform/api/gpi.h"

OPalette::OPalette(ULONG palette) : OPaletteHandle(palette), borrowed_(1) {}

// The space is ignored; the base default leaves the handle 0, which the destructor skips.
OPalette::OPalette(OPresentationSpace&) : borrowed_(0) {}

OPalette::OPalette(const OAnchorBlockHandle& hab, LONG count, LONG* table)
    : OPaletteHandle(GpiCreatePalette(hab.handle(), 0, LCOLF_CONSECRGB, static_cast<ULONG>(count),
                                      reinterpret_cast<const ULONG*>(table))),
      borrowed_(0)
{
}

OPalette::~OPalette()
{
    if (hpal_ != 0 && !borrowed_) {
        GpiDeletePalette(hpal_);
        hpal_ = 0;
    }
}

BOOL OPalette::setPaletteEntries(LONG start, LONG count, LONG* table)
{
    return GpiSetPaletteEntries(hpal_, LCOLF_CONSECRGB, static_cast<ULONG>(start), static_cast<ULONG>(count),
                                reinterpret_cast<const ULONG*>(table));
}

LONG OPalette::queryPaletteEntries(LONG start, LONG count, LONG* table)
{
    return GpiQueryPaletteInfo(hpal_, 0, 0, static_cast<ULONG>(start), static_cast<ULONG>(count),
                               reinterpret_cast<PULONG>(table));
}
