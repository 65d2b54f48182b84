/*
 * Checks the pel-exact output of the drawing primitives, from lines, boxes, arcs and ellipses to
 * mixes, patterns, line types, colour indices, clipping, borders and stale handles. The helpers
 * wrap the current-position calls: box and ellipse first move to a corner or the centre, since the
 * drawing call takes its other point or its radii from the space's state. Each test draws into a
 * fresh Canvas and compares its pels through picture(), inkBounds() or the set of inked
 * coordinates, with pictures written top row first.
 */
#include "canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>

using gfxtest::Canvas;
using Picture = std::vector<std::string>;

namespace {

// Neither the white paper nor black, so any pel matching it was drawn.
constexpr uint32_t kInk = 0x102030;
constexpr uint32_t kPaper = 0xFFFFFF;

void moveTo(HPS ps, LONG x, LONG y)
{
    POINTL p{x, y};
    GpiMove(ps, &p);
}

void lineTo(HPS ps, LONG x, LONG y)
{
    POINTL p{x, y};
    GpiLine(ps, &p);
}

// One corner comes from the current position and the other from the point; the two zeros are the
// corner rounding sizes, so the corners are square.
void box(HPS ps, LONG control, LONG x0, LONG y0, LONG x1, LONG y1)
{
    moveTo(ps, x0, y0);
    POINTL p{x1, y1};
    GpiBox(ps, control, &p, 0, 0);
}

// Arc parameters {rx, ry, 0, 0} give an upright ellipse with those radii, and MAKEFIXED(1, 0) is a
// multiplier of 1.
void ellipse(HPS ps, LONG control, LONG cx, LONG cy, LONG rx, LONG ry)
{
    moveTo(ps, cx, cy);
    ARCPARAMS arc{rx, ry, 0, 0};
    GpiSetArcParams(ps, &arc);
    GpiFullArc(ps, control, MAKEFIXED(1, 0));
}

// The coordinates of each pel equal to rgb, for checks on which pels were drawn rather than on
// their picture.
std::set<std::pair<LONG, LONG>> inked(Canvas& c, uint32_t rgb)
{
    std::set<std::pair<LONG, LONG>> s;
    for (LONG y = 0; y < c.surface().height(); ++y)
        for (LONG x = 0; x < c.surface().width(); ++x)
            if (c.pel(x, y) == rgb)
                s.insert({x, y});
    return s;
}

} // namespace

TEST(Primitives, LinesIncludeBothEndsAndStayConnected)
{
    // Horizontal both ways, vertical, both diagonals, a shallow and a steep slope, and a single
    // point.
    struct Case {
        POINTL a, b;
    } cases[] = {
        {{1, 1}, {10, 1}},  {{10, 1}, {1, 1}},  {{3, 0}, {3, 11}}, {{0, 0}, {11, 11}},
        {{11, 0}, {0, 11}}, {{0, 2}, {11, 7}},  {{2, 11}, {7, 0}}, {{5, 5}, {5, 5}},
    };
    for (const Case& k : cases) {
        Canvas c(12, 12);
        GpiSetColor(c.ps, kInk);
        moveTo(c.ps, k.a.x, k.a.y);
        lineTo(c.ps, k.b.x, k.b.y);
        auto px = inked(c, kInk);
        SCOPED_TRACE(testing::Message() << k.a.x << "," << k.a.y << " -> " << k.b.x << "," << k.b.y);
        EXPECT_TRUE(px.count({k.a.x, k.a.y}));
        EXPECT_TRUE(px.count({k.b.x, k.b.y}));
        // One pel per step along the major axis, each touching the next.
        LONG steps = std::max(std::abs(k.b.x - k.a.x), std::abs(k.b.y - k.a.y));
        // For example, (0,2) to (11,7) takes 11 steps in x, so exactly 12 pels with none doubled;
        // the point line gives 1.
        EXPECT_EQ(px.size(), static_cast<size_t>(steps + 1));
        POINTL end;
        // The line also leaves the current position at its end point.
        GpiQueryCurrentPosition(c.ps, &end);
        EXPECT_EQ(end.x, k.b.x);
        EXPECT_EQ(end.y, k.b.y);
    }
}

TEST(Primitives, ShallowDiagonal)
{
    // The same pels whichever end the line starts from.
    for (bool reverse : {false, true}) {
        Canvas c(9, 4);
        GpiSetColor(c.ps, kInk);
        moveTo(c.ps, reverse ? 8 : 0, reverse ? 3 : 0);
        lineTo(c.ps, reverse ? 0 : 8, reverse ? 0 : 3);
        // From (0,0) to (8,3), 9 pels spread over 4 rows as 2, 3, 2, 2 from the bottom; the
        // reversed line must give the same split, not a mirrored one.
        EXPECT_EQ(c.picture(kInk), (Picture{
                                       ".......##",
                                       "....###..",
                                       "..##.....",
                                       "##.......",
                                   }));
    }
}

