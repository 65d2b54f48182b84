/*
 * Exercises the OEditor document model through RecordingEditor, which sets up lines, marks,
 * wrapping and clipboard contents directly. It keeps the messages the document sends (code, args,
 * points), the copied text and a count of copies. Most tests clear the recorded messages just
 * before the step under test so that only its notifications are compared. Results are checked
 * against lines, the cursor, return values and messages, and many tests finish by expecting an
 * empty report from checkDocument.
 */
#include "editor_support.h"

#include "platform/api/automation.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The arguments of a recorded message, compared as plain numbers.
std::vector<ULONG_PTR> args(std::initializer_list<ULONG_PTR> list)
{
    // Turning the list into a vector lets EXPECT_EQ compare it directly with a recorded message's
    // args.
    return list;
}

TEST(EditorDocument, TypingBeyondTheEndPadsAndLeavingDropsTrailingSpaces)
{
    RecordingEditor doc;
    doc.setLines({"", "next"});
    doc.edSetCursorPos(5, 0);
    doc.messages.clear();
    doc.edCommand(OEditor::EDCMD_CHAR, 'a');
    // Typing past the end pads the line with spaces up to the cursor column; the notification
    // carries the character's position (5, 0).
    EXPECT_EQ(doc.lines()[0], "     a");
    ASSERT_FALSE(doc.withCode(OEditor::EDMSG_CHAR_INSERTED).empty());
    EXPECT_EQ(doc.withCode(OEditor::EDMSG_CHAR_INSERTED)[0].args, args({5, 0}));
    EXPECT_EQ(doc.cursorPos().x, 6);
    EXPECT_TRUE(doc.edQueryModified());

    doc.edSetCursorPos(0, 1);
    // The padding in front of 'a' is text now, so leaving the line keeps it.
    EXPECT_EQ(doc.lines()[0], "     a");
    doc.edSetCursorPos(6, 0);
    doc.edCommand(OEditor::EDCMD_CHAR, ' ');
    doc.edCommand(OEditor::EDCMD_CHAR, ' ');
    EXPECT_EQ(doc.lines()[0], "     a  ");
    doc.edCommand(OEditor::EDCMD_DOWN, 0);
    EXPECT_EQ(doc.lines()[0], "     a");
    EXPECT_EQ(checkDocument(doc), "");
}

TEST(EditorDocument, TheLastLineIsEmptiedNotDeleted)
{
    RecordingEditor doc;
    doc.setLines({"a", "b", "c"});
    doc.edSetCursorPos(1, 2);
    doc.messages.clear();
    EXPECT_EQ(doc.edDeleteLine(), 0u);
    EXPECT_EQ(doc.lines(), (Lines{"a", "b", ""}));
    EXPECT_EQ(doc.count(), 3u);
    auto changed = doc.withCode(OEditor::EDMSG_LINE_CHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].args, args({2}));
    EXPECT_EQ(doc.edDeleteLineSucc(), 0u) << "there is no next line";
    EXPECT_EQ(doc.lines(), (Lines{"a", "b", ""}));

    doc.edSetCursorPos(0, 0);
    doc.messages.clear();
    EXPECT_EQ(doc.edDeleteLine(), 1u);
    EXPECT_EQ(doc.lines(), (Lines{"b", ""}));
    EXPECT_EQ(doc.withCode(OEditor::EDMSG_LINES_DELETED)[0].args, args({0}));
}

