// Mixed random editing on the document, checked after every step against a
// plain model (a vector of strings and a cursor) and against every invariant
// of the line store.
#include "editor_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Strips trailing spaces only; a trailing tab stays.
void rstrip(std::string& s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
}

// The document's behaviour on plain strings. Leaving a line that was changed
// while the cursor stood on it drops its trailing spaces.
struct Model {
    // Begins with one empty line, so it matches a new document when the first step is compared.
    std::vector<std::string> lines{""};
    long x = 0;
    long y = 0;
    // True once the cursor's current line has changed; leaveTo reads it to strip that line's
    // trailing spaces when the cursor leaves.
    bool edited = false;
    bool blockMode = false;
    bool overrideMode = false;

    long n() const { return static_cast<long>(lines.size()); }
    long len(long line) const { return static_cast<long>(lines[static_cast<size_t>(line)].size()); }
    std::string& at(long line) { return lines[static_cast<size_t>(line)]; }

    void leaveTo(long line)
    {
        // Staying on the same line keeps edited set, so trailing spaces survive until the cursor
        // really moves to another line.
        if (line == y)
            return;
        if (edited)
            rstrip(at(y));
        edited = false;
        y = line;
    }
    // A target line outside the document is ignored, and x is kept too; the column is never
    // clamped to the line length.
    void setCursor(long column, long line)
    {
        if (line < 0 || line >= n())
            return;
        leaveTo(line);
        x = column;
    }
    // Vertical moves clamp to the first and last line, but x clamps only at 0, so the cursor may
    // sit past the end of a line.
    void moveCursor(long dx, long dy)
    {
        leaveTo(std::clamp(y + dy, 0L, n() - 1));
        x = std::max(0L, x + dx);
    }
    void touch(long line)
    {
        if (line == y)
            edited = true;
    }
    // A column past the end is padded with spaces first: "ab", column 4, "Z" gives "ab  Z".
    void padInsert(long line, long column, const std::string& s)
    {
        std::string& t = at(line);
        if (column > static_cast<long>(t.size()))
            t.append(static_cast<size_t>(column) - t.size(), ' ');
        t.insert(static_cast<size_t>(column), s);
    }

    void insertChar(char c)
    {
        padInsert(y, x, std::string(1, c));
        touch(y);
        moveCursor(1, 0);
    }
    void overrideChar(char c)
    {
        if (x < len(y))
            at(y)[static_cast<size_t>(x)] = c;
        else
            padInsert(y, x, std::string(1, c));
        touch(y);
        moveCursor(1, 0);
    }
    // Appends the next line at the cursor column or at the line end, whichever is further, so a
    // cursor past the end leaves a gap of spaces; an empty next line just disappears.
    void join()
    {
        std::string next = at(y + 1);
        if (!next.empty())
            padInsert(y, std::max(x, len(y)), next);
        touch(y);
        lines.erase(lines.begin() + y + 1);
    }
    // At or past the line end it removes the line break by joining, except on the last line, where
    // nothing happens.
    void deleteChar()
    {
        if (x < len(y)) {
            at(y).erase(static_cast<size_t>(x), 1);
            touch(y);
        } else if (y + 1 < n()) {
            join();
        }
    }
    // An empty string changes nothing, not even the cursor; otherwise the cursor ends right after
    // the inserted text.
    void insertString(long column, const std::string& s)
    {
        if (s.empty())
            return;
        padInsert(y, column, s);
        touch(y);
        setCursor(column + static_cast<long>(s.size()), y);
    }
    // Inserts above the cursor line; y stays the same and so now points at the new line, which has
    // not been edited yet.
    void insertLine(const std::string& s)
    {
        lines.insert(lines.begin() + y, s);
        edited = false;
        x = 0;
    }
    // Adds the line below the cursor; y and edited stay as they were.
    void appendLine(const std::string& s)
    {
        lines.insert(lines.begin() + y + 1, s);
        x = 0;
    }
    // The last line is never removed, only emptied, and that counts as an edit; otherwise the next
    // line moves up under the cursor and x is kept.
    void deleteLine()
    {
        if (y == n() - 1) {
            at(y).clear();
            touch(y);
            x = 0;
            return;
        }
        lines.erase(lines.begin() + y);
        edited = false;
    }
    void deleteLineSucc()
    {
        if (y < n() - 1)
            lines.erase(lines.begin() + y + 1);
    }
    // Cuts the line at x, with an empty tail when x is past the end. Both branches leave the
    // cursor at column 0 of the tail on line y + 1. In the middle branch the move comes first, so
    // the cut line is stripped on leaving, and insertLine then puts the tail above the old next
    // line.
    void split()
    {
        std::string tail = x < len(y) ? at(y).substr(static_cast<size_t>(x)) : std::string();
        at(y).resize(static_cast<size_t>(std::min(x, len(y))));
        touch(y);
        if (y == n() - 1) {
            appendLine(tail);
            moveCursor(0, 1);
        } else {
            moveCursor(0, 1);
            insertLine(tail);
        }
    }

