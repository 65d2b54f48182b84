// The document's notifications, answered with the least repainting the
// change needs, and the document's hooks: clipboard and file names.
#include "framework/editor/OEditorClient.h"

#include "framework/editor/EditorPlatform.h"
#include "framework/editor/client/viewlogic.h"
#include "framework/graphics/OClipboard.h"
#include "framework/services/OFileDialog.h"
#include "platform/api/clipboard.h"
#include "platform/api/ctl.h"
#include "platform/api/dos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

LONG asLong(ULONG_PTR v)
{
    return static_cast<LONG>(static_cast<ULONG>(v));
}

const OPoint* asPoint(ULONG_PTR v)
{
    return reinterpret_cast<const OPoint*>(v);
}

} // namespace

void OEditorClient::edMsg(ULONG code)
{
    if (code == EDMSG_LOADED) {
        xOrigin = 0;
        setPlaneTop(windowHeight);
        updateExtent();
        clearScreenBuffer();
        invalidate();
        updateScrollbars();
        adjustCursor();
    }
}

void OEditorClient::edMsg(ULONG code, ULONG_PTR a)
{
    switch (code) {
    case EDMSG_MODIFIED:
        if (globals && globals->modifiedField)
            globals->modifiedField->setText(a ? " *" : "");
        break;
    case EDMSG_REDRAW:
        setPlaneTop(planeTop);
        clearScreenBuffer();
        invalidate();
        fillBelowLastLine();
        updateScrollbars();
        break;
    case EDMSG_LINE_INSERTED:
        insertLineScreenBuffer(asLong(a));
        insertPictureVert(asLong(a), asLong(a));
        break;
    case EDMSG_LINES_DELETED:
        deleteLineScreenBuffer(asLong(a));
        deletePictureVert(asLong(a), asLong(a));
        break;
    case EDMSG_LINE_CHANGED:
        // The last line was emptied instead of removed.
        DosBeep(2000, 25);
        lineChanged(asLong(a), 0);
        break;
    case EDMSG_BLOCK_MODE:
        if (edIsMarked())
            invalidateLines(markStart.y, markEnd.y);
        break;
    default:
        break;
    }
}

void OEditorClient::edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b)
{
    switch (code) {
    case EDMSG_CURSOR:
        cursorMoved(asLong(a), asLong(b));
        break;
    case EDMSG_CHAR_INSERTED: {
        LONG column = asLong(a), line = asLong(b);
        LONG first = column;
        refreshLine(line, &first);
        invalidateColumns(line, columnX(line, first), columnX(line, edQueryLineLength(static_cast<ULONG>(line))));
        updateExtent();
        break;
    }
    case EDMSG_CHAR_DELETED: {
        LONG line = asLong(a), column = asLong(b);
        int64_t oldEnd = windowWidth;
        if (const SCRSEG* s = bufferedLine(line))
            oldEnd = columnX(line, s->length);
        LONG first = column;
        refreshLine(line, &first);
        invalidateColumns(line, columnX(line, first), oldEnd);
        // Sent also within a batch of changes; only outside one is the
        // window consistent enough to paint at once.
        if (msgEnabled) {
            WinUpdateWindow(hwnd_);
            cursorMoved(cursor.x, cursor.y);
        }
        break;
    }
    case EDMSG_LINES_INSERTED:
        insertLineScreenBuffer(asLong(a), asLong(b));
        insertPictureVert(asLong(a), asLong(b));
        break;
    case EDMSG_LINES_DELETED:
        deleteLineScreenBuffer(asLong(a), asLong(b));
        deletePictureVert(asLong(a), asLong(b));
        break;
    case EDMSG_LINE_CHANGED:
        lineChanged(asLong(a), asLong(b));
        break;
    case EDMSG_MARK_RESET:
        if (asPoint(a) && asPoint(b)) {
            if (blockMode)
                invalidateMarkChange(asPoint(a), asPoint(b), asPoint(a), asPoint(b));
            else
                invalidateLines(asPoint(a)->y, asPoint(b)->y);
        }
        break;
    case EDMSG_WRAP_QUERY:
        answerWrapQuery(reinterpret_cast<ULONG*>(a), reinterpret_cast<LONG*>(b));
        break;
    default:
        break;
    }
}

