/*
 * Keeps one editor line's text in a malloc'd buffer and edits it in place or by moving it to a new
 * tight buffer, while its key fields let the line tree shift many line numbers at once and its
 * pred/succ links chain it to its neighbours. Every text-growing operation goes through insertText
 * and every shrinking cut through removeText, so each of them keeps text zero-terminated and
 * capacity equal to tightCapacity of some length at least the present one. An empty text is a null
 * buffer with length and capacity zero.
 */
#include "framework/editor/OEditorSegment.h"

#include <cstdlib>
#include <cstring>
#include <string>

OEditorSegment::~OEditorSegment()
{
    // Unlinking first joins the neighbours to each other, so the list stays connected without this
    // line; the tree node is not touched here.
    edSegUnlink();
    freeText();
}

// ---------------------------------------------------------------------------
// Relative keys: the true line number is offset + key + keyCorr, where the
// offset sums keyCorr over the ancestors at which the path turned right.
// The arithmetic wraps like the unsigned keys it works on.

namespace {
LONG addWrapping(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<ULONG>(a) + static_cast<ULONG>(b));
}
} // namespace

void OEditorSegment::avlSetKey(ULONG k)
{
    key = k;
    keyCorr = 0;
}

ULONG OEditorSegment::avlQueryKey() const
{
    return key;
}

ULONG OEditorSegment::avlQueryKey(LONG offset) const
{
    return static_cast<ULONG>(offset) + key + static_cast<ULONG>(keyCorr);
}

LONG OEditorSegment::avlCalcOffsetLeft(LONG offset) const
{
    return offset;
}

LONG OEditorSegment::avlCalcOffsetRight(LONG offset) const
{
    // Only the right branch adds this node's pending shift, since keyCorr covers this node and its
    // right subtree but not its left.
    return addWrapping(offset, keyCorr);
}

void OEditorSegment::avlUpdateCorrLeft(LONG delta)
{
    keyCorr = addWrapping(keyCorr, delta);
}

void OEditorSegment::avlUpdateCorrRight(LONG) {}

void OEditorSegment::avlUpdateCorr(LONG delta)
{
    keyCorr = addWrapping(keyCorr, delta);
}

void OEditorSegment::avlAdjustKey(LONG offset)
{
    // Folds the pending shift into the stored key and rebases it on the new offset, so the node's
    // line number stays the same after the tree's shape changes.
    key = key + static_cast<ULONG>(keyCorr) - static_cast<ULONG>(offset);
    keyCorr = 0;
}

// ---------------------------------------------------------------------------
// List links

ULONG OEditorSegment::edSegSetPredPtr(OEditorSegment* s)
{
    pred = s;
    return 1;
}

ULONG OEditorSegment::edSegSetSuccPtr(OEditorSegment* s)
{
    succ = s;
    return 1;
}

OEditorSegment* OEditorSegment::edSegQueryPredPtr() const
{
    return pred;
}

OEditorSegment* OEditorSegment::edSegQuerySuccPtr() const
{
    return succ;
}

ULONG OEditorSegment::edSegLinkPredSeg(OEditorSegment* s)
{
    // Refuses a null segment with 4, leaving both lists unchanged.
    if (!s)
        return 4;
    // s's former neighbours are not updated, so s keeps them pointing at it unless it was unlinked
    // first.
    s->pred = pred;
    s->succ = this;
    if (pred)
        pred->succ = s;
    pred = s;
    return 0;
}

ULONG OEditorSegment::edSegLinkSuccSeg(OEditorSegment* s)
{
    if (!s)
        return 4;
    s->succ = succ;
    s->pred = this;
    if (succ)
        succ->pred = s;
    succ = s;
    return 0;
}

ULONG OEditorSegment::edSegUnlink()
{
    if (pred)
        pred->succ = succ;
    if (succ)
        succ->pred = pred;
    pred = nullptr;
    succ = nullptr;
    return 0;
}

// ---------------------------------------------------------------------------
// Buffer management

void OEditorSegment::freeText()
{
    std::free(text);
    text = nullptr;
    length = 0;
    capacity = 0;
}

bool OEditorSegment::replaceBuffer(LONG newCapacity, LONG keep)
{
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(newCapacity)));
    if (!buffer)
        return false;
    // Only the first keep bytes move; the caller sets length and the terminating zero.
    if (keep > 0)
        std::memcpy(buffer, text, static_cast<size_t>(keep));
    std::free(text);
    text = buffer;
    capacity = newCapacity;
    return true;
}

void OEditorSegment::edSegAdoptBuffer(char* buffer, LONG n)
{
    freeText();
    text = buffer;
    length = buffer ? n : 0;
    // The capacity is taken on trust as tightCapacity(n); the buffer itself is not checked.
    capacity = buffer ? tightCapacity(n) : 0;
}

