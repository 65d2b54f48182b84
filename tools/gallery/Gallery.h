// The gallery: a frame with a menu and a client that holds a notebook, a
// speedbar above it (on a tiled background) and a state line below it. The
// notebook's pages: a dialog with every predefined control, the container
// listing a directory, and a speedbar over a split canvas. Each notification that reaches the dialog, the
// speedbar or the client is printed as one line, and the state line shows
// the last one:
//   WM_COMMAND id=201 src=pushbutton
//   WM_CONTROL id=302 code=LN_SELECT
//   WM_VSCROLL id=306 code=SB_LINEDOWN pos=12
//   MENU id=501
// The windows belong to the thread that builds the gallery.
#pragma once

#include "framework/controls/OButton.h"
#include "framework/controls/OCombobox.h"
#include "framework/controls/OEntryField.h"
#include "framework/controls/OListbox.h"
#include "framework/controls/OMenu.h"
#include "framework/controls/OSlider.h"
#include "framework/controls/OSpin.h"
#include "framework/controls/OStatic.h"
#include "framework/compound/OControlSpeedbar.h"
#include "framework/compound/ONotebook.h"
#include "framework/compound/OSplitCanvas.h"
#include "framework/core/OCommandEventHandler.h"
#include "framework/core/OControl.h"
#include "framework/core/ODialog.h"
#include "framework/core/OFrame.h"
#include "framework/core/OScrollbarEventHandler.h"
#include "framework/core/OUserEventHandler.h"
#include "framework/graphics/OBitmap.h"
#include "tools/gallery/DragWindows.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace gallery {

class ContainerPage;

// Ids of the gallery's resources and windows.
enum : ULONG {
    DIALOG_ID = 100,
    MENU_ID = 1,
    TITLE_STRING = 1,
    CAPTION_MESSAGE = 10,
    BOX_MESSAGE = 11,
    ABOUT_CAPTION = 12,
    ABOUT_MESSAGE = 13,
    ABOUT_STRING = 20,
    WRAP_STRING = 21,
    SPEEDBAR_STRING = 22,
    READY_STRING = 23,
    CANVAS_TAB_STRING = 26,
    EVEN_STRING = 27,
    CANVAS_BAR_STRING = 28,
    PANE_STRING = 32,  // 32, 33, 34: the three panes' texts
    TILE_BITMAP = 30,
    ID_CHECKBOX = 210,
    ID_RADIO1 = 211,
    ID_RADIO2 = 212,
    ID_RADIO3 = 213,
    ID_ENTRY = 301,
    ID_LIST = 302,
    ID_MULTILIST = 303,
    ID_DROPDOWNLIST = 304,
    ID_DROPDOWN = 305,
    ID_SCROLLBAR = 306,
    ID_SLIDER = 307,
    ID_SPIN = 308,
    ID_OK = 201,
    ID_MESSAGE = 202,
    ID_DISABLED = 203,
    CMD_WORDWRAP = 503,
    CMD_DRAGDROP = 505,
    CMD_EXIT = 509,
    CMD_ABOUT = 601,
    ID_SPEEDBAR = 700,
    ID_STATELINE = 701,
    ID_BAR_TEXT = 710,
    ID_STATE_LAST = 711,
    ID_STATE_NAME = 712,
    ID_NOTEBOOK = 800,
    ID_CANVAS_PAGE = 802,
    ID_CANVAS_BAR = 810,
    ID_CANVAS = 811,
    ID_PANE = 812,  // 812, 813, 814: the canvas's panes
    CMD_EVEN = 820,
    PANES = 3,
    // The scroll bar runs from 0 to 100 and pages by this much.
    SCROLL_PAGE = 20,
    // Posted to the client: show the message box.
    UM_SHOW_MESSAGE_BOX = 0x1001,
};

// The line printed for a notification; empty for messages that are none.
std::string describeNotification(HWND receiver, ULONG msg, MPARAM mp1, MPARAM mp2);

// Prints every notification that reaches the windows it serves and passes
// it on.
class NotificationLog : public OEventHandler {
public:
    explicit NotificationLog(std::FILE* out) : out_(out) {}
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
    // Each line also becomes the text of this window (null: none).
    void showIn(OWindow* window) { shown_ = window; }

private:
    std::FILE* out_;
    OWindow* shown_ = nullptr;
};

// The first page of the notebook.
class GalleryDialog : public ONotebookPage,
                      public OButtonEventHandler,
                      public OListboxEventHandler,
                      public OSpinEventHandler,
                      public OScrollbarEventHandler,
                      public OCommandEventHandler {
public:
    GalleryDialog(OWindow* notebook, const OModuleHandle& module);
    ~GalleryDialog() override;

    // The single list shows its selection in the entry field.
    ULONG evLBSelect(OListbox* listbox) override;
    // The spin button moves the slider's arm.
    ULONG evSpinChange(OSpin* spin) override;
    // Push buttons report here through their commands, check boxes and
    // radio buttons through BN_CLICKED. Message opens a message box; no
    // button ends the dialog, which stays in its window.
    ULONG evButtonClicked(OButton* button) override;
    // The scroll bar moves as its arrows, shaft and thumb ask (the bar
    // itself only reports).
    ULONG evHScrollLineLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollLineRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    // Commands of push buttons the button handler left alone.
    ULONG evCommand(OCommandEvent& event) override;

private:
    void fill();
    void scrollTo(LONG pos);
    void scrollBy(LONG delta);

    OModuleHandle module_;
    std::unique_ptr<OListbox> list_;
    std::unique_ptr<OEntryField> entry_;
    std::unique_ptr<OSlider> slider_;
    std::unique_ptr<OSpin> spin_;
    std::vector<std::unique_ptr<OButton>> buttons_;
};