void OEditorClient::edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c)
{
    if (code == EDMSG_REPAINT_COLUMNS) {
        LONG line = asLong(a);
        invalidateColumns(line, columnX(line, asLong(b)), columnX(line, asLong(c)));
    }
}

void OEditorClient::edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d)
{
    if (code == EDMSG_MARK_CHANGED)
        invalidateMarkChange(asPoint(a), asPoint(b), asPoint(c), asPoint(d));
}

// The cursor moved: its line comes into view, the plane follows it
// sideways, the text cursor goes there and the state line shows it.
void OEditorClient::cursorMoved(LONG column, LONG line)
{
    bringCursorIntoView(column, line);
    adjustCursor();
    if (globals && globals->positionField) {
        char text[32];
        std::snprintf(text, sizeof text, "%i:%i", static_cast<int>(line) + 1, static_cast<int>(column) + 1);
        globals->positionField->setText(text);
    }
}

// The line changed from `column` on; from its left edge for column 0.
void OEditorClient::lineChanged(LONG line, LONG column)
{
    LONG first = column;
    refreshLine(line, &first);
    invalidateColumns(line, first == 0 ? 0 : columnX(line, first), windowWidth);
}

// The document asks before every typed character whether to break the
// line. At a column the document decides; at the window's edge the answer
// says that a break is due once the cursor has reached the edge of the
// unscrolled window.
void OEditorClient::answerWrapQuery(ULONG* on, LONG* column) const
{
    if (!on || !column || !wrapOn)
        return;
    if (wrapColumn > 0) {
        *on = 1;
        *column = wrapColumn;
        return;
    }
    if (cursorPlaneX() >= windowWidth) {
        *on = 1;
        *column = 0;
    }
}

// ---------------------------------------------------------------------------
// Lines inserted and deleted: the plane keeps what is shown above the
// change; the window contents below it move.

// The window contents below the top edge of `line` move by dy pels (up for
// a positive dy); what they uncover is painted anew.
void OEditorClient::scrollRowsBelow(LONG line, int64_t dy)
{
    int64_t top = std::min<int64_t>(planeTop - static_cast<int64_t>(line) * lineHeight, windowHeight);
    if (top <= 0 || dy == 0)
        return;
    ORect below(0, 0, windowWidth, static_cast<LONG>(top));
    if (std::llabs(dy) >= top)
        invalidate(below, FALSE);
    else
        scroll(0, static_cast<LONG>(dy), below);
}

void OEditorClient::insertPictureVert(LONG first, LONG last)
{
    if (last < first)
        return;
    int64_t n = static_cast<int64_t>(last - first) + 1;
    LONG topLine = queryFirstVisibleLine();
    setPlaneTop(planeTop);
    if (first < topLine)
        setPlaneTop(planeTop + n * lineHeight);
    else
        scrollRowsBelow(first, -n * lineHeight);
    updateScrollbars();
}

void OEditorClient::deletePictureVert(LONG first, LONG last)
{
    if (last < first)
        return;
    int64_t n = static_cast<int64_t>(last - first) + 1;
    LONG topLine = queryFirstVisibleLine();
    setPlaneTop(planeTop);
    int64_t above = std::max<int64_t>(0, std::min<int64_t>(last, static_cast<int64_t>(topLine) - 1) - first + 1);
    int64_t inside = n - above;
    if (above > 0)
        setPlaneTop(planeTop - above * lineHeight);
    if (above > 0 && inside > 0)
        invalidate();
    else if (inside > 0)
        scrollRowsBelow(first, inside * lineHeight);
    fillBelowLastLine();
    updateScrollbars();
}

