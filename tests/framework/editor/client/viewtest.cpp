/*
 * Implements the fixture behind the editor view's window tests. SetUp builds the application,
 * loads the module into the shared editor globals, and empties the beeps and the clipboard; open
 * then builds a frame whose client is an OEditorClient, and TearDown destroys them in reverse
 * order. Every pel helper reads one cached picture of the view that idle invalidates, so a test
 * must call idle after changing the view before it reads pels again. The cell helpers turn a line
 * and a column into a pel rectangle through lineBottom, queryLineHeight and columnX, and then
 * classify the pels inside it.
 */
#include "viewtest.h"

#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/clipboard.h"
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/graphics/pngfile.h"

#include <cstdio>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

namespace viewtest {

std::string latexConfig()
{
    // Binary mode hands the file's line ends to the caller unchanged; a file that cannot be opened
    // inserts nothing, so the result is an empty string.
    std::ifstream in(ZL_SOURCE_DIR "/tools/zedit/latex.cfg", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ViewTest::SetUp()
{
    app = std::make_unique<OApplication>();
    module = std::make_unique<OModule>(ZL_BIN_DIR "/zed044.dll");
    // A zero handle means the module did not load; the failed assertion ends SetUp and gtest then
    // skips the test body.
    ASSERT_NE(module->handle(), 0u);
    // open passes these globals to each view it builds, so the view takes its resources from this
    // module.
    globals.resources = *module;
    // Beep checks in a test then see only the beeps that test caused.
    AutoClearBeeps();
    // The clipboard is the process's: each test starts with an empty one.
    WinOpenClipbrd(app->handle());
    WinEmptyClipbrd(app->handle());
    WinCloseClipbrd(app->handle());
}

void ViewTest::TearDown()
{
    // The view goes before its parent frame, and both go before the module they were given; idle
    // then serves the messages the destruction queued while the application still exists.
    view.reset();
    frame.reset();
    module.reset();
    idle();
    app.reset();
}

void ViewTest::open(LONG cx, LONG cy, const std::string& text)
{
    frame = std::make_unique<OFrame>(1, nullptr, "view", OStyle(OFrame::FRAME_TITLEBAR.first() | OFrame::FRAME_SYSMENU.first()));
    view = std::make_unique<OEditorClient>(FID_CLIENT, frame.get(), nullptr, nullptr, *module, &globals);
    // The size asked for is the client's; calcWindowSizeFromClient enlarges it in place to the
    // frame size that leaves the view cx by cy pels.
    OSize size(cx, cy);
    frame->calcWindowSizeFromClient(size);
    WinSetWindowPos(frame->handle(), HWND_TOP, 10, 10, size.cx, size.cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    view->show();
    view->setFocus();
    if (!text.empty()) {
        // Pasting moves the cursor and marks the document changed, so the cursor is put back at
        // (0, 0), the marking is reset and the modified flag is cleared, and every test starts
        // unmodified.
        view->edPasteBlock(text.c_str());
        view->edSetCursorPos(0, 0);
        view->edSetStartMark();
        view->edSetModified(0);
    }
    // Lets the view paint before the first pel is read.
    idle();
}

void ViewTest::idle()
{
    // Serving the queue may repaint the view, so the next pel call must take a new picture.
    pictureTaken = false;
    ASSERT_TRUE(AutoWaitIdle(20000));
}

std::string ViewTest::line(ULONG n) const
{
    // The buffer holds the line plus one byte for the terminating zero that edQueryLineText gets
    // room for; pop_back drops that byte, leaving exactly the line's length.
    std::string s(static_cast<size_t>(view->edQueryLineLength(n)) + 1, '\0');
    view->edQueryLineText(n, static_cast<ULONG>(s.size()), s.data());
    s.pop_back();
    return s;
}

std::vector<std::string> ViewTest::lines() const
{
    std::vector<std::string> all;
    for (ULONG i = 0; i < view->edQueryLineCount(); ++i)
        all.push_back(line(i));
    return all;
}

OPoint ViewTest::cursorPos() const
{
    OPoint p;
    view->edQueryCursorPos(&p);
    return p;
}

ULONG ViewTest::pel(LONG x, LONG y) const
{
    // One picture per idle state: the view is written to a temporary PNG, named by the process id
    // so that test processes do not share it, read back and removed. If the write fails, width
    // stays 0 and every pel reads as 0xFFFFFFFF.
    if (!pictureTaken) {
        std::string path = testing::TempDir() + "viewtest-" + std::to_string(getpid()) + ".png";
        picture = Picture{};
        if (AutoWritePng(view->handle(), path.c_str()))
            plat::readPng(path, picture.width, picture.height, picture.rgb);
        std::remove(path.c_str());
        pictureTaken = true;
    }
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return 0xFFFFFFFF;
    // Window y counts up from the bottom while rows are stored top first, at 3 bytes per pel. For
    // example, with width 50 and height 100, (2, 0) is row 99 and at = (99*50 + 2)*3 = 14856.
    size_t at = (static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 3;
    return (ULONG{picture.rgb[at]} << 16) | (ULONG{picture.rgb[at + 1]} << 8) | picture.rgb[at + 2];
}

ULONG ViewTest::rgb(const OColor& colour) const
{
    OWinPS ps(*view);
    // The colour index is resolved through a presentation space of the view, so the result follows
    // the view's colour table.
    return static_cast<ULONG>(GpiQueryRGBColor(ps.handle(), 0, static_cast<LONG>(colour())));
}

LONG ViewTest::rowY(LONG lineNumber) const
{
    // The middle of the row: half a line height above its lower edge. For example, bottom 40 and
    // height 16 give 48.
    return static_cast<LONG>(view->lineBottom(lineNumber)) + view->queryLineHeight() / 2;
}

LONG ViewTest::colX(LONG lineNumber, LONG column) const
{
    return static_cast<LONG>(view->columnX(lineNumber, column));
}

bool ViewTest::cellHas(LONG lineNumber, LONG column, ULONG colour) const
{
    // A cell runs from its column's x up to, but not including, the next column's x, and from the
    // line's bottom through one line height.
    LONG x0 = colX(lineNumber, column), x1 = colX(lineNumber, column + 1);
    LONG y0 = static_cast<LONG>(view->lineBottom(lineNumber));
    for (LONG y = y0; y < y0 + view->queryLineHeight(); ++y)
        for (LONG x = x0; x < x1; ++x)
            if (pel(x, y) == colour)
                return true;
    return false;
}

ULONG ViewTest::inkColour(LONG lineNumber, LONG column, const std::vector<ULONG>& candidates) const
{
    // The background is the colour most pels of the cell show.
    ULONG back = cellBackground(lineNumber, column);
    auto channel = [](ULONG c, int i) { return static_cast<double>((c >> (16 - 8 * i)) & 0xFF); };
    // Squared RGB distance from the background; the scan below keeps the first pel with the
    // largest distance.
    auto distance = [&](ULONG c) {
        double d = 0;
        for (int i = 0; i < 3; ++i)
            d += (channel(c, i) - channel(back, i)) * (channel(c, i) - channel(back, i));
        return d;
    };
    // The pel furthest from the background.
    ULONG ink = back;
    LONG x0 = colX(lineNumber, column), x1 = colX(lineNumber, column + 1);
    LONG y0 = static_cast<LONG>(view->lineBottom(lineNumber));
    for (LONG y = y0; y < y0 + view->queryLineHeight(); ++y)
        for (LONG x = x0; x < x1; ++x)
            if (distance(pel(x, y)) > distance(ink))
                ink = pel(x, y);
    // Every pel matches the background: no glyph is drawn in this cell.
    if (ink == back)
        return 0xFFFFFFFF;
    // ink = back + a * (candidate - back): the candidate with the smallest
    // residual.
    ULONG best = 0xFFFFFFFF;
    double bestResidual = 1e18;
    // Least squares fit of ink - back onto c - back: a is their dot product over |c - back|². For
    // example, with back 0xFFFFFF, ink 0x8080FF and blue 0x0000FF, a = 64770/130050 ≈ 0.498 and
    // the residual is about 0. A candidate equal to the background is skipped, and a must be
    // positive so the ink lies toward the candidate; if nothing fits, 0xFFFFFFFF is returned.
    for (ULONG c : candidates) {
        double num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            num += (channel(ink, i) - channel(back, i)) * (channel(c, i) - channel(back, i));
            den += (channel(c, i) - channel(back, i)) * (channel(c, i) - channel(back, i));
        }
        if (den == 0)
            continue;
        double a = num / den, residual = 0;
        for (int i = 0; i < 3; ++i) {
            double e = channel(back, i) + a * (channel(c, i) - channel(back, i)) - channel(ink, i);
            residual += e * e;
        }
        if (a > 0 && residual < bestResidual)
            best = c, bestResidual = residual;
    }
    return best;
}

ULONG ViewTest::cellBackground(LONG lineNumber, LONG column) const
{
    // The map iterates in ascending colour order and only a strictly larger count replaces the
    // best, so a tie goes to the smaller value; an empty cell yields 0xFFFFFFFF.
    std::map<ULONG, int> counts;
    LONG x0 = colX(lineNumber, column), x1 = colX(lineNumber, column + 1);
    LONG y0 = static_cast<LONG>(view->lineBottom(lineNumber));
    for (LONG y = y0; y < y0 + view->queryLineHeight(); ++y)
        for (LONG x = x0; x < x1; ++x)
            ++counts[pel(x, y)];
    ULONG best = 0xFFFFFFFF;
    int most = 0;
    for (auto [colour, n] : counts)
        if (n > most)
            best = colour, most = n;
    return best;
}

bool ViewTest::cellsAre(LONG lineNumber, LONG from, LONG to, ULONG colour) const
{
    // An empty range (from >= to) holds trivially.
    for (LONG c = from; c < to; ++c)
        if (cellBackground(lineNumber, c) != colour)
            return false;
    return true;
}

bool ViewTest::stripIs(LONG lineNumber, LONG x0, LONG x1, ULONG colour) const
{
    // Only the one pel row through the middle of the line is checked, for x from x0 up to, but not
    // including, x1.
    LONG y = rowY(lineNumber);
    for (LONG x = x0; x < x1; ++x)
        if (pel(x, y) != colour)
            return false;
    return true;
}

POINTL ViewTest::toDesktop(LONG x, LONG y) const
{
    POINTL p{x, y};
    // Converts the point in place from the view's window coordinates to desktop coordinates.
    WinMapWindowPoints(view->handle(), HWND_DESKTOP, &p, 1);
    return p;
}

} // namespace viewtest