// ---------------------------------------------------------------------------
// Text operations

ULONG OEditorSegment::edSegAssignString(const char* s)
{
    size_t n = s ? std::strlen(s) : 0;
    if (n > static_cast<size_t>(MAX_LENGTH))
        return SEG_REFUSED;
    return edSegAssignString(static_cast<LONG>(n), s);
}

ULONG OEditorSegment::edSegAssignString(LONG n, const char* s)
{
    if (n < 0 || n > MAX_LENGTH || (n > 0 && !s))
        return SEG_REFUSED;
    // An empty assignment drops the buffer, keeping the null-when-empty rule.
    if (n == 0) {
        freeText();
        return 0;
    }
    // The new buffer is filled before the old one goes: s may point into it.
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(tightCapacity(n))));
    if (!buffer)
        return SEG_REFUSED;
    std::memcpy(buffer, s, static_cast<size_t>(n));
    buffer[n] = 0;
    freeText();
    text = buffer;
    length = n;
    capacity = tightCapacity(n);
    return 0;
}

ULONG OEditorSegment::edSegExportString(LONG max, char* dst) const
{
    // Copies only when the text and its zero fit in max bytes; otherwise dst is left untouched and
    // the result is still 0.
    if (dst && length < max) {
        if (length > 0)
            std::memcpy(dst, text, static_cast<size_t>(length));
        dst[length] = 0;
    }
    return 0;
}

ULONG OEditorSegment::edSegQueryChar(LONG pos, char* c) const
{
    // Out-of-range positions give 0xFFFF and leave *c unchanged.
    if (pos < 0 || pos >= length)
        return 0xFFFF;
    if (c)
        *c = text[pos];
    return 0;
}

ULONG OEditorSegment::insertText(LONG pos, char pad, const char* s, LONG n, LONG keepFree)
{
    if (pos < 0 || n < 0 || (n > 0 && !s))
        return SEG_REFUSED;
    if (n == 0)
        return 0;
    LONG oldLength = length;
    // Inserting past the end first pads up to pos: "ab" with "x" inserted at 4 becomes "ab  x",
    // length 5.
    LONG base = pos > oldLength ? pos : oldLength;
    if (static_cast<int64_t>(base) + n > MAX_LENGTH)
        return SEG_REFUSED;
    LONG newLength = base + n;
    // Characters taken from our own buffer are copied first: it may move.
    std::string copy;
    // The check covers the whole capacity, not just length, so any pointer into the buffer is
    // caught before memmove or free can disturb it.
    if (text && s >= text && s < text + capacity) {
        copy.assign(s, static_cast<size_t>(n));
        s = copy.data();
    }
    // Example: length 10 in a 32-byte buffer, typing one character with keepFree 1 needs 11 + 1 +
    // 1 = 13 bytes, so the text grows in place.
    if (text && static_cast<int64_t>(newLength) + 1 + keepFree <= capacity) {
        if (pos < oldLength)
            std::memmove(text + pos + n, text + pos, static_cast<size_t>(oldLength - pos));
    } else {
        LONG newCapacity = tightCapacity(newLength);
        char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(newCapacity)));
        if (!buffer)
            return SEG_REFUSED;
        // The new buffer gets the head and the tail with a gap of n bytes between them, which the
        // memcpy below fills.
        LONG head = pos < oldLength ? pos : oldLength;
        if (head > 0)
            std::memcpy(buffer, text, static_cast<size_t>(head));
        if (pos < oldLength)
            std::memcpy(buffer + pos + n, text + pos, static_cast<size_t>(oldLength - pos));
        std::free(text);
        text = buffer;
        capacity = newCapacity;
    }
    if (pos > oldLength)
        std::memset(text + oldLength, pad, static_cast<size_t>(pos - oldLength));
    std::memcpy(text + pos, s, static_cast<size_t>(n));
    length = newLength;
    text[length] = 0;
    return 0;
}

ULONG OEditorSegment::removeText(LONG pos, LONG n)
{
    LONG newLength = length - n;
    LONG newCapacity = tightCapacity(newLength);
    // Example: 40 characters live in 64 bytes; cutting 10 leaves 30, whose tight capacity is 32,
    // so the text moves to a 32-byte buffer.
    if (newCapacity != capacity) {
        char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(newCapacity)));
        if (!buffer)
            return SEG_REFUSED;
        std::memcpy(buffer, text, static_cast<size_t>(pos));
        std::memcpy(buffer + pos, text + pos + n, static_cast<size_t>(length - pos - n));
        std::free(text);
        text = buffer;
        capacity = newCapacity;
    } else {
        // Same tight capacity: the tail slides left in place.
        std::memmove(text + pos, text + pos + n, static_cast<size_t>(length - pos - n));
    }
    length = newLength;
    text[length] = 0;
    return 0;
}