TEST(EditorDocument, Commands)
{
    // Each case gives the starting lines and cursor, one command, and the lines and cursor
    // expected after it. A tab inside the text inserts spaces up to the next stop, which is 8 both
    // from column 4 and from column 6. Past the end a tab only moves, from 13 to 16. Delete at the
    // end first pads "ab" out to the cursor column 4, then joins the next line.
    struct Case {
        const char* name;
        Lines before;
        LONG x, y;
        ULONG command;
        Lines after;
        LONG cursorX, cursorY;
    } cases[] = {
        {"backspace at the very start", {"ab"}, 0, 0, OEditor::EDCMD_BACKSPACE, {"ab"}, 0, 0},
        {"backspace joins onto the line above", {"0", "1", "2", "abc", "de"}, 0, 4, OEditor::EDCMD_BACKSPACE,
         {"0", "1", "2", "abcde"}, 3, 3},
        {"backspace inside", {"abc"}, 2, 0, OEditor::EDCMD_BACKSPACE, {"ac"}, 1, 0},
        {"backspace beyond the end only moves", {"abc"}, 6, 0, OEditor::EDCMD_BACKSPACE, {"abc"}, 5, 0},
        {"tab inside the text", {"0123456789"}, 6, 0, OEditor::EDCMD_TAB, {"012345  6789"}, 8, 0},
        {"tab beyond the end", {"0123456789"}, 13, 0, OEditor::EDCMD_TAB, {"0123456789"}, 16, 0},
        {"tab on a stop", {"0123456789"}, 4, 0, OEditor::EDCMD_TAB, {"0123    456789"}, 8, 0},
        {"left at column 0 goes to the end above", {"abc", "d"}, 0, 1, OEditor::EDCMD_LEFT, {"abc", "d"}, 3, 0},
        {"right has no limit", {"abc"}, 3, 0, OEditor::EDCMD_RIGHT, {"abc"}, 4, 0},
        {"delete at the end joins with padding", {"ab", "cd"}, 4, 0, OEditor::EDCMD_DELETE, {"ab  cd"}, 4, 0},
        {"delete at the end of an empty next line", {"ab", ""}, 4, 0, OEditor::EDCMD_DELETE, {"ab"}, 4, 0},
        {"end", {"abc"}, 0, 0, OEditor::EDCMD_END, {"abc"}, 3, 0},
        {"up on line 0 stays", {"abc"}, 2, 0, OEditor::EDCMD_UP, {"abc"}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEditor doc;
        doc.setLines(c.before);
        doc.edSetCursorPos(static_cast<ULONG>(c.x), static_cast<ULONG>(c.y));
        doc.edCommand(c.command, 0);
        EXPECT_EQ(doc.lines(), c.after);
        EXPECT_EQ(doc.cursorPos().x, c.cursorX);
        EXPECT_EQ(doc.cursorPos().y, c.cursorY);
        // After every command the internal consistency check must report nothing.
        EXPECT_EQ(checkDocument(doc), "");
    }
}

TEST(EditorDocument, ColumnsAreCappedAndNeverNegative)
{
    RecordingEditor doc;
    doc.setLines({"ab"});
    // Negative moves stop at 0 on both axes.
    doc.edMoveCursorPos(-5, -5);
    EXPECT_EQ(doc.cursorPos().x, 0);
    EXPECT_EQ(doc.cursorPos().y, 0);
    // An all-ones unsigned column is capped at MAX_COLUMN rather than treated as negative.
    doc.edSetCursorPos(0xFFFFFFFFu, 0);
    EXPECT_EQ(doc.cursorPos().x, OEditor::MAX_COLUMN);
    doc.edMoveCursorPos(0x7FFFFFFF, 0);
    EXPECT_EQ(doc.cursorPos().x, OEditor::MAX_COLUMN);
    // At MAX_COLUMN a tab cannot advance the cursor.
    doc.edCommand(OEditor::EDCMD_TAB, 0);
    EXPECT_EQ(doc.cursorPos().x, OEditor::MAX_COLUMN);
    // A first argument of -1 is refused with 0 and the text is left as it was.
    EXPECT_EQ(doc.edInsertString(-1, "x"), 0u);
    EXPECT_EQ(doc.lines(), (Lines{"ab"}));
    EXPECT_EQ(doc.edSetCursorPos(0, 1), 0u) << "no such line";
}

TEST(EditorDocument, InsertTextSplitsAtCarriageReturns)
{
    // Text goes in at column 2 of "XYZ". A carriage return splits the line and an LF right after
    // it goes with it; a lone LF stays in the line. The cursor ends just after the inserted text,
    // so a closing CR LF leaves it at column 0 in front of "Z".
    struct Case {
        const char* name;
        std::string text;
        Lines after;
        LONG cursorX, cursorY;
    } cases[] = {
        {"three lines into XYZ", "abc\r\ndef\r\nghi", {"XYabc", "def", "ghiZ"}, 3, 2},
        {"line feeds alone stay in the line", "a\nb\n", {"XYa\nbZ"}, 5, 0},
        {"a text ending with a line end", "abc\r\n", {"XYabc", "Z"}, 0, 1},
        {"a CR followed by another control byte keeps it", "a\r\tb", {"XYa", "\tbZ"}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEditor doc;
        doc.setLines({"XYZ"});
        doc.edSetCursorPos(2, 0);
        EXPECT_EQ(doc.edInsertText(c.text.c_str()), 1u);
        EXPECT_EQ(doc.lines(), c.after);
        EXPECT_EQ(doc.cursorPos().x, c.cursorX);
        EXPECT_EQ(doc.cursorPos().y, c.cursorY);
    }
    RecordingEditor doc;
    // Both a null and an empty text are refused with 0.
    EXPECT_EQ(doc.edInsertText(nullptr), 0u);
    EXPECT_EQ(doc.edInsertText(""), 0u);
}

TEST(EditorDocument, PasteReportsInsertedAndChangedLines)
{
    RecordingEditor doc;
    doc.setLines({"XYZ", "last"});
    doc.edSetCursorPos(2, 0);
    doc.clipboardHasText = true;
    doc.clipboardText = "abc\r\ndef\r\nghi";
    doc.messages.clear();
    EXPECT_EQ(doc.edPasteBlockClipbrd(), 0u);
    EXPECT_EQ(doc.lines(), (Lines{"XYabc", "def", "ghiZ", "last"}));
    auto inserted = doc.withCode(OEditor::EDMSG_LINES_INSERTED);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].args, args({1, 2}));
    auto changed = doc.withCode(OEditor::EDMSG_LINE_CHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].args, args({0, 2}));
    EXPECT_EQ(doc.codes().back(), OEditor::EDMSG_CURSOR);

    // Pasting over a marked block replaces it; an empty clipboard only removes it.
    doc.mark(0, 1, 3, 1);
    doc.clipboardHasText = false;
    doc.edPasteBlockClipbrd();
    EXPECT_EQ(doc.lines(), (Lines{"XYabc", "", "ghiZ", "last"}));
}

