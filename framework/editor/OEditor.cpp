/*
 * Holds a text document as line segments that live both in a balanced tree keyed by line number
 * and in a doubly linked list, and builds cursor movement, marking, editing, block clipboard work
 * and typed commands on them. Each tree node carries a key correction, so inserting or removing a
 * line shifts every later line number with one avlUpdateCorr call. Each node also carries
 * leftSize, the summed text length of its left subtree, from which the size of any run of lines is
 * computed; the rotation hooks keep both values in step. currentSeg follows the cursor line so
 * that its neighbours are reached through the list instead of a tree search. Line ends that differ
 * from the document default live in a side map keyed by segment. Observers hear of changes through
 * edMsg, which notify calls only while messages are enabled; compound operations switch messages
 * off and send summary notices afterwards.
 */
#include "framework/editor/OEditor.h"

#include "framework/editor/EditorPlatform.h"
#include "framework/editor/TxtFilter.h"
#include "platform/api/dos.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Nodes are entered into this tree through enterLine as OEditorSegment objects, and this downcast
// relies on that.
OEditorSegment* seg(OEditorAvlNode* node)
{
    return static_cast<OEditorSegment*>(node);
}

LONG wrapAdd(LONG a, LONG b)
{
    // The sum is taken in unsigned arithmetic so that combining key corrections wraps modulo 2^32
    // rather than overflowing a signed value.
    return static_cast<LONG>(static_cast<ULONG>(a) + static_cast<ULONG>(b));
}

LONG wrapSub(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<ULONG>(a) - static_cast<ULONG>(b));
}

LONG capColumn(int64_t column)
{
    // Takes a 64-bit value so that sums such as cursor.x + dx cannot overflow before clamping; for
    // example, 0 + (-1) gives -1, which becomes 0.
    if (column < 0)
        return 0;
    return column > OEditor::MAX_COLUMN ? OEditor::MAX_COLUMN : static_cast<LONG>(column);
}

bool samePoint(const OPoint& a, const OPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

ULONG_PTR arg(LONG value)
{
    // Goes through ULONG so a negative value is passed as its 32-bit pattern and is not
    // sign-extended: -1 arrives as 0xFFFFFFFF.
    return static_cast<ULONG>(value);
}

ULONG_PTR arg(const void* p)
{
    return reinterpret_cast<ULONG_PTR>(p);
}

// Frequency and duration handed to DosBeep when a block's text cannot be built for the clipboard.
constexpr ULONG BEEP_FREQUENCY = 880;
constexpr ULONG BEEP_DURATION = 50;

} // namespace

// ---------------------------------------------------------------------------
// Construction

OEditor::OEditor()
{
    // When the allocation fails the size is set to 0, so the size never claims memory that is not
    // there.
    workBufferSize = 4096;
    workBuffer = static_cast<char*>(std::malloc(workBufferSize));
    if (!workBuffer)
        workBufferSize = 0;
    std::snprintf(fileName, sizeof fileName, "%s", UNNAMED);
    defaultLineEnd = TXTFLT_EOL_LF;
    // The document starts with one empty line, entered with messages off so that no line-inserted
    // notice is sent.
    edEnableMsg(0);
    edInsertLine(new OEditorSegment);
    edEnableMsg(1);
    // edInsertLine marked the document modified; a freshly built document is not.
    edSetModified(0);
    // With a null set, only the space counts as a word delimiter.
    edSetWordSkipDelimiters(nullptr);
}

OEditor::~OEditor()
{
    std::free(workBuffer);
    // avlDeleteTree also clears the line-end map and resets the cursor state.
    avlDeleteTree();
}

// ---------------------------------------------------------------------------
// Tree hooks

void OEditor::avlRotateRExtension(OEditorAvlNode* pn, OEditorAvlNode* p1n)
{
    // The offset in findLine changes only when a walk steps right, so a node's keyCorr applies to
    // its own key and to its right subtree. After the rotation p sits right of p1 and inherits
    // p1's correction, so p subtracts it. p's new left subtree is p1's old right one, so p loses
    // p1's left size and p1's length.
    if (!p1n)
        return;
    OEditorSegment* p = seg(pn);
    OEditorSegment* p1 = seg(p1n);
    p->keyCorr = wrapSub(p->keyCorr, p1->keyCorr);
    p->leftSize -= p1->leftSize + p1->length;
}

void OEditor::avlRotateLExtension(OEditorAvlNode* pn, OEditorAvlNode* p1n)
{
    // p1 was right of p and inherited p's correction; once p hangs to its left it no longer does,
    // so p1 absorbs that correction. p and p's left subtree now lie in p1's left subtree, which
    // adds them to p1's leftSize.
    if (!p1n)
        return;
    OEditorSegment* p = seg(pn);
    OEditorSegment* p1 = seg(p1n);
    p1->keyCorr = wrapAdd(p1->keyCorr, p->keyCorr);
    p1->leftSize += p->leftSize + p->length;
}

void OEditor::avlRotateLRExtension(OEditorAvlNode* pn, OEditorAvlNode* p1n, OEditorAvlNode* p2n)
{
    // p2, the right child of p1, which is the left child of p, becomes the subtree root with p1 on
    // its left and p on its right. p keeps only p2's old right subtree as its left, so it loses
    // p1, p1's left subtree, p2 and p2's left subtree. p2's new left subtree is all of p1, and
    // p2's old left subtree moves to become p1's right subtree.
    OEditorSegment* p = seg(pn);
    OEditorSegment* p1 = seg(p1n);
    OEditorSegment* p2 = seg(p2n);
    p2->keyCorr = wrapAdd(p2->keyCorr, p1->keyCorr);
    p->keyCorr = wrapSub(p->keyCorr, p2->keyCorr);
    p->leftSize -= p1->length + p1->leftSize + p2->length + p2->leftSize;
    p2->leftSize += p1->length + p1->leftSize;
}

void OEditor::avlRotateRLExtension(OEditorAvlNode* pn, OEditorAvlNode* p1n, OEditorAvlNode* p2n)
{
    // This mirrors the left-right case: p2, the left child of p1, which is the right child of p,
    // rises. p1 keeps only p2's right subtree on its left, and p2 gains p and p's left subtree as
    // its new left side.
    OEditorSegment* p = seg(pn);
    OEditorSegment* p1 = seg(p1n);
    OEditorSegment* p2 = seg(p2n);
    p1->keyCorr = wrapSub(p1->keyCorr, p2->keyCorr);
    p2->keyCorr = wrapAdd(p2->keyCorr, p->keyCorr);
    p1->leftSize -= p2->leftSize + p2->length;
    p2->leftSize += p->length + p->leftSize;
}

