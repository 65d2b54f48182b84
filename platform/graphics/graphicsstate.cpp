/*
 * Process-wide graphics state: tables of presentation spaces, device contexts, bitmaps and
 * palettes, guarded by one mutex. associate ties a space to a context, and a context serves one
 * space at a time. A Drawing takes the lock and refreshes window geometry and font from the window
 * system, with the lock released during the queries. It then has resolveTarget work out the
 * surface, origin and clip, which are rebuilt only when targetDirty is set or the surface changed
 * size. RasterPatch lets printer pages be drawn through the rasterizer, and the window manager
 * drives painting and window destruction through the functions at the end.
 */
#include "platform/graphics/graphicsstate.h"

namespace plat {

GraphicsState& GraphicsState::instance()
{
    // Never destroyed: threads may still draw while the process exits.
    static GraphicsState* state = new GraphicsState;
    return *state;
}

HPS GraphicsState::createSpace(HDC hdc, ULONG options, SIZEL page)
{
    auto ps = std::make_unique<PresentationSpace>(options, page);
    PresentationSpace* raw = ps.get();
    HPS hps = spaces.add(std::move(ps));
    // When the context is unknown or busy, the new space is removed again and 0 is returned.
    if (hps && hdc && !associate(hps, *raw, hdc)) {
        spaces.remove(hps);
        return 0;
    }
    return hps;
}

bool GraphicsState::destroySpace(HPS hps)
{
    PresentationSpace* ps = spaces.find(hps);
    if (!ps)
        return false;
    // The owned context is noted before associate(…, 0) clears ps->dc.
    const HDC owned = ps->ownsContext ? ps->dc : 0;
    associate(hps, *ps, 0);
    // A bitmap still selected into the space is released from it.
    if (Bitmap* bm = bitmaps.find(ps->bitmap))
        bm->selectedIn = 0;
    spaces.remove(hps);
    if (owned)
        closeContext(owned);
    return true;
}

HPS GraphicsState::createWindowSpace(HWND hwnd)
{
    // Each cached or paint space gets a context of its own, so that it never
    // competes with a space the program keeps on the window's context.
    HDC hdc = contexts.add(std::make_unique<DeviceContext>(DeviceContext::Kind::Window, hwnd));
    if (!hdc)
        return 0;
    HPS hps = createSpace(hdc, PU_PELS | GPIT_MICRO | GPIA_ASSOC, SIZEL{0, 0});
    if (!hps) {
        // The context is removed again if the space cannot be made, so it is not left behind.
        contexts.remove(hdc);
        return 0;
    }
    // Marks the context as the space's own, so destroySpace closes it with the space.
    spaces.find(hps)->ownsContext = true;
    return hps;
}

bool GraphicsState::associate(HPS hps, PresentationSpace& ps, HDC hdc)
{
    DeviceContext* next = nullptr;
    if (hdc) {
        next = contexts.find(hdc);
        // A context serves one presentation space at a time.
        if (!next || (next->ps && next->ps != hps))
            return false;
    }
    // The old context is released only if it still names this space.
    if (DeviceContext* old = contexts.find(ps.dc); old && old->ps == hps)
        old->ps = 0;
    ps.dc = hdc;
    // These flags make the next Drawing fetch the window again and rebuild the target.
    ps.windowFetched = false;
    ps.windowFontPending = false;
    ps.targetDirty = true;
    if (next) {
        next->ps = hps;
        // Only window contexts ask for the window's font at the next Drawing.
        ps.windowFontPending = next->kind() == DeviceContext::Kind::Window;
    }
    // Point sizes follow the device: a printer's fonts are as many pels
    // high as its resolution makes them.
    const LONG dpi = next && next->printer() ? next->printer()->dpiY() : 96;
    // The base font is rebuilt only when the dpi changes, as when moving to a printer. The current
    // font follows only under the default character set; a selected logical font keeps its size
    // until it is selected again.
    if (dpi != ps.dpi) {
        ps.dpi = dpi;
        ps.baseFont = defaultFontAt(dpi);
        if (ps.charSet == LCID_DEFAULT)
            ps.font = ps.baseFont;
    }
    return true;
}

FontRef defaultFontAt(LONG dpi)
{
    FontRequest request;
    request.em64 = FontRequest::em64FromPoints(10, dpi);
    return FontCatalog::instance().find(request);
}

HDC GraphicsState::windowContext(HWND hwnd)
{
    // One shared context is kept per window; it is separate from the private contexts made by
    // createWindowSpace.
    auto it = windowContexts.find(hwnd);
    if (it != windowContexts.end())
        return it->second;
    HDC hdc = contexts.add(std::make_unique<DeviceContext>(DeviceContext::Kind::Window, hwnd));
    if (hdc)
        windowContexts.emplace(hwnd, hdc);
    return hdc;
}

bool GraphicsState::closeContext(HDC hdc)
{
    DeviceContext* dc = contexts.find(hdc);
    if (!dc)
        return false;
    // Closing takes the context away from its presentation space rather
    // than failing and leaking it.
    if (PresentationSpace* ps = spaces.find(dc->ps)) {
        ps->dc = 0;
        ps->targetDirty = true;
    }
    // The cache entry is dropped only if it maps to this very context.
    if (auto it = windowContexts.find(dc->window()); it != windowContexts.end() && it->second == hdc)
        windowContexts.erase(it);
    contexts.remove(hdc);
    return true;
}

void GraphicsState::resolveTarget(PresentationSpace& ps)
{
    // A surface resized behind the space's back must never be drawn past.
    if (ps.surface && (ps.surface->width() != ps.surfaceSize.cx || ps.surface->height() != ps.surfaceSize.cy))
        ps.targetDirty = true;
    if (!ps.targetDirty)
        return;
    ps.targetDirty = false;
    // Everything is cleared first, so each early return leaves no surface and an empty clip, and
    // the space draws nothing.
    ps.surface.reset();
    ps.origin = POINTL{0, 0};
    ps.clip.clear();
    DeviceContext* dc = contexts.find(ps.dc);
    if (!dc)
        return;
    Region clip;
    if (dc->kind() == DeviceContext::Kind::Printer) {
        // No pels: the clip is the printable area, in device pels.
        const SIZEL size = dc->printer()->size();
        clip = Region(RECTL{0, 0, size.cx, size.cy});
        if (ps.hasUserClip)
            clip.intersect(ps.userClip);
        ps.clip = clip.rects();
        return;
    }
    if (dc->kind() == DeviceContext::Kind::Memory) {
        Bitmap* bm = bitmaps.find(ps.bitmap);
        if (!bm)
            return;
        ps.surface = bm->sharedSurface();
        // A memory context draws into its bitmap with no offset, clipped to the whole bitmap.
        clip = Region(ps.surface->bounds());
    } else {
        if (!ps.windowOk || !ps.window.surface)
            return;
        ps.surface = ps.window.surface;
        ps.origin = ps.window.origin;
        clip = ps.window.visible;
        // The visible region is limited to the window's size.
        clip.intersect(RECTL{0, 0, ps.window.size.cx, ps.window.size.cy});
    }
    // Paint and user clips are applied in window coordinates. They are then offset to surface
    // coordinates and cropped to the surface.
    if (ps.painting)
        clip.intersect(ps.paintClip);
    if (ps.hasUserClip)
        clip.intersect(ps.userClip);
    clip.offset(ps.origin.x, ps.origin.y);
    clip.intersect(ps.surface->bounds());
    ps.clip = clip.rects();
    // The size is recorded for the resize check at the top of this function.
    ps.surfaceSize = SIZEL{ps.surface->width(), ps.surface->height()};
}

Drawing::Drawing(HPS hps)
{
    GraphicsState& st = GraphicsState::instance();
    // The window system is read before the lock is taken.
    WindowSystem* ws = st.windowSystem.load();
    lock_ = std::unique_lock<std::mutex>(st.lock);
    PresentationSpace* ps = st.spaces.find(hps);
    if (!ps)
        return;
    DeviceContext* dc = st.contexts.find(ps->dc);
    const bool windowDc = dc && dc->kind() == DeviceContext::Kind::Window;
    // The generation is 0 when there is no window system or the context is not a window.
    const ULONG generation = windowDc && ws ? ws->geometryGeneration() : 0;
    if (windowDc && (!ps->windowFetched || ps->windowGeneration != generation || ps->windowFontPending)) {
        const HWND hwnd = dc->window();
        const HDC hdc = ps->dc;
        const bool wantFont = ps->windowFontPending;
        // The window-system queries run without the graphics lock. Afterwards the space is looked
        // up again, because it may have been destroyed in between.
        lock_.unlock();
        WindowTarget target;
        bool ok = ws && hwnd && ws->queryTarget(hwnd, target);
        std::string fontName;
        bool hasFont = wantFont && ws && hwnd && ws->queryFontNameSize(hwnd, fontName);
        FontRequest request;
        FontRef font;
        if (hasFont && parseFontNameSize(fontName, request))
            font = FontCatalog::instance().find(request);
        lock_.lock();
        ps = st.spaces.find(hps);
        if (!ps)
            return;
        // If the space moved to another context meanwhile, the fetched results are discarded.
        if (ps->dc == hdc) {
            ps->window = std::move(target);
            ps->windowOk = ok;
            ps->windowFetched = true;
            ps->windowGeneration = generation;
            ps->targetDirty = true;
            // The window font is applied only if it is still pending; setFontNameSize may have
            // cleared the flag meanwhile.
            if (wantFont && ps->windowFontPending) {
                ps->windowFontPending = false;
                if (font) {
                    ps->baseFont = font;
                    if (ps->charSet == LCID_DEFAULT)
                        ps->font = font;
                }
            }
        }
    }
    st.resolveTarget(*ps);
    ps_ = ps;
    // printer_ is set only while the printer is drawing a page.
    if (DeviceContext* pdc = st.contexts.find(ps->dc); pdc && pdc->printer() && pdc->printer()->drawing())
        printer_ = pdc->printer().get();
}

RasterPatch::RasterPatch(Drawing& d, const RECTL& area)
{
    PrintSurface* page = d.printer();
    if (!page)
        return;
    PresentationSpace& ps = d.ps();
    // Only the part any clip rectangle can reach.
    RECTL reach{0, 0, 0, 0};
    // The bounding box of all clip rectangles: (0,0,10,10) and (20,0,30,10) give (0,0,30,10).
    for (const RECTL& c : ps.clip)
        reach = rectIsEmpty(reach) ? c : RECTL{std::min(reach.xLeft, c.xLeft), std::min(reach.yBottom, c.yBottom),
                                               std::max(reach.xRight, c.xRight), std::max(reach.yTop, c.yTop)};
    const RECTL part = rectIntersection(area, reach);
    if (rectIsEmpty(part))
        return;
    // beginPatch supplies the current pels. after_ is a copy that drawing goes into, and the
    // destructor hands both back.
    before_ = page->beginPatch(part);
    if (!before_)
        return;
    after_ = std::make_shared<Surface>(*before_);
    ps_ = &ps;
    page_ = page;
    area_ = part;
    std::vector<RECTL> clip;
    for (const RECTL& c : ps.clip) {
        RECTL i = rectIntersection(c, part);
        if (!rectIsEmpty(i))
            clip.push_back(RECTL{i.xLeft - part.xLeft, i.yBottom - part.yBottom, i.xRight - part.xLeft,
                                 i.yTop - part.yBottom});
    }
    ps.surface = after_;
    ps.surfaceSize = SIZEL{after_->width(), after_->height()};
    // The negated offset maps page coordinates into the patch: with part.xLeft 100, x 105 lands at
    // 5.
    ps.origin = POINTL{-part.xLeft, -part.yBottom};
    ps.clip = std::move(clip);
}

RasterPatch::~RasterPatch()
{
    if (!ps_)
        return;
    // After the patch is handed back, the target is rebuilt so the space regains the page's
    // printable-area clip.
    page_->endPatch(*before_, *after_, area_);
    ps_->surface.reset();
    ps_->origin = POINTL{0, 0};
    ps_->targetDirty = true;
    GraphicsState::instance().resolveTarget(*ps_);
}

// ---------------------------------------------------------------------------
// The window manager's side of the seam.

void setWindowSystem(WindowSystem* system)
{
    GraphicsState& st = GraphicsState::instance();
    std::lock_guard<std::mutex> lock(st.lock);
    st.windowSystem.store(system);
    // Every space fetches its window again at its next Drawing.
    st.spaces.forEach([](HPS, PresentationSpace& ps) { ps.windowFetched = false; });
}

WindowSystem* windowSystem()
{
    return GraphicsState::instance().windowSystem.load();
}

std::unique_lock<std::mutex> lockGraphics()
{
    return std::unique_lock<std::mutex>(GraphicsState::instance().lock);
}

HPS beginWindowPaint(HWND hwnd, HPS hps, const Region& update)
{
    GraphicsState& st = GraphicsState::instance();
    std::lock_guard<std::mutex> lock(st.lock);
    bool owned = false;
    // With no space given, one is made with its own context and is destroyed again at
    // endWindowPaint.
    if (!hps) {
        hps = st.createWindowSpace(hwnd);
        owned = true;
    }
    PresentationSpace* ps = st.spaces.find(hps);
    if (!ps)
        return 0;
    ps->painting = true;
    ps->paintOwned = owned;
    ps->paintClip = update;
    ps->targetDirty = true;
    return hps;
}

bool endWindowPaint(HPS hps)
{
    GraphicsState& st = GraphicsState::instance();
    std::lock_guard<std::mutex> lock(st.lock);
    PresentationSpace* ps = st.spaces.find(hps);
    if (!ps || !ps->painting)
        return false;
    // A space made for this paint is destroyed completely rather than reset.
    if (ps->paintOwned)
        return st.destroySpace(hps);
    ps->painting = false;
    ps->paintClip.clear();
    ps->targetDirty = true;
    return true;
}

void windowDestroyed(HWND hwnd)
{
    GraphicsState& st = GraphicsState::instance();
    std::lock_guard<std::mutex> lock(st.lock);
    std::vector<HDC> gone;
    st.contexts.forEach([&](HDC hdc, DeviceContext& dc) {
        if (dc.kind() == DeviceContext::Kind::Window && dc.window() == hwnd)
            gone.push_back(hdc);
    });
    // Presentation spaces stay (their owners still release them) but draw
    // nothing from now on.
    for (HDC hdc : gone)
        st.closeContext(hdc);
}

} // namespace plat