TEST(Primitives, BoxCornersAreInclusive)
{
    Canvas c(7, 6);
    GpiSetColor(c.ps, kInk);
    // Corners (5,4) and (1,1) give a box over x 1 to 5 and y 1 to 4, both corners drawn.
    box(c.ps, DRO_OUTLINE, 5, 4, 1, 1);  // corners in any order
    EXPECT_EQ(c.picture(kInk), (Picture{
                                   ".......",
                                   ".#####.",
                                   ".#...#.",
                                   ".#...#.",
                                   ".#####.",
                                   ".......",
                               }));
    c.fill(kPaper);
    // The fill covers its inclusive corners too: 2 pels wide, 4 high.
    box(c.ps, DRO_FILL, 1, 1, 2, 4);
    EXPECT_EQ(c.picture(kInk), (Picture{
                                   ".......",
                                   ".##....",
                                   ".##....",
                                   ".##....",
                                   ".##....",
                                   ".......",
                               }));
}

TEST(Primitives, OutlineAndFillUseLineAndAreaColours)
{
    Canvas c(6, 5);
    GpiSetColor(c.ps, kInk);
    AREABUNDLE area{};
    area.lColor = 0x00FF00;
    // ABB_COLOR picks which bundle field is applied, so only the area colour changes.
    GpiSetAttrs(c.ps, PRIM_AREA, ABB_COLOR, 0, &area);
    box(c.ps, DRO_OUTLINEFILL, 0, 0, 5, 4);
    // The outline takes the line colour on the border and the fill the area colour inside, with no
    // pel shared.
    EXPECT_EQ(c.picture(kInk), (Picture{"######", "#....#", "#....#", "#....#", "######"}));
    EXPECT_EQ(c.picture(0x00FF00), (Picture{"......", ".####.", ".####.", ".####.", "......"}));
}

TEST(Primitives, CircleReachesItsRadiusExactly)
{
    Canvas c(9, 9);
    GpiSetColor(c.ps, kInk);
    // Centre (4,4) with radius 3: ink spans x and y 1 to 7, touching the radius on each axis but
    // not going past it.
    ellipse(c.ps, DRO_OUTLINEFILL, 4, 4, 3, 3);
    EXPECT_EQ(c.picture(kInk), (Picture{
                                   ".........",
                                   "...###...",
                                   "..#####..",
                                   ".#######.",
                                   ".#######.",
                                   ".#######.",
                                   "..#####..",
                                   "...###...",
                                   ".........",
                               }));
    c.fill(kPaper);
    ellipse(c.ps, DRO_OUTLINE, 4, 4, 3, 3);
    EXPECT_EQ(c.picture(kInk), (Picture{
                                   ".........",
                                   "...###...",
                                   "..#...#..",
                                   ".#.....#.",
                                   ".#.....#.",
                                   ".#.....#.",
                                   "..#...#..",
                                   "...###...",
                                   ".........",
                               }));
}

TEST(Primitives, EllipseRadiiAndMultiplier)
{
    Canvas c(21, 11);
    GpiSetColor(c.ps, kInk);
    moveTo(c.ps, 10, 5);
    ARCPARAMS arc{4, 2, 0, 0};
    GpiSetArcParams(c.ps, &arc);
    GpiFullArc(c.ps, DRO_FILL, MAKEFIXED(2, 0));  // radii 8 and 4
    // Radii 8 and 4 around (10,5) give x 2 to 18 and y 1 to 9; inkBounds' right and top are
    // exclusive, hence 19 and 10.
    EXPECT_EQ(c.inkBounds(kPaper).xLeft, 2);
    EXPECT_EQ(c.inkBounds(kPaper).xRight, 19);
    EXPECT_EQ(c.inkBounds(kPaper).yBottom, 1);
    EXPECT_EQ(c.inkBounds(kPaper).yTop, 10);
    ARCPARAMS now{};
    // The stored parameters stay 4 and 2; the multiplier is not folded into them.
    GpiQueryArcParams(c.ps, &now);
    EXPECT_EQ(now.lP, 4);
    EXPECT_EQ(now.lQ, 2);

    // A sheared transform: the unit circle's points (1,0) and (0,1) go to
    // (3,3) and (0,4) around the centre, so the ellipse leans to the right.
    c.fill(kPaper);
    ARCPARAMS sheared{3, 4, 0, 3};
    GpiSetArcParams(c.ps, &sheared);
    GpiFullArc(c.ps, DRO_FILL, MAKEFIXED(1, 0));
    // The inside points are the centre plus (2,2), minus (2,2) and plus (0,3), along the lean; the
    // outside ones are the centre plus (3,-3) and (-3,3), across it.
    for (POINTL in : {POINTL{12, 7}, POINTL{8, 3}, POINTL{10, 8}})
        EXPECT_EQ(c.pel(in.x, in.y), kInk) << in.x << "," << in.y;
    for (POINTL out : {POINTL{13, 2}, POINTL{7, 8}})
        EXPECT_EQ(c.pel(out.x, out.y), kPaper) << out.x << "," << out.y;
    // Far too large for the surface: it covers it and nothing overflows.
    GpiSetArcParams(c.ps, &arc);
    // 0x7FFFFFFF scales radii 4 and 2 far beyond the 21 x 11 surface, so the figure must be
    // clipped to cover every pel.
    GpiFullArc(c.ps, DRO_OUTLINEFILL, 0x7FFFFFFF);
    EXPECT_EQ(c.picture(kInk), Picture(11, std::string(21, '#')));
}