// q is about to stand in p's place: it takes p's correction and left size,
// folds its own correction into its key and hands it to the right subtree
// that takes q's old place.
void OEditor::avlSymSuccExtension(OEditorAvlNode* pn, OEditorAvlNode* qn)
{
    if (!qn)
        return;
    OEditorSegment* p = seg(pn);
    OEditorSegment* q = seg(qn);
    if (q->right)
        seg(q->right)->keyCorr = wrapAdd(seg(q->right)->keyCorr, q->keyCorr);
    q->key += static_cast<ULONG>(q->keyCorr);
    q->keyCorr = p->keyCorr;
    q->leftSize = p->leftSize;
}

// ---------------------------------------------------------------------------
// Line index

OEditorAvlNode* OEditor::avlSearchNode(ULONG key) const
{
    return OEditorAvlTree::avlSearchNode(key);
}

OEditorAvlNode* OEditor::avlSearchNode(ULONG key, LONG offset) const
{
    return OEditorAvlTree::avlSearchNode(key, offset);
}

OEditorSegment* OEditor::edQuerySegLine(ULONG line) const
{
    // Searches from the root with offset 0 and returns null when no line has that number.
    return seg(avlSearchNode(line, 0));
}

// The segment of a line and the offset valid at its node.
OEditorSegment* OEditor::findLine(ULONG line, LONG* offset) const
{
    // The offset returned is the one that applies at the found node, which removeLine needs in
    // order to walk on into that node's right subtree; when the line is absent the result is null.
    LONG off = 0;
    OEditorSegment* p = rootSeg();
    while (p) {
        ULONG key = p->avlQueryKey(off);
        if (line == key)
            break;
        if (line < key) {
            p = seg(p->left);
        } else {
            off = p->avlCalcOffsetRight(off);
            p = seg(p->right);
        }
    }
    *offset = off;
    return p;
}

OEditorSegment* OEditor::edUpdateLeftSize(OEditorSegment* start, ULONG line, LONG offset, LONG delta)
{
    // Every node whose key is greater than line has the line in its left subtree and gains delta
    // in leftSize. The walk stops at the line's own node, whose leftSize does not count itself, or
    // at a null child. It returns the last node visited.
    OEditorSegment* last = nullptr;
    OEditorSegment* p = start;
    while (p) {
        last = p;
        ULONG key = p->avlQueryKey(offset);
        if (line == key)
            break;
        if (line < key) {
            p->leftSize += delta;
            p = seg(p->left);
        } else {
            offset = p->avlCalcOffsetRight(offset);
            p = seg(p->right);
        }
    }
    return last;
}

LONG OEditor::edCalcSizeToLine(ULONG line) const
{
    LONG size = 0;
    LONG offset = 0;
    OEditorSegment* p = rootSeg();
    while (p) {
        ULONG key = p->avlQueryKey(offset);
        if (line < key) {
            p = seg(p->left);
            continue;
        }
        size += p->length + p->leftSize;
        if (line == key)
            break;
        offset = p->avlCalcOffsetRight(offset);
        p = seg(p->right);
    }
    return size;
}

LONG OEditor::edCalcBlockSize(ULONG first, ULONG last) const
{
    if (last < first)
        return 0;
    // The sum of lengths from first to last inclusive: with lengths 3, 4 and 5, the block from 1
    // to 2 is 12 - 7 + 4 = 9.
    return edCalcSizeToLine(last) - edCalcSizeToLine(first) + edQueryLineLength(first);
}

LONG OEditor::edQueryLineLength(ULONG line) const
{
    OEditorSegment* s = edQuerySegLine(line);
    return s ? s->length : 0;
}

ULONG OEditor::edQueryLineText(ULONG line, ULONG max, char* buffer) const
{
    // 0xFFFF signals a line that does not exist; otherwise the segment's export result is
    // returned, with max clamped to the LONG range.
    if (line >= lineCount)
        return 0xFFFF;
    OEditorSegment* s = edQuerySegLine(line);
    if (!s)
        return 0xFFFF;
    return s->edSegExportString(max > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(max), buffer);
}

// Enters seg as line `line`: the present lines from `line` on move down by
// one. It is linked before `before` or after `after` in the list.
void OEditor::enterLine(OEditorSegment* s, ULONG line, OEditorSegment* before, OEditorSegment* after)
{
    // The new key is set first and the existing keys from line on are shifted up by one, so the
    // tree keeps distinct keys.
    s->avlSetKey(line);
    avlUpdateCorr(line, 0, 1);
    // No node carries the key now, so the walk ends where the new leaf goes
    // and credits exactly its future ancestors.
    edUpdateLeftSize(rootSeg(), line, 0, s->length);
    // Sizes are credited before insertion, so the rotation hooks that run during avlInsertNode
    // work on consistent leftSize values.
    avlInsertNode(s, 0);
    if (before)
        before->edSegLinkPredSeg(s);
    else if (after)
        after->edSegLinkSuccSeg(s);
}

// Removes and destroys line `line`; a line after it must exist.
void OEditor::removeLine(ULONG line)
{
    LONG offset;
    OEditorSegment* s = findLine(line, &offset);
    edUpdateLeftSize(rootSeg(), line, 0, -s->length);
    // The successor will move into this node's place: the nodes between them
    // lose it from their left subtrees.
    if (s->left && s->right)
        edUpdateLeftSize(seg(s->right), line + 1, s->avlCalcOffsetRight(offset), -s->succ->length);
    // The tree entry goes first; then every key after the removed line moves down by one, and the
    // segment's line end entry is dropped before it is freed.
    avlDeleteNode(line, 0);
    avlUpdateCorr(line + 1, 0, -1);
    lineEnds.erase(s);
    delete s;
}

ULONG OEditor::avlDeleteTree()
{
    lineEnds.clear();
    // Nothing may point into the destroyed lines: the document is empty.
    lineCount = 0;
    currentSeg = nullptr;
    cursor = markStart = markEnd = OPoint(0, 0);
    cursorLineEdited = false;
    return OEditorAvlTree::avlDeleteTree();
}

// TXTFLT_EOL_NONE stands for the document's usual line end.
UCHAR OEditor::lineEndOf(const OEditorSegment* s) const
{
    // Most documents use one line end throughout, so the empty map answers without a lookup.
    if (lineEnds.empty())
        return TXTFLT_EOL_NONE;
    auto it = lineEnds.find(s);
    return it == lineEnds.end() ? TXTFLT_EOL_NONE : it->second;
}

void OEditor::setLineEnd(const OEditorSegment* s, UCHAR kind)
{
    // The map stores only exceptions: setting the default kind, or TXTFLT_EOL_NONE, removes the
    // entry.
    if (kind == TXTFLT_EOL_NONE || kind == defaultLineEnd)
        lineEnds.erase(s);
    else
        lineEnds[s] = kind;
}

