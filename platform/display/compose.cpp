// What is shown: window surfaces with the cursor on top, and the desktop
// composed from the top-level windows.
#include "platform/display/display.h"

#include "platform/graphics/toplevelsurfaces.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat::display {

namespace {

// Inverts the cursor's pels; `origin` is where the top-level window's
// (0, 0) lies in `out`.
void invertCaret(const wm::CaretOverlay& c, POINTL origin, Surface& out)
{
    RECTL bounds = c.area.bounds();
    for (const RECTL& r0 : c.area.rects()) {
        RECTL r{r0.xLeft + origin.x, r0.yBottom + origin.y, r0.xRight + origin.x, r0.yTop + origin.y};
        r = rectIntersection(r, out.bounds());
        for (LONG y = r.yBottom; y < r.yTop; ++y) {
            uint32_t* row = out.row(y);
            for (LONG x = r.xLeft; x < r.xRight; ++x) {
                LONG cx = x - origin.x, cy = y - origin.y;
                // CURSOR_HALFTONE inverts every other pel in a checkerboard chosen by the parity
                // of window coordinates, so the pattern does not shift with origin.
                if ((c.fs & CURSOR_HALFTONE) && ((cx + cy) & 1))
                    continue;
                // CURSOR_FRAME skips pels strictly inside the bounding box, leaving a one-pel
                // outline: for bounds 0..10 wide, only columns 0 and 9 are inverted.
                if ((c.fs & CURSOR_FRAME) && cx > bounds.xLeft && cx < bounds.xRight - 1 && cy > bounds.yBottom &&
                    cy < bounds.yTop - 1)
                    continue;
                // XOR with the low 24 bits set inverts the RGB part and leaves the top byte; doing
                // it twice restores the pel.
                row[x] ^= 0xFFFFFF;
            }
        }
    }
}

// Carets belong to one top-level window, and only those of top are drawn here.
void overlayCarets(HWND top, POINTL origin, Surface& out, const std::vector<wm::CaretOverlay>& carets)
{
    for (const wm::CaretOverlay& c : carets)
        if (c.top == top)
            invertCaret(c, origin, out);
}

// Copies `from` (in the source's coordinates) of src to (x, y) of dst, cut
// to both.
void copyPels(const Surface& src, RECTL from, Surface& dst, LONG x, LONG y)
{
    from = rectIntersection(from, src.bounds());
    RECTL to{x, y, x + from.xRight - from.xLeft, y + from.yTop - from.yBottom};
    RECTL cut = rectIntersection(to, dst.bounds());
    if (rectIsEmpty(cut))
        return;
    // When the destination is cut on its low side, the source start moves by the same amount: a
    // target at x = -5 cut to 0 starts copying 5 pels into from.
    LONG sx = from.xLeft + (cut.xLeft - to.xLeft), sy = from.yBottom + (cut.yBottom - to.yBottom);
    size_t n = static_cast<size_t>(cut.xRight - cut.xLeft) * sizeof(uint32_t);
    for (LONG row = 0; row < cut.yTop - cut.yBottom; ++row)
        std::memcpy(dst.row(cut.yBottom + row) + cut.xLeft, src.row(sy + row) + sx, n);
}

} // namespace

// rect is hwnd's area in its top-level window's coordinates; out gets exactly that size, and the
// part of the surface under rect is copied to out's origin.
bool composeWindow(HWND hwnd, Surface& out)
{
    HWND top = wm::topLevelWindow(hwnd);
    RECTL rect;
    if (!top || !wm::windowRectInTopLevel(hwnd, &rect))
        return false;
    std::shared_ptr<Surface> surface = TopLevelSurfaces::instance().surfaceOf(top);
    if (!surface)
        return false;
    // The caret list is fetched before the graphics lock and the carets are drawn after it, so the
    // lock is held only while pels are copied.
    std::vector<wm::CaretOverlay> carets = wm::caretOverlays();
    out = Surface(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
    {
        auto lock = lockGraphics();
        copyPels(*surface, rect, out, 0, 0);
    }
    overlayCarets(top, POINTL{-rect.xLeft, -rect.yBottom}, out, carets);
    return true;
}

bool composeTopLevelArea(HWND top, const RECTL& area, Surface& out)
{
    std::shared_ptr<Surface> surface = TopLevelSurfaces::instance().surfaceOf(top);
    if (!surface)
        return false;
    std::vector<wm::CaretOverlay> carets = wm::caretOverlays();
    RECTL cut;
    {
        auto lock = lockGraphics();
        cut = rectIntersection(area, surface->bounds());
        if (rectIsEmpty(cut))
            return false;
        // out is reallocated only when its size differs, so a caller can reuse the same surface
        // across calls.
        if (out.width() != cut.xRight - cut.xLeft || out.height() != cut.yTop - cut.yBottom)
            out = Surface(cut.xRight - cut.xLeft, cut.yTop - cut.yBottom);
        copyPels(*surface, cut, out, 0, 0);
    }
    overlayCarets(top, POINTL{-cut.xLeft, -cut.yBottom}, out, carets);
    return true;
}

void composeDesktop(Surface& out)
{
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    out = Surface(cx, cy, kDesktopColor);
    std::vector<HWND> tops;  // top of the z-order first
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(henum))
        tops.push_back(h);
    WinEndEnumWindows(henum);
    std::vector<wm::CaretOverlay> carets = wm::caretOverlays();
    // Walks the list backwards to draw the bottom window first, so windows above overwrite those
    // below; hidden windows and windows without a surface are skipped.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        SWP swp;
        if (!WinIsWindowVisible(*it) || !WinQueryWindowPos(*it, &swp))
            continue;
        std::shared_ptr<Surface> surface = TopLevelSurfaces::instance().surfaceOf(*it);
        if (!surface)
            continue;
        // Each window with its cursor first, so that windows above cover both.
        Surface shown(surface->width(), surface->height());
        {
            auto lock = lockGraphics();
            copyPels(*surface, surface->bounds(), shown, 0, 0);
        }
        overlayCarets(*it, POINTL{0, 0}, shown, carets);
        // This copy is made outside the lock because shown belongs to this call alone; pels that
        // fall off the screen are cut.
        copyPels(shown, shown.bounds(), out, swp.x, swp.y);
    }
}

} // namespace plat::display
