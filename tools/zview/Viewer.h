// The picture viewer: a frame whose client splits into the picture, shown
// on a bitmap plane with its scroll bars, and a second plane with the
// marked part of the picture one to one; a state line below tells where
// the mark lies. The user marks with the mouse (the plane scrolls when the
// pointer leaves it during a drag), scrolls with the bars and the keys, and
// Enter turns the mark into a highlight. The windows belong to the thread
// that builds them.
#pragma once

#include "framework/compound/OControlSpeedbar.h"
#include "framework/compound/OSplitCanvas.h"
#include "framework/controls/OStatic.h"
#include "framework/core/OCharEventHandler.h"
#include "framework/core/OControl.h"
#include "framework/core/OFrame.h"
#include "framework/graphics/OBitmap.h"
#include "framework/graphics/OPlaneBmp.h"

#include <functional>
#include <memory>

namespace zview {

enum : ULONG {
    TITLE_STRING = 1,
    NO_MARK_STRING = 2,
    MARK_STRING = 3,  // x, y (from the upper left), width, height
    CAPTION_MESSAGE = 10,
    UNREADABLE_MESSAGE = 11,
    // The picture plane's scroll bars (the plane's own ids).
    ID_HSCROLL = 1,
    ID_VSCROLL = 2,
    ID_PICTURE = 100,
    ID_DETAIL = 101,
    ID_SPLIT = 102,
    ID_STATELINE = 103,
    ID_STATE_MARK = 104,
    // Pels per arrow click or arrow key.
    LINE = 20,
};

// The module with the texts in English ("-044") or German.
const char* moduleName(bool english);

// A bitmap of the picture in the file (PNG), made through a space of the
// window; null when the file cannot be read as a picture.
std::unique_ptr<OBitmap> loadPicture(const OWindow& window, const char* path);

// Calls a function after a window has handled a message of one kind.
class AfterMessage : public OEventHandler {
public:
    AfterMessage(ULONG msg, std::function<void()> then) : msg_(msg), then_(std::move(then)) {}
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;

private:
    ULONG msg_;
    std::function<void()> then_;
};

// The plane with the whole picture. Its upper left corner shows first; a
// picture smaller than the window sits at the window's upper left corner
// on white. It takes one mark.
class PictureView : public OPlaneBmp {
public:
    // `marked` is called whenever the user has changed the mark.
    PictureView(OWindow* parent, std::function<void()> marked);
    ~PictureView() override;

    // Shows the picture (not owned; null shows nothing).
    void setPicture(OBitmap* picture);
    OBitmap* picture() const { return picture_; }
    // How far the picture is scrolled: pels hidden left of and above the
    // window. Kept inside what the picture and the window allow.
    OPoint scrolled();
    void scrollTo(LONG x, LONG y);
    // The window the picture is drawn in.
    OPlaneClient& canvas() { return queryClient(); }

    // The marked part of the picture in bitmap pels (from the lower left,
    // right and top exclusive), cut to the picture; false without a mark
    // on the picture.
    bool markedRegion(ORect& region);
    // The mark becomes a highlight of the same pels; 1 when there was one.
    ULONG highlightMark();

    void mMarkChanged() override;

private:
    class Keys : public OCharEventHandler {
    public:
        explicit Keys(PictureView& view) : view_(view) {}
        void virtualKeyDown(OCharEvent& event) override;
        void charKeyDown(OCharEvent&) override {}

    private:
        PictureView& view_;
    };

    // Sizes the plane to the picture and the window; a mark stays on the
    // same pels of the picture.
    void place();
    // Where the picture's lower left corner lies on the plane.
    OPoint pictureOrigin() const;

    std::function<void()> marked_;
    OBitmap* picture_ = nullptr;
    OSize planeSize_;
    Keys keys_;
    AfterMessage resize_;
};

// The client: the picture and the detail side by side, the state line
// below.
class ViewerClient : public OControl {
public:
    ViewerClient(OWindow* frame, const OModuleHandle& module);
    ~ViewerClient() override;

    void setPicture(OBitmap* picture);
    PictureView& view() { return *view_; }
    OPlaneBmp& detail() { return *detail_; }
    OSplitCanvas& split() { return *split_; }
    OStaticText& markText() { return *markText_; }

private:
    // The detail and the state line follow the mark.
    void markChanged();

    const OModuleHandle& module_;
    std::unique_ptr<OSplitCanvas> split_;
    std::unique_ptr<PictureView> view_;
    std::unique_ptr<OPlaneBmp> detail_;
    std::unique_ptr<OControlSpeedbar> stateLine_;
    std::unique_ptr<OStaticText> markText_;
};

class ViewerFrame : public OFrame {
public:
    // Builds the frame for the picture file and shows it, sized to the
    // picture (within the screen) and centred; loaded() tells whether the
    // file gave a picture.
    ViewerFrame(const OModuleHandle& module, const char* path);
    ~ViewerFrame() override;

    bool loaded() const { return picture_ != nullptr; }
    ViewerClient& client() { return *client_; }
    PictureView& view() { return client_->view(); }

private:
    std::unique_ptr<ViewerClient> client_;
    std::unique_ptr<OBitmap> picture_;
    AfterMessage moved_;
};

} // namespace zview