// After the text of `line` changed by delta characters.
void OEditor::textChanged(ULONG line, LONG delta)
{
    // Keeps the ancestors' leftSize in step with the new length; marking the cursor line as edited
    // makes leaveLine normalize it when the cursor moves away.
    if (delta != 0)
        edUpdateLeftSize(rootSeg(), line, 0, delta);
    if (static_cast<LONG>(line) == cursor.y)
        cursorLineEdited = true;
    edSetModified(1);
}

// A line next to the cursor line is reached through the list.
OEditorSegment* OEditor::nearbyLine(ULONG line) const
{
    // The comparisons use the current cursor.y, so callers must call this before moving the cursor
    // to the new line.
    if (currentSeg) {
        if (static_cast<LONG>(line) == cursor.y)
            return currentSeg;
        if (static_cast<LONG>(line) == cursor.y + 1)
            return currentSeg->succ;
        if (static_cast<LONG>(line) == cursor.y - 1)
            return currentSeg->pred;
    }
    return edQuerySegLine(line);
}

ULONG OEditor::edCheck(const char* path) const
{
    // Writes a consistency report and returns 2 when the file cannot be opened or closed, 0
    // otherwise. It lists the stored line count, the count found by walking the list, and for each
    // pair j ≤ i the summed line lengths next to edCalcBlockSize, starring mismatches. For n lines
    // that is on the order of n³/6 length queries.
    FILE* file = path ? std::fopen(path, "wb") : nullptr;
    if (!file)
        return 2;
    std::fprintf(file, "linecount=%i\n", static_cast<int>(lineCount));
    int counted = 0;
    for (OEditorSegment* s = edQuerySegLine(0); s; s = s->succ)
        ++counted;
    // The German texts are in the code page: 0x84 is the letter a-umlaut.
    std::fprintf(file, "Durchgez\x84hlte Zeilenzahl=%i\n", counted);
    for (ULONG i = 0; i < lineCount; ++i) {
        for (ULONG j = 0; j <= i; ++j) {
            LONG sum = 0;
            for (ULONG k = j; k <= i; ++k)
                sum += edQueryLineLength(k);
            LONG calculated = edCalcBlockSize(j, i);
            std::fprintf(file, "Zeile %3i -%3i, L\x84nge %5i, Berechnete L\x84nge %5i     %c\n", static_cast<int>(j),
                         static_cast<int>(i), sum, calculated, sum != calculated ? '*' : ' ');
        }
    }
    return std::fclose(file) == 0 ? 0 : 2;
}

// ---------------------------------------------------------------------------
// Hooks and notifications

void OEditor::edCopyTextToClipbrd(const char*) {}
// These defaults do nothing: no clipboard is attached, a copy counts as taken, pasting finds no
// text, file messages answer -1 and messages go nowhere.
ULONG OEditor::edQueryClipbrdTookText() { return 1; }
char* OEditor::edQueryTextFromClipbrd() { return nullptr; }
LONG OEditor::edFileMessage(ULONG, LONG, char*) { return -1; }
void OEditor::edMsg(ULONG) {}
void OEditor::edMsg(ULONG, ULONG_PTR) {}
void OEditor::edMsg(ULONG, ULONG_PTR, ULONG_PTR) {}
void OEditor::edMsg(ULONG, ULONG_PTR, ULONG_PTR, ULONG_PTR) {}
void OEditor::edMsg(ULONG, ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR) {}

void OEditor::notify(ULONG code)
{
    // Messages are sent only while edEnableMsg has not switched them off.
    if (msgEnabled)
        edMsg(code);
}

void OEditor::notify(ULONG code, ULONG_PTR a)
{
    if (msgEnabled)
        edMsg(code, a);
}

void OEditor::notify(ULONG code, ULONG_PTR a, ULONG_PTR b)
{
    if (msgEnabled)
        edMsg(code, a, b);
}

void OEditor::notify(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d)
{
    if (msgEnabled)
        edMsg(code, a, b, c, d);
}

// ---------------------------------------------------------------------------
// Cursor and modes

void OEditor::leaveLine()
{
    // Only a line that was edited while it held the cursor is normalized when the cursor leaves
    // it.
    if (cursorLineEdited)
        edNormLine();
    cursorLineEdited = false;
}

ULONG OEditor::edSetCursorPos(ULONG column, ULONG line)
{
    // A line past the last is refused with 0. The column is only clamped to 0 through MAX_COLUMN,
    // so the cursor may stand beyond the end of its line.
    if (lineCount == 0 || line > lineCount - 1)
        return 0;
    if (static_cast<LONG>(line) != cursor.y) {
        // Leaving the old line and fetching the new segment must happen before cursor.y changes,
        // because nearbyLine compares against the old cursor line.
        leaveLine();
        currentSeg = nearbyLine(line);
        cursor.y = static_cast<LONG>(line);
    }
    cursor.x = capColumn(column);
    notify(EDMSG_CURSOR, arg(cursor.x), arg(cursor.y));
    return 1;
}

ULONG OEditor::edMoveCursorPos(LONG dx, LONG dy)
{
    if (lineCount == 0)
        return 0;
    int64_t line = static_cast<int64_t>(cursor.y) + dy;
    if (line < 0)
        line = 0;
    if (line > static_cast<int64_t>(lineCount) - 1)
        line = static_cast<int64_t>(lineCount) - 1;
    if (line != cursor.y) {
        leaveLine();
        currentSeg = nearbyLine(static_cast<ULONG>(line));
        cursor.y = static_cast<LONG>(line);
    }
    cursor.x = capColumn(static_cast<int64_t>(cursor.x) + dx);
    notify(EDMSG_CURSOR, arg(cursor.x), arg(cursor.y));
    return 1;
}

ULONG OEditor::edQueryCursorPos(OPoint* point) const
{
    if (point)
        *point = cursor;
    return 1;
}

ULONG OEditor::edSetOverrideMode(ULONG on)
{
    overrideMode = on != 0;
    return 1;
}

ULONG OEditor::edQueryOverrideMode() const
{
    return overrideMode;
}

ULONG OEditor::edSetBlockMode(ULONG on)
{
    // A block-mode message is sent only on a real change and only while messages are enabled.
    if (msgEnabled && (on != 0) != blockMode)
        edMsg(EDMSG_BLOCK_MODE, on != 0);
    blockMode = on != 0;
    return 1;
}

ULONG OEditor::edQueryBlockMode() const
{
    return blockMode;
}

ULONG OEditor::edQueryModified() const
{
    return modified;
}

ULONG OEditor::edSetModified(ULONG on)
{
    // The modified message is sent only on a change, and it goes straight to edMsg, so edEnableMsg
    // does not hold it back.
    if ((on != 0) != modified)
        edMsg(EDMSG_MODIFIED, on != 0);
    modified = on != 0;
    return 1;
}