ULONG OEditorSegment::edSegInsertString(LONG pos, const char* s)
{
    size_t n = s ? std::strlen(s) : 0;
    if (n > static_cast<size_t>(MAX_LENGTH))
        return SEG_REFUSED;
    return insertText(pos, ' ', s, static_cast<LONG>(n), 0);
}

ULONG OEditorSegment::edSegInsertString(LONG pos, LONG n, const char* s)
{
    return insertText(pos, ' ', s, n, 0);
}

// Typing keeps one byte in reserve, so that a line grows in place until the
// buffer is nearly full.
ULONG OEditorSegment::edSegInsertChar(LONG pos, char c)
{
    return insertText(pos, ' ', &c, 1, 1);
}

ULONG OEditorSegment::edSegOverrideChar(LONG pos, char c)
{
    if (pos < 0)
        return SEG_REFUSED;
    if (pos < length) {
        text[pos] = c;
        return 0;
    }
    // Past the end, override pads with spaces and appends, like an insert.
    return insertText(pos, ' ', &c, 1, 0);
}

ULONG OEditorSegment::edSegUnion(const OEditorSegment* other)
{
    return edSegUnion(0, ' ', other);
}

ULONG OEditorSegment::edSegUnion(LONG gap, char fill, const OEditorSegment* other)
{
    if (!other || other->length == 0)
        return 0;
    if (gap < 0)
        gap = 0;
    // The gap is checked here, before insertText pads the line with gap fill characters and
    // appends the other text.
    if (static_cast<int64_t>(length) + gap > MAX_LENGTH)
        return SEG_REFUSED;
    return insertText(length + gap, fill, other->text, other->length, 1);
}

ULONG OEditorSegment::edSegCutString(LONG pos, LONG n)
{
    if (pos < 0 || n < 0)
        return SEG_REFUSED;
    if (pos >= length || n == 0)
        return 0;
    // A count reaching past the end is clipped, so cutting 10 at 3 of "hello" removes "lo".
    if (n > length - pos)
        n = length - pos;
    return removeText(pos, n);
}

ULONG OEditorSegment::edSegCutString(LONG pos, LONG n, LONG max, char* dst)
{
    if (pos < 0 || n < 0)
        return SEG_REFUSED;
    if (dst && max > 0)
        dst[0] = 0;
    if (pos >= length || n == 0)
        return 0;
    if (n > length - pos)
        n = length - pos;
    if (dst && max > 0) {
        // Example: n 10, max 4 copies 3 characters and the zero.
        LONG copied = n < max - 1 ? n : max - 1;
        std::memcpy(dst, text + pos, static_cast<size_t>(copied));
        dst[copied] = 0;
    }
    return removeText(pos, n);
}

ULONG OEditorSegment::edSegDeleteChar(LONG pos)
{
    // Out-of-range positions give 6, not SEG_REFUSED.
    if (pos < 0 || pos >= length)
        return 6;
    return removeText(pos, 1);
}

ULONG OEditorSegment::edSegNormSeg()
{
    // Only trailing spaces are removed; "ab  " becomes "ab".
    if (length == 0 || text[length - 1] != ' ')
        return 0;
    LONG newLength = length;
    while (newLength > 0 && text[newLength - 1] == ' ')
        --newLength;
    // A line of spaces only becomes empty, with no buffer.
    if (newLength == 0) {
        freeText();
        return 0;
    }
    // The buffer shrinks only when the shorter text needs a smaller tight capacity; a failed
    // shrink leaves the text unchanged.
    if (tightCapacity(newLength) < capacity && !replaceBuffer(tightCapacity(newLength), newLength))
        return SEG_REFUSED;
    length = newLength;
    text[length] = 0;
    return 0;
}

OEditorSegment* OEditorSegment::edSegSplit(LONG pos)
{
    if (pos < 0)
        return nullptr;
    auto* tail = new OEditorSegment;
    // Splitting at 0 hands the whole buffer to the tail, so no copy is made and this line ends
    // empty.
    if (pos == 0) {
        tail->text = text;
        tail->length = length;
        tail->capacity = capacity;
        text = nullptr;
        length = 0;
        capacity = 0;
    } else if (pos < length) {
        // Example: "hello" split at 2 leaves "he" here and gives a tail holding "llo".
        if (tail->edSegAssignString(length - pos, text + pos) != 0) {
            delete tail;
            return nullptr;
        }
        if (tightCapacity(pos) < capacity && !replaceBuffer(tightCapacity(pos), pos)) {
            delete tail;
            return nullptr;
        }
        length = pos;
        text[length] = 0;
    }
    // The tail is new, unlinked and has no key, and the caller owns it; a pos at or past the end
    // gives an empty tail.
    return tail;
}
