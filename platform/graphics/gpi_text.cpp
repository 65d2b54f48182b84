// Text: drawing code-page strings with the presentation space's font,
// measuring them, logical fonts, and WinDrawText.
#include "platform/api/gpi.h"
#include "platform/graphics/extras.h"
#include "platform/graphics/graphicsstate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using plat::Drawing;
using plat::Font;
using plat::FontCatalog;
using plat::FontRequest;
using plat::PresentationSpace;
using plat::Raster;
using plat::SpaceAccess;

namespace {

// Drawing parameters for one string. The defaults paint only the glyphs, in black, with the
// background left alone. A mnemonic of -1 means no character is underlined.
struct TextStyle {
    uint32_t fg = 0;
    uint32_t bg = 0xFFFFFF;
    plat::MixTable fgMix = plat::MIX_OVERPAINT;
    plat::MixTable bgMix = plat::MIX_LEAVEALONE;
    bool halftone = false;
    bool underline = false;
    bool strikeout = false;
    LONG mnemonic = -1;  // index of the character to underline
};

// Draws a string with its baseline starting at `base` (surface coordinates).
void paintText(Raster& r, const Font& font, POINTL base, const char* s, size_t n, const TextStyle& st)
{
    // The width is measured once and used for the background, underline and strikeout spans.
    const LONG width = font.textWidth(s, n);
    // The background spans from descent below the baseline to ascent above it.
    if (st.bgMix != plat::MIX_LEAVEALONE)
        r.fillSolid(RECTL{base.x, base.y - font.descent(), base.x + width, base.y + font.ascent()}, st.bg, st.bgMix);
    LONG pen = base.x;
    for (size_t i = 0; i < n; ++i) {
        const plat::Glyph& g = font.glyph(static_cast<unsigned char>(s[i]));
        // Glyphs with no rows, such as a blank, only move the pen forward.
        if (g.rows > 0)
            r.mask(pen + g.left, base.y + g.top - 1, g.width, g.rows, g.alpha.data(), g.width, st.fg, st.fgMix,
                   st.halftone);
        // The mnemonic underline covers just that glyph's advance, at the same height as the full
        // underline.
        if (static_cast<LONG>(i) == st.mnemonic && g.advance > 0) {
            LONG y = base.y - font.underlinePosition();
            r.fillSolid(RECTL{pen, y, pen + g.advance, y + font.underlineThickness()}, st.fg, st.fgMix);
        }
        pen += g.advance;
    }
    if (st.underline) {
        LONG y = base.y - font.underlinePosition();
        r.fillSolid(RECTL{base.x, y, base.x + width, y + font.underlineThickness()}, st.fg, st.fgMix);
    }
    if (st.strikeout) {
        // The strikeout sits half the x-height above the baseline and has the underline's
        // thickness.
        LONG y = base.y + font.xHeight() / 2;
        r.fillSolid(RECTL{base.x, y, base.x + width, y + font.underlineThickness()}, st.fg, st.fgMix);
    }
}

bool vectorMix(plat::MixTable mix)
{
    // Only these two mixes have a vector form on a printer page; every other mix goes through the
    // rasterizer.
    return mix == plat::MIX_OVERPAINT || mix == plat::MIX_LEAVEALONE;
}

// A string on a printer page: glyphs as outlines, the background and the
// lines as vector areas. False when a mix needs the rasterizer.
bool printText(plat::PrintSurface& page, const std::vector<RECTL>& clip, const Font& font, POINTL base, const char* s,
               size_t n, const TextStyle& st)
{
    // Returns false before anything is drawn, so the caller can fall back to the raster path
    // without painting twice.
    if (!vectorMix(st.fgMix) || !vectorMix(st.bgMix))
        return false;
    const LONG width = font.textWidth(s, n);
    // A leave-alone background draws nothing.
    if (st.bgMix == plat::MIX_OVERPAINT)
        page.fillArea(RECTL{base.x, base.y - font.descent(), base.x + width, base.y + font.ascent()},
                      plat::AreaPaint{st.bg}, clip);
    // A leave-alone foreground still counts as done: only the background is drawn.
    if (st.fgMix != plat::MIX_OVERPAINT)
        return true;
    // Halftone text is printed at half opacity.
    page.text(font, base, s, n, st.fg, st.halftone ? 0.5 : 1.0, clip);
    const plat::AreaPaint ink{st.fg};
    const LONG under = base.y - font.underlinePosition();
    if (st.mnemonic >= 0 && static_cast<size_t>(st.mnemonic) < n) {
        // The mnemonic's x is the width of the characters before it: for index 2 in "File", that
        // is the width of "Fi". The bounds check keeps a mnemonic past the string from reading out
        // of range.
        const LONG pen = base.x + font.textWidth(s, static_cast<size_t>(st.mnemonic));
        const LONG advance = font.glyph(static_cast<unsigned char>(s[st.mnemonic])).advance;
        page.fillArea(RECTL{pen, under, pen + advance, under + font.underlineThickness()}, ink, clip);
    }
    if (st.underline)
        page.fillArea(RECTL{base.x, under, base.x + width, under + font.underlineThickness()}, ink, clip);
    if (st.strikeout) {
        const LONG y = base.y + font.xHeight() / 2;
        page.fillArea(RECTL{base.x, y, base.x + width, y + font.underlineThickness()}, ink, clip);
    }
    return true;
}

// Where a string's pels may fall, with room for overhanging glyphs.
RECTL textReach(const Font& font, POINTL base, LONG width)
{
    // The margin on every side is the full line height; ascent 12 and descent 3 give 15 pels.
    const LONG pad = font.ascent() + font.descent();
    return RECTL{base.x - pad, base.y - font.descent() - pad, base.x + width + pad, base.y + font.ascent() + pad};
}

// Takes colours, mixes and underscore/strikeout from the space's character attributes. Halftone
// and mnemonic keep their defaults.
TextStyle charStyle(const PresentationSpace& ps)
{
    TextStyle st;
    st.fg = ps.rgb(ps.chr.color, false);
    st.bg = ps.rgb(ps.chr.backColor, true);
    st.fgMix = plat::mixTableOf(ps.chr.mix);
    st.bgMix = plat::backMixTableOf(ps.chr.backMix);
    st.underline = ps.underscore;
    st.strikeout = ps.strikeout;
    return st;
}

LONG drawString(Drawing& d, POINTL at, LONG n, PCSZ s)
{
    PresentationSpace& ps = d.ps();
    const LONG width = ps.font->textWidth(s, n);
    // The current position moves to the end of the string before drawing, so it advances even when
    // nothing can be drawn.
    ps.position = POINTL{at.x + width, at.y};
    // On a printer page the vector path is tried first; the raster patch below is used only when
    // printText declines.
    if (plat::PrintSurface* page = d.printer();
        page && printText(*page, ps.clip, *ps.font, at, s, static_cast<size_t>(n), charStyle(ps)))
        return GPI_OK;
    // On a printer the patch redirects the space's surface into an off-screen area until it is
    // destroyed at the end of this function. Without a printer it does nothing.
    plat::RasterPatch patch(d, textReach(*ps.font, at, width));
    if (d.canDraw()) {
        Raster r = d.raster();
        paintText(r, *ps.font, ps.toSurface(at), s, static_cast<size_t>(n), charStyle(ps));
    }
    return GPI_OK;
}

// The font a logical font gives at the space's current character box.
plat::FontRef fontFor(const PresentationSpace& ps, const PresentationSpace::LogicalFont& lf)
{
    FontRequest req = lf.request;
    // A logical font with em64 0 follows the character box. cy is 16.16 pels and shifting right by
    // 10 gives 26.6, so 12 pels (12 << 16) becomes 768 = 12 * 64.
    if (req.em64 == 0 && ps.charBox.cy > 0)
        req.em64 = ps.charBox.cy >> 10;  // 16.16 pels to 26.6
    if (req.em64 == 0)
        req.em64 = FontRequest::em64FromPoints(10, ps.dpi);
    return FontCatalog::instance().find(req);
}

} // namespace