TEST(EditorDocument, DeletingAStreamBlock)
{
    RecordingEditor doc;
    doc.setLines({"line0", "line1", "abcdefg", "line3", "line4", "12345", "line6"});
    doc.mark(3, 2, 2, 5);
    doc.messages.clear();
    EXPECT_EQ(doc.edDeleteBlock(), 1u);
    EXPECT_EQ(doc.lines(), (Lines{"line0", "line1", "abc345", "line6"}));
    std::vector<RecordedMessage> summary;
    for (const auto& m : doc.messages)
        if (m.code == OEditor::EDMSG_LINES_DELETED || m.code == OEditor::EDMSG_LINE_CHANGED)
            summary.push_back(m);
    ASSERT_EQ(summary.size(), 2u) << "one summary, no flood";
    EXPECT_EQ(summary[0].code, OEditor::EDMSG_LINES_DELETED);
    EXPECT_EQ(summary[0].args, args({3, 5}));
    EXPECT_EQ(summary[1].code, OEditor::EDMSG_LINE_CHANGED);
    EXPECT_EQ(summary[1].args, args({2, 3}));
    EXPECT_EQ(doc.cursorPos().x, 3);
    EXPECT_EQ(doc.cursorPos().y, 2);
    EXPECT_FALSE(doc.edIsMarked());
    EXPECT_EQ(checkDocument(doc), "");

    // From column 0 the first line goes and the rest of the last takes its place.
    doc.setLines({"aa", "bb", "cc", "dd"});
    doc.mark(0, 1, 1, 2);
    doc.messages.clear();
    doc.edDeleteBlock();
    EXPECT_EQ(doc.lines(), (Lines{"aa", "c", "dd"}));
    EXPECT_EQ(doc.withCode(OEditor::EDMSG_LINES_DELETED)[0].args, args({1, 1}));
    EXPECT_EQ(doc.withCode(OEditor::EDMSG_LINE_CHANGED)[0].args, args({1, 0}));

    // A marking left behind by deleted lines is not acted upon.
    doc.mark(0, 1, 1, 2);
    doc.edSetCursorPos(0, 1);
    doc.edDeleteLine();
    doc.edDeleteLine();
    EXPECT_EQ(doc.edDeleteBlock(), 0u);
    EXPECT_EQ(doc.edCopyBlockClipbrd(), 0u);
}

