// The complete editor as a control: the view with its two scroll bars, the
// tool bar with the font choice and the state line. It carries out the
// editor's commands (from the context menu, the keyboard and the owner's
// menus), owns the search dialog and keeps the per-file settings in the
// profile when an embedded editor closes.
#pragma once

#include "framework/controls/OScrollbar.h"
#include "framework/core/OCommandEventHandler.h"
#include "framework/core/OControl.h"
#include "framework/core/OScrollbarEventHandler.h"
#include "framework/editor/EDITORGLOBALS.h"

#include <memory>

class OEditorClient;
class OEditorDialogSearch;
class OEditorSpeedbar;
class OEditorStateLine;
class OFileDialog;

class OEditorControl : public OControl, public OCommandEventHandler, public OScrollbarEventHandler {
public:
    // Part of a larger application: closing stores the settings and tells
    // the notify window instead of ending the program.
    static const OAttr embedded;

    // Command ids.
    static constexpr USHORT CMD_PASTE = 1;
    static constexpr USHORT CMD_CLEAR = 2;
    static constexpr USHORT CMD_COPY = 3;
    static constexpr USHORT CMD_CUT = 4;
    static constexpr USHORT CMD_SAVE = 5;
    static constexpr USHORT CMD_SAVE_AS = 6;
    static constexpr USHORT CMD_VIEW_OUTPUT = 7;
    static constexpr USHORT CMD_SELECT_ALL = 8;
    static constexpr USHORT CMD_SEARCH = 9;
    static constexpr USHORT CMD_CLOSE = 10;
    static constexpr USHORT CMD_WORD_LEFT = 11;
    static constexpr USHORT CMD_WORD_RIGHT = 12;
    static constexpr USHORT CMD_HOTSTRING = 13;

    // Window ids inside the control.
    static constexpr ULONG ID_STATELINE = 4;
    static constexpr ULONG ID_SPEEDBAR = 5;
    static constexpr ULONG ID_HSCROLL = 8;
    static constexpr ULONG ID_VSCROLL = 9;
    static constexpr ULONG ID_VIEW = 0x8008;

    // Posted to the notify window when an embedded editor has closed; the
    // first parameter is the frame.
    static constexpr ULONG UM_EDITOR_CLOSED = 4197;
    // Messages of the resource module.
    static constexpr ULONG MSG_CAPTION = 1;
    static constexpr ULONG MSG_CANNOT_WRITE = 4;
    static constexpr ULONG MSG_SAVE_CHANGES = 6;
    // The viewer program in the program directory.
    static constexpr const char* VIEWER = "dvi.exe";

    OEditorControl(int argc, char** argv, ULONG id, OWindow* owner, OApplication* application,
                   const OModuleHandle& resources, const OAttr& attributes, OProfile* profile);
    ~OEditorControl() override;

    OEditorControl(const OEditorControl&) = delete;
    OEditorControl& operator=(const OEditorControl&) = delete;

    ULONG editClear();
    ULONG editCopy();
    ULONG editCut();
    ULONG editPaste();
    // 1 when the document was written, 0 when cancelled or failed.
    ULONG editSave();
    ULONG editSaveAs();
    ULONG editQueryFilename(LONG* max, char* name);
    // 1 for an unnamed document.
    ULONG editQueryNoname();
    void editSetWrap(ULONG on, LONG column);
    void editQueryWrap(ULONG* atWindowEdge, ULONG* atColumn, LONG* column);
    void setNotifyWindow(OWindow* window) { notifyWindow = window; }
    // Starts the DVI viewer for a document named *.tex; false when none was
    // started.
    bool viewOutput();

    ULONG evCommand(OCommandEvent& event) override;
    ULONG evSetFocus(ULONG gaining) override;
    ULONG evClose() override;

    ULONG evHScrollLineLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollLineRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollEndScroll(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollEndScroll(OScrollbar* bar, LONG pos) override;

    OEditorClient* queryClient() const { return view.get(); }
    OEditorSpeedbar* querySpeedbar() const { return speedbar.get(); }
    OEditorStateLine* queryStateLine() const { return stateLine.get(); }
    OEditorDialogSearch* querySearchDialog() const { return searchDialog.get(); }
    EDITORGLOBALS& queryGlobals() { return globals; }
    const OAttr& queryAttributes() const { return attributes; }
    OProfile* queryProfile() const { return globals.profile; }

private:
    void openSearchDialog();
    void applyStoredSettings(const char* fileName);
    void storeSettings();
    bool closeQuestion();

    EDITORGLOBALS globals;
    OAttr attributes;
    OWindow* notifyWindow = nullptr;
    std::unique_ptr<OEditorStateLine> stateLine;
    std::unique_ptr<OEditorSpeedbar> speedbar;
    std::unique_ptr<OScrollbar> hScroll;
    std::unique_ptr<OScrollbar> vScroll;
    std::unique_ptr<OEditorClient> view;
    std::unique_ptr<OFileDialog> fileDialog;
    std::unique_ptr<OEditorDialogSearch> searchDialog;
};

inline constexpr OAttr OEditorControl::embedded{0x1};
