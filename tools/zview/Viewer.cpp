/*
 * Implements the picture viewer's windows. ViewerFrame loads the picture file through loadPicture,
 * owns the bitmap and sizes itself to it. ViewerClient splits its area between a PictureView
 * showing the whole picture and a detail plane, with a state line below. A change of the mark on
 * the picture calls back into ViewerClient::markChanged, which shows the marked region in the
 * detail plane and its position and size on the state line. AfterMessage runs a callback after a
 * message's normal handling; WM_SIZE uses it to re-place the picture, and WM_MOVE to remap the
 * planes' points.
 */
#include "tools/zview/Viewer.h"

#include "framework/graphics/OBitmapInfo.h"
#include "platform/api/gpi.h"
#include "platform/api/picture.h"

#include <algorithm>
#include <cstdio>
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
    // 0 means the file gives no picture; otherwise the number of bytes the bits need.
    if (bytes == 0)
        return nullptr;
    std::vector<char> bits(bytes);
    // Success means as many rows were read as the header gives for cy.
    if (GpiReadPictureFile(path, &header, reinterpret_cast<PBYTE>(bits.data()), bytes) !=
        static_cast<LONG>(header.cy))
        return nullptr;
    OBitmapInfo info(OSize(static_cast<LONG>(header.cx), static_cast<LONG>(header.cy)), nullptr, header.cBitCount);
    auto bitmap = std::make_unique<OBitmap>(window, info, bits.data());
    // A failed bitmap creation yields null, the same as an unreadable file.
    if (bitmap->handle() == 0)
        return nullptr;
    return bitmap;
}

OMsgResult AfterMessage::event(LONG index, OWindow* source, const OMsg& msg)
{
    // Chaining first lets then_ act on the outcome of normal handling; the chained result is
    // returned unchanged.
    const OMsgResult result = chainWithSource(index, source, msg);
    if (msg.msg() == msg_ && then_)
        then_();
    return result;
}

// ---------------------------------------------------------------------------
// The picture plane.

PictureView::PictureView(OWindow* parent, std::function<void()> marked)
    : OPlaneBmp(ID_PICTURE, parent), marked_(std::move(marked)), keys_(*this),
      // The plane takes its new size first, then the picture is placed on it.
      resize_(WM_SIZE, [this] { place(); })
{
    // Both handlers attach to the plane's client window, where the key and size messages arrive.
    keys_.handleEventsFor(&queryClient());
    resize_.handleEventsFor(&queryClient());
}

PictureView::~PictureView()
{
    // Detached in reverse order before the handler members are destroyed.
    resize_.stopHandlingEventsFor(&queryClient());
    keys_.stopHandlingEventsFor(&queryClient());
}

void PictureView::setPicture(OBitmap* picture)
{
    picture_ = picture;
    // Clearing planeSize_ makes place() rebuild the plane even when the new picture needs the same
    // plane size.
    planeSize_ = OSize();
    if (!picture) {
        setBitmap(static_cast<OBitmap*>(nullptr), OAttr());
        return;
    }
    place();
}

OPoint PictureView::pictureOrigin() const
{
    OSize size;
    if (picture_)
        picture_->querySize(size);
    // The picture sits at the plane's top: with a plane 400 high and a picture 300 high, the
    // origin is at y = 100.
    return OPoint(0, planeSize_.cy - size.cy);
}

// The plane is at least as large as the window, so that a small picture
// keeps to the upper left corner; the picture is the plane's frame.
void PictureView::place()
{
    if (!picture_)
        return;
    OSize picture, window;
    picture_->querySize(picture);
    queryClient().querySize(window);
    const OSize size(std::max(picture.cx, window.cx), std::max(picture.cy, window.cy));
    // An unchanged plane size is left alone, which also leaves the mark alone.
    if (size.cx == planeSize_.cx && size.cy == planeSize_.cy)
        return;
    ORect mark;
    const bool marked = queryMarkRect(0, mark) != 0;
    // before uses the old planeSize_ and after the new one, so dy is how far the picture moved.
    const OPoint before = pictureOrigin();
    planeSize_ = size;
    setBitmap(picture_, size, OPoint(0, size.cy - picture.cy), OPlane::ATTR_KEEPPOSITION);
    if (marked) {
        const OPoint after = pictureOrigin();
        // Shifts the mark with the picture: the plane shrinking from 500 to 300 with a 300-high
        // picture gives dy = -200.
        const LONG dy = after.y - before.y;
        queryClient().setMark(ORect(mark.xLeft, mark.yBottom + dy, mark.xRight, mark.yTop + dy), 1);
    }
}