ULONG OEditor::edEnableMsg(ULONG on)
{
    // Disabling nests: two disables need two enables before messages flow again, and an enable
    // with the count already at 0 changes nothing.
    if (!on) {
        ++msgDisableCount;
        msgEnabled = false;
    } else if (msgDisableCount > 0 && --msgDisableCount == 0) {
        msgEnabled = true;
    }
    return 1;
}

ULONG OEditor::edSetBackupOnSave(ULONG on)
{
    backupOnSave = on != 0;
    return 1;
}

ULONG OEditor::edQueryBackupOnSave() const
{
    return backupOnSave;
}

// ---------------------------------------------------------------------------
// Marking

ULONG OEditor::edSetStartMark()
{
    // Any existing marking is cleared first, which sends a reset notice. Both corners then
    // collapse onto the cursor, an empty marking until edSetEndMark moves the end.
    if (edIsMarked())
        edResetMarking();
    markStart = cursor;
    markEnd = cursor;
    return 1;
}

ULONG OEditor::edSetEndMark()
{
    // An end at the same place is refused with 0. The old corners passed with the notice are
    // locals that are valid only during the notification.
    if (samePoint(markEnd, cursor))
        return 0;
    OPoint oldStart = markStart;
    OPoint oldEnd = markEnd;
    markEnd = cursor;
    notify(EDMSG_MARK_CHANGED, arg(&markStart), arg(&markEnd), arg(&oldStart), arg(&oldEnd));
    return 1;
}

ULONG OEditor::edResetMarking()
{
    OPoint oldStart = markStart;
    OPoint oldEnd = markEnd;
    // A marking exists only while its corners differ, so collapsing the start onto the end removes
    // it.
    markStart = markEnd;
    notify(EDMSG_MARK_RESET, arg(&oldStart), arg(&oldEnd));
    return 1;
}

ULONG OEditor::edIsMarked() const
{
    return !samePoint(markStart, markEnd);
}

ULONG OEditor::edSelectAll()
{
    // The cursor move to the top and the start mark are silent, so observers see only the final
    // cursor move and the mark-changed notice for the whole text.
    edEnableMsg(0);
    edSetCursorPos(0, 0);
    edSetStartMark();
    edEnableMsg(1);
    ULONG last = lineCount ? lineCount - 1 : 0;
    edSetCursorPos(static_cast<ULONG>(edQueryLineLength(last)), last);
    edSetEndMark();
    return 1;
}

// ---------------------------------------------------------------------------
// Words

ULONG OEditor::edSetWordSkipDelimiters(const char* set)
{
    wordDelimiters.reset();
    // A null set means space only, while an empty string leaves no delimiters at all.
    if (!set) {
        wordDelimiters.set(static_cast<unsigned char>(' '));
        return 1;
    }
    for (const char* p = set; *p; ++p)
        wordDelimiters.set(static_cast<unsigned char>(*p));
    return 1;
}

ULONG OEditor::edWordSkipRight()
{
    OEditorSegment* s = currentSeg;
    if (!s)
        return 0;
    LONG line = cursor.y;
    LONG pos = cursor.x;
    // From the end of a line, or from beyond it, the skip starts at column 0 of the next line; on
    // the last line the cursor stays where it is.
    if (pos >= s->length) {
        if (static_cast<ULONG>(line) + 1 >= lineCount)
            return 1;  // beyond the end of the last line: stay
        s = s->succ;
        if (!s)
            return 0;
        ++line;
        pos = 0;
    }
    auto delimiter = [&](LONG i) { return wordDelimiters.test(static_cast<unsigned char>(s->text[i])); };
    // The rest of the current word is skipped, then the delimiters after it, so the cursor lands
    // on the next word's start or on the line end. In "ab  cd", column 0 moves to 2 and then to 4.
    while (pos < s->length && !delimiter(pos))
        ++pos;
    while (pos < s->length && delimiter(pos))
        ++pos;
    edSetCursorPos(static_cast<ULONG>(pos), static_cast<ULONG>(line));
    return 1;
}

ULONG OEditor::edWordSkipLeft()
{
    OEditorSegment* s = currentSeg;
    if (!s)
        return 0;
    LONG line = cursor.y;
    LONG pos;
    auto delimiter = [&](LONG i) { return wordDelimiters.test(static_cast<unsigned char>(s->text[i])); };
    if (cursor.x == 0 && line > 0) {
        s = s->pred;
        if (!s)
            return 0;
        --line;
        pos = s->length > 0 ? s->length - 1 : 0;
    } else {
        pos = cursor.x >= s->length ? s->length - 1 : cursor.x;
        if (pos < 0)
            pos = 0;
        // Standing on a word's first character steps back one, so the skip reaches the previous
        // word. In "ab  cd" from column 4 the position goes to 3, then over the spaces to 1, then
        // to the word start at 0.
        if (pos > 0 && pos < s->length && !delimiter(pos) && delimiter(pos - 1))
            --pos;
    }
    if (s->length > 0) {
        while (pos > 0 && delimiter(pos))
            --pos;
        while (pos > 0 && !delimiter(pos - 1))
            --pos;
    }
    edSetCursorPos(static_cast<ULONG>(pos), static_cast<ULONG>(line));
    return 1;
}

// ---------------------------------------------------------------------------
// Editing primitives

// Puts c at the cursor with the segment operation `put` and moves the cursor
// one column right.
ULONG OEditor::putChar(ULONG (OEditorSegment::*put)(LONG, char), char c, bool inserted)
{
    // An empty document first gets a line so that the cursor has a segment to write into.
    if (lineCount == 0)
        edInsertLine(new OEditorSegment);
    LONG column = cursor.x;
    ULONG line = static_cast<ULONG>(cursor.y);
    LONG before = currentSeg->length;
    // A nonzero result from the segment means failure and nothing is reported. The length
    // difference is passed instead of 1 because overriding inside the line leaves the length
    // unchanged.
    if ((currentSeg->*put)(column, c) != 0)
        return 0;
    textChanged(line, currentSeg->length - before);
    if (inserted)
        notify(EDMSG_CHAR_INSERTED, arg(column), line);
    else
        notify(EDMSG_LINE_CHANGED, line, arg(column));
    edMoveCursorPos(1, 0);
    return 1;
}

ULONG OEditor::edInsertChar(char c)
{
    return putChar(&OEditorSegment::edSegInsertChar, c, true);
}

ULONG OEditor::edOverrideChar(char c)
{
    return putChar(&OEditorSegment::edSegOverrideChar, c, false);
}

ULONG OEditor::edDeleteChar()
{
    if (!currentSeg)
        return 1;
    LONG column = cursor.x;
    ULONG line = static_cast<ULONG>(cursor.y);
    // At or beyond the line end, deleting joins the next line onto this one; on the last line it
    // does nothing.
    if (column < currentSeg->length) {
        if (currentSeg->edSegDeleteChar(column) == 0) {
            textChanged(line, -1);
            edMsg(EDMSG_CHAR_DELETED, line, arg(column));
        }
    } else if (currentSeg->succ) {
        joinNextLine();
    }
    return 1;
}