TEST(EditorDocument, CopyingBlocks)
{
    // Rectangle copies pad each row with spaces to the block width and end every row with CR LF,
    // whichever corner the marking started from. Stream copies add CR LF only between lines. A
    // start past the end of its line copies nothing from that line, and a one-line mark lying
    // wholly past the text copies nothing, leaving copies at 0.
    struct Case {
        const char* name;
        bool block;
        LONG x1, y1, x2, y2;
        std::string text;
    } cases[] = {
        {"rectangle", true, 1, 0, 4, 2, "bcd\r\n   \r\nxyz\r\n"},
        {"rectangle marked from its lower right corner", true, 4, 2, 1, 0, "bcd\r\n   \r\nxyz\r\n"},
        {"rectangle reaching past the lines", true, 3, 0, 7, 2, "def \r\n    \r\nz   \r\n"},
        {"rectangle of width 0", true, 2, 0, 2, 1, "\r\n\r\n"},
        {"one line", false, 1, 0, 3, 0, "bc"},
        {"one line past its end", false, 3, 2, 9, 2, "z"},
        {"several lines", false, 2, 0, 2, 2, "cdef\r\n\r\nwx"},
        {"several lines, first beyond its end", false, 9, 0, 1, 2, "\r\n\r\nw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEditor doc;
        doc.setLines({"abcdef", "", "wxyz"});
        doc.edSetBlockMode(c.block);
        doc.mark(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(doc.edCopyBlockClipbrd(), 1u);
        EXPECT_EQ(doc.copies, 1);
        EXPECT_EQ(doc.copied, c.text);
    }
    RecordingEditor doc;
    doc.setLines({"ab"});
    doc.mark(5, 0, 7, 0);
    doc.edCopyBlockClipbrd();
    EXPECT_EQ(doc.copies, 0) << "nothing there to copy";
}

// A block too large to copy beeps; cutting it deletes nothing, since only
// what was copied may go.
TEST(EditorDocument, ABlockTooLargeToCopyBeepsAndStays)
{
    AutoClearBeeps();
    RecordingEditor doc;
    doc.setLines({"a", "b", "c"});
    doc.edSetBlockMode(1);
    // A rectangle MAX_COLUMN wide over all three lines is too large to hand over.
    doc.mark(0, 0, static_cast<LONG>(OEditor::MAX_COLUMN), 2);
    // The copy still returns 1, but nothing is handed over and there is one beep.
    EXPECT_EQ(doc.edCopyBlockClipbrd(), 1u);
    EXPECT_EQ(doc.copies, 0);
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{880, 50}}));

    AutoClearBeeps();
    // Cutting beeps again, returns 0 and keeps both the lines and the marking.
    EXPECT_EQ(doc.edCutBlock(), 0u);
    EXPECT_EQ(doc.copies, 0);
    EXPECT_EQ(doc.lines(), (Lines{"a", "b", "c"}));
    EXPECT_TRUE(doc.edIsMarked());
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{880, 50}}));

    doc.edSetBlockMode(0);
    // A stream from (1, 0) to (1, 1) takes the line end after "a" and the "b", so the cut joins
    // "a" to an empty rest.
    doc.mark(1, 0, 1, 1);
    EXPECT_EQ(doc.edCutBlock(), 1u);
    EXPECT_EQ(doc.copied, "\r\nb");
    EXPECT_EQ(doc.lines(), (Lines{"a", "c"}));
}

