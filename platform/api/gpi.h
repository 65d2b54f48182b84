// Graphics API: device contexts, presentation spaces, colours and mixes,
// drawing primitives, text and fonts, bitmaps and palettes, and the window
// calls that draw (WinFillRect, WinDrawText, WinDrawBitmap, ...).
//
// Coordinates are pels with the origin at the lower left of the window or
// bitmap. Unless a call says otherwise, rectangles include their left and
// bottom edges and exclude their right and top edges, while the corner points
// given to GpiBox, GpiLine and the target points of GpiBitBlt/GpiDrawBits are
// inclusive.
#pragma once

#include "platform/api/base.h"
#include "platform/api/dev.h"

// ---------------------------------------------------------------------------
// Types.
using FIXED = LONG;         // 16.16 fixed point
inline constexpr FIXED MAKEFIXED(int whole, unsigned fraction)
{
    return static_cast<FIXED>((static_cast<ULONG>(whole) << 16) | (fraction & 0xFFFF));
}
inline constexpr SHORT FIXEDINT(FIXED f) { return static_cast<SHORT>(f >> 16); }

struct SIZEF {
    FIXED cx;
    FIXED cy;
};
using PSIZEF = SIZEF*;
using PSIZEL = SIZEL*;

struct ARCPARAMS {
    LONG lP;
    LONG lQ;
    LONG lR;
    LONG lS;
};
using PARCPARAMS = ARCPARAMS*;

// Eight-character name of a logical font.
using STR8 = char[8];
using PSTR8 = char*;

// ---------------------------------------------------------------------------
// Results.
constexpr LONG GPI_ERROR = 0;
constexpr LONG GPI_OK = 1;
constexpr LONG GPI_HITS = 2;
constexpr LONG GPI_ALTERROR = -1;

constexpr HBITMAP HBM_ERROR = 0xFFFFFFFF;
constexpr HPAL PAL_ERROR = 0xFFFFFFFF;

// ---------------------------------------------------------------------------
// Presentation spaces.
constexpr ULONG PU_ARBITRARY = 0x0004;
constexpr ULONG PU_PELS = 0x0008;
constexpr ULONG GPIT_NORMAL = 0x0000;
constexpr ULONG GPIT_MICRO = 0x1000;
constexpr ULONG GPIA_NOASSOC = 0x0000;
constexpr ULONG GPIA_ASSOC = 0x4000;

HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlPage, ULONG flOptions);
BOOL GpiDestroyPS(HPS hps);
BOOL GpiAssociate(HPS hps, HDC hdc);          // hdc 0 takes the PS off its device context
ULONG GpiQueryPS(HPS hps, PSIZEL psizlPage);  // the creation options, GPI_ERROR for a bad handle
HDC GpiQueryDevice(HPS hps);

// Window presentation spaces and device contexts.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
HDC WinOpenWindowDC(HWND hwnd);               // the window's own device context
HDC WinQueryWindowDC(HWND hwnd);

// ---------------------------------------------------------------------------
// Colours. Indices 0..15 and the negative special values address the
// logical colour table; in RGB mode (GpiCreateLogColorTable with LCOLF_RGB)
// colours are red * 65536 + green * 256 + blue. A value above the table in
// index mode is taken as an RGB value.
constexpr LONG CLR_ERROR = -255;
constexpr LONG CLR_FALSE = -5;
constexpr LONG CLR_TRUE = -4;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_DARKBLUE = 9;
constexpr LONG CLR_DARKRED = 10;
constexpr LONG CLR_DARKPINK = 11;
constexpr LONG CLR_DARKGREEN = 12;
constexpr LONG CLR_DARKCYAN = 13;
constexpr LONG CLR_BROWN = 14;
constexpr LONG CLR_PALEGRAY = 15;

