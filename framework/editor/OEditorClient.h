// The editor view: the window that shows and edits one document. It is the
// document itself (OEditor2), the receiver of the highlighting configuration
// and a client window with keyboard, pointer, scroll-bar and user-message
// handlers.
//
// The text lies on a plane: line 0 has its top edge at `planeTop` (window
// coordinates, y up), column 0 its left edge at `xOrigin`. Scrolling moves
// the plane. The lines in view are kept as screen lines (SCRSEG) with their
// highlighting states and character positions, so painting and hit-testing
// never measure text. Notifications from the document repaint as little as
// the change needs.
//
// The sources are in framework/editor/client/: model (construction,
// configuration, screen buffer), layout (coordinates, scrolling, sizes,
// fonts), paint, input (keys, pointer, timer) and notify (the document's
// notifications and hooks).
#pragma once

#include "framework/core/OCharEventHandler.h"
#include "framework/core/OClientEventHandler.h"
#include "framework/core/OClientWindow.h"
#include "framework/core/OPointerEventHandler.h"
#include "framework/core/OScrollbarEventHandler.h"
#include "framework/core/OUserEventHandler.h"
#include "framework/editor/EDITORGLOBALS.h"
#include "framework/editor/OEditor2.h"
#include "framework/editor/OHiliteConfig.h"
#include "framework/editor/SCRSEG.h"

#include <cstdint>
#include <memory>
#include <vector>

class OEditorPopupMenu;
class OFileDialog;
class OPaintPS;
class OPresentationSpace;
class OScrollbar;