// Destroying the lines empties the document: nothing points into them, and
// the next character starts a new first line.
TEST(EditorDocument, DeletingTheTreeEmptiesTheDocument)
{
    RecordingEditor doc;
    doc.setLines({"abc", "def", "ghi"});
    doc.mark(1, 1, 2, 2);
    // Returns 0 when a tree was destroyed and 2 when none is there; the cursor and the marking
    // reset with it.
    EXPECT_EQ(doc.avlDeleteTree(), 0u);
    EXPECT_EQ(doc.count(), 0u);
    EXPECT_EQ(doc.treeRoot(), nullptr);
    EXPECT_EQ(doc.cursorPos().x, 0);
    EXPECT_EQ(doc.cursorPos().y, 0);
    EXPECT_FALSE(doc.edIsMarked());
    EXPECT_EQ(doc.avlDeleteTree(), 2u) << "already empty";

    // Inserting into the empty document creates its first line.
    EXPECT_EQ(doc.edInsertChar('x'), 1u);
    EXPECT_EQ(doc.lines(), (Lines{"x"}));
    EXPECT_EQ(checkDocument(doc), "");
}

TEST(EditorDocument, NotificationsNestAndSomeAlwaysGo)
{
    RecordingEditor doc;
    doc.setLines({"abc"});
    // Two offs and one on leave messages still off: enabling nests.
    doc.edEnableMsg(0);
    doc.edEnableMsg(0);
    doc.edEnableMsg(1);
    doc.edSetCursorPos(1, 0);
    // The block mode change while off sends nothing.
    doc.edDeleteChar();
    doc.edSetBlockMode(1);
    // The second on re-enables messages, so the cursor move is reported.
    doc.edEnableMsg(1);
    doc.edSetCursorPos(2, 0);
    // While off: only the modified change and the deleted character.
    EXPECT_EQ(doc.codes(), (std::vector<ULONG>{OEditor::EDMSG_MODIFIED, OEditor::EDMSG_CHAR_DELETED,
                                               OEditor::EDMSG_CURSOR}));
    EXPECT_EQ(doc.withCode(OEditor::EDMSG_CHAR_DELETED)[0].args, args({0, 1}));
    doc.messages.clear();
    doc.edSetBlockMode(0);
    // Setting the mode it already has sends no second block-mode message.
    doc.edSetBlockMode(0);
    EXPECT_EQ(doc.codes(), (std::vector<ULONG>{OEditor::EDMSG_BLOCK_MODE}));

    // An unmatched "on" does not unbalance later pairs.
    doc.edEnableMsg(1);
    doc.edEnableMsg(0);
    doc.edEnableMsg(1);
    doc.messages.clear();
    doc.edSetCursorPos(0, 0);
    EXPECT_EQ(doc.codes(), (std::vector<ULONG>{OEditor::EDMSG_CURSOR}));
}

TEST(EditorDocument, MarkingNotifications)
{
    RecordingEditor doc;
    doc.setLines({"abcdef"});
    doc.edSetCursorPos(1, 0);
    doc.edSetStartMark();
    doc.edSetCursorPos(4, 0);
    doc.messages.clear();
    EXPECT_EQ(doc.edSetEndMark(), 1u);
    ASSERT_EQ(doc.messages.size(), 1u);
    const auto& m = doc.messages[0];
    ASSERT_EQ(m.code, OEditor::EDMSG_MARK_CHANGED);
    ASSERT_EQ(m.points.size(), 4u);
    EXPECT_EQ(m.points[0].x, 1);  // markStart
    EXPECT_EQ(m.points[1].x, 4);  // new markEnd
    EXPECT_EQ(m.points[2].x, 1);  // old markStart
    EXPECT_EQ(m.points[3].x, 1);  // old markEnd
    // With the cursor unchanged, the end mark stays where it is and the call returns 0.
    EXPECT_EQ(doc.edSetEndMark(), 0u) << "the end did not move";
    doc.messages.clear();
    doc.edSetStartMark();  // resets the marked block first
    EXPECT_EQ(doc.codes(), (std::vector<ULONG>{OEditor::EDMSG_MARK_RESET}));
    EXPECT_EQ(doc.messages[0].points[1].x, 4) << "the old moving end";
    EXPECT_FALSE(doc.edIsMarked());

    // Selecting all marks the whole document, so the copy takes the whole line.
    doc.edSelectAll();
    EXPECT_TRUE(doc.edIsMarked());
    doc.edCopyBlockClipbrd();
    EXPECT_EQ(doc.copied, "abcdef");
}

