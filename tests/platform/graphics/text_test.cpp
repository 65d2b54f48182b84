/*
 * Tests text output through the presentation-space API on test canvases: parsing of font name and
 * size strings, which faces are proportional or fixed, query extents checked against
 * GpiQueryTextBox and against the ink actually drawn, alignment, line and word breaks, mnemonics,
 * erasing, code-page glyphs, width tables and logical fonts. Two helpers do the measuring: extent
 * asks WinDrawText for the rectangle the text would occupy, and textWidth reads the advance from
 * the text box. Nearly every test selects a font with setFontNameSize first, because every
 * measurement depends on the font that is current in the space.
 */
#include "canvas.h"

#include "platform/graphics/extras.h"
#include "platform/graphics/font.h"
#include "platform/graphics/raster.h"

#include <gtest/gtest.h>

#include <cstring>

using gfxtest::Canvas;
using plat::FontRequest;

namespace {

// The canvas background that inkBounds ignores, so it reports only pels that drawing changed.
constexpr uint32_t kPaper = 0xFFFFFF;

// With DT_QUERYEXTENT nothing is drawn and r is overwritten with the rectangle the text would
// take, placed inside the given rectangle by flags; length -1 lets WinDrawText find the end at the
// terminating NUL.
RECTL extent(HPS ps, const char* text, ULONG flags = DT_LEFT | DT_BOTTOM, RECTL r = {0, 0, 10000, 10000})
{
    WinDrawText(ps, -1, text, &r, 0, 0, flags | DT_QUERYEXTENT);
    return r;
}

// TXTBOX_CONCAT is the point where a following string would start, so its x is the advance of the
// whole text from the origin, not the edge of its ink.
LONG textWidth(HPS ps, const char* text)
{
    POINTL box[TXTBOX_COUNT];
    GpiQueryTextBox(ps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
    return box[TXTBOX_CONCAT].x;
}

} // namespace

// Each case gives a string, whether parsing must succeed and, if it does, the face, size and bold
// flag expected; the failing cases lack a size or a face, have a non-numeric or trailing-junk
// size, or give size 0.
TEST(FontNames, PresentationParameterStrings)
{
    struct Case {
        const char* text;
        bool ok;
        const char* face;
        LONG points;
        bool bold;
    } cases[] = {
        {"8.Helv", true, "Helv", 8, false},
        {"10.System Proportional", true, "System Proportional", 10, false},
        {"8.Courier", true, "Courier", 8, false},
        {"12.Courier.Bold", true, "Courier", 12, true},
        {"9.WarpSans.Bold.Italic", true, "WarpSans", 9, true},
        {"Helv", false, "", 0, false},
        {".Helv", false, "", 0, false},
        {"8.", false, "", 0, false},
        {"x.Helv", false, "", 0, false},
        {"8x.Helv", false, "", 0, false},
        {"0.Helv", false, "", 0, false},
    };
    for (const Case& k : cases) {
        FontRequest r;
        ASSERT_EQ(plat::parseFontNameSize(k.text, r), k.ok) << k.text;
        // A failed parse leaves nothing to compare, so only successful cases check fields.
        if (!k.ok)
            continue;
        EXPECT_EQ(r.face, k.face);
        // The size is compared through em64FromPoints, so the test does not depend on how the
        // request stores it.
        EXPECT_EQ(r.em64, FontRequest::em64FromPoints(k.points));
        EXPECT_EQ(r.bold, k.bold);
    }
}

// A face must count as fixed by both its metrics flag and its measured widths, and both must agree
// with the case.
TEST(Fonts, FacesMapToProportionalAndMonospaced)
{
    Canvas c(4, 4);
    struct Case {
        const char* font;
        bool fixed;
    } cases[] = {{"8.Helv", false}, {"10.System Proportional", false}, {"8.Courier", true}, {"10.System VIO", true}};
    for (const Case& k : cases) {
        ASSERT_TRUE(plat::setFontNameSize(c.ps, k.font));
        FONTMETRICS fm{};
        ASSERT_TRUE(GpiQueryFontMetrics(c.ps, sizeof fm, &fm));
        EXPECT_EQ((fm.fsType & FM_TYPE_FIXED) != 0, k.fixed) << k.font;
        // Four i's and four W's have the same width only if every character has the same advance.
        EXPECT_EQ(textWidth(c.ps, "iiii") == textWidth(c.ps, "WWWW"), k.fixed) << k.font;
        EXPECT_GT(fm.lMaxAscender, 0);
    }
    // A larger point size gives a larger font.
    plat::setFontNameSize(c.ps, "8.Helv");
    LONG small = textWidth(c.ps, "Format");
    plat::setFontNameSize(c.ps, "12.Helv");
    EXPECT_GT(textWidth(c.ps, "Format"), small);
    // A string without a point size is rejected here too, as in the parse test.
    EXPECT_FALSE(plat::setFontNameSize(c.ps, "Helv"));
}

// For DT_LEFT|DT_BOTTOM the extent starts at the origin, is as wide as the text box advance and as
// tall as the box's left edge.
TEST(Text, QueryExtentMatchesTextBoxAndInk)
{
    Canvas c(200, 40);
    plat::setFontNameSize(c.ps, "10.System Proportional");
    // The last three bytes lie above 0x7F, so the code-page mapping is part of what gets measured.
    const char* text = "Sprache: Deutsch \x84\x94\x81";
    RECTL r = extent(c.ps, text);
    POINTL box[TXTBOX_COUNT];
    GpiQueryTextBox(c.ps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
    EXPECT_EQ(r.xLeft, 0);
    EXPECT_EQ(r.yBottom, 0);
    EXPECT_EQ(r.xRight, box[TXTBOX_CONCAT].x);
    EXPECT_EQ(r.yTop, box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y);
    // What is drawn lies inside the extent the query gave for the same place.
    RECTL place{10, 5, 190, 35};
    RECTL expected = extent(c.ps, text, DT_LEFT | DT_VCENTER, place);
    WinDrawText(c.ps, -1, text, &place, CLR_BLACK, 0, DT_LEFT | DT_VCENTER);
    RECTL ink = c.inkBounds(kPaper);
    EXPECT_GE(ink.xLeft, expected.xLeft);
    EXPECT_GE(ink.yBottom, expected.yBottom);
    EXPECT_LE(ink.xRight, expected.xRight);
    EXPECT_LE(ink.yTop, expected.yTop);
    // The ink must also span more than three quarters of the extent's width, so an extent far too
    // wide also fails; for an extent 120 wide the ink must exceed 90.
    EXPECT_GT(ink.xRight - ink.xLeft, (expected.xRight - expected.xLeft) * 3 / 4);
}

TEST(Text, AlignmentInTheRectangle)
{
    Canvas c(4, 4);
    plat::setFontNameSize(c.ps, "8.Helv");
    const RECTL rect{10, 20, 110, 60};
    RECTL tl = extent(c.ps, "Start", DT_LEFT | DT_TOP, rect);
    RECTL br = extent(c.ps, "Start", DT_RIGHT | DT_BOTTOM, rect);
    RECTL cc = extent(c.ps, "Start", DT_CENTER | DT_VCENTER, rect);
    // All three queries use the same text, so tl's width and height serve for all of them.
    const LONG w = tl.xRight - tl.xLeft, h = tl.yTop - tl.yBottom;
    EXPECT_EQ(tl.xLeft, 10);
    EXPECT_EQ(tl.yTop, 60);
    EXPECT_EQ(br.xRight, 110);
    EXPECT_EQ(br.yBottom, 20);
    // Centring gives half the spare room to each side, rounding down: with w 27, (100 - 27) / 2 =
    // 36, so xLeft is 46.
    EXPECT_EQ(cc.xLeft, 10 + (100 - w) / 2);
    EXPECT_EQ(cc.yBottom, 20 + (40 - h) / 2);
}

TEST(Text, LinesWordBreaksAndMnemonics)
{
    Canvas c(4, 4);
    plat::setFontNameSize(c.ps, "8.Helv");
    RECTL r{0, 0, 10000, 100};
    // One line at a time; the line end is consumed with it.
    EXPECT_EQ(WinDrawText(c.ps, -1, "first\r\nsecond", &r, 0, 0, DT_QUERYEXTENT), 7);
    EXPECT_EQ(WinDrawText(c.ps, -1, "first\nsecond", &r, 0, 0, DT_QUERYEXTENT), 6);
    EXPECT_EQ(WinDrawText(c.ps, 5, "first\nsecond", &r, 0, 0, DT_QUERYEXTENT), 5);
    // A word break keeps the words that fit and consumes the blanks after them.
    RECTL narrow{0, 0, textWidth(c.ps, "alpha beta") + 2, 100};
    EXPECT_EQ(WinDrawText(c.ps, -1, "alpha beta  gamma", &narrow, 0, 0, DT_QUERYEXTENT | DT_WORDBREAK), 12);
    EXPECT_EQ(narrow.xRight - narrow.xLeft, textWidth(c.ps, "alpha beta"));
    RECTL tiny{0, 0, 1, 100};
    // When not even the first word fits, one character is still consumed, so a loop over the text
    // makes progress.
    EXPECT_EQ(WinDrawText(c.ps, -1, "alpha", &tiny, 0, 0, DT_QUERYEXTENT | DT_WORDBREAK), 1);
    // The mnemonic marker takes no room; a doubled one shows a tilde.
    EXPECT_EQ(extent(c.ps, "~Datei", DT_MNEMONIC).xRight, textWidth(c.ps, "Datei"));
    EXPECT_EQ(extent(c.ps, "a~~b", DT_MNEMONIC).xRight, textWidth(c.ps, "a~b"));
    // Without DT_MNEMONIC the tilde is measured as an ordinary character.
    EXPECT_EQ(extent(c.ps, "~Datei").xRight, textWidth(c.ps, "~Datei"));
}

TEST(Text, MnemonicIsUnderlined)
{
    // The two canvases differ only by the tilde, so any difference in ink comes from the mnemonic.
    Canvas with(60, 20), without(60, 20);
    for (Canvas* c : {&with, &without}) {
        plat::setFontNameSize(c->ps, "10.Helv");
        RECTL r{2, 2, 60, 20};
        WinDrawText(c->ps, -1, c == &with ? "~Datei" : "Datei", &r, CLR_BLACK, 0, DT_MNEMONIC | DT_BOTTOM);
    }
    RECTL a = with.inkBounds(kPaper), b = without.inkBounds(kPaper);
    EXPECT_LT(a.yBottom, b.yBottom);  // the underline hangs below the letters
    EXPECT_EQ(a.xLeft, 2);
    EXPECT_LT(a.xLeft + 2, b.xRight);
}

// The canvas starts in 0x123456, so inkBounds of that colour finds every changed pel; eight W's
// are wider than the 10-pel box, yet changes stay exactly inside it, because the rectangle is
// erased and the text is cut to it.
TEST(Text, EraseRectAndClipToRectangle)
{
    Canvas c(40, 20, 0x123456);
    plat::setFontNameSize(c.ps, "10.Helv");
    RECTL r{5, 5, 15, 15};
    WinDrawText(c.ps, -1, "WWWWWWWW", &r, CLR_BLACK, CLR_WHITE, DT_ERASERECT | DT_LEFT | DT_VCENTER);
    RECTL changed = c.inkBounds(0x123456);
    EXPECT_EQ(changed.xLeft, 5);
    EXPECT_EQ(changed.yBottom, 5);
    EXPECT_EQ(changed.xRight, 15);
    EXPECT_EQ(changed.yTop, 15);
}

// For each table entry, the glyph cached for the byte must equal, in mask and advance, the glyph
// rendered straight from the paired code point; the 'A' entry checks that plain ASCII passes
// through unchanged.
TEST(Text, CodePageBytesRenderTheirUnicodeGlyphs)
{
    plat::FontRequest req;
    plat::parseFontNameSize("12.Helv", req);
    plat::FontRef font = plat::FontCatalog::instance().find(req);
    ASSERT_TRUE(font->hasFace());
    struct Case {
        unsigned char byte;
        char32_t unicode;
    } cases[] = {{0x84, 0xE4}, {0x94, 0xF6}, {0x81, 0xFC}, {0xE1, 0xDF}, {0x8E, 0xC4}, {'A', 'A'}};
    for (const Case& k : cases) {
        plat::Glyph g;
        ASSERT_TRUE(font->renderCodePoint(k.unicode, g));
        const plat::Glyph& cached = font->glyph(k.byte);
        EXPECT_EQ(cached.alpha, g.alpha) << std::hex << int(k.byte);
        EXPECT_EQ(cached.advance, g.advance);
    }
    // A byte above 0x7F must not give the same mask as the plain letter.
    EXPECT_NE(font->glyph(0x84).alpha, font->glyph('a').alpha);

    // The same through drawing: byte 0x84 at a point equals the glyph of
    // U+00E4 placed there.
    Canvas drawn(30, 30), placed(30, 30);
    plat::setFontNameSize(drawn.ps, "12.Helv");
    GpiSetColor(drawn.ps, 0);
    POINTL at{5, 10};
    GpiCharStringAt(drawn.ps, &at, 1, "\x84");
    plat::Glyph g;
    font->renderCodePoint(0xE4, g);
    {
        // The surface is written directly, so the graphics lock is held for the Raster's lifetime.
        auto lock = plat::lockGraphics();
        std::vector<RECTL> clip{placed.surface().bounds()};
        plat::Raster(placed.surface(), clip)
            .mask(at.x + g.left, at.y + g.top - 1, g.width, g.rows, g.alpha.data(), g.width, 0, plat::MIX_OVERPAINT,
                  false);
    }
    EXPECT_EQ(drawn.pels(), placed.pels());
}

TEST(Text, WidthsAddUpAndThePenAdvances)
{
    Canvas c(4, 4);
    plat::setFontNameSize(c.ps, "8.Courier");
    LONG widths[256];
    // Widths of all 256 byte values in the fixed font; 0x84 is among the tested characters, so a
    // byte above 0x7F is covered too.
    ASSERT_TRUE(GpiQueryWidthTable(c.ps, 0, 256, widths));
    // Measuring ten copies gives ten times the width of one, as the editor
    // relies on.
    for (int ch : {int('a'), int('W'), int(' '), 0x84}) {
        std::string ten(10, static_cast<char>(ch));
        EXPECT_EQ(textWidth(c.ps, ten.c_str()), 10 * widths[ch]) << ch;
    }
    POINTL at{3, 7};
    // After GpiCharStringAt the current position sits at the end of the string on the same
    // baseline: x grows by the text width and y stays 7.
    GpiCharStringAt(c.ps, &at, 4, "abcd");
    POINTL end;
    GpiQueryCurrentPosition(c.ps, &end);
    EXPECT_EQ(end.x, 3 + textWidth(c.ps, "abcd"));
    EXPECT_EQ(end.y, 7);
}

TEST(Text, LogicalFontsAndBackgroundMix)
{
    Canvas c(80, 30, 0x0000FF);
    FATTRS fat{};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, "Courier");
    fat.lMaxBaselineExt = 20;
    // Set id 1 is defined from a FATTRS that names only the face and the baseline extent; id 2 was
    // never defined, so selecting it fails.
    EXPECT_EQ(GpiCreateLogFont(c.ps, nullptr, 1, &fat), FONT_MATCH);
    EXPECT_FALSE(GpiSetCharSet(c.ps, 2));
    ASSERT_TRUE(GpiSetCharSet(c.ps, 1));
    FONTMETRICS fm{};
    GpiQueryFontMetrics(c.ps, sizeof fm, &fm);
    EXPECT_NEAR(fm.lMaxBaselineExt, 20, 2);
    EXPECT_TRUE(fm.fsType & FM_TYPE_FIXED);
    // With the background mix "overpaint" the character cells are filled.
    GpiSetBackColor(c.ps, 0x00FF00);
    GpiSetBackMix(c.ps, BM_OVERPAINT);
    POINTL at{0, 10};
    GpiCharStringAt(c.ps, &at, 2, "  ");
    // Back-mix overpaint fills the cell from the baseline at y 10 down to y 10 minus the
    // descender; one pel lower the canvas's own 0x0000FF remains, so the cell reaches exactly the
    // descender.
    EXPECT_EQ(c.pel(1, 10), 0x00FF00u);
    EXPECT_EQ(c.pel(1, 10 - fm.lMaxDescender), 0x00FF00u);
    EXPECT_EQ(c.pel(1, 10 - fm.lMaxDescender - 1), 0x0000FFu);
    // Deleting the selected set id returns the space to the default font.
    EXPECT_TRUE(GpiDeleteSetId(c.ps, 1));
    EXPECT_EQ(GpiQueryCharSet(c.ps), LCID_DEFAULT);
}