// Appends the next line to the cursor line, padded with spaces up to the
// cursor column, and removes the next line.
ULONG OEditor::joinNextLine()
{
    OEditorSegment* next = currentSeg->succ;
    LONG column = cursor.x;
    ULONG line = static_cast<ULONG>(cursor.y);
    LONG before = currentSeg->length;
    // The gap between the cursor column and the line length tells the union how far to pad: a
    // 3-character line with the cursor at column 6 gets 3 spaces.
    if (currentSeg->edSegUnion(column - before, ' ', next) != 0)
        return 0;
    // The joined line ends the way the next line ended.
    setLineEnd(currentSeg, lineEndOf(next));
    textChanged(line, currentSeg->length - before);
    notify(EDMSG_LINE_CHANGED, line, arg(column));
    edDeleteLineSucc();
    // The cursor stays at its column; the call also sends a cursor notice.
    edSetCursorPos(static_cast<ULONG>(column), line);
    return 1;
}

ULONG OEditor::edInsertString(const char* s)
{
    return edInsertString(cursor.x, s);
}

ULONG OEditor::edInsertString(LONG column, const char* s)
{
    // A null string counts as length 0 and is then refused by the count check, as is a string
    // longer than one segment may hold.
    size_t n = s ? std::strlen(s) : 0;
    if (n > static_cast<size_t>(OEditorSegment::MAX_LENGTH))
        return 0;
    return edInsertString(column, static_cast<LONG>(n), s);
}

ULONG OEditor::edInsertString(LONG column, LONG count, const char* s)
{
    // The text goes into the cursor line at the given column, which need not be the cursor's.
    if (column < 0 || count <= 0 || !s)
        return 0;
    if (lineCount == 0)
        edInsertLine(new OEditorSegment);
    ULONG line = static_cast<ULONG>(cursor.y);
    LONG before = currentSeg->length;
    if (currentSeg->edSegInsertString(column, count, s) != 0)
        return 0;
    textChanged(line, currentSeg->length - before);
    // The change is reported from the smaller of the insert column and the cursor column; the
    // cursor then lands just after the inserted text.
    notify(EDMSG_LINE_CHANGED, line, arg(column < cursor.x ? column : cursor.x));
    edSetCursorPos(static_cast<ULONG>(capColumn(static_cast<int64_t>(column) + count)), line);
    return 1;
}

ULONG OEditor::edInsertLine(OEditorSegment* s)
{
    if (!s)
        return 0;
    ULONG line = lineCount == 0 ? 0 : static_cast<ULONG>(cursor.y);
    enterLine(s, line, lineCount == 0 ? nullptr : currentSeg, nullptr);
    ++lineCount;
    // The new line becomes the cursor line at column 0 without leaveLine, so the previous line is
    // not normalized here.
    currentSeg = s;
    cursorLineEdited = false;
    cursor.x = 0;
    cursor.y = static_cast<LONG>(line);
    notify(EDMSG_LINE_INSERTED, line);
    edSetModified(1);
    return 1;
}

ULONG OEditor::edAppendLine(OEditorSegment* s)
{
    if (!s)
        return 0;
    ULONG line;
    if (lineCount == 0) {
        line = 0;
        enterLine(s, 0, nullptr, nullptr);
        currentSeg = s;
        cursorLineEdited = false;
        cursor.y = 0;
    } else {
        // The new line goes after the cursor line, which stays the cursor line; only the column
        // resets to 0.
        line = static_cast<ULONG>(cursor.y) + 1;
        enterLine(s, line, nullptr, currentSeg);
    }
    ++lineCount;
    cursor.x = 0;
    notify(EDMSG_LINE_INSERTED, line);
    edSetModified(1);
    return 1;
}

ULONG OEditor::edDeleteLine()
{
    return edDeleteLine(0);
}

ULONG OEditor::edDeleteLineSucc()
{
    return edDeleteLine(1);
}

ULONG OEditor::edDeleteLine(ULONG succ)
{
    if (lineCount == 0 || !currentSeg)
        return 0;
    ULONG line = static_cast<ULONG>(cursor.y);
    if (line == lineCount - 1) {
        // There is no line after the last one to delete.
        if (succ)
            return 0;
        // The last line is emptied, never removed.
        LONG before = currentSeg->length;
        currentSeg->edSegAssignString(nullptr);
        textChanged(line, -before);
        notify(EDMSG_LINE_CHANGED, line);
        edSetCursorPos(0, line);
        return 0;
    }
    // The neighbour is saved before removeLine frees the cursor segment; the following line then
    // takes over the cursor's line number.
    if (succ) {
        removeLine(line + 1);
    } else {
        OEditorSegment* next = currentSeg->succ;
        removeLine(line);
        currentSeg = next;
        cursorLineEdited = false;
    }
    --lineCount;
    notify(EDMSG_LINES_DELETED, succ ? line + 1 : line);
    edSetModified(1);
    return 1;
}

ULONG OEditor::edSplitLine()
{
    if (lineCount == 0 || !currentSeg)
        return 0;
    LONG column = cursor.x;
    ULONG line = static_cast<ULONG>(cursor.y);
    LONG before = currentSeg->length;
    // A null tail from the split leaves the line unchanged and returns 0.
    OEditorSegment* tail = currentSeg->edSegSplit(column);
    if (!tail)
        return 0;
    // The second half keeps the line end; the first half gets the usual one.
    setLineEnd(tail, lineEndOf(currentSeg));
    setLineEnd(currentSeg, TXTFLT_EOL_NONE);
    textChanged(line, currentSeg->length - before);
    notify(EDMSG_LINE_CHANGED, line, arg(column));
    // Either way the tail ends up as line+1 with the cursor at its column 0. On the last line it
    // is appended after the line and the cursor then moves down. Otherwise the cursor moves down
    // first and the tail is inserted before that line. Moving down also normalizes the first half,
    // which textChanged marked as edited.
    if (line == lineCount - 1) {
        edAppendLine(tail);
        edMoveCursorPos(0, 1);
    } else {
        edMoveCursorPos(0, 1);
        edInsertLine(tail);
    }
    return 1;
}

ULONG OEditor::edUnionLine()
{
    // Joining needs a line after the cursor line.
    if (lineCount < 2 || !currentSeg || static_cast<ULONG>(cursor.y) >= lineCount - 1)
        return 0;
    return joinNextLine();
}

ULONG OEditor::edNormLine()
{
    if (lineCount == 0 || !currentSeg)
        return 0;
    LONG before = currentSeg->length;
    currentSeg->edSegNormSeg();
    // Only a real length change is reported, so an unchanged line does not mark the document
    // modified.
    if (currentSeg->length != before)
        textChanged(static_cast<ULONG>(cursor.y), currentSeg->length - before);
    return 1;
}