// ---------------------------------------------------------------------------
// Hooks

// The clipboard copies the text (the document frees its own); whether it
// took it decides whether a cut may delete the block.
void OEditorClient::edCopyTextToClipbrd(const char* text)
{
    clipboardTookText = false;
    OClipboard clipboard(*this);
    if (!clipboard.open())
        return;
    clipboard.empty();
    clipboardTookText = clipboard.setData(text) != 0;
    clipboard.close();
}

ULONG OEditorClient::edQueryClipbrdTookText()
{
    return clipboardTookText ? 1 : 0;
}

// A copy of the clipboard's text in a block of the editor's allocator, which
// the document frees; null without text.
char* OEditorClient::edQueryTextFromClipbrd()
{
    HAB hab = WinQueryAnchorBlock(hwnd_);
    if (!WinOpenClipbrd(hab))
        return nullptr;
    char* copy = nullptr;
    if (const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT))) {
        size_t length = std::strlen(text);
        copy = static_cast<char*>(editorAllocBlock(length + 1));
        if (copy)
            std::memcpy(copy, text, length + 1);
    }
    WinCloseClipbrd(hab);
    return copy;
}

LONG OEditorClient::edFileMessage(ULONG code, LONG max, char* name)
{
    switch (code) {
    case EDFILE_ASK_NAME:
        return askForFileName(max, name);
    case EDFILE_EXISTS:
        return warningBoxYesNo(MSG_CAPTION, MSG_FILE_EXISTS, resources) == MBID_YES ? 3 : EDFILE_ANSWER_OTHER_NAME;
    case EDFILE_CANNOT_WRITE:
        warningBoxOK(MSG_CAPTION, MSG_CANNOT_WRITE, resources);
        return 0;
    case EDFILE_NAME_CHANGED: {
        // The frame two levels up (frame, control, view) shows the name;
        // any other window keeps its text.
        HWND frame = WinQueryWindow(WinQueryWindow(hwnd_, QW_PARENT), QW_PARENT);
        char cls[8] = {};
        if (name && frame && WinQueryClassName(frame, sizeof cls, cls) && std::strcmp(cls, "#1") == 0) {
            if (OWindow* object = windowFromWindowHandle(frame))
                object->setWindowTitleFilename(name);
            else
                WinSetWindowText(frame, shortenTitle(name).c_str());
        }
        return 0;
    }
    default:
        return -1;
    }
}

// The name to save under, from the file dialog: it starts with the
// present name in the present name's directory (a name too long for the
// dialog's filter field is left out); a chosen name without an extension
// gets ".tex" when that fits. Without a file dialog, and when the chosen
// name does not fit the buffer, the question counts as cancelled.
LONG OEditorClient::askForFileName(LONG max, char* name)
{
    if (!fileDialog || !name || max <= 0)
        return EDFILE_ANSWER_CANCEL;
    char title[] = "Sichern - Dateiname";
    fileDialog->setTitle(title);
    std::string present(name);
    size_t slash = present.rfind('/');
    std::string file = slash == std::string::npos ? present : present.substr(slash + 1);
    if (slash != std::string::npos) {
        std::string directory = present.substr(0, slash + 1);
        fileDialog->setPath(directory.data());
    }
    char anyFile[] = "*.*";
    if (!file.empty() && file.size() < OFileDialog::FILTER_SIZE)
        fileDialog->setFilter(file.data());
    else
        fileDialog->setFilter(anyFile);
    if (fileDialog->displayDialog() != 1 || !fileDialog->queryFullFile(max, name))
        return EDFILE_ANSWER_CANCEL;
    size_t length = std::strlen(name);
    const char* chosenFile = std::strrchr(name, '/');
    chosenFile = chosenFile ? chosenFile + 1 : name;
    if (!std::strchr(chosenFile, '.') && length + 4 < static_cast<size_t>(max))
        std::memcpy(name + length, ".tex", 5);
    return EDFILE_ANSWER_CHOSEN;
}
