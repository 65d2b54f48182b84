// Device contexts and presentation spaces: DevOpenDC and friends,
// GpiCreatePS/GpiDestroyPS/GpiAssociate, and the window spaces.
#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"

#include <algorithm>
#include <cmath>

using plat::DeviceContext;
using plat::GraphicsState;
using plat::PresentationSpace;

namespace {

// 96 / 0.0254 is 3779.5, which rounds to 3780.
constexpr LONG kPelsPerMetre = 3780;  // 96 dots per inch

bool windowExists(HWND hwnd, plat::WindowTarget* target = nullptr)
{
    plat::WindowSystem* ws = plat::windowSystem();
    plat::WindowTarget t;
    // With a target pointer, the window's target data is handed to the caller.
    if (!ws || !hwnd || !ws->queryTarget(hwnd, t))
        return false;
    if (target)
        *target = std::move(t);
    return true;
}

} // namespace

HDC DevOpenDC(HAB /*hab*/, LONG lType, PCSZ /*pszToken*/, LONG lCount, PDEVOPENDATA pdopData, HDC /*hdcComp*/)
{
    // Printer contexts wrap the surface that openPrinter returns, and fail with 0 when it returns
    // none.
    if (lType == OD_QUEUED || lType == OD_DIRECT || lType == OD_INFO) {
        std::shared_ptr<plat::PrintSurface> printer = plat::openPrinter(lType, lCount, pdopData);
        if (!printer)
            return 0;
        auto lock = plat::lockGraphics();
        return GraphicsState::instance().contexts.add(std::make_unique<DeviceContext>(std::move(printer)));
    }
    // Besides printers only memory contexts exist here: there are no
    // metafiles, and callers treat 0 as "no such device".
    if (lType != OD_MEMORY)
        return 0;
    auto lock = plat::lockGraphics();
    // A memory context starts without a window (0) and without a space.
    return GraphicsState::instance().contexts.add(
        std::make_unique<DeviceContext>(DeviceContext::Kind::Memory, 0));
}

HMF DevCloseDC(HDC hdc)
{
    GraphicsState& st = GraphicsState::instance();
    std::shared_ptr<plat::PrintSurface> printer;
    {
        auto lock = plat::lockGraphics();
        DeviceContext* dc = st.contexts.find(hdc);
        // A window's context belongs to the window.
        if (!dc || dc->kind() == DeviceContext::Kind::Window)
            return DEV_ERROR;
        // The printer is held in a shared pointer so that it outlives the closed context until
        // close() runs below.
        printer = dc->printer();
        if (!st.closeContext(hdc))
            return DEV_ERROR;
    }
    // A job still running is cancelled, outside the lock: it talks to the
    // spooler.
    if (printer)
        printer->close();
    return DEV_OK;
}

BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray)
{
    // A count of 0 needs no array but still requires a valid context.
    if (lStart < 0 || lCount < 0 || (lCount > 0 && !alArray))
        return FALSE;
    GraphicsState& st = GraphicsState::instance();
    SIZEL size{0, 0};
    HWND hwnd = 0;
    LONG dpiX = 96, dpiY = 96;
    bool printer = false;
    {
        auto lock = plat::lockGraphics();
        DeviceContext* dc = st.contexts.find(hdc);
        if (!dc)
            return FALSE;
        hwnd = dc->window();
        // A memory context reports the size of the bitmap selected into its space, or 0 by 0 when
        // none is.
        if (dc->kind() == DeviceContext::Kind::Memory) {
            PresentationSpace* ps = st.spaces.find(dc->ps);
            if (plat::Bitmap* bm = ps ? st.bitmaps.find(ps->bitmap) : nullptr)
                size = SIZEL{bm->surface().width(), bm->surface().height()};
        }
        if (const auto& p = dc->printer()) {
            printer = true;
            size = p->size();
            dpiX = p->dpiX();
            dpiY = p->dpiY();
        }
    }
    plat::WindowTarget target;
    // The window size is queried after the lock is released and overrides the sizes above.
    if (hwnd && windowExists(hwnd, &target))
        size = target.size;
    plat::FontRef font = printer ? plat::defaultFontAt(dpiY) : plat::FontCatalog::instance().defaultFont();
    // The metrics are clamped to at least 1, so the character counts below never divide by zero.
    const LONG charWidth = std::max(1, font->averageWidth());
    const LONG charHeight = std::max(1, font->ascent() + font->descent());
    // Example: 300 dpi gives 300 / 0.0254 = 11811 pels per metre.
    auto pelsPerMetre = [](LONG dpi) { return static_cast<LONG>(std::lround(dpi / 0.0254)); };
    for (LONG i = 0; i < lCount; ++i) {
        LONG v = 0;
        switch (lStart + i) {
        case CAPS_TECHNOLOGY:
            v = printer ? CAPS_TECH_RASTER_PRINTER : CAPS_TECH_RASTER_DISPLAY;
            break;
        case CAPS_WIDTH:
            v = size.cx;
            break;
        case CAPS_HEIGHT:
            v = size.cy;
            break;
        case CAPS_WIDTH_IN_CHARS:
            v = size.cx / charWidth;
            break;
        case CAPS_HEIGHT_IN_CHARS:
            v = size.cy / charHeight;
            break;
        case CAPS_HORIZONTAL_RESOLUTION:
            v = printer ? pelsPerMetre(dpiX) : kPelsPerMetre;
            break;
        case CAPS_VERTICAL_RESOLUTION:
            v = printer ? pelsPerMetre(dpiY) : kPelsPerMetre;
            break;
        case CAPS_CHAR_WIDTH:
            v = charWidth;
            break;
        case CAPS_CHAR_HEIGHT:
            v = charHeight;
            break;
        case CAPS_COLOR_PLANES:
            v = 1;
            break;
        case CAPS_COLOR_BITCOUNT:
            v = 24;
            break;
        case CAPS_COLORS:
            v = 1 << 24;
            break;
        case CAPS_COLOR_TABLE_SUPPORT:
            v = 1;
            break;
        // Capability indexes not listed here report 0.
        default:
            break;
        }
        alArray[i] = v;
    }
    return TRUE;
}

HPS GpiCreatePS(HAB /*hab*/, HDC hdc, PSIZEL psizlPage, ULONG flOptions)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    SIZEL page = psizlPage ? *psizlPage : SIZEL{0, 0};
    // The context is only checked and used with GPIA_ASSOC; without it the space is created
    // unassociated.
    if ((flOptions & GPIA_ASSOC) && !st.contexts.find(hdc))
        return 0;
    return st.createSpace((flOptions & GPIA_ASSOC) ? hdc : 0, flOptions, page);
}

BOOL GpiDestroyPS(HPS hps)
{
    auto lock = plat::lockGraphics();
    return GraphicsState::instance().destroySpace(hps);
}

BOOL GpiAssociate(HPS hps, HDC hdc)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    PresentationSpace* ps = st.spaces.find(hps);
    // A space that owns its context cannot be moved to another.
    if (!ps || ps->ownsContext)
        return FALSE;
    return st.associate(hps, *ps, hdc);
}

ULONG GpiQueryPS(HPS hps, PSIZEL psizlPage)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    PresentationSpace* ps = st.spaces.find(hps);
    if (!ps)
        return GPI_ERROR;
    if (psizlPage)
        *psizlPage = ps->page;
    return ps->options;
}

HDC GpiQueryDevice(HPS hps)
{
    auto lock = plat::lockGraphics();
    PresentationSpace* ps = GraphicsState::instance().spaces.find(hps);
    return ps ? ps->dc : 0;
}

HPS WinGetPS(HWND hwnd)
{
    if (!windowExists(hwnd))
        return 0;
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    HPS hps = st.createWindowSpace(hwnd);
    if (PresentationSpace* ps = st.spaces.find(hps))
        ps->cached = true;
    return hps;
}

BOOL WinReleasePS(HPS hps)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    PresentationSpace* ps = st.spaces.find(hps);
    if (!ps || !ps->cached)
        return FALSE;
    return st.destroySpace(hps);
}

HDC WinOpenWindowDC(HWND hwnd)
{
    if (!windowExists(hwnd))
        return 0;
    auto lock = plat::lockGraphics();
    return GraphicsState::instance().windowContext(hwnd);
}

HDC WinQueryWindowDC(HWND hwnd)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    auto it = st.windowContexts.find(hwnd);
    // Returns 0 for a window whose context was never opened; unlike WinOpenWindowDC, it creates
    // none.
    return it == st.windowContexts.end() ? 0 : it->second;
}