// System colours: the look of the predefined controls. Valid in every mode.
constexpr LONG SYSCLR_WINDOW = -100;
constexpr LONG SYSCLR_WINDOWTEXT = -101;
constexpr LONG SYSCLR_WINDOWFRAME = -102;
constexpr LONG SYSCLR_WINDOWSTATICTEXT = -103;
constexpr LONG SYSCLR_DIALOGBACKGROUND = -104;
constexpr LONG SYSCLR_BUTTONLIGHT = -105;
constexpr LONG SYSCLR_BUTTONMIDDLE = -106;
constexpr LONG SYSCLR_BUTTONDARK = -107;
constexpr LONG SYSCLR_BUTTONDEFAULT = -108;
constexpr LONG SYSCLR_SHADOW = -109;
constexpr LONG SYSCLR_HILITEBACKGROUND = -110;
constexpr LONG SYSCLR_HILITEFOREGROUND = -111;
constexpr LONG SYSCLR_ACTIVETITLE = -112;
constexpr LONG SYSCLR_ACTIVETITLETEXT = -113;
constexpr LONG SYSCLR_INACTIVETITLE = -114;
constexpr LONG SYSCLR_INACTIVETITLETEXT = -115;
constexpr LONG SYSCLR_MENU = -116;
constexpr LONG SYSCLR_MENUTEXT = -117;
constexpr LONG SYSCLR_MENUHILITE = -118;
constexpr LONG SYSCLR_MENUHILITEBGND = -119;
constexpr LONG SYSCLR_MENUDISABLEDTEXT = -120;
constexpr LONG SYSCLR_SCROLLBAR = -121;
constexpr LONG SYSCLR_ENTRYFIELD = -122;
constexpr LONG SYSCLR_FIELDBACKGROUND = -123;
constexpr LONG SYSCLR_DISABLEDTEXT = -124;
constexpr LONG SYSCLR_FIRST = -124;   // lowest system colour
constexpr LONG SYSCLR_LAST = -100;    // highest system colour

LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);  // RGB value

// Logical colour tables.
constexpr ULONG LCOL_RESET = 0x0001;
constexpr ULONG LCOL_PURECOLOR = 0x0004;
constexpr LONG LCOLF_DEFAULT = 0;
constexpr LONG LCOLF_INDRGB = 1;     // pairs of (index, RGB)
constexpr LONG LCOLF_CONSECRGB = 2;  // RGB values for consecutive indices from lStart
constexpr LONG LCOLF_RGB = 3;        // colours are RGB values

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable);
LONG GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColor);  // CLR_ERROR for a bad handle

BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);

// Foreground mixes.
constexpr LONG FM_ERROR = -1;
constexpr LONG FM_DEFAULT = 0;
constexpr LONG FM_OR = 1;
constexpr LONG FM_OVERPAINT = 2;
constexpr LONG FM_XOR = 4;
constexpr LONG FM_LEAVEALONE = 5;
constexpr LONG FM_AND = 6;
constexpr LONG FM_SUBTRACT = 7;
constexpr LONG FM_MASKSRCNOT = 8;
constexpr LONG FM_ZERO = 9;
constexpr LONG FM_NOTMERGESRC = 10;
constexpr LONG FM_NOTXORSRC = 11;
constexpr LONG FM_INVERT = 12;
constexpr LONG FM_MERGESRCNOT = 13;
constexpr LONG FM_NOTCOPYSRC = 14;
constexpr LONG FM_MERGENOTSRC = 15;
constexpr LONG FM_NOTMASKSRC = 16;
constexpr LONG FM_ONE = 17;

// Background mixes.
constexpr LONG BM_ERROR = -1;
constexpr LONG BM_DEFAULT = 0;
constexpr LONG BM_OR = 1;
constexpr LONG BM_OVERPAINT = 2;
constexpr LONG BM_XOR = 4;
constexpr LONG BM_LEAVEALONE = 5;

BOOL GpiSetMix(HPS hps, LONG lMixMode);
LONG GpiQueryMix(HPS hps);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
LONG GpiQueryBackMix(HPS hps);

