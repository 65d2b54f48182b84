/*
 * The control owns the editor view and its scroll bars, speedbar, state line, file dialog and
 * search dialog. It arranges them in its window, turns commands into document operations and hands
 * scroll-bar events on to the view. The view keeps raw pointers to the scroll bars, the file
 * dialog and `globals`, so these are made before it and destroyed after it. Closing asks about
 * unsaved changes; an embedded control also stores per-file settings and tells `notifyWindow`.
 */
#include "framework/editor/OEditorControl.h"

#include "framework/core/OApplication.h"
#include "framework/editor/EditorRecords.h"
#include "framework/editor/OEditorClient.h"
#include "framework/editor/OEditorDialogSearch.h"
#include "framework/editor/OEditorSpeedbar.h"
#include "framework/editor/OEditorStateLine.h"
#include "framework/services/OFileDialog.h"
#include "framework/services/OProfile.h"
#include "platform/api/dosproc.h"
#include "platform/api/win.h"

#include <cstring>
#include <string>

namespace {

// The frame around the control: its parent when that is a frame window.
OWindow* frameOf(HWND control)
{
    // Null results from every step: no parent, a failed class query or a class other than the
    // compared one. Callers must test for null.
    HWND parent = WinQueryWindow(control, QW_PARENT);
    char cls[8] = {};
    if (!parent || !WinQueryClassName(parent, sizeof cls, cls) || std::strcmp(cls, "#1") != 0)
        return nullptr;
    return OWindow::windowFromWindowHandle(OWindowHandle(parent));
}

} // namespace

OEditorControl::OEditorControl(int argc, char** argv, ULONG id, OWindow* owner, OApplication* application,
                               const OModuleHandle& resources, const OAttr& attrs, OProfile* profile)
    : OControl(id, owner), attributes(attrs)
{
    // Filled before any child is made, because each child receives `&globals`.
    globals.application = application;
    globals.resources = resources;
    globals.control = this;
    globals.profile = profile;

    stateLine = std::make_unique<OEditorStateLine>(ID_STATELINE, this, OControlSpeedbar::STYLE_STATELINE, resources,
                                                   &globals, 0);
    speedbar = std::make_unique<OEditorSpeedbar>(ID_SPEEDBAR, this, OStyle(0), resources, &globals);
    hScroll = std::make_unique<OScrollbar>(ID_HSCROLL, this, OScrollbar::STYLE_HORZ);
    vScroll = std::make_unique<OScrollbar>(ID_VSCROLL, this, OScrollbar::STYLE_VERT);
    // The view gets plain pointers to the scroll bars owned here, which is why the destructor
    // resets the view before them.
    view = std::make_unique<OEditorClient>(ID_VIEW, this, hScroll.get(), vScroll.get(), resources, &globals);
    // The dialog stays owned by the control and is only lent to the view through setFileDialog.
    fileDialog = std::make_unique<OFileDialog>(0, nullptr, view.get());
    view->setFileDialog(fileDialog.get());

    // The speedbar goes on top and the state line at the bottom; arrangeControls runs once all
    // five are added.
    addControl(speedbar.get(), ATTR_POSTOP);
    addControl(stateLine.get(), ATTR_POSBOTTOM);
    addControl(hScroll.get());
    addControl(vScroll.get());
    addControl(view.get());
    arrangeControls(1);
    stateLine->show();
    speedbar->show();
    hScroll->show();
    vScroll->show();
    view->show();
    // Registered only after the children exist, because commands and scroll events go straight to
    // `view`.
    OCommandEventHandler::handleEventsFor(this);
    OScrollbarEventHandler::handleEventsFor(this);

    // Only a document named on the command line has stored settings; the
    // program's own name and switches never form a key.
    if (argc > 1 && argv && argv[argc - 1] && argv[argc - 1][0] != '-')
        applyStoredSettings(argv[argc - 1]);
    // Focus goes to the view last, after any stored wrap and font settings are in place.
    view->setFocus();
}