// Hands the focus on to a dialog when its window gets it: the frame gives
// the focus to its client when it is activated.
class FocusToDialog : public OEventHandler {
public:
    explicit FocusToDialog(const ODialog* dialog) : dialog_(dialog) {}
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;

protected:
    // Where the focus goes.
    virtual HWND target() const { return dialog_->handle(); }

private:
    const ODialog* dialog_;
};

// The same for the top page of a notebook (the notebook itself when the
// page has no window).
class FocusToPage : public FocusToDialog {
public:
    explicit FocusToPage(ONotebook* notebook) : FocusToDialog(nullptr), notebook_(notebook) {}

protected:
    HWND target() const override;

private:
    ONotebook* notebook_;
};

// The third page: a speedbar over a split canvas of three panes; the
// speedbar's button shares the canvas out evenly again.
class CanvasPage : public OControl, public OCommandEventHandler {
public:
    CanvasPage(OWindow* notebook, const OModuleHandle& module);
    ~CanvasPage() override;

    ULONG evCommand(OCommandEvent& event) override;

    OSplitCanvas& canvas() { return *canvas_; }
    OControlSpeedbar& speedbar() { return *speedbar_; }

private:
    std::unique_ptr<OControlSpeedbar> speedbar_;
    std::unique_ptr<OWindow> even_;
    std::unique_ptr<OSplitCanvas> canvas_;
    std::vector<std::unique_ptr<OWindow>> panes_;
};

class GalleryClient : public OControl, public OCommandEventHandler, public OUserEventHandler {
public:
    // The container's page lists `directory`.
    GalleryClient(OWindow* frame, const OModuleHandle& module, std::FILE* out, const std::string& directory);
    ~GalleryClient() override;

    ULONG evCommand(OCommandEvent& event) override;
    ULONG evUser(const OMsg& msg) override;

    ONotebook& notebook() { return *notebook_; }
    GalleryDialog& dialog() { return *dialog_; }
    ContainerPage& containerPage() { return *containerPage_; }
    CanvasPage& canvasPage() { return *canvasPage_; }
    // The page ids of the three pages, in order.
    ULONG pageId(int page) const { return pageIds_[page]; }
    OControlSpeedbar& speedbar() { return *speedbar_; }
    OControlSpeedbar& stateLine() { return *stateLine_; }
    void setMenu(OMenu* menu) { menu_ = menu; }
    // The two drag-and-drop windows, once opened (CMD_DRAGDROP).
    DragWindows* dragWindows() { return drag_.get(); }

private:
    void buildBars();
    void buildPages(const std::string& directory);
    ULONG addPage(OWindow* window, ULONG tabString);

    OModuleHandle module_;
    NotificationLog log_;
    std::unique_ptr<OControlSpeedbar> speedbar_;
    std::unique_ptr<OControlSpeedbar> stateLine_;
    std::unique_ptr<OBitmap> tile_;
    std::vector<std::unique_ptr<OWindow>> barControls_;
    std::unique_ptr<ONotebook> notebook_;
    std::unique_ptr<GalleryDialog> dialog_;
    std::unique_ptr<ONotebookPage> containerDialog_;
    std::unique_ptr<ContainerPage> containerPage_;
    std::unique_ptr<CanvasPage> canvasPage_;
    ULONG pageIds_[3] = {0, 0, 0};
    OSize pageSize_;
    std::unique_ptr<FocusToPage> focus_;
    std::unique_ptr<DragWindows> drag_;
    std::FILE* out_;
    OMenu* menu_ = nullptr;
};

class GalleryFrame : public OFrame {
public:
    // Builds and shows the gallery at `pos` (the lower left corner on the
    // desktop); a negative position centres it on the screen. The
    // container's page lists `directory`.
    GalleryFrame(const OModuleHandle& module, std::FILE* out, OPoint pos = OPoint(-1, -1),
                 const std::string& directory = ".");
    ~GalleryFrame() override;

    GalleryClient& client() { return *client_; }
    OMenu& menu() { return *menu_; }

private:
    std::unique_ptr<GalleryClient> client_;
    std::unique_ptr<OMenu> menu_;
};

// Gives a client control the size of the dialog it holds and shows both.
void fitClientToDialog(OControl& client, ODialog& dialog);
// Sizes the frame around its client and shows it active at `pos` (its
// lower left corner on the desktop); a negative position centres it.
void placeFrame(OFrame& frame, OWindow& client, OPoint pos);
// A string of the gallery's module (at most 63 characters; empty when
// missing).
std::string loadText(const OModuleHandle& module, ULONG id);

// The module that holds the gallery's resources, next to the program.
constexpr const char* MODULE_NAME = "gallery.dll";

} // namespace gallery