// Area patterns: set pels take the colour and mix, clear pels the
// background colour and background mix.
constexpr LONG PATSYM_ERROR = -1;
constexpr LONG PATSYM_DEFAULT = 0;
constexpr LONG PATSYM_DENSE1 = 1;
constexpr LONG PATSYM_DENSE2 = 2;
constexpr LONG PATSYM_DENSE3 = 3;
constexpr LONG PATSYM_DENSE4 = 4;
constexpr LONG PATSYM_DENSE5 = 5;
constexpr LONG PATSYM_DENSE6 = 6;
constexpr LONG PATSYM_DENSE7 = 7;
constexpr LONG PATSYM_DENSE8 = 8;
constexpr LONG PATSYM_VERT = 9;
constexpr LONG PATSYM_HORIZ = 10;
constexpr LONG PATSYM_DIAG1 = 11;
constexpr LONG PATSYM_DIAG2 = 12;
constexpr LONG PATSYM_DIAG3 = 13;
constexpr LONG PATSYM_DIAG4 = 14;
constexpr LONG PATSYM_NOSHADE = 15;
constexpr LONG PATSYM_SOLID = 16;
constexpr LONG PATSYM_HALFTONE = 17;
constexpr LONG PATSYM_BLANK = 18;

BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol);
LONG GpiQueryPattern(HPS hps);
BOOL GpiSetPatternRefPoint(HPS hps, PPOINTL pptlRefPoint);
BOOL GpiQueryPatternRefPoint(HPS hps, PPOINTL pptlRefPoint);

// Line types.
constexpr LONG LINETYPE_ERROR = -1;
constexpr LONG LINETYPE_DEFAULT = 0;
constexpr LONG LINETYPE_DOT = 1;
constexpr LONG LINETYPE_SHORTDASH = 2;
constexpr LONG LINETYPE_DASHDOT = 3;
constexpr LONG LINETYPE_DOUBLEDOT = 4;
constexpr LONG LINETYPE_LONGDASH = 5;
constexpr LONG LINETYPE_DASHDOUBLEDOT = 6;
constexpr LONG LINETYPE_SOLID = 7;
constexpr LONG LINETYPE_INVISIBLE = 8;
constexpr LONG LINETYPE_ALTERNATE = 9;

BOOL GpiSetLineType(HPS hps, LONG lLineType);
LONG GpiQueryLineType(HPS hps);

// Attribute bundles (GpiSetAttrs). GpiSetColor, GpiSetBackColor, GpiSetMix
// and GpiSetBackMix set the attribute of every primitive type at once.
constexpr LONG PRIM_LINE = 1;
constexpr LONG PRIM_CHAR = 2;
constexpr LONG PRIM_MARKER = 3;
constexpr LONG PRIM_AREA = 4;
constexpr LONG PRIM_IMAGE = 5;

constexpr ULONG LBB_COLOR = 0x0001;
constexpr ULONG LBB_BACK_COLOR = 0x0002;
constexpr ULONG LBB_MIX_MODE = 0x0004;
constexpr ULONG LBB_BACK_MIX_MODE = 0x0008;
constexpr ULONG LBB_TYPE = 0x0040;
constexpr ULONG CBB_COLOR = 0x0001;
constexpr ULONG CBB_BACK_COLOR = 0x0002;
constexpr ULONG CBB_MIX_MODE = 0x0004;
constexpr ULONG CBB_BACK_MIX_MODE = 0x0008;
constexpr ULONG ABB_COLOR = 0x0001;
constexpr ULONG ABB_BACK_COLOR = 0x0002;
constexpr ULONG ABB_MIX_MODE = 0x0004;
constexpr ULONG ABB_BACK_MIX_MODE = 0x0008;
constexpr ULONG ABB_SET = 0x0010;
constexpr ULONG ABB_SYMBOL = 0x0020;
constexpr ULONG ABB_REF_POINT = 0x0040;
constexpr ULONG IBB_COLOR = 0x0001;
constexpr ULONG IBB_BACK_COLOR = 0x0002;
constexpr ULONG IBB_MIX_MODE = 0x0004;
constexpr ULONG IBB_BACK_MIX_MODE = 0x0008;