class OEditorClient : public OClientWindow,
                      public OClientEventHandler,
                      public OCharEventHandler,
                      public OPointerEventHandler,
                      public OScrollbarEventHandler,
                      public OUserEventHandler,
                      public OHiliteConfig,
                      public OEditor2 {
public:
    static constexpr ULONG POPUP_MENU_ID = 10;
    static constexpr ULONG TIMER_MARK = 5;
    static constexpr ULONG TIMER_MARK_MS = 100;
    // Marks the whole line mp1 with the cursor at its start.
    static constexpr ULONG UM_MARK_LINE = 4097;
    // The view's own notification: repaint columns of a line (line, from
    // column, to column).
    static constexpr ULONG EDMSG_REPAINT_COLUMNS = 0x80000;
    // The smallest width of the text plane; it grows with the cursor.
    static constexpr LONG PLANE_WIDTH = 2000;
    static constexpr const char* DEFAULT_FONT = "8.Courier";
    static constexpr size_t FONT_NAME_SIZE = 64;
    // movePlane: set the scroll bars afterwards.
    static constexpr ULONG MOVE_UPDATE_BARS = 1;
    // Texts of the resource module.
    static constexpr ULONG MSG_CAPTION = 1;
    static constexpr ULONG MSG_CANNOT_WRITE = 4;
    static constexpr ULONG MSG_FILE_EXISTS = 5;
    // The view's answer to the file-name question: a name was chosen.
    static constexpr LONG EDFILE_ANSWER_CHOSEN = 5;
    static constexpr ULONG STR_INSERT = 10;
    static constexpr ULONG STR_OVERRIDE = 11;
    static constexpr ULONG STR_BLOCK_ON = 12;
    static constexpr ULONG STR_BLOCK_OFF = 13;
    // Commands the view sends to its owner (the editor control).
    static constexpr USHORT CMD_PASTE = 1;
    static constexpr USHORT CMD_COPY = 3;
    static constexpr USHORT CMD_CUT = 4;
    static constexpr USHORT CMD_SAVE = 5;
    static constexpr USHORT CMD_SELECT_ALL = 8;
    static constexpr USHORT CMD_SEARCH = 9;
    static constexpr USHORT CMD_HOTSTRING = 13;

    OEditorClient(ULONG id, OWindow* owner, OScrollbar* hScroll, OScrollbar* vScroll, const OModuleHandle& resources,
                  EDITORGLOBALS* globals);
    ~OEditorClient() override;

    OEditorClient(const OEditorClient&) = delete;
    OEditorClient& operator=(const OEditorClient&) = delete;

    void loadFile(const char* name);
    void setFileDialog(OFileDialog* dialog) { fileDialog = dialog; }
    OFileDialog* queryFileDialog() const { return fileDialog; }
    // Reads a highlighting configuration (the result of reading is ignored),
    // points every screen line at the tables in effect and repaints.
    void loadSyntaxHiliteStateTable(const char* text);
    // Fresh automaton tables for `states` states; every screen line is
    // pointed at them (or at none when they could not be made).
    ULONG initStateTable(ULONG states);

    // Configuration receivers.
    void cfgMsgState(ULONG state, const OColor& text, const OColor& background) override;
    void cfgMsgTransition(LONG from, char* set, LONG to, LONG advance) override;
    void cfgMsgMark(const OColor& text, const OColor& background) override;
    void cfgMsgBack(const OColor& background) override;
    void cfgMsgHotStringTable(char* data, LONG count, char* startChars, char* stopChars) override;

    // "8.Courier" and the like; the character boxes are measured again.
    void selectNewFont(const char* font);
    const char* queryFont() const { return fontName; }

    // Automatic line break: at a column (above 0) or at the window's edge.
    void editSetWrap(ULONG on, LONG column);
    void editQueryWrap(ULONG* atWindowEdge, ULONG* atColumn, LONG* column) const;
    ULONG editPageDn();
    ULONG editPageUp();
    ULONG queryLinesVisible() const;

    // Move the plane by pels, clipped so that it never leaves the window;
    // 1 when something moved. The pointer form reports what moved.
    ULONG movePlane(LONG dx, LONG dy, ULONG flags);
    ULONG movePlane(LONG* dx, LONG* dy, ULONG flags);

    // Screen buffer.
    void updateScreenBuffer();
    void insertLineScreenBuffer(LONG line);
    void insertLineScreenBuffer(LONG first, LONG last);
    void deleteLineScreenBuffer(LONG line);
    void deleteLineScreenBuffer(LONG first, LONG last);
    void insertPictureVert(LONG first, LONG last);
    void deletePictureVert(LONG first, LONG last);

    // Painting helpers: `count` characters of a screen line from `column`;
    // the area right of the text from one column to another.
    void drawLine(OPresentationSpace& ps, const ORect& rect, LONG y, const SCRSEG* line, LONG column, LONG count,
                  const OColor& text, const OColor& background);
    void drawSpace(OPresentationSpace& ps, const ORect& rect, LONG y, const SCRSEG* line, LONG fromColumn,
                   LONG toColumn, ULONG marked, const OColor& markBackground, const OColor& background);

    // The window point of the cursor (lower left of its bar).
    OPoint mapCursorToWindowPoint();
    // 1 and column and line (x and y of the point) under a window point; 0
    // when the point lies outside the window. Below the last line the last
    // line counts.
    ULONG mapWindowPointToCursor(OPoint& point);
    void adjustCursor();
    void computeCharBoxes(OPresentationSpace& ps);

    // Document hooks.
    void edCopyTextToClipbrd(const char* text) override;
    ULONG edQueryClipbrdTookText() override;
    char* edQueryTextFromClipbrd() override;
    LONG edFileMessage(ULONG code, LONG max, char* name) override;
    void edMsg(ULONG code) override;
    void edMsg(ULONG code, ULONG_PTR a) override;
    void edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b) override;
    void edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c) override;
    void edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d) override;
    // The corners of the marked block (start, then the moving end); false
    // when nothing is marked.
    bool queryMarking(OPoint* start, OPoint* end) const;
    // Whether the clipboard took the text of the last copy.
    bool queryClipboardTookText() const { return clipboardTookText; }

    // Client events.
    ULONG evSize(OSize& newSize, OSize& oldSize) override;
    ULONG evPaint() override;
    ULONG evSetFocus(ULONG gaining) override;
    ULONG evTimer(USHORT id) override;
    ULONG evUser(const OMsg& msg) override;
    // Keys.
    void keyDown(OCharEvent& event) override;
    void charKeyDown(OCharEvent& event) override;
    void virtualKeyDown(OCharEvent& event) override;
    // Pointer.
    void evButton1Down(OMouseEvent& event) override;
    void evButton1DblClk(OMouseEvent& event) override;
    void evButton1Up(OMouseEvent& event) override;
    void evButton2Click(OMouseEvent& event) override;
    void evButton3Down(OMouseEvent& event) override;
    void evPointerMove(OMouseEvent& event) override;
    // Scroll bars.
    ULONG evHScrollLineLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollLineRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderTrack(OScrollbar* bar, LONG pos) override;

    // Read-outs for owners and tests.
    OEditorPopupMenu* queryPopupMenu() const { return popupMenu.get(); }
    LONG queryLineHeight() const { return lineHeight; }
    LONG queryCharWidth(unsigned char c) const { return charWidths[c]; }
    LONG queryXOrigin() const { return xOrigin; }
    LONG queryXExtent() const { return xExtent; }
    int64_t queryPlaneTop() const { return planeTop; }
    int64_t queryPlaneBottom() const { return planeBottom; }
    LONG queryFirstVisibleLine() const;
    // Window rows of a line: its bottom edge (the top is one line higher).
    int64_t lineBottom(LONG line) const { return planeTop - static_cast<int64_t>(line + 1) * lineHeight; }
    // Window x of a column of a line (the line need not be in view).
    int64_t columnX(LONG line, LONG column) const;
    LONG queryScreenLineCapacity() const { return static_cast<LONG>(screenLines.size()); }
    const SCRSEG* queryScreenLine(LONG line) const;
    bool isDeadKeyPending() const { return deadKeyPending; }