TEST(Primitives, XorTwiceRestoresEveryFigure)
{
    std::vector<std::pair<const char*, std::function<void(HPS)>>> figures = {
        {"line", [](HPS ps) { moveTo(ps, 1, 2); lineTo(ps, 30, 17); }},
        {"box outline", [](HPS ps) { box(ps, DRO_OUTLINE, 3, 3, 20, 15); }},
        {"box outline and fill", [](HPS ps) { box(ps, DRO_OUTLINEFILL, 3, 3, 20, 15); }},
        {"thin box", [](HPS ps) { box(ps, DRO_OUTLINEFILL, 3, 3, 3, 15); }},
        {"arc", [](HPS ps) { ellipse(ps, DRO_OUTLINEFILL, 16, 10, 9, 6); }},
        {"text", [](HPS ps) { POINTL p{2, 5}; GpiCharStringAt(ps, &p, 5, "Xor!\x84"); }},
        {"fill rect", [](HPS ps) { RECTL r{2, 2, 9, 9}; WinInvertRect(ps, &r); }},
    };
    for (auto& [name, draw] : figures) {
        SCOPED_TRACE(name);
        Canvas c(32, 20);
        // A fixed seed, so each figure starts from the same random pels.
        std::mt19937 rng(3);
        for (LONG y = 0; y < 20; ++y)
            for (LONG x = 0; x < 32; ++x)
                c.setPel(x, y, rng() & 0xFFFFFF);
        auto before = c.pels();
        // XOR with white inverts each touched pel, so a second identical draw restores the canvas
        // only if both draws touch the same pels, each exactly once.
        GpiSetColor(c.ps, 0xFFFFFF);
        GpiSetMix(c.ps, FM_XOR);
        GpiSetBackMix(c.ps, BM_XOR);
        GpiSetPattern(c.ps, PATSYM_SOLID);
        draw(c.ps);
        // The first draw must change something, or the restore check would pass without proving
        // anything.
        EXPECT_NE(c.pels(), before);
        draw(c.ps);
        EXPECT_EQ(c.pels(), before);
    }
}

TEST(Primitives, OutlineAndFillTouchEachPelOnce)
{
    // With XOR every pel of the figure is inverted exactly once, so the
    // outline-and-fill figure equals the filled figure.
    for (bool isArc : {false, true}) {
        // Both canvases start black, so a pel the outline-and-fill figure touched twice would XOR
        // back to black and differ from the fill-only canvas.
        Canvas a(24, 20, 0), b(24, 20, 0);
        for (Canvas* c : {&a, &b}) {
            GpiSetColor(c->ps, 0xFFFFFF);
            GpiSetMix(c->ps, FM_XOR);
        }
        if (isArc) {
            ellipse(a.ps, DRO_OUTLINEFILL, 12, 10, 8, 5);
            ellipse(b.ps, DRO_FILL, 12, 10, 8, 5);
        } else {
            box(a.ps, DRO_OUTLINEFILL, 2, 3, 20, 15);
            box(b.ps, DRO_FILL, 2, 3, 20, 15);
        }
        EXPECT_EQ(a.pels(), b.pels()) << (isArc ? "arc" : "box");
    }
}