OPoint PictureView::scrolled()
{
    const ORect& plane = queryClient().queryPlaneRect();
    OSize window;
    queryClient().querySize(window);
    // x counts pels scrolled right, and y counts pels scrolled down from the plane's top.
    return OPoint(-plane.xLeft, plane.yTop - window.cy);
}

void PictureView::scrollTo(LONG x, LONG y)
{
    const OPoint now = scrolled();
    // movePlane takes deltas; scrolling right moves the plane left, hence the reversed sign for x.
    queryClient().movePlane(now.x - x, y - now.y, 0);
}

// A mark's corners are pels of the mark.
bool PictureView::markedRegion(ORect& region)
{
    ORect mark;
    if (!picture_ || !queryMarkRect(0, mark))
        return false;
    OSize picture;
    picture_->querySize(picture);
    const OPoint o = pictureOrigin();
    // Turns the inclusive mark into a half-open, clipped picture rectangle: mark columns 10 to 19
    // at origin x 0 give xLeft 10 and xRight 20, a width of 10.
    region = ORect(std::max<LONG>(mark.xLeft - o.x, 0), std::max<LONG>(mark.yBottom - o.y, 0),
                   std::min<LONG>(mark.xRight - o.x + 1, picture.cx), std::min<LONG>(mark.yTop - o.y + 1, picture.cy));
    // Empty when the mark lies wholly in the padding beside or below the picture.
    return region.xLeft < region.xRight && region.yBottom < region.yTop;
}

ULONG PictureView::highlightMark()
{
    ORect region;
    if (!markedRegion(region))
        return 0;
    const OPoint o = pictureOrigin();
    queryClient().resetMark();
    // Subtracting 1 makes the corners inclusive again, and adding the origin returns them to plane
    // coordinates; the mark is reset first so that only the highlight remains.
    queryClient().hiliteArea(ORect(region.xLeft + o.x, region.yBottom + o.y, region.xRight - 1 + o.x,
                                   region.yTop - 1 + o.y),
                             OColor::YELLOW, OColor::YELLOW, 0);
    return 1;
}

void PictureView::mMarkChanged()
{
    if (marked_)
        marked_();
}

void PictureView::Keys::virtualKeyDown(OCharEvent& event)
{
    // Other keys are left unprocessed for the window's other handlers.
    if (event.virtualKey() != VK_NEWLINE && event.virtualKey() != VK_ENTER)
        return;
    view_.highlightMark();
    event.setProcessed();
}

// ---------------------------------------------------------------------------
// The client.

ViewerClient::ViewerClient(OWindow* frame, const OModuleHandle& module) : OControl(FID_CLIENT, frame), module_(module)
{
    split_ = std::make_unique<OSplitCanvas>(ID_SPLIT, this);
    split_->setOrientation(OSplitCanvas::barsVertical);
    view_ = std::make_unique<PictureView>(split_.get(), [this] { markChanged(); });
    detail_ = std::make_unique<OPlaneBmp>(ID_DETAIL, split_.get());
    // Percentages 3 and 1 give the picture three times the detail's share.
    split_->setSplitWindowPercentage(view_.get(), 3);
    split_->setSplitWindowPercentage(detail_.get(), 1);
    addControl(split_.get());

    stateLine_ = std::make_unique<OControlSpeedbar>(ID_STATELINE, this, OControlSpeedbar::STYLE_STATELINE);
    markText_ = std::make_unique<OStaticText>(ID_STATE_MARK, stateLine_.get(), OStyle(WS_VISIBLE), NO_MARK_STRING,
                                              module_);
    OSize size;
    markText_->querySize(size);
    // Widens the text to 320 while keeping the height it was given.
    markText_->setSize(OSize(320, size.cy));
    stateLine_->addControl(markText_.get(), OControlSpeedbar::ATTR_DISTANCE1);
    stateLine_->arrangeControls(1);
    stateLine_->show();
    addControl(stateLine_.get(), ATTR_POSBOTTOM);
    arrangeControls(1);
    view_->show();
    detail_->show();
    detail_->enableMark(-1);
    split_->show();
    // The split canvas tracks its bar on Ctrl+Alt+V typed on the picture.
    split_->OCharEventHandler::handleEventsFor(&view_->queryClient());
}

ViewerClient::~ViewerClient()
{
    // Unhooked while view_ still exists, since the hooked window belongs to it.
    split_->OCharEventHandler::stopHandlingEventsFor(&view_->queryClient());
    // Children go before their parents: the text before the state line, and view and detail before
    // the split.
    markText_.reset();
    stateLine_.reset();
    detail_.reset();
    view_.reset();
    split_.reset();
}

void ViewerClient::setPicture(OBitmap* picture)
{
    view_->setPicture(picture);
    markChanged();
}

void ViewerClient::markChanged()
{
    ORect region;
    char text[128] = "";
    if (!view_->markedRegion(region)) {
        detail_->setBitmap(static_cast<OBitmap*>(nullptr), OAttr());
        module_.loadString(NO_MARK_STRING, sizeof text, text);
    } else {
        OSize picture;
        view_->picture()->querySize(picture);
        // The detail plane is the region's size, and the bitmap is offset by minus the region's
        // lower-left corner so that corner lands at the plane's origin.
        detail_->setBitmap(view_->picture(), OSize(region.width(), region.height()),
                           OPoint(-region.xLeft, -region.yBottom), OAttr());
        char format[96] = "";
        module_.loadString(MARK_STRING, sizeof format, format);
        // y is counted from the picture's top: with a picture 300 high and a region yTop of 250 it
        // shows 50. snprintf cuts the text to 128 bytes.
        std::snprintf(text, sizeof text, format, static_cast<long>(region.xLeft),
                      static_cast<long>(picture.cy - region.yTop), static_cast<long>(region.width()),
                      static_cast<long>(region.height()));
    }
    detail_->enableMark(-1);
    markText_->setText(text);
}

// ---------------------------------------------------------------------------
// The frame.

ViewerFrame::ViewerFrame(const OModuleHandle& module, const char* path)
    : OFrame(1, nullptr, "", FRAME_TITLEBAR | FRAME_SYSMENU | FRAME_SIZEBORDER | FRAME_MINMAX | FRAME_TASKLIST),
      // The planes keep their place when the window is sized from its left
      // or bottom edge; a move of the whole window is no such sizing.
      moved_(WM_MOVE, [this] {
          // The handler is hooked before client_ exists, so early moves find it null.
          if (client_) {
              view().canvas().mapPointsToNearestFrame();
              client_->detail().queryClient().mapPointsToNearestFrame();
          }
      })
{
    moved_.handleEventsFor(this);
    char title[64] = "";
    module.loadString(TITLE_STRING, sizeof title, title);
    setWindowTitleFilename(title, path);
    client_ = std::make_unique<ViewerClient>(this, module);
    picture_ = loadPicture(*this, path);

    // The picture beside a third as wide for the detail, within three
    // quarters of the screen, and never smaller than a little window.
    const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // Without a picture, the window is sized for a 240x160 one.
    OSize wanted(240, 160);
    if (picture_)
        picture_->querySize(wanted);
    // A 600x400 picture on a 1920x1080 screen gives 600 * 4 / 3 + 40 = 840 by 420.
    const OSize client(std::clamp<LONG>(wanted.cx * 4 / 3 + 40, 320, screenCx * 3 / 4),
                       std::clamp<LONG>(wanted.cy + 20, 200, screenCy * 3 / 4));
    client_->setWindowSizeToClient(client);
    client_->show();
    ORect clientRect;
    client_->queryWindowRect(clientRect);
    OSize size(clientRect.width(), clientRect.height());
    // Turns the client size into the frame size, which is then centred on the screen.
    calcWindowSizeFromClient(size);
    WinSetWindowPos(handle(), HWND_TOP, (screenCx - size.cx) / 2, (screenCy - size.cy) / 2, size.cx, size.cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    // Set after the final size so that place() builds the plane for the real window size.
    client_->setPicture(picture_.get());
    // The picture's canvas gets the focus, so Enter reaches the key handler.
    WinSetFocus(HWND_DESKTOP, view().canvas().handle());
}

ViewerFrame::~ViewerFrame()
{
    moved_.stopHandlingEventsFor(this);
    // The client goes first so that no plane still refers to the bitmap when it is destroyed.
    client_.reset();
    picture_.reset();
}

} // namespace zview