protected:
    OColor stateTextColour(unsigned char state) const { return stateText[state]; }
    OColor stateBackColour(unsigned char state) const { return stateBackground[state]; }

private:
    // model.cpp
    void pointScreenLines();
    void recolourScreenLines();
    void ensureScreenLines(LONG count);
    void assignScreenLine(SCRSEG* line, const OEditorSegment* text);
    SCRSEG* bufferedLine(LONG line) const;
    void refreshLine(LONG line, LONG* firstChanged);
    void clearScreenBuffer();
    void truncateScreenBuffer(LONG line);

    // layout.cpp
    LONG spaceWidth() const { return charWidths[static_cast<unsigned char>(' ')]; }
    void setPlaneTop(int64_t top);
    int64_t neededPlaneWidth() const;
    void updateExtent();
    int64_t fillShift() const;
    void fillBelowLastLine();
    void updateScrollbars();
    void scrollTo(int64_t newPlaneTop);
    void bringCursorIntoView(LONG column, LONG line);
    int64_t cursorPlaneX() const;

    // paint.cpp
    void paintLine(OPresentationSpace& ps, const ORect& rect, LONG line);
    void invalidateColumns(LONG line, int64_t fromX, int64_t toX);
    void invalidateLines(LONG first, LONG last);
    void invalidateMarkChange(const OPoint* start, const OPoint* newEnd, const OPoint* oldStart,
                              const OPoint* oldEnd);

    // input.cpp
    bool handleVirtualKey(OCharEvent& event);
    void typeCharacter(OCharEvent& event);
    void typeDeadKey(OCharEvent& event);
    void takeQueuedPresses(const OCharEvent& first);
    void sendCommandToOwner(USHORT command);
    void setStateField(OWindow* field, ULONG stringId);
    bool pointerPosition(OPoint& window) const;

    // notify.cpp
    void scrollRowsBelow(LONG line, int64_t dy);
    void cursorMoved(LONG column, LONG line);
    void lineChanged(LONG line, LONG column);
    void answerWrapQuery(ULONG* on, LONG* column) const;
    LONG askForFileName(LONG max, char* name);

    std::unique_ptr<OEditorPopupMenu> popupMenu;
    OFileDialog* fileDialog = nullptr;
    OScrollbar* hScroll = nullptr;
    OScrollbar* vScroll = nullptr;
    OModuleHandle resources;
    EDITORGLOBALS* globals = nullptr;

    LONG xOrigin = 0;
    LONG xExtent = PLANE_WIDTH;
    int64_t planeTop = 0;
    int64_t planeBottom = 0;
    LONG windowWidth = 0;
    LONG windowHeight = 0;
    LONG lineHeight = 1;
    LONG baseline = 0;  // from a line's bottom edge up to the text's baseline
    LONG charWidths[256] = {};
    char fontName[FONT_NAME_SIZE] = {};

    // The screen lines (as many as the window can show) and, for the i-th
    // buffered document line, the index of its screen line.
    std::vector<std::unique_ptr<SCRSEG>> screenLines;
    std::vector<LONG> lineSlot;
    LONG firstScreenLine = -1;
    LONG lastScreenLine = -1;
    LONG screenLineCount = 0;

    bool wrapOn = false;
    LONG wrapColumn = 0;
    bool dragging = false;
    bool deadKeyPending = false;
    char deadKeyChar = 0;  // 0: the system composes; nothing was typed for the dead key
    bool focused = false;
    bool clipboardTookText = false;
};