namespace plat {

bool setFontNameSize(HPS hps, const char* fontNameSize)
{
    // Only the dpi is read under the first access, which is released before parsing and the
    // catalog lookup. The space is then looked up again because it may have been destroyed in
    // between.
    LONG dpi = 96;
    {
        SpaceAccess ps(hps);
        if (!ps)
            return false;
        dpi = ps->dpi;
    }
    FontRequest req;
    if (!fontNameSize || !parseFontNameSize(fontNameSize, req, dpi))
        return false;
    FontRef font = FontCatalog::instance().find(req);
    SpaceAccess ps(hps);
    if (!ps)
        return false;
    // Sets both the base font and the current font and returns to the default character set.
    // Clearing windowFontPending keeps a pending window font from replacing this one.
    ps->baseFont = ps->font = font;
    ps->charSet = LCID_DEFAULT;
    ps->underscore = ps->strikeout = false;
    ps->windowFontPending = false;
    return true;
}

} // namespace plat

LONG GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCSZ pchString)
{
    // A count of zero with a null string passes: nothing is drawn, but the position is set to the
    // point.
    if (!pptlPoint || lCount < 0 || (lCount > 0 && !pchString))
        return GPI_ERROR;
    Drawing d(hps);
    if (!d)
        return GPI_ERROR;
    return drawString(d, *pptlPoint, lCount, pchString);
}

