// The editor's text document: the lines of the line store, one cursor, one
// marked block, override and block mode, a modified flag and a file name.
// It carries out every editing operation and reports each change through the
// edMsg notifications, which do nothing here and which a view overrides.
// Clipboard and file-name dialogue are reached only through virtual hooks, so
// the document has no dependence on the window system.
//
// The tree keeps, in every segment, the number of characters in its left
// subtree, so that the characters before any line are counted in one
// root-to-node walk.
#pragma once

#include "framework/core/OPoint.h"
#include "framework/editor/OEditorSegment.h"

#include <bitset>
#include <unordered_map>

// A piece handed out by the document's text splitter.
struct OEditorFilterLine {
    ULONG flags;
    LONG length;
    const char* text;
};

class OEditor : public OEditorAvlTree {
public:
    // Notification codes, the first argument of edMsg.
    static constexpr ULONG EDMSG_LOADED = 4;
    static constexpr ULONG EDMSG_MODIFIED = 6;           // new value; sent even while notifications are off
    static constexpr ULONG EDMSG_REDRAW = 0x200;         // lineCount
    static constexpr ULONG EDMSG_CURSOR = 0x300;         // column, line
    static constexpr ULONG EDMSG_CHAR_INSERTED = 0x1000; // column, line
    static constexpr ULONG EDMSG_CHAR_DELETED = 0x2000;  // line, column; sent even while notifications are off
    static constexpr ULONG EDMSG_LINE_INSERTED = 0x8000; // line
    static constexpr ULONG EDMSG_LINES_DELETED = 0x9000; // line, or first and last line
    static constexpr ULONG EDMSG_LINE_CHANGED = 0xA000;  // line and column; line alone: the last line was emptied
    static constexpr ULONG EDMSG_LINES_INSERTED = 0xB000;// first line, last line
    static constexpr ULONG EDMSG_MARK_CHANGED = 0x10000; // markStart, new markEnd, old markStart, old markEnd
    static constexpr ULONG EDMSG_MARK_RESET = 0x30000;   // old markStart, old markEnd
    static constexpr ULONG EDMSG_BLOCK_MODE = 0x40000;   // new block mode
    static constexpr ULONG EDMSG_WRAP_QUERY = 0x100000;  // ULONG* wrap on, LONG* wrap column

    // Commands of edCommand.
    static constexpr ULONG EDCMD_UP = 0x1000;
    static constexpr ULONG EDCMD_DOWN = 0x1100;
    static constexpr ULONG EDCMD_LEFT = 0x1200;
    static constexpr ULONG EDCMD_RIGHT = 0x1300;
    static constexpr ULONG EDCMD_HOME = 0x1400;
    static constexpr ULONG EDCMD_END = 0x1500;
    static constexpr ULONG EDCMD_DELETE = 0x1600;
    static constexpr ULONG EDCMD_BACKSPACE = 0x1700;
    static constexpr ULONG EDCMD_TAB = 0x1800;
    static constexpr ULONG EDCMD_WRAP = 0x1900;
    static constexpr ULONG EDCMD_HOTSTRING = 0x1A00;
    static constexpr ULONG EDCMD_CHAR = 0xFF00;

    // Flags of OEditorFilterLine.
    static constexpr ULONG EDFILTER_LINE_END = 0x1;
    static constexpr ULONG EDFILTER_LAST = 0x10000000;
    static constexpr ULONG EDFILTER_NOTHING = 0x20000000;

    // File-name dialogue codes of edFileMessage and the answers used.
    static constexpr ULONG EDFILE_ASK_NAME = 1;
    static constexpr ULONG EDFILE_EXISTS = 2;
    static constexpr ULONG EDFILE_CANNOT_WRITE = 3;
    static constexpr ULONG EDFILE_NAME_CHANGED = 4;
    static constexpr LONG EDFILE_ANSWER_CANCEL = 1;
    static constexpr LONG EDFILE_ANSWER_OTHER_NAME = 4;

    // Results of edStore.
    static constexpr ULONG EDSTORE_OK = 0;
    static constexpr ULONG EDSTORE_CANNOT_OPEN = 2;
    static constexpr ULONG EDSTORE_WRITE_FAULT = 29;

    // The cursor column never exceeds the longest line, so column arithmetic
    // cannot overflow.
    static constexpr LONG MAX_COLUMN = OEditorSegment::MAX_LENGTH;
    static constexpr size_t FILENAME_SIZE = 256;
    static constexpr const char* UNNAMED = "ohne Namen";
    // Longest search text in case-insensitive mode.
    static constexpr size_t MAX_PATTERN = 255;