    // One piece of pasted text: endsLine when a carriage return closed it, last when nothing
    // follows it.
    struct Piece {
        std::string text;
        bool endsLine;
        bool last;
    };
    // Splits the text at each CR and swallows one LF that follows it. The rest after the last CR
    // becomes a final piece without endsLine, and if the text ends in a control character such as
    // a tab, that character is dropped. "ab\r\ncd" gives {"ab", endsLine} and {"cd", last}; "ab\r"
    // gives only {"ab", endsLine, last}.
    static std::vector<Piece> pieces(const std::string& text)
    {
        std::vector<Piece> result;
        size_t pos = 0;
        while (true) {
            size_t cr = text.find('\r', pos);
            if (cr == std::string::npos) {
                std::string rest = text.substr(pos);
                if (!text.empty() && static_cast<unsigned char>(text.back()) < 0x20 && !rest.empty())
                    rest.pop_back();
                result.push_back({rest, false, true});
                return result;
            }
            std::string piece = text.substr(pos, cr - pos);
            pos = cr + 1;
            if (pos < text.size() && text[pos] == '\n')
                ++pos;
            bool last = pos >= text.size();
            result.push_back({piece, true, last});
            if (last)
                return result;
        }
    }
    // In block mode each piece goes in at the start column on successive lines, and a line is
    // appended at the bottom when needed. In stream mode the first closed piece is inserted and
    // its line split at the cursor. Later closed pieces become new lines above the cursor line,
    // and an unclosed piece goes in at the cursor.
    void insertText(const std::string& text)
    {
        long startColumn = x;
        bool first = true;
        for (const Piece& p : pieces(text)) {
            if (blockMode) {
                insertString(startColumn, p.text);
                if (!p.last) {
                    if (y == n() - 1) {
                        appendLine("");
                        setCursor(startColumn, y + 1);
                    } else {
                        setCursor(0, y + 1);
                    }
                }
            } else if (!p.endsLine) {
                insertString(x, p.text);
            } else if (first) {
                insertString(x, p.text);
                split();
                first = false;
            } else {
                insertLine(p.text);
                moveCursor(0, 1);
            }
        }
    }

    // Block mode removes columns left to right from every line in fy..ty that reaches past left.
    // Stream mode on one line removes fx..tx only when fx lies inside the line. Across lines it
    // deletes the whole middle lines, trims tx characters from the last line and cuts the first
    // line at fx. It then joins the two lines, or deletes the first line when fx is 0.
    void deleteBlock(long fx, long fy, long tx, long ty)
    {
        if (blockMode) {
            long left = std::min(fx, tx);
            long right = std::max(fx, tx);
            for (long line = fy; line <= ty; ++line) {
                if (len(line) > left && right > left) {
                    at(line).erase(static_cast<size_t>(left), static_cast<size_t>(right - left));
                    touch(line);
                }
            }
            setCursor(left, ty);
            return;
        }
        if (fy == ty) {
            if (fx >= len(fy))
                return;
            at(fy).erase(static_cast<size_t>(fx), static_cast<size_t>(tx - fx));
            touch(fy);
            setCursor(fx, fy);
            return;
        }
        // Each delete at fy + 1 pulls the next middle line under the cursor, so ty − fy − 1
        // deletes leave the old last line at fy + 1.
        setCursor(0, fy + 1);
        for (long k = ty - fy - 1; k > 0; --k)
            deleteLine();
        if (tx > 0) {
            at(fy + 1).erase(0, static_cast<size_t>(tx));
            touch(fy + 1);
        }
        setCursor(0, fy);
        if (fx > 0) {
            if (len(fy) > fx) {
                at(fy).resize(static_cast<size_t>(fx));
                touch(fy);
            }
            setCursor(fx, fy);
            deleteChar();
        } else {
            deleteLine();
        }
        setCursor(fx, fy);
    }