ULONG OEditor::edExportText()
{
    // These three commands are accepted and do nothing.
    return 1;
}

ULONG OEditor::edCutText()
{
    return 1;
}

ULONG OEditor::edDeleteText()
{
    return 1;
}

// ---------------------------------------------------------------------------
// Text splitter: pieces end at a CR (with an LF after it); a text without CR
// is one piece.

ULONG OEditor::edInitFilter(const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    // An empty or null text leaves the splitter with nothing to give.
    return edInitFilter(text, n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(n));
}

ULONG OEditor::edInitFilter(const char* text, LONG length)
{
    // A non-positive length gives no text, and the next piece then carries EDFILTER_NOTHING.
    filterText = length > 0 ? text : nullptr;
    filterSize = length > 0 ? length : 0;
    filterPos = 0;
    return 1;
}

ULONG OEditor::edResetFilter()
{
    filterText = nullptr;
    filterSize = 0;
    filterPos = 0;
    return 1;
}

OEditorFilterLine OEditor::edFilterGetNextLine()
{
    OEditorFilterLine piece = {EDFILTER_NOTHING, 0, nullptr};
    if (!filterText)
        return piece;
    const char* start = filterText + filterPos;
    LONG rest = filterSize - filterPos;
    auto* cr = static_cast<const char*>(std::memchr(start, '\r', static_cast<size_t>(rest)));
    piece.text = start;
    // A final piece without CR drops one trailing control byte (below 0x20), so "ab\n" yields
    // "ab". The splitter then resets itself.
    if (!cr) {
        piece.length = rest;
        if (rest > 0 && static_cast<unsigned char>(filterText[filterSize - 1]) < 0x20)
            --piece.length;
        piece.flags = EDFILTER_LAST;
        edResetFilter();
        return piece;
    }
    // A CR ends the piece even without an LF after it. For "a\r\nb" the pieces are "a" with
    // EDFILTER_LINE_END, then "b" with EDFILTER_LAST.
    piece.length = static_cast<LONG>(cr - start);
    filterPos += piece.length + 1;
    // Only an LF belongs to the line end; other control bytes are text.
    if (filterPos < filterSize && filterText[filterPos] == '\n')
        ++filterPos;
    // Text ending in CR LF gives a last piece that also carries a line end.
    if (filterPos >= filterSize) {
        piece.flags = EDFILTER_LAST | EDFILTER_LINE_END;
        edResetFilter();
    } else {
        piece.flags = EDFILTER_LINE_END;
    }
    return piece;
}

ULONG OEditor::edInsertText(const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    return edInsertText(n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<ULONG>(n), text);
}

ULONG OEditor::edInsertText(ULONG length, const char* text)
{
    if (!text || length == 0)
        return 0;
    // The empty-document line is entered before messages go off, so that insertion is still
    // reported.
    if (lineCount == 0)
        edInsertLine(new OEditorSegment);
    edEnableMsg(0);
    edInitFilter(text, length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(length));
    LONG startColumn = cursor.x;
    bool firstLineEnd = true;
    for (;;) {
        OEditorFilterLine piece = edFilterGetNextLine();
        if (piece.flags & EDFILTER_NOTHING)
            break;
        bool last = piece.flags & EDFILTER_LAST;
        // In block mode each piece goes in at the starting column of successive lines, and new
        // lines are appended when the document ends.
        if (blockMode) {
            edInsertString(startColumn, piece.length, piece.text);
            if (!last) {
                if (static_cast<ULONG>(cursor.y) == lineCount - 1) {
                    edAppendLine(new OEditorSegment);
                    edSetCursorPos(static_cast<ULONG>(startColumn), static_cast<ULONG>(cursor.y) + 1);
                } else {
                    edSetCursorPos(0, static_cast<ULONG>(cursor.y) + 1);
                }
            }
        } else if (!(piece.flags & EDFILTER_LINE_END)) {
            edInsertString(cursor.x, piece.length, piece.text);
        } else if (firstLineEnd) {
            edInsertString(cursor.x, piece.length, piece.text);
            edSplitLine();
            firstLineEnd = false;
        } else {
            auto* s = new OEditorSegment;
            s->edSegAssignString(piece.length, piece.text);
            edInsertLine(s);
            edMoveCursorPos(0, 1);
        }
        if (last)
            break;
    }
    edResetFilter();
    edEnableMsg(1);
    return 1;
}

// ---------------------------------------------------------------------------
// Blocks

// "from" is the corner on the smaller line (or the smaller column on the
// same line), "to" the other one.
void OEditor::orderBlock(OPoint& from, OPoint& to) const
{
    bool startFirst = markStart.y < markEnd.y || (markStart.y == markEnd.y && markStart.x <= markEnd.x);
    from = startFirst ? markStart : markEnd;
    to = startFirst ? markEnd : markStart;
}

// A marking whose corners lie past the last line (the lines were deleted
// since) is not acted upon.
bool OEditor::markingValid() const
{
    return edIsMarked() && markStart.y >= 0 && markEnd.y >= 0 && static_cast<ULONG>(markStart.y) < lineCount &&
           static_cast<ULONG>(markEnd.y) < lineCount && markStart.x >= 0 && markEnd.x >= 0;
}

ULONG OEditor::edDeleteBlock()
{
    // Empty markings, and corners on lines that no longer exist, are refused with 0.
    if (!markingValid())
        return 0;
    OPoint from, to;
    orderBlock(from, to);
    if (blockMode)
        return deleteRectangle(from, to);
    return deleteStream(from, to);
}

ULONG OEditor::deleteRectangle(const OPoint& from, const OPoint& to)
{
    // Columns from left up to right are cut from each line; lines not reaching the left column
    // stay as they are.
    LONG left = from.x < to.x ? from.x : to.x;
    LONG right = from.x < to.x ? to.x : from.x;
    OEditorSegment* s = edQuerySegLine(static_cast<ULONG>(from.y));
    for (LONG line = from.y; s && line <= to.y; ++line, s = s->succ) {
        LONG before = s->length;
        if (before > left && s->edSegCutString(left, right - left) == 0 && s->length != before)
            textChanged(static_cast<ULONG>(line), s->length - before);
    }
    // The marking is reset silently; observers get one change notice per line and the cursor ends
    // at the left column of the last line.
    edEnableMsg(0);
    edResetMarking();
    edEnableMsg(1);
    edSetModified(1);
    for (LONG line = from.y; line <= to.y; ++line)
        notify(EDMSG_LINE_CHANGED, arg(line), arg(left));
    edSetCursorPos(static_cast<ULONG>(left), static_cast<ULONG>(to.y));
    return 1;
}