    OEditor();
    ~OEditor() override;

    // Tree hooks: keep keyCorr and leftSize right across restructuring.
    void avlRotateRExtension(OEditorAvlNode* p, OEditorAvlNode* p1) override;
    void avlRotateLExtension(OEditorAvlNode* p, OEditorAvlNode* p1) override;
    void avlRotateLRExtension(OEditorAvlNode* p, OEditorAvlNode* p1, OEditorAvlNode* p2) override;
    void avlRotateRLExtension(OEditorAvlNode* p, OEditorAvlNode* p1, OEditorAvlNode* p2) override;
    void avlSymSuccExtension(OEditorAvlNode* p, OEditorAvlNode* q) override;

    // Line index.
    virtual OEditorAvlNode* avlSearchNode(ULONG key) const;
    virtual OEditorAvlNode* avlSearchNode(ULONG key, LONG offset) const;
    virtual OEditorSegment* edUpdateLeftSize(OEditorSegment* start, ULONG line, LONG offset, LONG delta);
    virtual LONG edCalcSizeToLine(ULONG line) const;
    virtual LONG edCalcBlockSize(ULONG first, ULONG last) const;
    virtual LONG edQueryLineLength(ULONG line) const;
    virtual ULONG edQueryLineText(ULONG line, ULONG max, char* buffer) const;

    virtual ULONG edCommand(ULONG command, char c);

    // Hooks for the outside world; a view overrides them.
    virtual void edCopyTextToClipbrd(const char* text);
    // Whether the clipboard took the text of the last edCopyTextToClipbrd;
    // a cut deletes only what the clipboard took. 1 here.
    virtual ULONG edQueryClipbrdTookText();
    // The clipboard's text in a block from editorAllocBlock, which the
    // document frees; null when there is none.
    virtual char* edQueryTextFromClipbrd();
    virtual LONG edFileMessage(ULONG code, LONG max, char* name);
    virtual void edMsg(ULONG code);
    virtual void edMsg(ULONG code, ULONG_PTR a);
    virtual void edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b);
    virtual void edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c);
    virtual void edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d);

    OEditorSegment* edQuerySegLine(ULONG line) const;
    // Destroys every line; the document is then empty (no line, cursor and
    // marks at (0, 0)) until a line is entered.
    ULONG avlDeleteTree();
    // Writes a consistency report of the line index to the file `path`.
    // 0, or 2 when the file cannot be created.
    ULONG edCheck(const char* path) const;

    // Cursor and modes.
    ULONG edSetCursorPos(ULONG column, ULONG line);
    ULONG edMoveCursorPos(LONG dx, LONG dy);
    ULONG edQueryCursorPos(OPoint* point) const;
    ULONG edSetOverrideMode(ULONG on);
    ULONG edQueryOverrideMode() const;
    ULONG edSetBlockMode(ULONG on);
    ULONG edQueryBlockMode() const;
    ULONG edQueryModified() const;
    ULONG edSetModified(ULONG on);
    ULONG edEnableMsg(ULONG on);
    ULONG edSetBackupOnSave(ULONG on);
    ULONG edQueryBackupOnSave() const;
    ULONG edQueryLineCount() const { return lineCount; }

    // Marking.
    ULONG edSetStartMark();
    ULONG edSetEndMark();
    ULONG edResetMarking();
    ULONG edIsMarked() const;
    ULONG edSelectAll();

    // Words.
    ULONG edSetWordSkipDelimiters(const char* set);
    ULONG edWordSkipLeft();
    ULONG edWordSkipRight();

    // Editing.
    ULONG edInsertChar(char c);
    ULONG edOverrideChar(char c);
    ULONG edDeleteChar();
    ULONG edInsertString(const char* s);
    ULONG edInsertString(LONG column, const char* s);
    ULONG edInsertString(LONG column, LONG count, const char* s);
    ULONG edInsertLine(OEditorSegment* seg);
    ULONG edAppendLine(OEditorSegment* seg);
    ULONG edDeleteLine();
    ULONG edDeleteLineSucc();
    ULONG edDeleteLine(ULONG succ);
    ULONG edSplitLine();
    ULONG edUnionLine();
    ULONG edNormLine();
    ULONG edInsertText(const char* text);
    ULONG edInsertText(ULONG length, const char* text);
    ULONG edExportText();
    ULONG edCutText();
    ULONG edDeleteText();

    // Text splitter.
    ULONG edInitFilter(const char* text);
    ULONG edInitFilter(const char* text, LONG length);
    ULONG edResetFilter();
    OEditorFilterLine edFilterGetNextLine();

    // Blocks and clipboard.
    ULONG edDeleteBlock();
    ULONG edCopyBlockClipbrd();
    ULONG edCutBlock();
    ULONG edPasteBlockClipbrd();
    ULONG edPasteBlock(const char* text);

    // Files.
    OEditor* edLoad(const char* name);
    ULONG edSave();
    ULONG edSaveAs();
    ULONG edStore();
    ULONG edQueryFilename(LONG max, char* buffer) const;
    ULONG edSetFilenameToUnnamed();

    // Search.
    ULONG edSearchStringDown(const char* text, ULONG fromStart, ULONG caseSensitive);
    ULONG edSearchStringUp(const char* text, ULONG fromStart, ULONG caseSensitive);
    ULONG edChangeAllDown(const char* text, const char* replacement, ULONG fromStart, ULONG caseSensitive);
    ULONG edChangeAllUp(const char* text, const char* replacement, ULONG fromStart, ULONG caseSensitive);