    // A block copy pads each row to the rectangle's width and ends every row with CR LF. A stream
    // copy ends inner lines with CR LF and takes the last line up to tx; on a single line it is
    // empty when fx is past the end.
    std::string copyBlock(long fx, long fy, long tx, long ty)
    {
        std::string out;
        if (blockMode) {
            long left = std::min(fx, tx);
            long width = std::max(fx, tx) - left;
            for (long line = fy; line <= ty; ++line) {
                std::string part = len(line) > left ? at(line).substr(static_cast<size_t>(left), static_cast<size_t>(width)) : "";
                // With left 0 and width 4, the line "ab" gives "ab  \r\n".
                part.resize(static_cast<size_t>(width), ' ');
                out += part + "\r\n";
            }
            return out;
        }
        if (fy == ty)
            return fx < len(fy) ? at(fy).substr(static_cast<size_t>(fx), static_cast<size_t>(tx - fx)) : "";
        out = (fx < len(fy) ? at(fy).substr(static_cast<size_t>(fx)) : "") + "\r\n";
        for (long line = fy + 1; line < ty; ++line)
            out += at(line) + "\r\n";
        return out + at(ty).substr(0, static_cast<size_t>(std::min(tx, len(ty))));
    }
};

// Applies the same random operation to the document and to the model. It then compares lines,
// cursor and the size up to a random line, and a failed ASSERT stops the run at that step.
class RandomEditing {
public:
    explicit RandomEditing(unsigned seed) : rng_(seed) {}