OEditorControl::~OEditorControl()
{
    // Handlers are removed first, so no command or scroll event reaches a view that is being
    // destroyed.
    OScrollbarEventHandler::stopHandlingEventsFor(this);
    OCommandEventHandler::stopHandlingEventsFor(this);
    if (searchDialog)
        searchDialog->dismissDialog(3);
    searchDialog.reset();
    // The view goes before the file dialog and scroll bars that it points at.
    view.reset();
    fileDialog.reset();
    vScroll.reset();
    hScroll.reset();
    speedbar.reset();
    stateLine.reset();
}

void OEditorControl::applyStoredSettings(const char* fileName)
{
    // Any missing part (no profile, no key for the name, no stored record, a record that will not
    // decode) leaves the defaults untouched.
    std::string key;
    if (!globals.profile || !editorrecords::settingsKey(fileName, &key))
        return;
    unsigned char data[editorrecords::SETTINGS_SIZE];
    ULONG size = sizeof data;
    editorrecords::Settings settings;
    if (!globals.profile->queryProfileData(key.c_str(), data, &size) ||
        !editorrecords::decodeSettings(data, size, &settings))
        return;
    // Either flag turns wrapping on. The stored column is passed in every case, for example edge
    // 1, column flag 0 and column 72 gives editSetWrap(1, 72).
    editSetWrap(settings.wrapAtColumn || settings.wrapAtEdge ? 1 : 0, settings.wrapColumn);
    speedbar->setFontNameSizeIndex(settings.fontName, settings.fontSize);
}

// ---------------------------------------------------------------------------
// Document operations

ULONG OEditorControl::editClear()
{
    // Does nothing when no block is marked. Like the other edit operations it returns 1 in every
    // case.
    if (view->edIsMarked())
        view->edDeleteBlock();
    return 1;
}

ULONG OEditorControl::editCopy()
{
    view->edCopyBlockClipbrd();
    return 1;
}

ULONG OEditorControl::editCut()
{
    view->edCutBlock();
    return 1;
}

ULONG OEditorControl::editPaste()
{
    view->edPasteBlockClipbrd();
    return 1;
}

namespace {

// A save that could not write tells the user; a cancelled one says nothing.
ULONG saved(OEditorControl& control, ULONG result, const OModuleHandle& resources)
{
    // EDSTORE_OK gives 1. A cancelled file-name question gives 0 with no box. Any other result
    // warns, then gives 0.
    if (result == OEditor::EDSTORE_OK)
        return 1;
    if (result != OEditor::EDFILE_ANSWER_CANCEL)
        control.warningBoxOK(OEditorControl::MSG_CAPTION, OEditorControl::MSG_CANNOT_WRITE, resources);
    return 0;
}

} // namespace

ULONG OEditorControl::editSave()
{
    return saved(*this, view->edSave(), globals.resources);
}

ULONG OEditorControl::editSaveAs()
{
    return saved(*this, view->edSaveAs(), globals.resources);
}

ULONG OEditorControl::editQueryFilename(LONG* max, char* name)
{
    // A null `max` returns 0 without asking the view.
    return max ? view->edQueryFilename(*max, name) : 0;
}

ULONG OEditorControl::editQueryNoname()
{
    // 1 only when the stored name equals OEditor::UNNAMED. If the name query fails the answer is
    // 0, the same as for a named file.
    char name[256];
    if (!view->edQueryFilename(sizeof name, name))
        return 0;
    return std::strcmp(name, OEditor::UNNAMED) == 0 ? 1 : 0;
}

void OEditorControl::editSetWrap(ULONG on, LONG column)
{
    view->editSetWrap(on, column);
}

void OEditorControl::editQueryWrap(ULONG* atWindowEdge, ULONG* atColumn, LONG* column)
{
    view->editQueryWrap(atWindowEdge, atColumn, column);
}