struct LINEBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    FIXED fxWidth;
    LONG lGeomWidth;
    USHORT usType;
    USHORT usEnd;
    USHORT usJoin;
    USHORT usReserved;
};
struct CHARBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
};
struct AREABUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    USHORT usSet;
    USHORT usSymbol;
    POINTL ptlRefPoint;
};
struct IMAGEBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
};
using PLINEBUNDLE = LINEBUNDLE*;
using PCHARBUNDLE = CHARBUNDLE*;
using PAREABUNDLE = AREABUNDLE*;
using PIMAGEBUNDLE = IMAGEBUNDLE*;
using PBUNDLE = PVOID;

// ulAttrMask selects the fields to set; ulDefMask the fields reset to default.
BOOL GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, ULONG flDefMask, PBUNDLE ppbunAttrs);
LONG GpiQueryAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, PBUNDLE ppbunAttrs);

// ---------------------------------------------------------------------------
// Drawing primitives.
constexpr LONG DRO_FILL = 1;
constexpr LONG DRO_OUTLINE = 2;
constexpr LONG DRO_OUTLINEFILL = 3;

BOOL GpiMove(HPS hps, PPOINTL pptlPoint);
BOOL GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
// A line from the current position to the point, both ends included; the
// point becomes the current position.
LONG GpiLine(HPS hps, PPOINTL pptlEndPoint);
LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints);
// A box with corners at the current position and the point (both included).
// Rounding is not supported: corners are always square.
LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);
BOOL GpiSetArcParams(HPS hps, PARCPARAMS parcpArcParams);
BOOL GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams);
// A full ellipse around the current position: x = P*cos t + R*sin t,
// y = S*cos t + Q*sin t, scaled by the 16.16 multiplier.
LONG GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier);
LONG GpiSetPel(HPS hps, PPOINTL pptlPoint);
LONG GpiQueryPel(HPS hps, PPOINTL pptlPoint);  // the colour (RGB or index), CLR_ERROR outside

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);
BOOL WinInvertRect(HPS hps, const RECTL* prcl);

// WinDrawBorder flags.
constexpr ULONG DB_PATCOPY = 0x0000;
constexpr ULONG DB_PATINVERT = 0x0001;
constexpr ULONG DB_DESTINVERT = 0x0002;
constexpr ULONG DB_INTERIOR = 0x0008;
constexpr ULONG DB_DEPRESSED = 0x0400;  // dark top and left, light bottom and right
constexpr ULONG DB_RAISED = 0x0800;     // light top and left, dark bottom and right
// Draws a frame cx pels wide at the sides and cy pels high at top and bottom
// inside the rectangle, in clrFore (or the 3-D system colours); DB_INTERIOR
// fills the inside with clrBack.
BOOL WinDrawBorder(HPS hps, const RECTL* prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack, ULONG flCmd);

// Clipping, in presentation-space coordinates.
constexpr LONG RGN_ERROR = 0;
constexpr LONG RGN_NULL = 1;
constexpr LONG RGN_RECT = 2;
constexpr LONG RGN_COMPLEX = 3;
LONG GpiIntersectClipRectangle(HPS hps, const RECTL* prcl);
LONG GpiExcludeClipRectangle(HPS hps, const RECTL* prcl);
LONG GpiQueryClipBox(HPS hps, PRECTL prclBound);

// ---------------------------------------------------------------------------
// Text and fonts. Text is code page 850, one byte per character.
constexpr LONG TXTBOX_TOPLEFT = 0;
constexpr LONG TXTBOX_BOTTOMLEFT = 1;
constexpr LONG TXTBOX_TOPRIGHT = 2;
constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
constexpr LONG TXTBOX_CONCAT = 4;
constexpr LONG TXTBOX_COUNT = 5;

// Draws at the point (baseline start); the current position moves to the end.
LONG GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCSZ pchString);
LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString);
// The corners of the string's box relative to its start point on the baseline.
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptlPoints);
// Advance widths in pels of lCount characters from lFirstChar.
BOOL GpiQueryWidthTable(HPS hps, LONG lFirstChar, LONG lCount, PLONG alData);

constexpr LONG LCID_DEFAULT = 0;
constexpr LONG FONT_DEFAULT = 1;
constexpr LONG FONT_MATCH = 2;

constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
constexpr USHORT FATTR_SEL_UNDERSCORE = 0x0002;
constexpr USHORT FATTR_SEL_OUTLINE = 0x0008;
constexpr USHORT FATTR_SEL_STRIKEOUT = 0x0010;
constexpr USHORT FATTR_SEL_BOLD = 0x0020;
constexpr USHORT FATTR_TYPE_FIXED = 0x0001;
constexpr USHORT FATTR_FONTUSE_NOMIX = 0x0002;
constexpr USHORT FATTR_FONTUSE_OUTLINE = 0x0004;
constexpr USHORT FATTR_FONTUSE_TRANSFORMABLE = 0x0008;

struct FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    CHAR szFacename[32];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;   // line height in pels; 0: the character box decides
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
};
using PFATTRS = FATTRS*;

constexpr USHORT FM_TYPE_FIXED = 0x0001;
constexpr USHORT FM_DEFN_OUTLINE = 0x0001;

struct FONTMETRICS {
    CHAR szFamilyname[32];
    CHAR szFacename[32];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass;
    USHORT usWidthClass;
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    SHORT sNominalPointSize;  // decipoints
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;
    USHORT fsDefn;
    USHORT fsSelection;
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
};
using PFONTMETRICS = FONTMETRICS*;

LONG GpiCreateLogFont(HPS hps, PSTR8 pName, LONG lLcid, PFATTRS pfatAttrs);
BOOL GpiSetCharSet(HPS hps, LONG llcid);
LONG GpiQueryCharSet(HPS hps);
BOOL GpiDeleteSetId(HPS hps, LONG lLcid);
BOOL GpiSetCharBox(HPS hps, PSIZEF psizfxBox);
BOOL GpiQueryCharBox(HPS hps, PSIZEF psizfxSize);
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);

// WinDrawText flags.
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_QUERYEXTENT = 0x0002;
constexpr ULONG DT_UNDERSCORE = 0x0010;
constexpr ULONG DT_STRIKEOUT = 0x0020;
constexpr ULONG DT_TEXTATTRS = 0x0040;     // the PS's colours instead of the two arguments
constexpr ULONG DT_EXTERNALLEADING = 0x0080;
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_TOP = 0x0000;           // the vertical default, like DT_LEFT
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_BOTTOM = 0x0800;
constexpr ULONG DT_HALFTONE = 0x1000;      // disabled look
constexpr ULONG DT_MNEMONIC = 0x2000;      // "~x" underlines x
constexpr ULONG DT_WORDBREAK = 0x4000;
constexpr ULONG DT_ERASERECT = 0x8000;

// Draws one line of text in the rectangle, clipped to it. The line ends at a
// line feed or carriage return; with DT_WORDBREAK it ends after the last
// whole word that fits. Returns the number of characters consumed,
// including the line end and the blanks at a word break, so that a caller
// can continue with the rest. cchText -1: zero-terminated. With
// DT_QUERYEXTENT nothing is drawn and the rectangle becomes the text's box.
LONG WinDrawText(HPS hps, LONG cchText, PCSZ lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd);

// ---------------------------------------------------------------------------
// Bitmaps.
struct BITMAPINFOHEADER {
    ULONG cbFix;
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
};
using PBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct BITMAPINFOHEADER2 {
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
    ULONG cclrImportant;
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
};
using PBITMAPINFOHEADER2 = BITMAPINFOHEADER2*;

struct RGB2 {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
    BYTE fcOptions;
};

// A header (cbFix bytes, at most 64) followed by the colour table. Only the
// fields up to cbFix are read; a short header ends after cBitCount.
struct BITMAPINFO2 : BITMAPINFOHEADER2 {
    RGB2 argbColor[1];
};
using PBITMAPINFO2 = BITMAPINFO2*;

static_assert(sizeof(BITMAPINFOHEADER) == 12);
static_assert(sizeof(BITMAPINFOHEADER2) == 64);
static_assert(sizeof(BITMAPINFO2) == 68);

