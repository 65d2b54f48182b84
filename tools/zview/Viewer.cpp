#include "tools/zview/Viewer.h"

#include "framework/graphics/OBitmapInfo.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/gpi.h"
#include "platform/api/picture.h"

#include <algorithm>
#include <vector>

namespace zview {

const char* moduleName(bool english)
{
    return english ? "zview044.dll" : "zview049.dll";
}

std::unique_ptr<OBitmap> loadPicture(const OWindow& window, const char* path)
{
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    const ULONG bytes = GpiQueryPictureFile(path, &header);
    if (bytes == 0)
        return nullptr;
    std::vector<char> bits(bytes);
    if (GpiReadPictureFile(path, &header, reinterpret_cast<PBYTE>(bits.data()), bytes) !=
        static_cast<LONG>(header.cy))
        return nullptr;
    OBitmapInfo info(OSize(static_cast<LONG>(header.cx), static_cast<LONG>(header.cy)), nullptr, header.cBitCount);
    auto bitmap = std::make_unique<OBitmap>(window, info, bits.data());
    if (bitmap->handle() == 0)
        return nullptr;
    return bitmap;
}

// ---------------------------------------------------------------------------
// The canvas.

PictureCanvas::PictureCanvas(PictureView& view) : OClientWindow(ID_CANVAS, &view), view_(view)
{
    handleEventsFor(this);
    setBackgroundColor(OColor::PALEGRAY);
    show();
}

PictureCanvas::~PictureCanvas()
{
    stopHandlingEventsFor(this);
}

// The picture's upper left corner sits at the canvas's upper left corner,
// moved by the scrolled amount; what it does not cover is background.
ULONG PictureCanvas::evPaint()
{
    OPaintPS ps(*this);
    const ORect paint = ps.queryPaintRect();
    OSize canvas;
    querySize(canvas);
    OBitmap* picture = view_.picture();
    OSize size;
    if (picture)
        picture->querySize(size);
    const OPoint scrolled = view_.scrolled();
    const LONG left = -scrolled.x, bottom = canvas.cy - size.cy + scrolled.y;
    const ORect covered(std::max(paint.xLeft, left), std::max(paint.yBottom, bottom),
                        std::min(paint.xRight, left + size.cx), std::min(paint.yTop, bottom + size.cy));
    const bool drawn = covered.width() > 0 && covered.height() > 0;
    if (!drawn || covered.xLeft != paint.xLeft || covered.yBottom != paint.yBottom ||
        covered.xRight != paint.xRight || covered.yTop != paint.yTop) {
        RECTL all{paint.xLeft, paint.yBottom, paint.xRight, paint.yTop};
        WinFillRect(ps.handle(), &all, static_cast<LONG>(queryBackgroundColor()()));
    }
    if (drawn)
        ps.drawBitmap(*picture,
                      ORect(covered.xLeft - left, covered.yBottom - bottom, covered.xRight - left,
                            covered.yTop - bottom),
                      OPoint(covered.xLeft, covered.yBottom));
    return 1;
}

ULONG PictureCanvas::evSize(OSize&, OSize&)
{
    view_.canvasSized();
    return 1;
}

// ---------------------------------------------------------------------------
// The view.

PictureView::PictureView(OWindow* frame) : OControl(FID_CLIENT, frame)
{
    canvas_ = std::make_unique<PictureCanvas>(*this);
    hbar_ = std::make_unique<OScrollbar>(ID_HSCROLL, this, OScrollbar::STYLE_HORZ);
    vbar_ = std::make_unique<OScrollbar>(ID_VSCROLL, this, OScrollbar::STYLE_VERT);
    addControl(canvas_.get());
    addControl(hbar_.get());
    addControl(vbar_.get());
    arrangeControls(1);
    hbar_->show();
    vbar_->show();
    OScrollbarEventHandler::handleEventsFor(this);
}

PictureView::~PictureView()
{
    OScrollbarEventHandler::stopHandlingEventsFor(this);
    vbar_.reset();
    hbar_.reset();
    canvas_.reset();
}

OSize PictureView::pictureSize() const
{
    OSize size;
    if (picture_)
        picture_->querySize(size);
    return size;
}

OSize PictureView::canvasSize() const
{
    OSize size;
    canvas_->querySize(size);
    return size;
}

void PictureView::setPicture(OBitmap* picture)
{
    picture_ = picture;
    x_ = y_ = 0;
    updateBars();
    canvas_->invalidate();
}

void PictureView::scrollTo(LONG x, LONG y)
{
    const OSize picture = pictureSize(), canvas = canvasSize();
    x = std::clamp<LONG>(x, 0, std::max<LONG>(0, picture.cx - canvas.cx));
    y = std::clamp<LONG>(y, 0, std::max<LONG>(0, picture.cy - canvas.cy));
    if (x == x_ && y == y_)
        return;
    x_ = x;
    y_ = y;
    updateBars();
    canvas_->invalidate();
}

void PictureView::canvasSized()
{
    // A larger canvas may leave less to scroll.
    const LONG x = x_, y = y_;
    x_ = y_ = -1;
    scrollTo(x, y);
}

void PictureView::updateBars()
{
    const OSize picture = pictureSize(), canvas = canvasSize();
    hbar_->setPosition(x_, canvas.cx, picture.cx);
    vbar_->setPosition(y_, canvas.cy, picture.cy);
}

// A page is what the canvas shows, less a line that stays in view.
LONG PictureView::pageOf(LONG extent)
{
    return std::max<LONG>(LINE, extent - LINE);
}

ULONG PictureView::scrollBy(LONG dx, LONG dy)
{
    scrollTo(x_ + dx, y_ + dy);
    return 1;
}

ULONG PictureView::evHScrollLineLeft(OScrollbar*, LONG) { return scrollBy(-LINE, 0); }
ULONG PictureView::evHScrollLineRight(OScrollbar*, LONG) { return scrollBy(LINE, 0); }
ULONG PictureView::evHScrollPageLeft(OScrollbar*, LONG) { return scrollBy(-pageOf(canvasSize().cx), 0); }
ULONG PictureView::evHScrollPageRight(OScrollbar*, LONG) { return scrollBy(pageOf(canvasSize().cx), 0); }
ULONG PictureView::evHScrollSliderTrack(OScrollbar*, LONG pos) { return scrollBy(pos - x_, 0); }
ULONG PictureView::evHScrollSliderPosition(OScrollbar*, LONG pos) { return scrollBy(pos - x_, 0); }
ULONG PictureView::evVScrollLineUp(OScrollbar*, LONG) { return scrollBy(0, -LINE); }
ULONG PictureView::evVScrollLineDown(OScrollbar*, LONG) { return scrollBy(0, LINE); }
ULONG PictureView::evVScrollPageUp(OScrollbar*, LONG) { return scrollBy(0, -pageOf(canvasSize().cy)); }
ULONG PictureView::evVScrollPageDown(OScrollbar*, LONG) { return scrollBy(0, pageOf(canvasSize().cy)); }
ULONG PictureView::evVScrollSliderTrack(OScrollbar*, LONG pos) { return scrollBy(0, pos - y_); }
ULONG PictureView::evVScrollSliderPosition(OScrollbar*, LONG pos) { return scrollBy(0, pos - y_); }

// ---------------------------------------------------------------------------
// The frame.

ViewerFrame::ViewerFrame(const OModuleHandle& module, const char* path)
    : OFrame(1, nullptr, "", FRAME_TITLEBAR | FRAME_SYSMENU | FRAME_SIZEBORDER | FRAME_MINMAX | FRAME_TASKLIST)
{
    char title[64] = "";
    module.loadString(TITLE_STRING, sizeof title, title);
    setWindowTitleFilename(title, path);
    view_ = std::make_unique<PictureView>(this);
    picture_ = loadPicture(*this, path);

    // As large as the picture, within three quarters of the screen, and
    // never smaller than a little window.
    const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    OSize wanted(320, 200);
    if (picture_)
        picture_->querySize(wanted);
    OSize client(std::clamp<LONG>(wanted.cx, 200, screenCx * 3 / 4), std::clamp<LONG>(wanted.cy, 120, screenCy * 3 / 4));
    view_->setWindowSizeToClient(client);
    view_->show();
    ORect clientRect;
    view_->queryWindowRect(clientRect);
    OSize size(clientRect.width(), clientRect.height());
    calcWindowSizeFromClient(size);
    WinSetWindowPos(handle(), HWND_TOP, (screenCx - size.cx) / 2, (screenCy - size.cy) / 2, size.cx, size.cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    view_->setPicture(picture_.get());
}

ViewerFrame::~ViewerFrame()
{
    view_.reset();
    picture_.reset();
}

} // namespace zview