bool OEditorControl::viewOutput()
{
    char name[OEditor::FILENAME_SIZE];
    std::string dvi, arguments;
    // All three must succeed, or nothing is started: the file name, the derived output name and
    // the viewer's argument string.
    if (!view->edQueryFilename(sizeof name, name) || !editorrecords::dviName(name, &dvi) ||
        !editorrecords::viewerArguments(dvi, &arguments))
        return false;
    char directory[OApplication::STARTUP_PATH_SIZE];
    if (!globals.application || !globals.application->queryStartupPath2(sizeof directory, directory))
        return false;
    // The startup directory gets a '/' when it lacks one, so "dir" becomes "dir/" followed by
    // VIEWER.
    std::string program = std::string(directory);
    if (program.empty() || program.back() != '/')
        program += '/';
    program += VIEWER;

    STARTDATA start{};
    start.Length = sizeof start;
    start.Related = SSF_RELATED_INDEPENDENT;
    start.FgBg = SSF_FGBG_FORE;
    start.TraceOpt = SSF_TRACEOPT_NONE;
    // STARTDATA holds pointers into `program` and `arguments`, so both strings must live until
    // DosStartSession returns.
    start.PgmName = program.c_str();
    start.PgmInputs = arguments.c_str();
    start.InheritOpt = SSF_INHERTOPT_PARENT;
    start.SessionType = SSF_TYPE_DEFAULT;
    ULONG session = 0;
    PID pid = 0;
    // The session runs on its own, in the foreground. True only when the start call returns 0.
    return DosStartSession(&start, &session, &pid) == 0;
}

// ---------------------------------------------------------------------------
// Events

void OEditorControl::openSearchDialog()
{
    // Made once, on first use, and kept until the control is destroyed, so later searches reuse
    // it.
    if (!searchDialog)
        searchDialog = std::make_unique<OEditorDialogSearch>(OEditorDialogSearch::DIALOG_ID, nullptr, view.get(),
                                                             globals.resources, &globals);
    // Shown only when its window exists and is hidden. A visible dialog is left as it is.
    if (searchDialog->handle() && !searchDialog->isVisible())
        searchDialog->displayDialog(0);
}

ULONG OEditorControl::evCommand(OCommandEvent& event)
{
    // Unknown commands are ignored, and every command reports 1.
    switch (event.command()) {
    case CMD_PASTE:
        editPaste();
        break;
    case CMD_CLEAR:
        editClear();
        break;
    case CMD_COPY:
        editCopy();
        break;
    case CMD_CUT:
        editCut();
        break;
    case CMD_SAVE:
        editSave();
        break;
    case CMD_SAVE_AS:
        editSaveAs();
        break;
    case CMD_VIEW_OUTPUT:
        viewOutput();
        break;
    case CMD_SELECT_ALL:
        view->edSelectAll();
        break;
    case CMD_SEARCH:
        openSearchDialog();
        break;
    case CMD_CLOSE:
        // Posted rather than sent, so evClose runs after this command has returned.
        WinPostMsg(hwnd_, WM_CLOSE, nullptr, nullptr);
        break;
    case CMD_WORD_LEFT:
        view->edWordSkipLeft();
        break;
    case CMD_WORD_RIGHT:
        view->edWordSkipRight();
        break;
    case CMD_HOTSTRING:
        view->edCommand(OEditor::EDCMD_HOTSTRING, 'x');
        break;
    default:
        break;
    }
    return 1;
}

ULONG OEditorControl::evSetFocus(ULONG gaining)
{
    // Focus given to the control is passed on to the view, which takes the keys.
    if (gaining && view)
        view->setFocus();
    return gaining ? 1 : 0;
}

// The document is modified: Yes saves. False when the close must not go on
// because the save was cancelled or failed.
bool OEditorControl::closeQuestion()
{
    // An unmodified document closes at once. Any answer but Yes closes without saving. Yes closes
    // only when the save returns 1.
    if (!view->edQueryModified())
        return true;
    if (warningBoxYesNo(MSG_CAPTION, MSG_SAVE_CHANGES, globals.resources) != MBID_YES)
        return true;
    return editSave() == 1;
}

ULONG OEditorControl::evClose()
{
    // The search dialog is hidden before the question box appears, even when the close is then
    // refused.
    if (searchDialog && searchDialog->handle() && searchDialog->isVisible())
        searchDialog->dismissDialog(0);
    if (!closeQuestion())
        return 0;
    // A standalone control lets the application quit and returns 1. An embedded one stores its
    // settings, reports to `notifyWindow` and returns 0.
    if (!attributes.contains(embedded)) {
        if (globals.application)
            globals.application->allowQuit();
        return 1;
    }
    storeSettings();
    if (notifyWindow) {
        OWindow* frame = frameOf(hwnd_);
        // The message carries the frame's handle, or 0 when the parent is not a frame.
        WinPostMsg(notifyWindow->handle(), UM_EDITOR_CLOSED, MPFROMHWND(frame ? frame->handle() : 0), nullptr);
    }
    return 0;
}