protected:
    // Scratch copy of a line for case-insensitive and backward search; grows
    // to the longest line searched.
    char* workBuffer = nullptr;
    size_t workBufferSize = 0;
    const char* filterText = nullptr;
    LONG filterPos = 0;
    LONG filterSize = 0;
    std::bitset<256> wordDelimiters;
    char fileName[FILENAME_SIZE] = {};
    ULONG lineCount = 0;
    OEditorSegment* currentSeg = nullptr;
    OPoint cursor;
    OPoint markStart;
    OPoint markEnd;
    LONG msgDisableCount = 0;
    bool msgEnabled = true;
    bool modified = false;
    bool charInputActive = false;
    bool blockMode = false;
    bool overrideMode = false;
    bool backupOnSave = false;

    // How the file is written back: as UTF-8 (it was valid UTF-8 that fits the
    // code page, or it is new) or byte for byte; the line end of lines that
    // carry none of their own; and a Ctrl-Z after the last line.
    bool utf8File = true;
    UCHAR defaultLineEnd = 0;
    bool eofMark = false;
    // Lines whose line end differs from defaultLineEnd (TXTFLT_EOL_ kinds).
    // Most files use one kind throughout, so this is usually empty.
    std::unordered_map<const OEditorSegment*, UCHAR> lineEnds;
    // The cursor line was changed while the cursor stood on it; its trailing
    // spaces are dropped when the cursor leaves it.
    bool cursorLineEdited = false;

    OEditorSegment* rootSeg() const { return static_cast<OEditorSegment*>(root); }

private:
    void notify(ULONG code);
    void notify(ULONG code, ULONG_PTR a);
    void notify(ULONG code, ULONG_PTR a, ULONG_PTR b);
    void notify(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d);

    OEditorSegment* findLine(ULONG line, LONG* offset) const;
    UCHAR lineEndOf(const OEditorSegment* s) const;
    void setLineEnd(const OEditorSegment* s, UCHAR kind);
    void enterLine(OEditorSegment* seg, ULONG line, OEditorSegment* before, OEditorSegment* after);
    void removeLine(ULONG line);
    void textChanged(ULONG line, LONG delta);
    void leaveLine();
    ULONG joinNextLine();
    ULONG putChar(ULONG (OEditorSegment::*put)(LONG, char), char c, bool inserted);
    OEditorSegment* nearbyLine(ULONG line) const;
    bool markingValid() const;
    void orderBlock(OPoint& from, OPoint& to) const;
    ULONG deleteRectangle(const OPoint& from, const OPoint& to);
    ULONG deleteStream(const OPoint& from, const OPoint& to);
    char* buildBlockText(size_t* size);
    bool copyBlock();
    ULONG wrapLine();
    ULONG typeCharacter(char c);
    bool isUnnamed() const;
    ULONG askForName();
    ULONG writeFile(int fd) const;
    bool findForward(const char* pattern, LONG length, bool caseSensitive, ULONG line, LONG column,
                     ULONG* foundLine, LONG* foundColumn);
    bool findBackward(const char* pattern, LONG length, bool caseSensitive, ULONG line, LONG column,
                      ULONG* foundLine, LONG* foundColumn);
    const char* foldedCopy(const char* text, LONG length);
    ULONG search(const char* text, ULONG fromStart, ULONG caseSensitive, bool backward);
    ULONG changeAll(const char* text, const char* replacement, ULONG fromStart, ULONG caseSensitive, bool backward);
};
