/*
 * Tests OEditorSegment, a line of text held in a heap buffer with a length, a capacity and pred
 * and succ links to neighbouring lines. Table cases assign some text, run one operation and check
 * its return code, the text, the capacity, and that the buffer ends in a NUL at length or is
 * absent with a length of 0. The expected capacities follow one rule: no buffer for empty text, 32
 * while the text and its NUL fit, then 64 or 128, shrinking again when text is removed. Error
 * codes seen are 0xFFFF for a negative or too large position or count, 6 for deleting outside the
 * text and 4 for linking to null.
 */
#include "framework/editor/OEditorSegment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

std::string textOf(const OEditorSegment& s)
{
    // Reads by length, so embedded bytes count, and a segment without a buffer gives an empty
    // string.
    return s.text ? std::string(s.text, static_cast<size_t>(s.length)) : std::string();
}

struct SegmentCase {
    const char* name;
    const char* initial;
    std::function<ULONG(OEditorSegment&)> op;
    ULONG result;
    std::string text;
    // The buffer size expected after the operation, 0 meaning no buffer.
    LONG capacity;
};

TEST(EditorSegment, TextOperationsKeepTheCapacityRule)
{
    // 31 characters plus the NUL just fill a 32-byte buffer.
    const std::string s31(31, 'a');
    OEditorSegment other;
    other.edSegAssignString("xy");
    // A segment with no text, so union has nothing to append.
    OEditorSegment empty;
    const SegmentCase cases[] = {
        {"insert char past the end pads", "abc", [](auto& s) { return s.edSegInsertChar(10, 'x'); }, 0,
         "abc       x", 32},
        {"31 characters plus one reallocates to 64", s31.c_str(), [](auto& s) { return s.edSegInsertChar(31, 'b'); },
         0, s31 + "b", 64},
        {"deleting it again returns to 32", s31.c_str(), [](auto& s) {
             s.edSegInsertChar(31, 'b');
             // Removing the 32nd character lets the buffer shrink from 64 back to 32.
             return s.edSegDeleteChar(31);
         }, 0, s31, 32},
        {"insert string in the middle", "abef", [](auto& s) { return s.edSegInsertString(2, "cd"); }, 0, "abcdef", 32},
        {"insert string past the end pads", "ab", [](auto& s) { return s.edSegInsertString(4, 2, "xyz"); }, 0,
         "ab  xy", 32},
        {"insert of nothing changes nothing", "ab", [](auto& s) { return s.edSegInsertString(5, 0, "x"); }, 0, "ab",
         32},
        {"override inside", "abc", [](auto& s) { return s.edSegOverrideChar(1, 'X'); }, 0, "aXc", 32},
        {"override past the end pads and appends", "abc", [](auto& s) { return s.edSegOverrideChar(5, 'X'); }, 0,
         "abc  X", 32},
        {"cut is clipped to the end", "abcdef", [](auto& s) { return s.edSegCutString(4, 100); }, 0, "abcd", 32},
        {"cut past the end does nothing", "abc", [](auto& s) { return s.edSegCutString(3, 1); }, 0, "abc", 32},
        {"norm drops trailing spaces", "ab   ", [](auto& s) { return s.edSegNormSeg(); }, 0, "ab", 32},
        {"norm of spaces only frees the buffer", "   ", [](auto& s) { return s.edSegNormSeg(); }, 0, "", 0},
        {"norm gives memory back", "", [](auto& s) {
             // 42 characters need a 64-byte buffer; after the 40 spaces go, 2 fit in 32.
             s.edSegAssignString((std::string("ab") + std::string(40, ' ')).c_str());
             return s.edSegNormSeg();
         }, 0, "ab", 32},
        {"union appends", "ab", [&](auto& s) { return s.edSegUnion(&other); }, 0, "abxy", 32},
        {"union pads with the fill", "ab", [&](auto& s) { return s.edSegUnion(2, '.', &other); }, 0, "ab..xy", 32},
        {"union with an empty line adds no padding", "ab", [&](auto& s) { return s.edSegUnion(4, ' ', &empty); }, 0,
         "ab", 32},
        {"union with a negative gap", "ab", [&](auto& s) { return s.edSegUnion(-3, '.', &other); }, 0, "abxy", 32},
        {"union with itself", "ab", [](auto& s) { return s.edSegUnion(&s); }, 0, "abab", 32},
        {"insert own text", "abc", [](auto& s) { return s.edSegInsertString(1, 2, s.text); }, 0, "aabbc", 32},
        {"assign of nothing leaves no buffer", "abc", [](auto& s) { return s.edSegAssignString(nullptr); }, 0, "", 0},
        {"negative insert position", "abc", [](auto& s) { return s.edSegInsertString(-1, "x"); }, 0xFFFF, "abc", 32},
        {"negative insert count", "abc", [](auto& s) { return s.edSegInsertString(0, -2, "x"); }, 0xFFFF, "abc", 32},
        {"negative char position", "abc", [](auto& s) { return s.edSegInsertChar(-1, 'x'); }, 0xFFFF, "abc", 32},
        {"negative override position", "abc", [](auto& s) { return s.edSegOverrideChar(-5, 'x'); }, 0xFFFF, "abc", 32},
        {"negative cut", "abc", [](auto& s) { return s.edSegCutString(-1, 2); }, 0xFFFF, "abc", 32},
        {"negative delete", "abc", [](auto& s) { return s.edSegDeleteChar(-1); }, 6, "abc", 32},
        {"delete past the end", "abc", [](auto& s) { return s.edSegDeleteChar(3); }, 6, "abc", 32},
        {"text beyond the longest line", "abc", [](auto& s) { return s.edSegInsertChar(OEditorSegment::MAX_LENGTH, 'x'); },
         0xFFFF, "abc", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OEditorSegment s;
        s.edSegAssignString(c.initial);
        // Each case gets a fresh segment, so no state leaks between cases.
        EXPECT_EQ(c.op(s), c.result);
        EXPECT_EQ(textOf(s), c.text);
        EXPECT_EQ(s.capacity, c.capacity);
        if (s.text) {
            // The text must stay NUL-terminated after every operation, error or not.
            EXPECT_EQ(s.text[s.length], 0);
        } else {
            EXPECT_EQ(s.length, 0);
        }
    }
}

TEST(EditorSegment, CutCopiesAreClippedToTheBuffer)
{
    OEditorSegment s;
    s.edSegAssignString("abcdef");
    // An exact-size heap buffer, so that a write past it is caught.
    auto* dst = new char[3];
    // Four characters "bcde" are cut from position 1, but a 3-byte buffer takes only "bc" and its
    // NUL; the segment still loses all four.
    EXPECT_EQ(s.edSegCutString(1, 4, 3, dst), 0u);
    EXPECT_STREQ(dst, "bc");
    EXPECT_EQ(textOf(s), "af");

    std::memcpy(dst, "zz", 3);
    // Position 5 lies past the end of "af", so nothing is cut, yet the buffer is set to an empty
    // string.
    EXPECT_EQ(s.edSegCutString(5, 1, 3, dst), 0u);
    EXPECT_STREQ(dst, "") << "the copy becomes empty even when nothing is removed";
    delete[] dst;

    char kept[4] = "old";
    // "af" needs 3 bytes with its NUL, so a size of 2 is refused.
    EXPECT_EQ(s.edSegExportString(2, kept), 0u);
    EXPECT_STREQ(kept, "old") << "a line too long for the buffer leaves it untouched";
    EXPECT_EQ(s.edSegExportString(3, kept), 0u);
    EXPECT_STREQ(kept, "af");

    char c = 0;
    EXPECT_EQ(s.edSegQueryChar(1, &c), 0u);
    EXPECT_EQ(c, 'f');
    // Index 2 equals the length of "af" and is therefore out of range.
    EXPECT_EQ(s.edSegQueryChar(2, &c), 0xFFFFu);
    EXPECT_EQ(s.edSegQueryChar(-1, &c), 0xFFFFu);
}

TEST(EditorSegment, TypingStaysInPlaceUntilTheBufferIsNearlyFull)
{
    OEditorSegment s;
    s.edSegAssignString(std::string(29, 'a').c_str());
    const char* buffer = s.text;
    // Growth works in place while at least two bytes of the buffer stay free.
    s.edSegInsertChar(0, 'b');  // 30 characters: two below the capacity
    EXPECT_EQ(s.text, buffer);
    // With 31 characters only the NUL's byte is left, and a new buffer of the same capacity is
    // taken.
    s.edSegInsertChar(0, 'b');  // 31: a new buffer, although of the same size
    EXPECT_NE(s.text, buffer);
    EXPECT_EQ(s.capacity, 32);
    buffer = s.text;
    s.edSegDeleteChar(0);
    EXPECT_EQ(s.text, buffer) << "shrinking within the same capacity works in place";
}

TEST(EditorSegment, SplitMovesTheRightPart)
{
    struct Case {
        LONG pos;
        const char* left;
        const char* right;
        bool leftHasBuffer;
    } cases[] = {{0, "", "abcdef", false}, {2, "ab", "cdef", true}, {6, "abcdef", "", true}, {9, "abcdef", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        OEditorSegment s;
        s.edSegAssignString("abcdef");
        OEditorSegment* tail = s.edSegSplit(c.pos);
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(textOf(s), c.left);
        EXPECT_EQ(textOf(*tail), c.right);
        EXPECT_EQ(s.text != nullptr, c.leftHasBuffer);
        // The tail comes back unlinked, even from the original's neighbours.
        EXPECT_EQ(tail->pred, nullptr);
        EXPECT_EQ(tail->succ, nullptr);
        delete tail;
    }
    OEditorSegment s;
    // A negative position gives no tail.
    EXPECT_EQ(s.edSegSplit(-1), nullptr);

    // A long line split near its start gives memory back.
    s.edSegAssignString(std::string(100, 'x').c_str());
    OEditorSegment* tail = s.edSegSplit(3);
    // The three characters left fit in 32, while the 97 moved need 128.
    EXPECT_EQ(s.capacity, 32);
    EXPECT_EQ(tail->capacity, 128);
    delete tail;
}

TEST(EditorSegment, ListLinks)
{
    auto* a = new OEditorSegment;
    auto* b = new OEditorSegment;
    auto* c = new OEditorSegment;
    EXPECT_EQ(a->edSegLinkSuccSeg(c), 0u);
    // Linking c after a and then b before c puts b between them.
    EXPECT_EQ(c->edSegLinkPredSeg(b), 0u);
    EXPECT_EQ(a->succ, b);
    EXPECT_EQ(b->succ, c);
    EXPECT_EQ(c->pred, b);
    EXPECT_EQ(b->pred, a);
    // Linking to null is refused with 4 in either direction.
    EXPECT_EQ(a->edSegLinkSuccSeg(nullptr), 4u);
    EXPECT_EQ(a->edSegLinkPredSeg(nullptr), 4u);
    delete b;  // unlinks itself
    EXPECT_EQ(a->succ, c);
    EXPECT_EQ(c->pred, a);
    delete a;
    // Deleting the last neighbour leaves a null link, not a dangling one.
    EXPECT_EQ(c->pred, nullptr);
    delete c;
}

} // namespace