void OEditorControl::storeSettings()
{
    char name[OEditor::FILENAME_SIZE];
    std::string key, positionKey;
    // Without a profile, a file name or a settings key, nothing is written.
    if (!globals.profile || !view->edQueryFilename(sizeof name, name) || !editorrecords::settingsKey(name, &key))
        return;
    OWindow* frame = frameOf(hwnd_);
    editorrecords::Settings settings;
    // The frame rectangle is filled in only when a frame exists; otherwise `settings.frame` keeps
    // its default.
    if (frame)
        frame->queryWindowRect(settings.frame);
    ULONG atEdge = 0, atColumn = 0;
    editQueryWrap(&atEdge, &atColumn, &settings.wrapColumn);
    settings.wrapAtEdge = atEdge;
    settings.wrapAtColumn = atColumn;
    speedbar->queryFontNameSizeIndex(&settings.fontName, &settings.fontSize);
    unsigned char data[editorrecords::SETTINGS_SIZE];
    editorrecords::encodeSettings(settings, data);
    globals.profile->writeProfileData(key.c_str(), data, sizeof data);
    // The position record is written only for a framed control whose name also yields a position
    // key.
    if (frame && editorrecords::positionKey(name, &positionKey)) {
        unsigned char position[editorrecords::POSITION_SIZE];
        editorrecords::encodePosition(ORestorePosition(*frame), position);
        globals.profile->writeProfileData(positionKey.c_str(), position, sizeof position);
    }
}

// ---------------------------------------------------------------------------
// The scroll bars speak to the control; the view moves.

ULONG OEditorControl::evHScrollLineLeft(OScrollbar* bar, LONG pos) { return view->evHScrollLineLeft(bar, pos); }
ULONG OEditorControl::evHScrollLineRight(OScrollbar* bar, LONG pos) { return view->evHScrollLineRight(bar, pos); }
ULONG OEditorControl::evHScrollPageLeft(OScrollbar* bar, LONG pos) { return view->evHScrollPageLeft(bar, pos); }
ULONG OEditorControl::evHScrollPageRight(OScrollbar* bar, LONG pos) { return view->evHScrollPageRight(bar, pos); }
ULONG OEditorControl::evHScrollSliderPosition(OScrollbar* bar, LONG pos)
{
    return view->evHScrollSliderPosition(bar, pos);
}
ULONG OEditorControl::evHScrollSliderTrack(OScrollbar* bar, LONG pos) { return view->evHScrollSliderTrack(bar, pos); }
// Each scroll handler returns the view's own result, so the view decides whether the event counts
// as handled.
ULONG OEditorControl::evHScrollEndScroll(OScrollbar* bar, LONG pos) { return view->evHScrollEndScroll(bar, pos); }
ULONG OEditorControl::evVScrollLineUp(OScrollbar* bar, LONG pos) { return view->evVScrollLineUp(bar, pos); }
ULONG OEditorControl::evVScrollLineDown(OScrollbar* bar, LONG pos) { return view->evVScrollLineDown(bar, pos); }
ULONG OEditorControl::evVScrollPageUp(OScrollbar* bar, LONG pos) { return view->evVScrollPageUp(bar, pos); }
ULONG OEditorControl::evVScrollPageDown(OScrollbar* bar, LONG pos) { return view->evVScrollPageDown(bar, pos); }
ULONG OEditorControl::evVScrollSliderPosition(OScrollbar* bar, LONG pos)
{
    return view->evVScrollSliderPosition(bar, pos);
}
ULONG OEditorControl::evVScrollSliderTrack(OScrollbar* bar, LONG pos) { return view->evVScrollSliderTrack(bar, pos); }
ULONG OEditorControl::evVScrollEndScroll(OScrollbar* bar, LONG pos) { return view->evVScrollEndScroll(bar, pos); }