constexpr ULONG CBM_INIT = 0x0004;

// Raster operations: bit (P << 2 | S << 1 | D) of the code gives the result
// for pattern bit P, source bit S and destination bit D.
constexpr LONG ROP_ZERO = 0x00;
constexpr LONG ROP_NOTSRCERASE = 0x11;
constexpr LONG ROP_NOTSRCCOPY = 0x33;
constexpr LONG ROP_SRCERASE = 0x44;
constexpr LONG ROP_DSTINVERT = 0x55;
constexpr LONG ROP_PATINVERT = 0x5A;
constexpr LONG ROP_SRCINVERT = 0x66;
constexpr LONG ROP_SRCAND = 0x88;
constexpr LONG ROP_MERGEPAINT = 0xBB;
constexpr LONG ROP_MERGECOPY = 0xC0;
constexpr LONG ROP_SRCCOPY = 0xCC;
constexpr LONG ROP_SRCPAINT = 0xEE;
constexpr LONG ROP_PATCOPY = 0xF0;
constexpr LONG ROP_PATPAINT = 0xFB;
constexpr LONG ROP_ONE = 0xFF;

// How rows or columns are dropped when a blit shrinks.
constexpr ULONG BBO_OR = 0;
constexpr ULONG BBO_AND = 1;
constexpr ULONG BBO_IGNORE = 2;

// WinDrawBitmap flags.
constexpr ULONG DBM_NORMAL = 0x0000;
constexpr ULONG DBM_INVERT = 0x0001;
constexpr ULONG DBM_HALFTONE = 0x0002;
constexpr ULONG DBM_STRETCH = 0x0004;     // pptlDst points to a RECTL
constexpr ULONG DBM_IMAGEATTRS = 0x0008;  // the PS's image colours instead of the two arguments

// A bitmap of the given format; with CBM_INIT the bits (rows bottom-up, each
// padded to 4 bytes) and their colour table initialise it.
HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions, const BYTE* pbInitData,
                        const BITMAPINFO2* pbmiInfoTable);
BOOL GpiDeleteBitmap(HBITMAP hbm);           // a selected bitmap is taken out of its space first
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);  // the previous bitmap, HBM_ERROR on failure
BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData);
BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);
// Reads lScans rows from lScanStart (bottom-up) in the format that pbmi
// names (1, 4, 8, 24 or 32 bits per pel); returns the rows read.
LONG GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer, PBITMAPINFO2 pbmi);
HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG id, LONG lWidth, LONG lHeight);

// Points: target lower left and upper right (inclusive), then source lower
// left and upper right (exclusive). With three points the source has the
// target's size; with four it is stretched into the target.
LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop, ULONG flOptions);
LONG GpiDrawBits(HPS hps, PVOID pBits, PBITMAPINFO2 pbmiInfoTable, LONG lCount, PPOINTL aptlPoints, LONG lRop,
                 ULONG flOptions);
// Draws the source part of a bitmap (whole bitmap when null) at the point,
// or stretched into the rectangle with DBM_STRETCH. Monochrome bitmaps take
// clrFore for set bits and clrBack for clear bits.
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl);

// ---------------------------------------------------------------------------
// Palettes. The display has true colour; a palette selected into a PS gives
// the colours of the indices it holds.
HPAL GpiCreatePalette(HAB hab, ULONG flOptions, ULONG ulFormat, ULONG ulCount, const ULONG* aulTable);
BOOL GpiDeletePalette(HPAL hpal);            // spaces holding it go back to their colour tables
HPAL GpiSelectPalette(HPS hps, HPAL hpal);  // the previous palette, PAL_ERROR on failure
BOOL GpiSetPaletteEntries(HPAL hpal, ULONG ulFormat, ULONG ulStart, ULONG ulCount, const ULONG* aulTable);
LONG GpiQueryPaletteInfo(HPAL hpal, HPS hps, ULONG flOptions, ULONG ulStart, ULONG ulCount, PULONG aulArray);
LONG WinRealizePalette(HWND hwnd, HPS hps, PULONG pcclr);  // colours changed: always 0
