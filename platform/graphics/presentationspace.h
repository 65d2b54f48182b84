// A presentation space: the drawing attributes (colours, mixes, pattern,
// line type, arc parameters, current position, font), the logical colour
// table, the clip rectangles the program set, and where its drawing lands.
#pragma once

#include "platform/api/gpi.h"
#include "platform/graphics/font.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/windowsystem.h"
#include "platform/window/region.h"

#include <map>
#include <memory>
#include <vector>

namespace plat {

class Palette;

// The default colours of the sixteen logical colour indices.
uint32_t defaultIndexColour(LONG index);
// A system colour (SYSCLR_*); false for other values.
bool systemColour(LONG clr, uint32_t& rgb);
MixTable mixTableOf(LONG fm);      // FM_*, unknown values overpaint
MixTable backMixTableOf(LONG bm);  // BM_*, unknown values leave alone

class PresentationSpace {
public:
    struct Attrs {
        LONG color = CLR_DEFAULT;
        LONG backColor = CLR_DEFAULT;
        LONG mix = FM_DEFAULT;
        LONG backMix = BM_DEFAULT;
    };

    PresentationSpace(ULONG options, SIZEL page);

    ULONG options;
    SIZEL page;
    HDC dc = 0;
    bool ownsContext = false;  // the context goes when the space goes
    bool cached = false;       // made by WinGetPS, released by WinReleasePS
    HBITMAP bitmap = 0;  // selected bitmap (memory contexts)
    LONG dpi = 96;       // the device's: point sizes of fonts follow it

    Attrs line, chr, area, image;
    LONG lineType = LINETYPE_DEFAULT;
    unsigned dashPhase = 0;
    LONG pattern = PATSYM_DEFAULT;
    POINTL patternRef{0, 0};
    POINTL position{0, 0};
    ARCPARAMS arc{1, 1, 0, 0};

    // Colours.
    bool rgbMode = false;
    std::vector<uint32_t> indexTable;  // at least the sixteen default entries
    HPAL palette = 0;
    Palette* paletteObject = nullptr;

    // Fonts. The base font is the window's font (or the default font); the
    // current one is the base font or a logical font.
    struct LogicalFont {
        FontRequest request;  // em64 0: sized by the character box
        bool underscore = false;
        bool strikeout = false;
    };
    FontRef baseFont;
    FontRef font;
    bool underscore = false;
    bool strikeout = false;
    std::map<LONG, LogicalFont> logicalFonts;
    LONG charSet = LCID_DEFAULT;
    SIZEF charBox{0, 0};
    bool windowFontPending = false;

    // Clipping, in presentation-space coordinates.
    bool hasUserClip = false;
    Region userClip;
    bool painting = false;
    bool paintOwned = false;  // made by beginWindowPaint, released at its end
    Region paintClip;

    // The window target, refreshed when the window system's generation changes.
    bool windowFetched = false;
    bool windowOk = false;
    ULONG windowGeneration = 0;
    WindowTarget window;

    // Resolved target: surface, origin and clip rectangles in surface coordinates.
    bool targetDirty = true;
    std::shared_ptr<Surface> surface;
    SIZEL surfaceSize{0, 0};  // when the clip was cut to it
    POINTL origin{0, 0};
    std::vector<RECTL> clip;

    void resetAttributes();
    uint32_t rgb(LONG colour, bool background) const;
    AreaPaint areaPaint() const;
    // The index a colour value addresses in index mode, or -1.
    LONG colourIndexOf(LONG colour) const;
    // The best colour value for an RGB pel: an index of the table in index
    // mode, the RGB value itself in RGB mode.
    LONG colourValueOf(uint32_t rgb) const;

    RECTL toSurface(const RECTL& r) const
    {
        return RECTL{r.xLeft + origin.x, r.yBottom + origin.y, r.xRight + origin.x, r.yTop + origin.y};
    }
    POINTL toSurface(POINTL p) const { return POINTL{p.x + origin.x, p.y + origin.y}; }
    bool canDraw() const { return surface && !clip.empty(); }
};

} // namespace plat
