/*
 * Logs and displays the gallery's notifications and builds the gallery window.
 * describeNotification turns a WM_COMMAND, WM_CONTROL or scroll message into one line of text,
 * looking up names in fixed tables. NotificationLog prints each line, shows it in the state line,
 * and then passes the message on. GalleryClient holds a notebook with three pages (the sample
 * dialog, the container page and the split canvas), a speedbar and a state line, and it registers
 * its handlers on these windows. Its destructor undoes those registrations in reverse order before
 * it frees the windows. GalleryFrame creates the client and menu, then sizes the frame to the
 * client.
 */
#include "tools/gallery/Gallery.h"
#include "tools/gallery/ContainerPage.h"

#include "framework/controls/OControlNotification.h"
#include "platform/api/ctl.h"

#include <cstdio>
#include <initializer_list>

namespace gallery {

namespace {

// One row of the name table. The control's class number is part of the key because different
// control classes reuse the same code values.
struct CodeName {
    ULONG classNumber;
    USHORT code;
    const char* name;
};

// Notification names by the class number of the control that sends them.
constexpr CodeName kNotifications[] = {
    {WC_BUTTON & 0xFFFF, BN_CLICKED, "BN_CLICKED"},
    {WC_BUTTON & 0xFFFF, BN_DBLCLICKED, "BN_DBLCLICKED"},
    {WC_BUTTON & 0xFFFF, BN_PAINT, "BN_PAINT"},
    {WC_LISTBOX & 0xFFFF, LN_SELECT, "LN_SELECT"},
    {WC_LISTBOX & 0xFFFF, LN_SETFOCUS, "LN_SETFOCUS"},
    {WC_LISTBOX & 0xFFFF, LN_KILLFOCUS, "LN_KILLFOCUS"},
    {WC_LISTBOX & 0xFFFF, LN_SCROLL, "LN_SCROLL"},
    {WC_LISTBOX & 0xFFFF, LN_ENTER, "LN_ENTER"},
    {WC_ENTRYFIELD & 0xFFFF, EN_SETFOCUS, "EN_SETFOCUS"},
    {WC_ENTRYFIELD & 0xFFFF, EN_KILLFOCUS, "EN_KILLFOCUS"},
    {WC_ENTRYFIELD & 0xFFFF, EN_CHANGE, "EN_CHANGE"},
    {WC_ENTRYFIELD & 0xFFFF, EN_SCROLL, "EN_SCROLL"},
    {WC_ENTRYFIELD & 0xFFFF, EN_MEMFULL, "EN_MEMFULL"},
    {WC_ENTRYFIELD & 0xFFFF, EN_OVERFLOW, "EN_OVERFLOW"},
    {WC_COMBOBOX & 0xFFFF, CBN_EFCHANGE, "CBN_EFCHANGE"},
    {WC_COMBOBOX & 0xFFFF, CBN_EFSCROLL, "CBN_EFSCROLL"},
    {WC_COMBOBOX & 0xFFFF, CBN_MEMERROR, "CBN_MEMERROR"},
    {WC_COMBOBOX & 0xFFFF, CBN_LBSELECT, "CBN_LBSELECT"},
    {WC_COMBOBOX & 0xFFFF, CBN_LBSCROLL, "CBN_LBSCROLL"},
    {WC_COMBOBOX & 0xFFFF, CBN_SHOWLIST, "CBN_SHOWLIST"},
    {WC_COMBOBOX & 0xFFFF, CBN_ENTER, "CBN_ENTER"},
    {WC_SLIDER & 0xFFFF, SLN_CHANGE, "SLN_CHANGE"},
    {WC_SLIDER & 0xFFFF, SLN_SLIDERTRACK, "SLN_SLIDERTRACK"},
    {WC_SLIDER & 0xFFFF, SLN_SETFOCUS, "SLN_SETFOCUS"},
    {WC_SLIDER & 0xFFFF, SLN_KILLFOCUS, "SLN_KILLFOCUS"},
    {WC_SPINBUTTON & 0xFFFF, SPBN_UPARROW, "SPBN_UPARROW"},
    {WC_SPINBUTTON & 0xFFFF, SPBN_DOWNARROW, "SPBN_DOWNARROW"},
    {WC_SPINBUTTON & 0xFFFF, SPBN_ENDSPIN, "SPBN_ENDSPIN"},
    {WC_SPINBUTTON & 0xFFFF, SPBN_CHANGE, "SPBN_CHANGE"},
    {WC_SPINBUTTON & 0xFFFF, SPBN_SETFOCUS, "SPBN_SETFOCUS"},
    {WC_SPINBUTTON & 0xFFFF, SPBN_KILLFOCUS, "SPBN_KILLFOCUS"},
    {WC_NOTEBOOK & 0xFFFF, BKN_PAGESELECTED, "BKN_PAGESELECTED"},
    {WC_NOTEBOOK & 0xFFFF, BKN_NEWPAGESIZE, "BKN_NEWPAGESIZE"},
    {WC_NOTEBOOK & 0xFFFF, BKN_HELP, "BKN_HELP"},
    {WC_NOTEBOOK & 0xFFFF, BKN_PAGEDELETED, "BKN_PAGEDELETED"},
    {WC_NOTEBOOK & 0xFFFF, BKN_PAGESELECTEDPENDING, "BKN_PAGESELECTEDPENDING"},
    {WC_CONTAINER & 0xFFFF, CN_ENTER, "CN_ENTER"},
    {WC_CONTAINER & 0xFFFF, CN_EMPHASIS, "CN_EMPHASIS"},
    {WC_CONTAINER & 0xFFFF, CN_SETFOCUS, "CN_SETFOCUS"},
    {WC_CONTAINER & 0xFFFF, CN_KILLFOCUS, "CN_KILLFOCUS"},
    {WC_CONTAINER & 0xFFFF, CN_SCROLL, "CN_SCROLL"},
    {WC_CONTAINER & 0xFFFF, CN_EXPANDTREE, "CN_EXPANDTREE"},
    {WC_CONTAINER & 0xFFFF, CN_COLLAPSETREE, "CN_COLLAPSETREE"},
    {WC_CONTAINER & 0xFFFF, CN_CONTEXTMENU, "CN_CONTEXTMENU"},
};

// A linear search of the table. An unknown pair returns null, and the caller then prints the code
// in hex.
const char* notificationName(ULONG classNumber, USHORT code)
{
    for (const CodeName& c : kNotifications)
        if (c.classNumber == classNumber && c.code == code)
            return c.name;
    return nullptr;
}

const char* scrollName(ULONG msg, USHORT code)
{
    // Indexed by the scroll code. Slot 0 has no name, so code 0 also prints as hex.
    static const char* const vertical[] = {nullptr,       "SB_LINEUP",      "SB_LINEDOWN",
                                           "SB_PAGEUP",   "SB_PAGEDOWN",    "SB_SLIDERTRACK",
                                           "SB_SLIDERPOSITION", "SB_ENDSCROLL"};
    static const char* const horizontal[] = {nullptr,        "SB_LINELEFT",    "SB_LINERIGHT",
                                             "SB_PAGELEFT",  "SB_PAGERIGHT",   "SB_SLIDERTRACK",
                                             "SB_SLIDERPOSITION", "SB_ENDSCROLL"};
    // Both tables have the same length, so the single bound check below covers either one.
    static_assert(sizeof vertical == sizeof horizontal);
    if (code >= sizeof vertical / sizeof vertical[0])
        return nullptr;
    // Any message other than WM_VSCROLL uses the horizontal names.
    return msg == WM_VSCROLL ? vertical[code] : horizontal[code];
}

const char* commandSource(USHORT source)
{
    switch (source) {
    case CMDSRC_PUSHBUTTON:
        return "pushbutton";
    case CMDSRC_MENU:
        return "menu";
    case CMDSRC_ACCELERATOR:
        return "accelerator";
    default:
        return "other";
    }
}

std::string hex(USHORT value)
{
    char text[8];
    // Always four hex digits, e.g. 42 gives "0x002A". The 6 characters plus the terminator fit in
    // the 8-byte buffer.
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// The record a container notification names, as " record=<text>" (its
// pszIcon, which every record core has); empty when it names none.
std::string containerRecord(USHORT code, MPARAM mp2)
{
    // mp2 points to a different structure for each code. Only the four codes checked here are
    // read, and any other container code names no record.
    PRECORDCORE record = nullptr;
    if (code == CN_EMPHASIS)
        record = static_cast<NOTIFYRECORDEMPHASIS*>(PVOIDFROMMP(mp2))->pRecord;
    else if (code == CN_ENTER)
        record = static_cast<NOTIFYRECORDENTER*>(PVOIDFROMMP(mp2))->pRecord;
    else if (code == CN_EXPANDTREE || code == CN_COLLAPSETREE)
        record = static_cast<PRECORDCORE>(PVOIDFROMMP(mp2));
    // A record without icon text adds nothing, the same as no record at all.
    if (!record || !record->pszIcon)
        return std::string();
    std::string line = std::string(" record=") + record->pszIcon;
    // For emphasis changes, the mask of changed emphasis is added, e.g. " record=Alpha
    // mask=0x0001".
    if (code == CN_EMPHASIS)
        line += " mask=" + hex(static_cast<USHORT>(static_cast<NOTIFYRECORDEMPHASIS*>(PVOIDFROMMP(mp2))->fEmphasisMask));
    return line;
}

} // namespace

// For any message not handled here the result is empty, and NotificationLog prints nothing for it.
std::string describeNotification(HWND receiver, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const std::string id = std::to_string(SHORT1FROMMP(mp1));
    switch (msg) {
    case WM_COMMAND:
        // Menu commands get a line of their own and no source; all other command sources print
        // "WM_COMMAND" with the source name.
        if (SHORT1FROMMP(mp2) == CMDSRC_MENU)
            return "MENU id=" + id;
        return "WM_COMMAND id=" + id + " src=" + commandSource(SHORT1FROMMP(mp2));
    case WM_CONTROL: {
        USHORT code = SHORT2FROMMP(mp1);
        char className[OWindow::CLASS_NAME_SIZE] = "";
        ULONG number = 0;
        // The id in mp1 is looked up among the receiver's child windows. If that lookup, the class
        // name query or the class number parse fails, the name stays null and the code prints as
        // hex.
        HWND control = WinWindowFromID(receiver, SHORT1FROMMP(mp1));
        const char* name = nullptr;
        if (control && WinQueryClassName(control, sizeof className, className) > 0 &&
            OControlNotification::parseClassNumber(className, &number))
            name = notificationName(number, code);
        // The record is described only for container notifications whose code was recognised.
        std::string more = name && number == (WC_CONTAINER & 0xFFFF) ? containerRecord(code, mp2) : std::string();
        return "WM_CONTROL id=" + id + " code=" + (name ? std::string(name) : hex(code)) + more;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
        USHORT code = SHORT2FROMMP(mp2);
        const char* name = scrollName(msg, code);
        return std::string(msg == WM_VSCROLL ? "WM_VSCROLL" : "WM_HSCROLL") + " id=" + id +
               " code=" + (name ? std::string(name) : hex(code)) +
               " pos=" + std::to_string(static_cast<SHORT>(SHORT1FROMMP(mp2)));
    }
    default:
        return std::string();
    }
}

OMsgResult NotificationLog::event(LONG index, OWindow* source, const OMsg& msg)
{
    // A message from a window that is no longer registered is not described, but it is still
    // passed on below.
    if (OWindow* window = windowAt(index)) {
        std::string line = describeNotification(window->handle(), msg.msg(), msg.mp1(), msg.mp2());
        if (!line.empty()) {
            std::fprintf(out_, "%s\n", line.c_str());
            // Flushed after each line so that a reader of the output sees each notification as it
            // arrives.
            std::fflush(out_);
            // When no state-line field is set, the line is only printed.
            if (shown_)
                shown_->setText(line.c_str());
        }
    }
    // Chaining after logging lets the dialog's own handlers still act on the message.
    return chainWithSource(index, source, msg);
}

// ---------------------------------------------------------------------------
// The dialog.

GalleryDialog::GalleryDialog(OWindow* notebook, const OModuleHandle& module)
    : ONotebookPage(DIALOG_ID, notebook, module), module_(module)
{
    // Wraps controls that the dialog template already created, looked up by id.
    list_ = std::make_unique<OListbox>(windowHandleFromID(ID_LIST));
    entry_ = std::make_unique<OEntryField>(windowHandleFromID(ID_ENTRY));
    slider_ = std::make_unique<OSlider>(windowHandleFromID(ID_SLIDER));
    spin_ = std::make_unique<OSpin>(windowHandleFromID(ID_SPIN));
    for (ULONG id : {ID_CHECKBOX, ID_RADIO1, ID_RADIO2, ID_RADIO3, ID_OK, ID_MESSAGE, ID_DISABLED})
        buttons_.push_back(std::make_unique<OButton>(windowHandleFromID(id)));
    // Fills the controls before any handler is registered on the dialog.
    fill();
    OCommandEventHandler::handleEventsFor(this);
    OSpinEventHandler::handleEventsFor(this);
    OListboxEventHandler::handleEventsFor(this);
    OButtonEventHandler::handleEventsFor(this);
    OScrollbarEventHandler::handleEventsFor(this);
}

// Unregisters in the reverse of the constructor's order.
GalleryDialog::~GalleryDialog()
{
    OScrollbarEventHandler::stopHandlingEventsFor(this);
    OButtonEventHandler::stopHandlingEventsFor(this);
    OListboxEventHandler::stopHandlingEventsFor(this);
    OSpinEventHandler::stopHandlingEventsFor(this);
    OCommandEventHandler::stopHandlingEventsFor(this);
}

void GalleryDialog::fill()
{
    HWND dlg = handle();
    auto insert = [&](ULONG id, std::initializer_list<const char*> items) {
        for (const char* item : items)
            WinSendDlgItemMsg(dlg, id, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item));
    };
    insert(ID_LIST, {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta"});
    insert(ID_MULTILIST, {"english", "german", "french", "dutch", "italian", "spanish"});
    insert(ID_DROPDOWNLIST, {"hyphen.cfg", "language.dat"});
    insert(ID_DROPDOWN, {"latex", "pdflatex", "plain"});
    // Selects the second entry, "Beta".
    WinSendDlgItemMsg(dlg, ID_LIST, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    WinSendDlgItemMsg(dlg, ID_MULTILIST, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    WinSendDlgItemMsg(dlg, ID_MULTILIST, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    WinSendDlgItemMsg(dlg, ID_DROPDOWNLIST, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    WinSetDlgItemText(dlg, ID_DROPDOWN, "latex");
    entry_->setText("Gallery");
    WinSendDlgItemMsg(dlg, ID_CHECKBOX, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendDlgItemMsg(dlg, ID_RADIO1, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    // Sets the thumb to 20 within the range 0 to 100.
    WinSendDlgItemMsg(dlg, ID_SCROLLBAR, SBM_SETSCROLLBAR, MPFROMSHORT(20), MPFROM2SHORT(0, 100));
    // The thumb shows SCROLL_PAGE visible units out of 100 + SCROLL_PAGE in all.
    WinSendDlgItemMsg(dlg, ID_SCROLLBAR, SBM_SETTHUMBSIZE, MPFROM2SHORT(SCROLL_PAGE, 100 + SCROLL_PAGE), nullptr);
    // The upper limit comes first: 0 to 100, starting at 40. The slider below is set to the same
    // 40, so both controls start in step.
    WinSendDlgItemMsg(dlg, ID_SPIN, SPBM_SETLIMITS, MPFROMLONG(100), MPFROMLONG(0));
    WinSendDlgItemMsg(dlg, ID_SPIN, SPBM_SETCURRENTVALUE, MPFROMLONG(40), nullptr);
    slider_->setSliderInfo(OSlider::ATTR_ARMPOSITION, OSlider::ATTR_RANGEVALUE, 40);
}

ULONG GalleryDialog::evLBSelect(OListbox* listbox)
{
    if (!listbox)
        return 0;
    // Reads only the first selected item. With nothing selected the index is negative and the text
    // stays empty.
    SHORT index = static_cast<SHORT>(SHORT1FROMMR(
        WinSendMsg(listbox->handle(), LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
    char text[64] = "";
    if (index >= 0)
        WinSendMsg(listbox->handle(), LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(index), sizeof text),
                   MPFROMP(text));
    // Only the single-selection list copies its text into the entry field, so clearing its
    // selection also empties the field.
    if (listbox->queryId() == ID_LIST)
        entry_->setText(text);
    return 1;
}

ULONG GalleryDialog::evSpinChange(OSpin* spin)
{
    LONG value = 0;
    // Mirrors the spin value on the slider arm. A failed query leaves the slider unchanged.
    if (spin && spin->querySelection(&value))
        slider_->setSliderInfo(OSlider::ATTR_ARMPOSITION, OSlider::ATTR_RANGEVALUE, static_cast<ULONG>(value));
    return 1;
}

ULONG GalleryDialog::evButtonClicked(OButton* button)
{
    if (!button)
        return 0;
    // Of the buttons, only ID_MESSAGE does anything; every other click is still reported as
    // handled.
    if (button->queryId() == ID_MESSAGE)
        messageBoxOK(CAPTION_MESSAGE, BOX_MESSAGE, module_);
    return 1;
}

void GalleryDialog::scrollTo(LONG pos)
{
    // The position is narrowed to 16 bits for the message.
    WinSendDlgItemMsg(handle(), ID_SCROLLBAR, SBM_SETPOS, MPFROMSHORT(static_cast<USHORT>(pos)), nullptr);
}

void GalleryDialog::scrollBy(LONG delta)
{
    // The current position, read as signed, is the base for the relative moves below.
    LONG pos = static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(handle(), ID_SCROLLBAR, SBM_QUERYPOS, nullptr, nullptr)));
    scrollTo(pos + delta);  // the bar keeps it inside its range
}

ULONG GalleryDialog::evHScrollLineLeft(OScrollbar*, LONG)
{
    scrollBy(-1);
    return 0;
}

ULONG GalleryDialog::evHScrollLineRight(OScrollbar*, LONG)
{
    scrollBy(1);
    return 0;
}

ULONG GalleryDialog::evHScrollPageLeft(OScrollbar*, LONG)
{
    scrollBy(-SCROLL_PAGE);
    return 0;
}

ULONG GalleryDialog::evHScrollPageRight(OScrollbar*, LONG)
{
    scrollBy(SCROLL_PAGE);
    return 0;
}

ULONG GalleryDialog::evHScrollSliderTrack(OScrollbar*, LONG pos)
{
    // Moves the thumb to the reported position while it is being dragged, and the release handler
    // below does the same.
    scrollTo(pos);
    return 0;
}

ULONG GalleryDialog::evHScrollSliderPosition(OScrollbar*, LONG pos)
{
    scrollTo(pos);
    return 0;
}

ULONG GalleryDialog::evCommand(OCommandEvent&)
{
    // Every command that reaches the dialog is reported as handled.
    return 1;
}

// ---------------------------------------------------------------------------
// The client.

OMsgResult FocusToDialog::event(LONG index, OWindow* source, const OMsg& msg)
{
    // Chained first so the window processes the focus change itself. Focus is then passed on to
    // target() only if the window still holds it after gaining it.
    OMsgResult result = chainWithSource(index, source, msg);
    if (msg.msg() == WM_SETFOCUS && SHORT1FROMMP(msg.mp2()) && windowAt(index) &&
        WinQueryFocus(HWND_DESKTOP) == windowAt(index)->handle())
        WinSetFocus(HWND_DESKTOP, target());
    return result;
}

HWND FocusToPage::target() const
{
    // Uses the page on top, or the notebook itself when it has no page.
    OWindow* page = notebook_->queryPageFromId(notebook_->queryPageTopId());
    return page ? page->handle() : notebook_->handle();
}

// The third page.

CanvasPage::CanvasPage(OWindow* notebook, const OModuleHandle& module) : OControl(ID_CANVAS_PAGE, notebook)
{
    const OStyle visible(WS_VISIBLE);
    speedbar_ = std::make_unique<OControlSpeedbar>(ID_CANVAS_BAR, this, OControlSpeedbar::STYLE_BUTTONSAMEWIDTH);
    even_ = std::make_unique<OButton>(CMD_EVEN, speedbar_.get(), visible, OIdString(EVEN_STRING), module);
    speedbar_->addControl(even_.get(), OControlSpeedbar::ATTR_DISTANCE1);
    // Owned by panes_, which deletes it together with the panes.
    auto* label = new OStaticText(ID_CANVAS_BAR + 1, speedbar_.get(), visible, CANVAS_BAR_STRING, module);
    panes_.emplace_back(label);
    speedbar_->addControl(label, OControlSpeedbar::ATTR_DISTANCE4);
    speedbar_->arrangeControls(1);
    speedbar_->show();
    addControl(speedbar_.get(), ATTR_POSTOP);

    // Three panes side by side, the middle one twice as wide.
    canvas_ = std::make_unique<OSplitCanvas>(ID_CANVAS, this);
    // Vertical bars put the panes side by side.
    canvas_->setOrientation(OSplitCanvas::barsVertical);
    static const OColor backgrounds[PANES] = {OColor::PALEGRAY, OColor::WHITE, OColor::PALEGRAY};
    for (ULONG i = 0; i < PANES; ++i) {
        auto* pane = new OStaticText(ID_PANE + i, canvas_.get(), OStaticText::STYLE_HCENTER | OStaticText::STYLE_VCENTER | visible,
                                     PANE_STRING + i, module, OColor::BLACK, backgrounds[i], "8.Helv");
        panes_.emplace_back(pane);
        // The widths are 25, 50 and 25 percent.
        canvas_->setSplitWindowPercentage(pane, i == 1 ? 50 : 25);
    }
    canvas_->show();
    addControl(canvas_.get());
    // Applied whenever the notebook sizes the page.
    arrangeControls(0);
    // Watches the speedbar, which holds the Even button.
    OCommandEventHandler::handleEventsFor(speedbar_.get());
}

CanvasPage::~CanvasPage()
{
    // Unregisters first, then frees the children before their parents: the panes and label, then
    // the canvas, then the speedbar.
    OCommandEventHandler::stopHandlingEventsFor(speedbar_.get());
    panes_.clear();
    canvas_.reset();
    even_.reset();
    speedbar_.reset();
}

ULONG CanvasPage::evCommand(OCommandEvent& event)
{
    // Any other command returns 0, meaning not handled here.
    if (event.command() != CMD_EVEN)
        return 0;
    for (LONG i = 0; i < canvas_->queryCount(); ++i)
        canvas_->setSplitWindowPercentage(canvas_->queryEntry(i).window, 0);  // all 0: equal spans
    // From no size: the spans are computed anew.
    OSize size, none;
    canvas_->querySize(size);
    // Passing an empty old size makes the canvas recompute its spans from the percentages just
    // cleared.
    canvas_->evSize(size, none);
    // Repaints the panes at their new spans.
    canvas_->invalidate();
    return 1;
}

// The client.

GalleryClient::GalleryClient(OWindow* frame, const OModuleHandle& module, std::FILE* out, const std::string& directory)
    : OControl(FID_CLIENT, frame), module_(module), log_(out), out_(out)
{
    notebook_ = std::make_unique<ONotebook>(ID_NOTEBOOK, this,
                                            ONotebook::majorTabTop | ONotebook::backPagesBR | OStyle(WS_VISIBLE));
    // The notebook is added to the client's layout before the bars are, and buildBars adds the
    // speedbar on top and the state line at the bottom.
    addControl(notebook_.get());
    // Must run before the rectangle below, because it fills pageSize_.
    buildPages(directory);
    buildBars();
    // The notebook holds the dialog, the largest page, at its designed size.
    ORect rect(0, 0, pageSize_.cx, pageSize_.cy);
    // Grows the page size by the notebook's tabs and borders, giving the notebook size needed to
    // show the dialog whole.
    notebook_->calcNotebookRectFromPage(rect);
    arrangeControls(0);
    show();
    setWindowSizeToClient(OSize(rect.width(), rect.height()));
    OCommandEventHandler::handleEventsFor(this);
    OUserEventHandler::handleEventsFor(this);
    // The log watches the client, both dialogs and the speedbar, so their notifications reach the
    // state line.
    log_.handleEventsFor(this);
    log_.handleEventsFor(dialog_.get());
    log_.handleEventsFor(containerDialog_.get());
    OCommandEventHandler::handleEventsFor(speedbar_.get());
    log_.handleEventsFor(speedbar_.get());
    // Sends focus arriving at the client on to the notebook's top page.
    focus_ = std::make_unique<FocusToPage>(notebook_.get());
    focus_->handleEventsFor(this);
}

// The three pages, each on a tab of its own.
void GalleryClient::buildPages(const std::string& directory)
{
    // The first page is the sample dialog.
    dialog_ = std::make_unique<GalleryDialog>(notebook_.get(), module_);
    // Read before the notebook sizes it to its page area.
    dialog_->querySize(pageSize_);
    // The dialog's title is its tab text.
    pageIds_[0] = notebook_->insertPage(dialog_.get());
    // The container's dialog, titled "Container" as well; filled before it
    // is inserted, so that it stays hidden behind the top page.
    containerDialog_ = std::make_unique<ONotebookPage>(CONTAINER_DIALOG_ID, notebook_.get(), module_);
    // Fills the container dialog from the directory before the dialog joins the notebook.
    containerPage_ = std::make_unique<ContainerPage>(*containerDialog_, directory);
    pageIds_[1] = notebook_->insertPage(containerDialog_.get());
    canvasPage_ = std::make_unique<CanvasPage>(notebook_.get(), module_);
    // The canvas is not a dialog, so its tab text comes from addPage.
    pageIds_[2] = addPage(canvasPage_.get(), CANVAS_TAB_STRING);
}

// A page for a window that is not a dialog: a major tab at the end with
// the text from the module.
ULONG GalleryClient::addPage(OWindow* window, ULONG tabString)
{
    // Inserts the page last as a major tab that the notebook sizes itself.
    const ULONG id = LONGFROMMR(WinSendMsg(notebook_->handle(), BKM_INSERTPAGE, nullptr,
                                           MPFROM2SHORT(static_cast<USHORT>(BKA_MAJOR | BKA_AUTOPAGESIZE), BKA_LAST)));
    // A zero id means the insert failed. The window then gets no page, and the caller stores 0.
    if (id == 0)
        return 0;
    char text[ONotebook::TAB_TEXT_SIZE] = "";
    module_.loadString(tabString, sizeof text, text);
    notebook_->setPageWindowHandle(id, window);
    notebook_->setTabText(id, text);
    return id;
}

GalleryClient::~GalleryClient()
{
    // The drag windows go first; they are independent of the rest.
    drag_.reset();
    // Unregisters in the reverse of the constructor's order.
    focus_->stopHandlingEventsFor(this);
    log_.stopHandlingEventsFor(speedbar_.get());
    OCommandEventHandler::stopHandlingEventsFor(speedbar_.get());
    log_.stopHandlingEventsFor(containerDialog_.get());
    log_.stopHandlingEventsFor(dialog_.get());
    log_.stopHandlingEventsFor(this);
    OUserEventHandler::stopHandlingEventsFor(this);
    OCommandEventHandler::stopHandlingEventsFor(this);
    // Cleared before barControls_ frees the field the log writes into.
    log_.showIn(nullptr);
    barControls_.clear();
    stateLine_.reset();
    speedbar_.reset();
    // The bitmap is freed after the speedbar that displays it.
    tile_.reset();
    // The pages go before the notebook: it leaves their windows to us.
    canvasPage_.reset();
    containerPage_.reset();
    containerDialog_.reset();
    dialog_.reset();
    // The notebook goes last, after the pages, as the note above explains.
    notebook_.reset();
}

// The speedbar: two push buttons and a text on a tiled background. The
// state line: the last notification in a sunken field and the gallery's
// name in a raised one.
void GalleryClient::buildBars()
{
    auto add = [this](OControlSpeedbar& bar, OWindow* control, const OAttr& attr) {
        // barControls_ owns every control added to either bar and frees them in the destructor.
        barControls_.emplace_back(control);
        bar.addControl(control, attr);
    };
    const OStyle visible(WS_VISIBLE);
    speedbar_ = std::make_unique<OControlSpeedbar>(ID_SPEEDBAR, this, OControlSpeedbar::STYLE_BUTTONSAMEWIDTH);
    // The tile is loaded for the speedbar and kept in tile_, and the speedbar draws it as its
    // background.
    tile_ = std::make_unique<OBitmap>(*speedbar_, TILE_BITMAP, module_);
    speedbar_->setBitmap(tile_.get());
    add(*speedbar_, new OButton(CMD_ABOUT, speedbar_.get(), visible, OIdString(ABOUT_STRING), module_),
        OControlSpeedbar::ATTR_DISTANCE1);
    add(*speedbar_, new OButton(CMD_WORDWRAP, speedbar_.get(), visible, OIdString(WRAP_STRING), module_),
        OControlSpeedbar::ATTR_DISTANCE1);
    add(*speedbar_, new OStaticText(ID_BAR_TEXT, speedbar_.get(), visible, SPEEDBAR_STRING, module_),
        OControlSpeedbar::ATTR_DISTANCE4);
    speedbar_->arrangeControls(1);
    speedbar_->show();

    stateLine_ = std::make_unique<OControlSpeedbar>(ID_STATELINE, this, OControlSpeedbar::STYLE_STATELINE);
    auto* last = new OStaticText(ID_STATE_LAST, stateLine_.get(), visible, READY_STRING, module_);
    OSize size;
    last->querySize(size);
    // Widens the field to 280 pixels and keeps the height the text gave it.
    last->setSize(OSize(280, size.cy));
    add(*stateLine_, last, OControlSpeedbar::ATTR_DISTANCE1);
    add(*stateLine_, new OStaticText(ID_STATE_NAME, stateLine_.get(), visible, TITLE_STRING, module_),
        OControlSpeedbar::ATTR_DISTANCE2 | OControlSpeedbar::ATTR_TOPBORDER);
    stateLine_->arrangeControls(1);
    stateLine_->show();
    // From now on each logged notification replaces the ready text.
    log_.showIn(last);

    addControl(speedbar_.get(), ATTR_POSTOP);
    addControl(stateLine_.get(), ATTR_POSBOTTOM);
}

ULONG GalleryClient::evCommand(OCommandEvent& event)
{
    switch (event.command()) {
    case CMD_EXIT:
        // Posting WM_QUIT ends the message loop.
        postMsg(OMsg(WM_QUIT));
        break;
    case CMD_WORDWRAP:
        if (menu_)
            menu_->setCheck(CMD_WORDWRAP, menu_->queryCheck(CMD_WORDWRAP) ? 0 : 1);
        break;
    case CMD_ABOUT:
        informationBoxOK(ABOUT_CAPTION, ABOUT_MESSAGE, module_);
        break;
    case CMD_DRAGDROP:
        // Along the top of the screen, clear of the gallery in its middle.
        if (!drag_)
            drag_ = std::make_unique<DragWindows>(
                module_, out_, OPoint(10, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - DragWindows::HEIGHT - 8));
        break;
    default:
        break;
    }
    // Every command is reported as handled, including unknown ones.
    return 1;
}

ULONG GalleryClient::evUser(const OMsg& msg)
{
    // Other user messages return 0, meaning not handled.
    if (msg.msg() != UM_SHOW_MESSAGE_BOX)
        return 0;
    dialog_->messageBoxOK(CAPTION_MESSAGE, BOX_MESSAGE, module_);
    return 1;
}

// ---------------------------------------------------------------------------
// The frame.

void fitClientToDialog(OControl& client, ODialog& dialog)
{
    // Adds the dialog to the client's layout, then sizes the client to the dialog's rectangle,
    // read before the layout runs.
    client.addControl(&dialog);
    ORect rect;
    dialog.queryWindowRect(rect);
    client.arrangeControls(0);
    client.show();
    client.setWindowSizeToClient(OSize(rect.width(), rect.height()));
    dialog.show();
}

void placeFrame(OFrame& frame, OWindow& client, OPoint pos)
{
    ORect clientRect;
    client.queryWindowRect(clientRect);
    OSize size(clientRect.width(), clientRect.height());
    // Converts the client size into the frame size, including the title bar and borders.
    frame.calcWindowSizeFromClient(size);
    // A negative coordinate centres the frame, e.g. a 1024-wide screen and a 600-wide frame give x
    // = 212.
    if (pos.x < 0 || pos.y < 0)
        pos = OPoint((WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - size.cx) / 2,
                     (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - size.cy) / 2);
    WinSetWindowPos(frame.handle(), HWND_TOP, pos.x, pos.y, size.cx, size.cy,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
}

std::string loadText(const OModuleHandle& module, ULONG id)
{
    // Titles longer than 63 characters are cut to fit the buffer.
    char text[64] = "";
    module.loadString(id, sizeof text, text);
    return text;
}

GalleryFrame::GalleryFrame(const OModuleHandle& module, std::FILE* out, OPoint pos, const std::string& directory)
    : OFrame(1, nullptr, loadText(module, TITLE_STRING).c_str(),
             FRAME_TITLEBAR | FRAME_SYSMENU | FRAME_SIZEBORDER | FRAME_MINMAX | FRAME_TASKLIST)
{
    // The client is created before the menu. placeFrame measures the client afterwards, so the
    // frame fits around both.
    client_ = std::make_unique<GalleryClient>(this, module, out, directory);
    menu_ = std::make_unique<OMenu>(FID_MENU, this, MENU_ID, module);
    client_->setMenu(menu_.get());
    menu_->show();
    placeFrame(*this, *client_, pos);
}

GalleryFrame::~GalleryFrame()
{
    // The menu is freed before the client, which holds a pointer to it.
    menu_.reset();
    client_.reset();
}

} // namespace gallery