    void run(int steps)
    {
        for (int step = 0; step < steps; ++step) {
            std::string op = applyOne();
            std::vector<std::string> lines;
            std::string fault = checkDocument(doc_, &lines);
            ASSERT_EQ(fault, "") << "after step " << step << " (" << op << ")";
            ASSERT_EQ(lines, model_.lines) << "after step " << step << " (" << op << ")";
            ASSERT_EQ(doc_.cursorPos().x, model_.x) << "after step " << step << " (" << op << ")";
            ASSERT_EQ(doc_.cursorPos().y, model_.y) << "after step " << step << " (" << op << ")";
            // The line can be up to two past the last index; the loop bound then sums every line,
            // which is the document's answer past the end.
            ULONG line = pick(0, model_.n() + 1);
            long expected = 0;
            for (long i = 0; i <= static_cast<long>(line) && i < model_.n(); ++i)
                expected += model_.len(i);
            ASSERT_EQ(doc_.edCalcSizeToLine(line), expected) << "after step " << step << " (" << op << ")";
        }
    }

private:
    // Both bounds are inclusive.
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(rng_); }

    std::string randomText(long maxLength)
    {
        static const char alphabet[] = "ab yz  Q1\t";
        std::string s(static_cast<size_t>(pick(0, maxLength)), ' ');
        for (char& c : s)
            c = alphabet[pick(0, sizeof alphabet - 2)];
        return s;
    }

    OEditorSegment* newSegment(const std::string& text)
    {
        auto* s = new OEditorSegment;
        s->edSegAssignString(static_cast<LONG>(text.size()), text.data());
        return s;
    }

    // A column may be up to three past the line end, so padding gets tested.
    long column(long line) { return pick(0, model_.len(line) + 3); }

    // Marks the block in the document and moves the model's cursor to the same two points in that
    // order. It returns the points sorted so that (fx, fy) comes first in the text.
    void markRandomBlock(long& fx, long& fy, long& tx, long& ty)
    {
        long y1 = pick(0, model_.n() - 1), y2 = pick(0, model_.n() - 1);
        long x1 = column(y1), x2 = column(y2);
        doc_.mark(x1, y1, x2, y2);
        model_.setCursor(x1, y1);
        model_.setCursor(x2, y2);
        if (y1 < y2 || (y1 == y2 && x1 <= x2)) {
            fx = x1, fy = y1, tx = x2, ty = y2;
        } else {
            fx = x2, fy = y2, tx = x1, ty = y1;
        }
    }

    std::string applyOne()
    {
        // Above 120 lines, split and paste draw again, which keeps the document from growing
        // without limit.
        bool shrink = model_.n() > 120;
        switch (pick(0, 17)) {
        case 0: {
            std::string t = randomText(12);
            doc_.edInsertLine(newSegment(t));
            model_.insertLine(t);
            return "insert line";
        }
        case 1: {
            std::string t = randomText(12);
            doc_.edAppendLine(newSegment(t));
            model_.appendLine(t);
            return "append line";
        }
        case 2:
            doc_.edDeleteLine();
            model_.deleteLine();
            return "delete line";
        case 3:
            doc_.edDeleteLineSucc();
            model_.deleteLineSucc();
            return "delete next line";
        case 4:
            if (shrink)
                return applyOne();
            doc_.edSplitLine();
            model_.split();
            return "split";
        case 5:
            doc_.edUnionLine();
            // The model joins only when a next line exists; on the last line edUnionLine must
            // leave the document unchanged.
            if (model_.n() >= 2 && model_.y < model_.n() - 1)
                model_.join();
            return "join";
        case 6: {
            char c = "xyz "[pick(0, 3)];
            doc_.edInsertChar(c);
            model_.insertChar(c);
            return "insert char";
        }
        case 7: {
            char c = "XYZ "[pick(0, 3)];
            doc_.edOverrideChar(c);
            model_.overrideChar(c);
            return "override char";
        }
        case 8:
            doc_.edDeleteChar();
            model_.deleteChar();
            return "delete char";
        case 9: {
            long col = column(model_.y);
            std::string t = randomText(6);
            doc_.edInsertString(col, static_cast<LONG>(t.size()), t.data());
            model_.insertString(col, t);
            return "insert string";
        }
        case 10: {
            long dx = pick(-4, 4), dy = pick(-3, 3);
            doc_.edMoveCursorPos(dx, dy);
            model_.moveCursor(dx, dy);
            return "move";
        }
        case 11: {
            long line = pick(0, model_.n() - 1), col = column(line);
            doc_.edSetCursorPos(static_cast<ULONG>(col), static_cast<ULONG>(line));
            model_.setCursor(col, line);
            return "set cursor";
        }
        case 12: {
            bool block = pick(0, 2) == 0;
            doc_.edSetBlockMode(block);
            model_.blockMode = block;
            long fx, fy, tx, ty;
            markRandomBlock(fx, fy, tx, ty);
            // Equal ends mark nothing; the document is still told to delete and must change
            // nothing.
            bool marked = fx != tx || fy != ty;
            doc_.edDeleteBlock();
            if (marked)
                model_.deleteBlock(fx, fy, tx, ty);
            return block ? "delete rectangle" : "delete block";
        }
        case 13: {
            if (shrink)
                return applyOne();
            bool block = pick(0, 3) == 0;
            doc_.edSetBlockMode(block);
            model_.blockMode = block;
            std::string text;
            // k counts down from pick(0, 4) to 0, so there are one to five pieces, each closed by
            // CR LF or a lone CR and maybe followed by an unclosed tail.
            for (long k = pick(0, 4); k >= 0; --k)
                text += randomText(5) + (pick(0, 1) ? "\r\n" : "\r");
            if (pick(0, 1))
                text += randomText(4);
            // Either a random block is marked and the model deletes it before pasting, or only the
            // start mark is set and the model removes nothing.
            if (pick(0, 1)) {
                long fx, fy, tx, ty;
                markRandomBlock(fx, fy, tx, ty);
                if (fx != tx || fy != ty)
                    model_.deleteBlock(fx, fy, tx, ty);
            } else {
                doc_.edSetStartMark();
            }
            doc_.edPasteBlock(text.c_str());
            if (!text.empty())
                model_.insertText(text);
            return block ? "paste in block mode" : "paste";
        }
        case 14: {
            bool block = pick(0, 1) == 0;
            doc_.edSetBlockMode(block);
            model_.blockMode = block;
            long fx, fy, tx, ty;
            markRandomBlock(fx, fy, tx, ty);
            // copies counts clipboard writes. A write is expected only for a non-empty marked
            // block, and in stream mode on one line only when fx lies inside the line.
            doc_.copies = 0;
            doc_.edCopyBlockClipbrd();
            std::string expected = model_.copyBlock(fx, fy, tx, ty);
            bool marked = fx != tx || fy != ty;
            bool called = marked && (block || fy != ty || fx < model_.len(fy));
            EXPECT_EQ(doc_.copies, called ? 1 : 0);
            if (called) {
                EXPECT_EQ(doc_.copied, expected) << "copy " << fx << "," << fy << " - " << tx << "," << ty;
            }
            return "copy";
        }
        case 15: {
            static const ULONG commands[] = {OEditor::EDCMD_UP,    OEditor::EDCMD_DOWN,   OEditor::EDCMD_LEFT,
                                             OEditor::EDCMD_RIGHT, OEditor::EDCMD_HOME,   OEditor::EDCMD_END,
                                             OEditor::EDCMD_TAB,   OEditor::EDCMD_BACKSPACE};
            // The eight commands are the ones applyCommand mirrors in the model.
            ULONG command = commands[pick(0, 7)];
            doc_.edCommand(command, 0);
            applyCommand(command);
            return "command " + std::to_string(command);
        }
        case 16: {
            bool override = pick(0, 3) == 0;
            doc_.edSetOverrideMode(override);
            model_.overrideMode = override;
            char c = "ab \r"[pick(0, 3)];
            doc_.edCommand(OEditor::EDCMD_CHAR, c);
            typeChar(c);
            return "type";
        }
        default:
            // Runs only when the document has three or more lines; otherwise the step changes
            // nothing.
            if (model_.n() > 2) {
                doc_.edSetCursorPos(0, 0);
                model_.setCursor(0, 0);
                doc_.edDeleteLine();
                model_.deleteLine();
            }
            return "delete first line";
        }
    }

    // In override mode a CR does not split the line: it moves to the start of the next line and
    // appends an empty one at the bottom if needed.
    void typeChar(char c)
    {
        if (c == '\r') {
            if (!model_.overrideMode) {
                model_.split();
            } else {
                if (model_.y == model_.n() - 1)
                    model_.appendLine("");
                model_.setCursor(0, model_.y + 1);
            }
        } else if (model_.overrideMode) {
            model_.overrideChar(c);
        } else {
            model_.insertChar(c);
        }
    }

    void applyCommand(ULONG command)
    {
        Model& m = model_;
        switch (command) {
        case OEditor::EDCMD_UP:
            if (m.y > 0)
                m.moveCursor(0, -1);
            break;
        case OEditor::EDCMD_DOWN:
            if (m.y + 1 < m.n())
                m.moveCursor(0, 1);
            break;
        case OEditor::EDCMD_LEFT:
            if (m.x > 0)
                m.moveCursor(-1, 0);
            else if (m.y > 0)
                m.setCursor(m.len(m.y - 1), m.y - 1);
            break;
        case OEditor::EDCMD_RIGHT:
            m.moveCursor(1, 0);
            break;
        case OEditor::EDCMD_HOME:
            m.setCursor(0, m.y);
            break;
        case OEditor::EDCMD_END:
            m.setCursor(m.len(m.y), m.y);
            break;
        // Tab inserts spaces up to the next multiple of 4 only when the cursor is inside the line,
        // and the cursor goes to that stop either way: x 5 on a 10-character line inserts 3 spaces
        // and lands at 8.
        case OEditor::EDCMD_TAB: {
            long column = m.x;
            if (column < m.len(m.y))
                m.insertString(column, std::string(static_cast<size_t>(4 - column % 4), ' '));
            m.setCursor((column + 4) / 4 * 4, m.y);
            break;
        }
        // Past the line end Backspace only moves left; inside the line it deletes the character
        // before the cursor; at column 0 it joins this line to the previous one.
        case OEditor::EDCMD_BACKSPACE:
            if (m.x > 0) {
                bool inside = m.x <= m.len(m.y);
                m.moveCursor(-1, 0);
                if (inside)
                    m.deleteChar();
            } else if (m.y > 0) {
                m.setCursor(m.len(m.y - 1), m.y - 1);
                m.deleteChar();
            }
            break;
        }
    }

    std::mt19937 rng_;
    RecordingEditor doc_;
    Model model_;
};

TEST(EditorRandomOps, MixedOperationsMatchModelAndKeepIndex)
{
    // Three fixed seeds of 4000 steps each; a fatal failure skips the remaining seeds.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomEditing editing(seed);
        editing.run(4000);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace
