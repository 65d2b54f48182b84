/*
 * Implements the recording test double for the editor. Each notification overload appends its code
 * and raw arguments to messages; the wrap query is answered, and the marking points are copied at
 * the time of the call. The clipboard and file-name hooks return scripted data. setLines and mark
 * drive the editor's own calls to reach a known state. checkLineStore walks the segment tree in
 * order, checking keys, left sizes, balance and buffers, then compares that order with the
 * succ/pred list, while the remaining helpers make unique temporary directories and read or write
 * whole files in binary mode.
 */
#include "editor_support.h"

#include "framework/editor/EditorPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

void RecordingEditor::edMsg(ULONG code)
{
    messages.push_back({code, {}});
}

void RecordingEditor::edMsg(ULONG code, ULONG_PTR a)
{
    messages.push_back({code, {a}});
}

void RecordingEditor::edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b)
{
    // For the wrap query both arguments are out-parameters: a points at a ULONG and b at a LONG,
    // filled from wrapOn and wrapColumn before the call is recorded.
    if (code == EDMSG_WRAP_QUERY) {
        *reinterpret_cast<ULONG*>(a) = wrapOn;
        *reinterpret_cast<LONG*>(b) = wrapColumn;
    }
    messages.push_back({code, {a, b}});
    // The mark-reset arguments point at OPoints; their values are copied now, so tests see the
    // points as they were at the call and not whatever the pointers hold later.
    if (code == EDMSG_MARK_RESET)
        messages.back().points = {*reinterpret_cast<OPoint*>(a), *reinterpret_cast<OPoint*>(b)};
}

void RecordingEditor::edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c)
{
    messages.push_back({code, {a, b, c}});
}

void RecordingEditor::edMsg(ULONG code, ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d)
{
    messages.push_back({code, {a, b, c, d}});
    if (code == EDMSG_MARK_CHANGED) {
        // Each of the four arguments of a mark-changed notification is read as an OPoint pointer,
        // and the values are stored in argument order.
        for (ULONG_PTR p : {a, b, c, d})
            messages.back().points.push_back(*reinterpret_cast<OPoint*>(p));
    }
}

void RecordingEditor::edCopyTextToClipbrd(const char* text)
{
    // Only the latest text is kept, so the counter is what shows repeated copies.
    copied = text;
    ++copies;
}

char* RecordingEditor::edQueryTextFromClipbrd()
{
    // Returns null when the scripted clipboard is empty; otherwise the text, including its
    // terminating NUL, goes into a block from editorAllocBlock rather than one from new.
    if (!clipboardHasText)
        return nullptr;
    auto* block = static_cast<char*>(editorAllocBlock(clipboardText.size() + 1));
    std::memcpy(block, clipboardText.c_str(), clipboardText.size() + 1);
    return block;
}