TEST(Primitives, ForegroundMixes)
{
    // s is the drawing colour and d the canvas background; m keeps the expected values to 24 bits.
    const uint32_t s = 0x0FF00F, d = 0x3C3C3C, m = 0xFFFFFF;
    struct Case {
        LONG mix;
        uint32_t expected;
    } cases[] = {
        {FM_DEFAULT, s},          {FM_OVERPAINT, s},          {FM_OR, s | d},
        {FM_XOR, s ^ d},          {FM_LEAVEALONE, d},         {FM_AND, s & d},
        {FM_SUBTRACT, d & ~s & m}, {FM_MASKSRCNOT, s & ~d & m}, {FM_ZERO, 0},
        {FM_NOTMERGESRC, ~(s | d) & m}, {FM_NOTXORSRC, ~(s ^ d) & m}, {FM_INVERT, ~d & m},
        {FM_MERGESRCNOT, (s | ~d) & m}, {FM_NOTCOPYSRC, ~s & m}, {FM_MERGENOTSRC, (~s | d) & m},
        {FM_NOTMASKSRC, ~(s & d) & m}, {FM_ONE, m},
    };
    for (const Case& k : cases) {
        Canvas c(3, 3, d);
        GpiSetColor(c.ps, s);
        ASSERT_TRUE(GpiSetMix(c.ps, k.mix));
        // The filled box covers (0,0) to (1,1); pel (2,2) lies outside it and must keep d.
        box(c.ps, DRO_FILL, 0, 0, 1, 1);
        EXPECT_EQ(c.pel(1, 1), k.expected) << "mix " << k.mix;
        EXPECT_EQ(c.pel(2, 2), d);
    }
    Canvas c(1, 1);
    // 3 and 99 are refused as mixes, and FM_INVERT, accepted as a foreground mix above, is refused
    // as a back mix.
    EXPECT_FALSE(GpiSetMix(c.ps, 3));
    EXPECT_FALSE(GpiSetMix(c.ps, 99));
    EXPECT_FALSE(GpiSetBackMix(c.ps, FM_INVERT));
}

TEST(Primitives, PatternsUseBothMixes)
{
    // A blue canvas, an ink foreground and a green background; the halftone pattern sets alternate
    // pels in a checkerboard.
    Canvas c(4, 2, 0x0000FF);
    GpiSetColor(c.ps, kInk);
    GpiSetBackColor(c.ps, 0x00FF00);
    GpiSetPattern(c.ps, PATSYM_HALFTONE);
    box(c.ps, DRO_FILL, 0, 0, 3, 1);
    // Background mix "leave alone": the clear pels keep their colour.
    EXPECT_EQ(c.picture(kInk), (Picture{".#.#", "#.#."}));
    EXPECT_EQ(c.picture(0x0000FF), (Picture{"#.#.", ".#.#"}));
    // Overpaint now paints the clear pels green where they stayed blue before.
    GpiSetBackMix(c.ps, BM_OVERPAINT);
    box(c.ps, DRO_FILL, 0, 0, 3, 1);
    EXPECT_EQ(c.picture(0x00FF00), (Picture{"#.#.", ".#.#"}));
    // The reference point shifts the pattern.
    POINTL ref{1, 0};
    GpiSetPatternRefPoint(c.ps, &ref);
    box(c.ps, DRO_FILL, 0, 0, 3, 1);
    // Moving the reference point one pel right swaps the checkerboard's phase.
    EXPECT_EQ(c.picture(kInk), (Picture{"#.#.", ".#.#"}));
}

TEST(Primitives, LineTypes)
{
    Canvas c(16, 1);
    GpiSetColor(c.ps, kInk);
    GpiSetLineType(c.ps, LINETYPE_ALTERNATE);
    moveTo(c.ps, 0, 0);
    lineTo(c.ps, 15, 0);
    // LINETYPE_ALTERNATE inks every other pel starting with the first, 8 of the 16.
    EXPECT_EQ(c.picture(kInk), (Picture{"#.#.#.#.#.#.#.#."}));
    EXPECT_EQ(GpiQueryLineType(c.ps), LINETYPE_ALTERNATE);
    EXPECT_FALSE(GpiSetLineType(c.ps, 42));
}

TEST(Primitives, ColourIndicesAndModes)
{
    Canvas c(1, 1);
    // LCOL_RESET undoes the canvas's RGB mode, so the CLR_ values below act as table indices.
    GpiCreateLogColorTable(c.ps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr);
    struct Case {
        LONG colour;
        uint32_t rgb;
    } cases[] = {
        {CLR_WHITE, 0xFFFFFF}, {CLR_BLACK, 0}, {CLR_BACKGROUND, 0xFFFFFF}, {CLR_BLUE, 0x0000FF},
        {CLR_RED, 0xFF0000}, {CLR_DARKGRAY, 0x808080}, {CLR_PALEGRAY, 0xCCCCCC}, {CLR_NEUTRAL, 0},
        {SYSCLR_BUTTONDARK, 0x808080}, {0x123456, 0x123456},  // above the table: taken as RGB
    };
    for (const Case& k : cases) {
        RECTL r{0, 0, 1, 1};
        // Each colour fills the single pel and is read back as RGB.
        WinFillRect(c.ps, &r, k.colour);
        EXPECT_EQ(c.pel(0, 0), k.rgb) << "colour " << k.colour;
    }
    // The default colour is black in front and the background behind.
    EXPECT_EQ(GpiQueryRGBColor(c.ps, 0, CLR_DEFAULT), 0);
    // A loaded table changes what an index means.
    LONG table[2] = {0x112233, 0x445566};
    // Two entries loaded from index 8, so index 9 takes the second one.
    ASSERT_TRUE(GpiCreateLogColorTable(c.ps, 0, LCOLF_CONSECRGB, 8, 2, table));
    EXPECT_EQ(GpiQueryRGBColor(c.ps, 0, 9), 0x445566);
    // In RGB mode small values are RGB values too.
    GpiCreateLogColorTable(c.ps, 0, LCOLF_RGB, 0, 0, nullptr);
    // Back in RGB mode, 9 is the RGB value 9 itself, while CLR_WHITE still resolves to white.
    EXPECT_EQ(GpiQueryRGBColor(c.ps, 0, 9), 9);
    EXPECT_EQ(GpiQueryRGBColor(c.ps, 0, CLR_WHITE), 0xFFFFFF);
}

TEST(Primitives, ClippingToRectangles)
{
    Canvas c(8, 6);
    RECTL keep{1, 1, 7, 5}, hole{3, 2, 5, 4};
    // A single rectangle gives RGN_RECT; cutting a hole out of it makes the region complex.
    EXPECT_EQ(GpiIntersectClipRectangle(c.ps, &keep), RGN_RECT);
    EXPECT_EQ(GpiExcludeClipRectangle(c.ps, &hole), RGN_COMPLEX);
    RECTL all{0, 0, 8, 6};
    WinFillRect(c.ps, &all, kInk);
    EXPECT_EQ(c.picture(kInk), (Picture{
                                   "........",
                                   ".######.",
                                   ".##..##.",
                                   ".##..##.",
                                   ".######.",
                                   "........",
                               }));
    RECTL bound;
    // The clip box bounds the whole region, here the keep rectangle, with its top exclusive at 5.
    EXPECT_EQ(GpiQueryClipBox(c.ps, &bound), RGN_COMPLEX);
    EXPECT_EQ(bound.xLeft, 1);
    EXPECT_EQ(bound.yTop, 5);
}

TEST(Primitives, WindowBorders)
{
    Canvas c(5, 4);
    RECTL r{0, 0, 5, 4};
    // With DB_RAISED the top and left edges come out white and the bottom and right 0x808080, the
    // dark edge taking the top-right and bottom-left corner pels. DB_INTERIOR fills the inside
    // with 0x00FF00.
    WinDrawBorder(c.ps, &r, 1, 1, 0, 0x00FF00, DB_RAISED | DB_INTERIOR);
    EXPECT_EQ(c.picture(0xFFFFFF, 'L'), (Picture{"LLLL.", "L....", "L....", "....."}));
    EXPECT_EQ(c.picture(0x808080, 'D'), (Picture{"....D", "....D", "....D", "DDDDD"}));
    EXPECT_EQ(c.picture(0x00FF00, 'i'), (Picture{".....", ".iii.", ".iii.", "....."}));
}

TEST(Primitives, StaleHandlesFail)
{
    POINTL p{1, 1};
    RECTL r{0, 0, 1, 1};
    HPS gone;
    {
        Canvas c(2, 2);
        // Keeps the handle past the Canvas, whose destructor destroys the space.
        gone = c.ps;
    }
    // Each call on the destroyed handle returns its own failure value instead of drawing.
    EXPECT_EQ(GpiLine(gone, &p), GPI_ERROR);
    EXPECT_FALSE(WinFillRect(gone, &r, CLR_RED));
    EXPECT_FALSE(GpiSetColor(gone, CLR_RED));
    EXPECT_EQ(GpiQueryColor(gone), CLR_ERROR);
    EXPECT_FALSE(GpiDestroyPS(gone));
    // Handles are never reused.
    Canvas again(2, 2);
    // A new space gets a different handle, so the old one cannot come to name it.
    EXPECT_NE(again.ps, gone);
}