ULONG OEditor::deleteStream(const OPoint& from, const OPoint& to)
{
    if (from.y == to.y) {
        OEditorSegment* s = edQuerySegLine(static_cast<ULONG>(from.y));
        // A start at or past the line end leaves everything, marking included, unchanged.
        if (!s || from.x >= s->length)
            return 1;  // nothing there; the block stays marked
        LONG before = s->length;
        s->edSegCutString(from.x, to.x - from.x);
        textChanged(static_cast<ULONG>(from.y), s->length - before);
        edEnableMsg(0);
        edResetMarking();
        edEnableMsg(1);
        edSetModified(1);
        notify(EDMSG_LINE_CHANGED, arg(from.y), arg(from.x));
        edSetCursorPos(static_cast<ULONG>(from.x), static_cast<ULONG>(from.y));
        return 1;
    }

    edEnableMsg(0);
    ULONG firstInside = static_cast<ULONG>(from.y) + 1;
    edSetCursorPos(0, firstInside);
    for (LONG n = to.y - from.y - 1; n > 0; --n)
        edDeleteLine();
    if (to.x > 0) {
        // The former "to" line is now the line after the "from" line.
        LONG before = currentSeg->length;
        currentSeg->edSegCutString(0, to.x);
        textChanged(firstInside, currentSeg->length - before);
    }
    edSetCursorPos(0, static_cast<ULONG>(from.y));
    // The from line loses its tail past from.x, then edDeleteChar at from.x joins the remaining
    // part of the to line onto it. With from.x 0 the whole from line is deleted instead, and the
    // remaining part of the to line takes its number.
    if (from.x > 0) {
        LONG before = currentSeg->length;
        if (before > from.x) {
            currentSeg->edSegCutString(from.x, before - from.x);
            textChanged(static_cast<ULONG>(from.y), currentSeg->length - before);
        }
        edSetCursorPos(static_cast<ULONG>(from.x), static_cast<ULONG>(from.y));
        edDeleteChar();
    } else {
        edDeleteLine();
    }
    edResetMarking();
    edEnableMsg(1);
    edSetModified(1);
    // Messages were off during the steps above, so one summary of deleted and changed lines
    // follows here.
    if (from.x == 0) {
        notify(EDMSG_LINES_DELETED, arg(from.y), arg(to.y - 1));
        if (to.x > 0)
            notify(EDMSG_LINE_CHANGED, arg(from.y), 0);
    } else {
        notify(EDMSG_LINES_DELETED, arg(from.y + 1), arg(to.y));
        notify(EDMSG_LINE_CHANGED, arg(from.y), arg(from.x));
    }
    edSetCursorPos(static_cast<ULONG>(from.x), static_cast<ULONG>(from.y));
    return 1;
}

// The marked block as text; null when there is nothing to copy or the buffer
// cannot be had (size too large or allocation failed: *size is then not 0).
char* OEditor::buildBlockText(size_t* size)
{
    *size = 0;
    OPoint from, to;
    orderBlock(from, to);
    OEditorSegment* s = edQuerySegLine(static_cast<ULONG>(from.y));
    if (!s)
        return nullptr;
    size_t needed;
    if (blockMode) {
        LONG left = from.x < to.x ? from.x : to.x;
        LONG right = from.x < to.x ? to.x : from.x;
        // Each rectangle line is padded to the full width and followed by CR LF, plus one
        // terminator: 3 lines of width 5 need (5 + 2) * 3 + 1 = 22 bytes.
        needed = (static_cast<size_t>(right - left) + 2) * static_cast<size_t>(to.y - from.y + 1) + 1;
    } else if (from.y == to.y) {
        if (from.x >= s->length)
            return nullptr;
        LONG end = to.x < s->length ? to.x : s->length;
        needed = static_cast<size_t>(end - from.x) + 1;
    } else {
        LONG first = s->length > from.x ? s->length - from.x : 0;
        LONG inner = to.y - from.y - 1;
        LONG last = edQueryLineLength(static_cast<ULONG>(to.y));
        if (last > to.x)
            last = to.x;
        // The tail of the first line and CR LF, the inner lines each with CR LF, the head of the
        // last line without a line end, and the terminator.
        needed = static_cast<size_t>(first) + 2 +
                 static_cast<size_t>(edCalcBlockSize(static_cast<ULONG>(from.y) + 1, static_cast<ULONG>(to.y) - 1)) +
                 2 * static_cast<size_t>(inner) + static_cast<size_t>(last) + 1;
    }
    *size = needed;
    // Clipboard texts are counted in 32 bits.
    if (needed > 0x7FFFFFFF)
        return nullptr;
    char* buffer = static_cast<char*>(std::malloc(needed));
    if (!buffer)
        return nullptr;

    char* out = buffer;
    auto put = [&](const char* text, LONG n) {
        if (n > 0) {
            std::memcpy(out, text, static_cast<size_t>(n));
            out += n;
        }
    };
    if (blockMode) {
        LONG left = from.x < to.x ? from.x : to.x;
        LONG width = (from.x < to.x ? to.x : from.x) - left;
        for (LONG line = from.y; line <= to.y; ++line, s = s ? s->succ : nullptr) {
            LONG have = s && s->length > left ? s->length - left : 0;
            if (have > width)
                have = width;
            if (have > 0)
                put(s->text + left, have);
            // Short lines are filled with spaces, so every rectangle line has the same width.
            std::memset(out, ' ', static_cast<size_t>(width - have));
            out += width - have;
            put("\r\n", 2);
        }
    } else if (from.y == to.y) {
        LONG end = to.x < s->length ? to.x : s->length;
        put(s->text + from.x, end - from.x);
    } else {
        if (s->length > from.x)
            put(s->text + from.x, s->length - from.x);
        put("\r\n", 2);
        s = s->succ;
        for (LONG line = from.y + 1; s && line < to.y; ++line, s = s->succ) {
            put(s->text, s->length);
            put("\r\n", 2);
        }
        if (s) {
            LONG last = s->length < to.x ? s->length : to.x;
            put(s->text, last);
        }
    }
    *out = 0;
    return buffer;
}

ULONG OEditor::edCopyBlockClipbrd()
{
    if (!markingValid())
        return 0;
    copyBlock();
    return 1;
}

// Hands the block's text to the clipboard hook. False when the text could not
// be built (too large, or no memory: the document beeps) or the clipboard did
// not take it.
bool OEditor::copyBlock()
{
    size_t size;
    char* text = buildBlockText(&size);
    if (text) {
        edCopyTextToClipbrd(text);
        std::free(text);
        // With text, success depends on the clipboard taking it. A size above 0 without text means
        // building failed. A size of 0 means there was nothing to copy, which counts as success.
        return edQueryClipbrdTookText() != 0;
    } else if (size > 0) {
        DosBeep(BEEP_FREQUENCY, BEEP_DURATION);
        return false;
    }
    return true;
}

// A block whose copy failed stays: cutting deletes only what was copied.
ULONG OEditor::edCutBlock()
{
    if (!markingValid())
        return 0;
    if (!copyBlock())
        return 0;
    return edDeleteBlock();
}