LONG GpiCharString(HPS hps, LONG lCount, PCSZ pchString)
{
    if (lCount < 0 || (lCount > 0 && !pchString))
        return GPI_ERROR;
    Drawing d(hps);
    if (!d)
        return GPI_ERROR;
    // Draws from the current position; drawString leaves it at the string's end, so successive
    // calls continue on the line.
    return drawString(d, d.ps().position, lCount, pchString);
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2, PPOINTL aptlPoints)
{
    if (lCount1 < 0 || (lCount1 > 0 && !pchString) || lCount2 < 0 || (lCount2 > 0 && !aptlPoints))
        return FALSE;
    Drawing d(hps);
    if (!d)
        return FALSE;
    const Font& f = *d.ps().font;
    const LONG w = f.textWidth(pchString, static_cast<size_t>(lCount1));
    // Corners relative to the start point: x of 0 and of the width, y of ascent and of minus
    // descent. The last point, (w, 0), is where a following string would start.
    const POINTL box[TXTBOX_COUNT] = {{0, f.ascent()}, {0, -f.descent()}, {w, f.ascent()}, {w, -f.descent()}, {w, 0}};
    // At most TXTBOX_COUNT points are written, and fewer when lCount2 is smaller.
    std::copy_n(box, std::min<LONG>(lCount2, TXTBOX_COUNT), aptlPoints);
    return TRUE;
}

BOOL GpiQueryWidthTable(HPS hps, LONG lFirstChar, LONG lCount, PLONG alData)
{
    // The range must lie within the 256 single-byte codes: first 250 with count 6 passes, count 7
    // fails.
    if (lFirstChar < 0 || lCount < 0 || lFirstChar + lCount > 256 || (lCount > 0 && !alData))
        return FALSE;
    Drawing d(hps);
    if (!d)
        return FALSE;
    for (LONG i = 0; i < lCount; ++i)
        alData[i] = d.ps().font->glyph(static_cast<unsigned char>(lFirstChar + i)).advance;
    return TRUE;
}

LONG GpiCreateLogFont(HPS hps, PSTR8 /*pName*/, LONG lLcid, PFATTRS pfatAttrs)
{
    // Ids run from 1 to 254; the id table itself is checked only later, when the font is stored.
    if (!pfatAttrs || lLcid < 1 || lLcid > 254)
        return GPI_ERROR;
    PresentationSpace::LogicalFont lf;
    const char* face = pfatAttrs->szFacename;
    // strnlen bounds the read, because the face name field need not hold a terminator.
    lf.request.face.assign(face, strnlen(face, sizeof(pfatAttrs->szFacename)));
    if (lf.request.face.empty())
        lf.request.face = "System Proportional";
    lf.request.bold = pfatAttrs->fsSelection & FATTR_SEL_BOLD;
    lf.request.italic = pfatAttrs->fsSelection & FATTR_SEL_ITALIC;
    lf.underscore = pfatAttrs->fsSelection & FATTR_SEL_UNDERSCORE;
    lf.strikeout = pfatAttrs->fsSelection & FATTR_SEL_STRIKEOUT;
    // A font is measured at the default size and scaled linearly. If the default em64 gives ascent
    // plus descent of 12 and 18 is requested, em64 becomes default * 18 / 12. The 64-bit product
    // avoids overflow and max(1) avoids dividing by zero. Without a height, em64 stays 0 and the
    // size follows the character box.
    if (pfatAttrs->lMaxBaselineExt > 0) {
        // Scale so that ascent plus descent comes to the requested height.
        FontRequest probe = lf.request;
        probe.em64 = FontCatalog::defaultEm64();
        plat::FontRef f = FontCatalog::instance().find(probe);
        LONG ext = std::max(1, f->ascent() + f->descent());
        lf.request.em64 = static_cast<LONG>(static_cast<int64_t>(pfatAttrs->lMaxBaselineExt) * probe.em64 / ext);
    }
    SpaceAccess ps(hps);
    if (!ps)
        return GPI_ERROR;
    // Redefining an id replaces it, but ps->font is not touched. A redefinition of the selected id
    // therefore takes effect only at the next GpiSetCharSet.
    ps->logicalFonts[lLcid] = lf;
    return FONT_MATCH;
}

BOOL GpiSetCharSet(HPS hps, LONG llcid)
{
    Drawing d(hps);  // brings in the window's font first
    if (!d)
        return FALSE;
    PresentationSpace& ps = d.ps();
    // The default set brings back the base font and drops the logical font's underscore and
    // strikeout.
    if (llcid == LCID_DEFAULT) {
        ps.font = ps.baseFont;
        ps.underscore = ps.strikeout = false;
    } else {
        auto it = ps.logicalFonts.find(llcid);
        // An undefined id fails and leaves the selection as it was.
        if (it == ps.logicalFonts.end())
            return FALSE;
        ps.font = fontFor(ps, it->second);
        ps.underscore = it->second.underscore;
        ps.strikeout = it->second.strikeout;
    }
    ps.charSet = llcid;
    return TRUE;
}

LONG GpiQueryCharSet(HPS hps)
{
    SpaceAccess ps(hps);
    return ps ? ps->charSet : GPI_ERROR;
}

BOOL GpiDeleteSetId(HPS hps, LONG lLcid)
{
    SpaceAccess ps(hps);
    // erase returns 0 for an id that was never defined, which makes the call fail.
    if (!ps || ps->logicalFonts.erase(lLcid) == 0)
        return FALSE;
    // Deleting the selected id drops back to the default font.
    if (ps->charSet == lLcid) {
        ps->charSet = LCID_DEFAULT;
        ps->font = ps->baseFont;
        ps->underscore = ps->strikeout = false;
    }
    return TRUE;
}

BOOL GpiSetCharBox(HPS hps, PSIZEF psizfxBox)
{
    SpaceAccess ps(hps);
    if (!ps || !psizfxBox || psizfxBox->cx < 0 || psizfxBox->cy < 0)
        return FALSE;
    ps->charBox = *psizfxBox;
    auto it = ps->logicalFonts.find(ps->charSet);
    // Only a selected logical font with no fixed size is rebuilt for the new box.
    if (it != ps->logicalFonts.end() && it->second.request.em64 == 0)
        ps->font = fontFor(*ps, it->second);
    return TRUE;
}

BOOL GpiQueryCharBox(HPS hps, PSIZEF psizfxSize)
{
    Drawing d(hps);
    if (!d || !psizfxSize)
        return FALSE;
    SIZEF box = d.ps().charBox;
    // A cy of 0 means no box was set. The font's em is reported as a square box, converting 26.6
    // to 16.16 by shifting left by 10.
    if (box.cy == 0) {
        box.cy = d.ps().font->em64() << 10;
        box.cx = box.cy;
    }
    *psizfxSize = box;
    return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics)
{
    if (lMetricsLength < 0 || (lMetricsLength > 0 && !pfmMetrics))
        return FALSE;
    plat::FontRef font;
    LONG dpi = 96;
    {
        Drawing d(hps);
        if (!d)
            return FALSE;
        font = d.ps().font;
        dpi = d.ps().dpi;
    }
    const Font& f = *font;
    FONTMETRICS fm{};
    std::snprintf(fm.szFamilyname, sizeof fm.szFamilyname, "%s", f.familyName().c_str());
    std::snprintf(fm.szFacename, sizeof fm.szFacename, "%s", f.faceName().c_str());
    fm.usCodePage = 850;
    // Rounds 26.6 to whole pels: 777 gives (777 + 32) >> 6 = 12.
    const LONG em = (f.em64() + 32) >> 6;
    fm.lEmHeight = em;
    fm.lXHeight = f.xHeight();
    fm.lMaxAscender = f.ascent();
    fm.lMaxDescender = f.descent();
    fm.lLowerCaseAscent = f.ascent();
    fm.lLowerCaseDescent = f.descent();
    // Internal leading is clamped to 0 when the line is shorter than the em.
    fm.lInternalLeading = std::max<LONG>(0, f.ascent() + f.descent() - em);
    fm.lExternalLeading = f.lineGap();
    fm.lAveCharWidth = f.averageWidth();
    fm.lMaxCharInc = f.maxAdvance();
    fm.lEmInc = em;
    fm.lMaxBaselineExt = f.ascent() + f.descent();
    fm.usWeightClass = f.bold() ? 7 : 5;
    fm.usWidthClass = 5;
    fm.sXDeviceRes = static_cast<SHORT>(dpi);
    fm.sYDeviceRes = static_cast<SHORT>(dpi);
    fm.sFirstChar = 1;
    fm.sLastChar = 255;
    fm.sDefaultChar = '?';
    fm.sBreakChar = ' ';
    // Tenths of a point, rounded: em64 1280 (20 pels) at 96 dpi gives (921600 + 3072) / 6144 =
    // 150, so 15.0 points.
    fm.sNominalPointSize = static_cast<SHORT>((f.em64() * 720 + 32 * dpi) / (64 * dpi));
    fm.sMinimumPointSize = fm.sNominalPointSize;
    fm.sMaximumPointSize = fm.sNominalPointSize;
    fm.fsType = f.fixedPitch() ? FM_TYPE_FIXED : 0;
    fm.fsDefn = FM_DEFN_OUTLINE;
    fm.fsSelection = static_cast<USHORT>((f.bold() ? FATTR_SEL_BOLD : 0) | (f.italic() ? FATTR_SEL_ITALIC : 0));
    fm.lUnderscoreSize = f.underlineThickness();
    fm.lUnderscorePosition = f.underlinePosition();
    fm.lStrikeoutSize = f.underlineThickness();
    fm.lStrikeoutPosition = f.xHeight() / 2;
    // Only as many bytes as the caller asked for are copied, so a shorter structure receives a
    // prefix of the metrics.
    std::memcpy(pfmMetrics, &fm, std::min<size_t>(lMetricsLength, sizeof fm));
    return TRUE;
}

LONG WinDrawText(HPS hps, LONG cchText, PCSZ lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd)
{
    if (!lpchText || !prcl)
        return 0;
    // A negative count means the text is zero-terminated.
    const LONG n = cchText < 0 ? static_cast<LONG>(std::strlen(lpchText)) : cchText;
    Drawing d(hps);
    if (!d)
        return 0;
    PresentationSpace& ps = d.ps();
    const Font& font = *ps.font;

    // One line: up to a line end, which is consumed with it.
    LONG lineLen = 0;
    // Only the first line is drawn. The returned count lets a caller call again with the rest of
    // the text.
    while (lineLen < n && lpchText[lineLen] != '\n' && lpchText[lineLen] != '\r')
        ++lineLen;
    LONG consumed = lineLen;
    if (lineLen < n)
        consumed += (lpchText[lineLen] == '\r' && lineLen + 1 < n && lpchText[lineLen + 1] == '\n') ? 2 : 1;

    // The characters shown, with the source index of each ("~x" marks a
    // mnemonic, "~~" shows a tilde).
    std::string shown;
    std::vector<LONG> source;
    LONG mnemonic = -1;
    for (LONG i = 0; i < lineLen; ++i) {
        // A tilde in the last position is shown as it is. source keeps each shown character's
        // index in the input, so a word break can be mapped back to a consumed count.
        if ((flCmd & DT_MNEMONIC) && lpchText[i] == '~' && i + 1 < lineLen) {
            ++i;
            // Only the first marked character becomes the mnemonic.
            if (lpchText[i] != '~' && mnemonic < 0)
                mnemonic = static_cast<LONG>(shown.size());
        }
        shown.push_back(lpchText[i]);
        source.push_back(i);
    }

    const LONG rectWidth = prcl->xRight - prcl->xLeft;
    if ((flCmd & DT_WORDBREAK) && font.textWidth(shown.data(), shown.size()) > rectWidth) {
        // Keep the words that fit (at least one character); the blanks
        // after the break are consumed with the line.
        size_t cut = 0, lastBreak = 0;
        LONG w = 0;
        for (; cut < shown.size(); ++cut) {
            LONG adv = font.glyph(static_cast<unsigned char>(shown[cut])).advance;
            // cut > 0 keeps at least one character even when it alone is wider than the rectangle.
            if (w + adv > rectWidth && cut > 0)
                break;
            w += adv;
            // A blank at position 0 cannot serve as a break, because lastBreak 0 also means none
            // was seen.
            if (shown[cut] == ' ')
                lastBreak = cut;
        }
        if (cut < shown.size()) {
            // When the break falls on a blank the line ends there; otherwise it backs up to the
            // last blank. With no blank the word is cut where it stops fitting.
            if (lastBreak > 0 && shown[cut] != ' ')
                cut = lastBreak;
            size_t next = cut;
            while (next < shown.size() && shown[next] == ' ')
                ++next;
            // Blanks after the break are consumed too, mapped back through source. For "one two
            // three" breaking after "one two", next is 8 and 8 characters are consumed. If only
            // blanks remain, the whole line is consumed.
            consumed = next < shown.size() ? source[next] : lineLen;
            while (cut > 0 && shown[cut - 1] == ' ')
                --cut;
            shown.resize(cut);
            // A mnemonic that falls on the cut-off part is dropped.
            if (mnemonic >= static_cast<LONG>(cut))
                mnemonic = -1;
        }
    }

    const LONG width = font.textWidth(shown.data(), shown.size());
    const LONG height = font.ascent() + font.descent();
    LONG x = prcl->xLeft;
    if (flCmd & DT_RIGHT)
        x = prcl->xRight - width;
    else if (flCmd & DT_CENTER)
        x = prcl->xLeft + (rectWidth - width) / 2;
    // The default places the top of the ascent at the rectangle's top.
    LONG baseline = prcl->yTop - font.ascent();
    if (flCmd & DT_BOTTOM)
        baseline = prcl->yBottom + font.descent();
    else if (flCmd & DT_VCENTER)
        baseline = prcl->yBottom + (prcl->yTop - prcl->yBottom - height) / 2 + font.descent();

    // Extent queries replace the rectangle with the text's box, optionally raised by the line gap,
    // and draw nothing.
    if (flCmd & DT_QUERYEXTENT) {
        LONG top = baseline + font.ascent() + ((flCmd & DT_EXTERNALLEADING) ? font.lineGap() : 0);
        *prcl = RECTL{x, baseline - font.descent(), x + width, top};
        return consumed;
    }

    TextStyle st;
    // DT_TEXTATTRS takes colours and mixes from the space. Otherwise the given colours are drawn
    // with the default overpaint and leave-alone mixes.
    if (flCmd & DT_TEXTATTRS) {
        st = charStyle(ps);
    } else {
        st.fg = ps.rgb(clrFore, false);
        st.bg = ps.rgb(clrBack, true);
    }
    st.halftone = flCmd & DT_HALFTONE;
    // The flags can add underline and strikeout, but never remove the space's own.
    st.underline = st.underline || (flCmd & DT_UNDERSCORE);
    st.strikeout = st.strikeout || (flCmd & DT_STRIKEOUT);
    st.mnemonic = mnemonic;

    if (plat::PrintSurface* page = d.printer()) {
        std::vector<RECTL> clip;
        // The printer clip is narrowed to the rectangle so that the erase and the text stay inside
        // it.
        for (const RECTL& c : ps.clip) {
            RECTL i = plat::rectIntersection(c, *prcl);
            if (!plat::rectIsEmpty(i))
                clip.push_back(i);
        }
        // Text with a mix that has no vector form drops through to the raster path below.
        if (vectorMix(st.fgMix) && vectorMix(st.bgMix)) {
            if (flCmd & DT_ERASERECT)
                page->fillArea(*prcl, plat::AreaPaint{ps.rgb(clrBack, true)}, clip);
            printText(*page, clip, font, POINTL{x, baseline}, shown.data(), shown.size(), st);
            return consumed;
        }
    }
    plat::RasterPatch patch(d, *prcl);
    // A space that cannot draw still reports the consumed count, so callers move on.
    if (!d.canDraw())
        return consumed;

    // The text is clipped to the rectangle as well.
    const RECTL box = ps.toSurface(*prcl);
    std::vector<RECTL> clip;
    for (const RECTL& c : ps.clip) {
        RECTL i = plat::rectIntersection(c, box);
        if (!plat::rectIsEmpty(i))
            clip.push_back(i);
    }
    // A Raster over the narrowed clip is used in place of d.raster(), so the text is also clipped
    // to the rectangle.
    Raster r(*ps.surface, clip);
    if (flCmd & DT_ERASERECT)
        r.fillSolid(box, ps.rgb(clrBack, true), plat::MIX_OVERPAINT);
    paintText(r, font, ps.toSurface(POINTL{x, baseline}), shown.data(), shown.size(), st);
    return consumed;
}
