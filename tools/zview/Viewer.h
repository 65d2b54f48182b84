// The picture viewer: a frame whose client shows a bitmap made from a
// picture file, its upper left corner first, scrolled with two scroll bars.
// The windows belong to the thread that builds them.
#pragma once

#include "framework/controls/OScrollbar.h"
#include "framework/core/OClientEventHandler.h"
#include "framework/core/OClientWindow.h"
#include "framework/core/OControl.h"
#include "framework/core/OFrame.h"
#include "framework/core/OScrollbarEventHandler.h"
#include "framework/graphics/OBitmap.h"

#include <memory>

namespace zview {

enum : ULONG {
    TITLE_STRING = 1,
    CAPTION_MESSAGE = 10,
    UNREADABLE_MESSAGE = 11,
    ID_CANVAS = 100,
    ID_HSCROLL = 101,
    ID_VSCROLL = 102,
    // Pels per arrow click.
    LINE = 16,
};

// The module with the texts in English ("-044") or German.
const char* moduleName(bool english);

// A bitmap of the picture in the file (PNG), made through a space of the
// window; null when the file cannot be read as a picture.
std::unique_ptr<OBitmap> loadPicture(const OWindow& window, const char* path);

class PictureView;

// The window the picture is drawn in.
class PictureCanvas : public OClientWindow, public OClientEventHandler {
public:
    PictureCanvas(PictureView& view);
    ~PictureCanvas() override;

    ULONG evPaint() override;
    ULONG evSize(OSize& newSize, OSize& oldSize) override;

private:
    PictureView& view_;
};

// The client: the canvas with a scroll bar below and one to the right.
class PictureView : public OControl, public OScrollbarEventHandler {
public:
    explicit PictureView(OWindow* frame);
    ~PictureView() override;

    // Shows the picture (not owned; null shows nothing) from its upper left
    // corner.
    void setPicture(OBitmap* picture);
    OBitmap* picture() const { return picture_; }
    // How far the picture is scrolled: pels hidden left of and above the
    // canvas. Kept inside what the picture and the canvas allow.
    OPoint scrolled() const { return OPoint(x_, y_); }
    void scrollTo(LONG x, LONG y);
    PictureCanvas& canvas() { return *canvas_; }

    // Called when the canvas changes size.
    void canvasSized();

    ULONG evHScrollLineLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollLineRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderPosition(OScrollbar* bar, LONG pos) override;

private:
    static LONG pageOf(LONG extent);
    ULONG scrollBy(LONG dx, LONG dy);
    OSize pictureSize() const;
    OSize canvasSize() const;
    void updateBars();

    std::unique_ptr<PictureCanvas> canvas_;
    std::unique_ptr<OScrollbar> hbar_;
    std::unique_ptr<OScrollbar> vbar_;
    OBitmap* picture_ = nullptr;
    LONG x_ = 0;
    LONG y_ = 0;
};

class ViewerFrame : public OFrame {
public:
    // Builds the frame for the picture file and shows it, sized to the
    // picture (within the screen) and centred; loaded() tells whether the
    // file gave a picture.
    ViewerFrame(const OModuleHandle& module, const char* path);
    ~ViewerFrame() override;

    bool loaded() const { return picture_ != nullptr; }
    PictureView& view() { return *view_; }

private:
    std::unique_ptr<PictureView> view_;
    std::unique_ptr<OBitmap> picture_;
};

} // namespace zview