LONG RecordingEditor::edFileMessage(ULONG code, LONG max, char* name)
{
    // Every code is logged first, so fileCodes lists the whole dialogue in order, whatever the
    // answers.
    fileCodes.push_back(code);
    if (code == EDFILE_ASK_NAME && !names.empty()) {
        // Only the ask-name code consumes a scripted name; snprintf cuts it to max - 1 bytes and
        // terminates the buffer.
        std::snprintf(name, static_cast<size_t>(max), "%s", names.front().c_str());
        names.erase(names.begin());
    }
    // Answers are consumed front first, independently of names; once none remain every call
    // returns -1.
    if (answers.empty())
        return -1;
    LONG answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

void RecordingEditor::setLines(const std::vector<std::string>& text)
{
    // Notifications stay off while the old text is removed and the new text inserted.
    // edSetModified runs after they are back on, so anything it sends is dropped by the final
    // clear.
    edEnableMsg(0);
    edSelectAll();
    edDeleteBlock();
    edSetCursorPos(0, 0);
    edDeleteLine();
    std::string joined;
    // Lines are joined with CR LF between them and no trailing one, e.g. {"a", "b"} becomes
    // "a\r\nb", 4 bytes.
    for (size_t i = 0; i < text.size(); ++i)
        joined += text[i] + (i + 1 < text.size() ? "\r\n" : "");
    edInsertText(static_cast<ULONG>(joined.size()), joined.data());
    edSetCursorPos(0, 0);
    edSetStartMark();
    edEnableMsg(1);
    // Clears the base class's cursorLineEdited flag directly, so the cursor line starts unedited.
    cursorLineEdited = false;
    edSetModified(0);
    messages.clear();
}

std::vector<std::string> RecordingEditor::lines() const
{
    std::vector<std::string> result;
    for (const OEditorSegment* s = edQuerySegLine(0); s; s = s->succ)
        result.emplace_back(s->text ? std::string(s->text, static_cast<size_t>(s->length)) : std::string());
    return result;
}

void RecordingEditor::mark(LONG x1, LONG y1, LONG x2, LONG y2)
{
    // The mark is made as a user would: move, set the start mark, move, set the end mark; the two
    // points are not ordered here.
    edSetCursorPos(static_cast<ULONG>(x1), static_cast<ULONG>(y1));
    edSetStartMark();
    edSetCursorPos(static_cast<ULONG>(x2), static_cast<ULONG>(y2));
    edSetEndMark();
}

std::vector<RecordedMessage> RecordingEditor::withCode(ULONG code) const
{
    std::vector<RecordedMessage> result;
    for (const auto& m : messages)
        if (m.code == code)
            result.push_back(m);
    return result;
}

std::vector<ULONG> RecordingEditor::codes() const
{
    std::vector<ULONG> result;
    for (const auto& m : messages)
        result.push_back(m.code);
    return result;
}

namespace {

// Result of walking a subtree: its height (0 when empty) and the total length of its lines.
struct SubtreeInfo {
    int height = 0;
    int64_t characters = 0;
};

// Walks the subtree in order with the offset valid at `node`.
std::string walk(const OEditorSegment* node, LONG offset, ULONG& nextLine, std::vector<const OEditorSegment*>& order,
                 SubtreeInfo& info)
{
    // An empty subtree reports height 0 and no characters, so a leaf's balance is checked against
    // heights 0/0.
    if (!node) {
        info = {};
        return {};
    }
    SubtreeInfo left, right;
    // The left subtree is visited first with the offset derived for it, so nextLine counts the
    // nodes in line order.
    std::string fault = walk(static_cast<const OEditorSegment*>(node->left), node->avlCalcOffsetLeft(offset), nextLine,
                             order, left);
    if (!fault.empty())
        return fault;
    std::ostringstream where;
    where << "line " << nextLine << ": ";
    // The key computed from the node and its offset must equal its in-order position, e.g. 2 for
    // the root of five lines with two below on each side.
    if (node->avlQueryKey(offset) != nextLine)
        return where.str() + "true key " + std::to_string(node->avlQueryKey(offset));
    ++nextLine;
    order.push_back(node);
    fault = walk(static_cast<const OEditorSegment*>(node->right), node->avlCalcOffsetRight(offset), nextLine, order,
                 right);
    if (!fault.empty())
        return fault;
    // leftSize must equal the characters of the whole left subtree, known only after that walk
    // returned.
    if (node->leftSize != left.characters)
        return where.str() + "leftSize " + std::to_string(node->leftSize) + ", left subtree holds " +
               std::to_string(left.characters);
    // balance is right height minus left height and must lie in -1..1, e.g. an empty left and a
    // single-node right give heights 0/1 and balance 1.
    if (node->balance != right.height - left.height || node->balance < -1 || node->balance > 1)
        return where.str() + "balance " + std::to_string(node->balance) + ", heights " +
               std::to_string(left.height) + "/" + std::to_string(right.height);
    if (node->text) {
        // A buffer needs a capacity that is a multiple of 32 and larger than the length, with a
        // NUL right after the text; e.g. a length of 32 needs a capacity of 64.
        if (node->capacity % 32 != 0 || node->capacity <= node->length || node->text[node->length] != 0)
            return where.str() + "buffer of " + std::to_string(node->capacity) + " for " +
                   std::to_string(node->length);
    } else if (node->length != 0 || node->capacity != 0) {
        return where.str() + "no buffer but length or capacity";
    }
    // A node adds one level above its taller child.
    info.height = std::max(left.height, right.height) + 1;
    info.characters = left.characters + node->length + right.characters;
    return {};
}

} // namespace

std::string checkLineStore(const OEditorSegment* root, const OEditorSegment* first, ULONG lineCount,
                           std::vector<std::string>* lines)
{
    ULONG nextLine = 0;
    std::vector<const OEditorSegment*> order;
    SubtreeInfo info;
    std::string fault = walk(root, 0, nextLine, order, info);
    if (!fault.empty())
        return fault;
    // The nodes the walk reached are counted against the stored line count before the list is
    // compared.
    if (order.size() != lineCount)
        return "tree holds " + std::to_string(order.size()) + " lines, line count " + std::to_string(lineCount);
    const OEditorSegment* s = first;
    for (size_t i = 0; i < order.size(); ++i, s = s->succ) {
        if (s != order[i])
            return "list and tree differ at line " + std::to_string(i);
        if (s->pred != (i ? order[i - 1] : nullptr))
            return "pred wrong at line " + std::to_string(i);
    }
    // A segment left after the last tree node means the list runs on past the tree.
    if (s)
        return "list longer than the tree";
    if (lines) {
        lines->clear();
        for (const OEditorSegment* seg : order)
            lines->emplace_back(seg->text ? std::string(seg->text, static_cast<size_t>(seg->length)) : std::string());
    }
    return {};
}

std::string checkDocument(const RecordingEditor& doc, std::vector<std::string>* lines)
{
    const OEditorSegment* first = doc.treeRoot();
    while (first && first->left)
        first = static_cast<const OEditorSegment*>(first->left);
    return checkLineStore(doc.treeRoot(), first, doc.count(), lines);
}

std::string makeTempDir(const std::string& tag, bool inMemory)
{
    // The process id plus a per-process counter keeps names apart across calls and concurrent test
    // processes; any leftover directory of the same name is removed first.
    static int counter = 0;
    std::filesystem::path base = testing::TempDir();
    // /dev/shm is used only when it can be written to and searched; otherwise the test temp
    // directory is used.
    if (inMemory && ::access("/dev/shm", W_OK | X_OK) == 0)
        base = "/dev/shm";
    std::filesystem::path dir = base /
                                ("editor_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps CR and Ctrl-Z bytes as they are; a file that cannot be opened reads as
    // empty.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& data)
{
    // trunc drops any previous contents; write errors are not reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}
