// A logical colour palette. One made from a colour table is owned and
// deleted with its object; one made from a handle is borrowed and never
// deleted by the framework (handle 0 stands for "no palette" when selected).
#pragma once

#include "framework/core/OAnchorBlock.h"
#include "framework/graphics/OPaletteHandle.h"

class OPresentationSpace;

class OPalette : public OPaletteHandle {
public:
    // Wraps an existing palette, borrowed.
    explicit OPalette(ULONG palette);
    // An empty palette object (handle 0); the space is not consulted.
    explicit OPalette(OPresentationSpace& ps);
    // A palette of `count` RGB values (0x00RRGGBB) for consecutive indices.
    OPalette(const OAnchorBlockHandle& hab, LONG count, LONG* table);
    virtual ~OPalette();

    OPalette(const OPalette&) = delete;
    OPalette& operator=(const OPalette&) = delete;

    // Both return the platform's result.
    BOOL setPaletteEntries(LONG start, LONG count, LONG* table);
    LONG queryPaletteEntries(LONG start, LONG count, LONG* table);

private:
    ULONG borrowed_;
};