TEST(EditorDocument, AutomaticLineBreak)
{
    RecordingEditor doc;
    doc.setLines({"aaaa bbbb cccc dddd"});
    // Wrapping is on, with the margin at column 18.
    doc.wrapOn = 1;
    doc.wrapColumn = 18;
    doc.edSetCursorPos(19, 0);
    doc.edCommand(OEditor::EDCMD_CHAR, 'e');
    // Typing at column 19 passes the margin: the last word moves to a new line together with the
    // typed character, the space before it is dropped, and the cursor follows to (5, 1).
    EXPECT_EQ(doc.lines(), (Lines{"aaaa bbbb cccc", "dddde"}));
    EXPECT_EQ(doc.cursorPos().x, 5);
    EXPECT_EQ(doc.cursorPos().y, 1);

    // Below the margin, or with wrapping off, nothing happens.
    doc.setLines({"aaaa bbbb"});
    doc.edSetCursorPos(9, 0);
    doc.edCommand(OEditor::EDCMD_CHAR, 'x');
    // "aaaa bbbbx" is 10 columns wide, below the margin of 18, so it is not broken.
    EXPECT_EQ(doc.lines(), (Lines{"aaaa bbbbx"}));
    doc.wrapOn = 0;
    doc.wrapColumn = 0;
    doc.setLines({"aaaa bbbb cccc dddd"});
    doc.edSetCursorPos(19, 0);
    doc.edCommand(OEditor::EDCMD_CHAR, 'e');
    EXPECT_EQ(doc.lines(), (Lines{"aaaa bbbb cccc dddde"}));
    EXPECT_EQ(doc.edCommand(OEditor::EDCMD_WRAP, 0), 0u) << "only while a character is typed";
}

TEST(EditorDocument, WordMovement)
{
    // Rightward moves go to the start of the next word, or to the line's end after the last word.
    // From a line's end the cases reach "ef" at (3, 1), and with no further text the cursor stays
    // at 5. Leftward moves go to the start of the current or previous word, including the last
    // word of the line above; an empty line above gives (0, 0). In every case the call returns 1.
    struct Case {
        Lines lines;
        LONG x, y;
        bool right;
        LONG cursorX, cursorY;
    } cases[] = {
        {{"ab cd  ef"}, 0, 0, true, 3, 0},
        {{"ab cd  ef"}, 3, 0, true, 7, 0},
        {{"ab cd  ef"}, 7, 0, true, 9, 0},
        {{"ab", "cd ef"}, 2, 0, true, 3, 1},
        {{"ab"}, 5, 0, true, 5, 0},
        {{"ab cd  ef"}, 9, 0, false, 7, 0},
        {{"ab cd  ef"}, 7, 0, false, 3, 0},
        {{"ab cd  ef"}, 4, 0, false, 3, 0},
        {{"ab cd", "ef"}, 0, 1, false, 3, 0},
        {{"", "ef"}, 0, 1, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + (c.right ? " right" : " left"));
        RecordingEditor doc;
        doc.setLines(c.lines);
        doc.edSetCursorPos(static_cast<ULONG>(c.x), static_cast<ULONG>(c.y));
        EXPECT_EQ(c.right ? doc.edWordSkipRight() : doc.edWordSkipLeft(), 1u);
        EXPECT_EQ(doc.cursorPos().x, c.cursorX);
        EXPECT_EQ(doc.cursorPos().y, c.cursorY);
    }
}

} // namespace