ULONG OEditor::edPasteBlockClipbrd()
{
    char* text = edQueryTextFromClipbrd();
    // An empty string is passed when the clipboard has nothing, so a marked block is still
    // replaced by nothing. The call always returns 0.
    edPasteBlock(text ? text : "");
    if (text)
        editorFreeBlock(text);
    return 0;
}

ULONG OEditor::edPasteBlock(const char* text)
{
    // Pasting replaces the marking; with no text, only the deletion happens.
    if (edIsMarked())
        edDeleteBlock();
    if (!text || !*text)
        return 0;
    OPoint start = cursor;
    ULONG linesBefore = lineCount;
    edInsertText(text);
    // edInsertText runs with messages off, so the inserted lines and changed lines are reported
    // here, afterwards.
    ULONG added = lineCount - linesBefore;
    if (added > 0)
        notify(EDMSG_LINES_INSERTED, arg(start.y + 1), arg(start.y) + added);
    if (blockMode) {
        // In block mode the lines that existed before the paste, from the start line down to the
        // cursor line, are reported as changed.
        LONG last = cursor.y < static_cast<LONG>(linesBefore) - 1 ? cursor.y : static_cast<LONG>(linesBefore) - 1;
        for (LONG line = start.y; line <= last; ++line)
            notify(EDMSG_LINE_CHANGED, arg(line), arg(start.x));
    } else {
        notify(EDMSG_LINE_CHANGED, arg(start.y), arg(start.x));
    }
    edSetModified(1);
    // This repeats the cursor position so that observers get the cursor notice suppressed during
    // insertion; the result is always 0.
    edSetCursorPos(static_cast<ULONG>(cursor.x), static_cast<ULONG>(cursor.y));
    return 0;
}

// ---------------------------------------------------------------------------
// Commands

ULONG OEditor::edCommand(ULONG command, char c)
{
    // Commands need a cursor line; the others return 1 even when they change nothing.
    if (!currentSeg)
        return 0;
    ULONG line = static_cast<ULONG>(cursor.y);
    switch (command) {
    case EDCMD_UP:
        if (line > 0)
            edMoveCursorPos(0, -1);
        return 1;
    case EDCMD_DOWN:
        if (line + 1 < lineCount)
            edMoveCursorPos(0, 1);
        return 1;
    case EDCMD_LEFT:
        // At column 0 the cursor moves to the end of the previous line.
        if (cursor.x > 0)
            edMoveCursorPos(-1, 0);
        else if (line > 0)
            edSetCursorPos(static_cast<ULONG>(currentSeg->pred->length), line - 1);
        return 1;
    case EDCMD_RIGHT:
        edMoveCursorPos(1, 0);
        return 1;
    case EDCMD_HOME:
        edSetCursorPos(0, line);
        return 1;
    case EDCMD_END:
        edSetCursorPos(static_cast<ULONG>(currentSeg->length), line);
        return 1;
    case EDCMD_DELETE:
        edDeleteChar();
        return 1;
    case EDCMD_BACKSPACE:
        if (cursor.x > 0) {
            // Beyond the line end, backspace only moves the cursor left. At column 0 it moves to
            // the end of the previous line and deletes there, joining the two lines.
            bool inside = cursor.x <= currentSeg->length;
            edMoveCursorPos(-1, 0);
            if (inside)
                edCommand(EDCMD_DELETE, c);
        } else if (line > 0) {
            edSetCursorPos(static_cast<ULONG>(currentSeg->pred->length), line - 1);
            edCommand(EDCMD_DELETE, c);
        }
        return 1;
    case EDCMD_TAB: {
        LONG column = cursor.x;
        // Inside the text, spaces are inserted up to the next multiple of 4: column 5 gets 3
        // spaces and the cursor goes to 8. Beyond the line end, only the cursor moves.
        if (column < currentSeg->length) {
            static const char spaces[] = "    ";
            edInsertText(static_cast<ULONG>(4 - column % 4), spaces);
            notify(EDMSG_LINE_CHANGED, line, arg(column));
        }
        edSetCursorPos(static_cast<ULONG>(capColumn((static_cast<int64_t>(column) + 4) / 4 * 4)), line);
        return 1;
    }
    case EDCMD_WRAP:
        return wrapLine();
    case EDCMD_CHAR:
        return typeCharacter(c);
    default:
        return 1;
    }
}

ULONG OEditor::typeCharacter(char c)
{
    // Enter splits the line in insert mode. In override mode it moves to the start of the next
    // line and appends one at the end of the document.
    if (c == '\r') {
        if (!overrideMode)
            return edSplitLine();
        ULONG line = static_cast<ULONG>(cursor.y);
        if (line + 1 >= lineCount)
            edAppendLine(new OEditorSegment);
        edSetCursorPos(0, line + 1);
        return 1;
    }
    // The flag lets wrapLine act only during typed insertion; a wrap command issued at any other
    // time returns 0.
    charInputActive = true;
    if (overrideMode) {
        edOverrideChar(c);
    } else {
        edInsertChar(c);
        edCommand(EDCMD_WRAP, 0);
    }
    charInputActive = false;
    return 1;
}

// Breaks the line after the last space before the cursor when the observer
// says that automatic line breaking is on and the margin is passed.
ULONG OEditor::wrapLine()
{
    if (!charInputActive || overrideMode || !currentSeg || cursor.x > currentSeg->length)
        return 0;
    // The observer answers through the two pointers. While messages are off nobody answers, wrapOn
    // stays 0 and nothing wraps.
    ULONG wrapOn = 0;
    LONG wrapColumn = 0;
    notify(EDMSG_WRAP_QUERY, arg(&wrapOn), arg(&wrapColumn));
    if (!wrapOn || wrapColumn < 0)
        return 0;
    // Only the low 8 bits give the margin, and a margin of 0 allows a break at any column.
    LONG margin = wrapColumn & 0xFF;
    if (margin != 0 && cursor.x <= margin)
        return 0;
    LONG space = cursor.x - 1;
    // The search runs from just before the cursor down to column 1, so a space at column 0 never
    // becomes a break.
    while (space >= 1 && currentSeg->text[space] != ' ')
        --space;
    if (space < 1)
        return 0;
    LONG oldColumn = cursor.x;
    ULONG line = static_cast<ULONG>(cursor.y);
    edEnableMsg(0);
    edSetCursorPos(static_cast<ULONG>(space + 1), line);
    edEnableMsg(1);
    edCommand(EDCMD_CHAR, '\r');
    // The cursor keeps its place in the moved text: "hello world" with the cursor at 11 splits
    // after the space at 5, and the cursor goes to column 11 - 5 - 1 = 5 of the next line.
    edSetCursorPos(static_cast<ULONG>(oldColumn - space - 1), line + 1);
    return 1;
}
