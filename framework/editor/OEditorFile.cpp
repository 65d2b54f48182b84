// Reading a text file into the document and writing it back.
//
// A file is written back exactly as it was read unless it was edited: every
// line keeps the line end it had, a final Ctrl-Z is restored, and a file that
// was converted from UTF-8 is converted back. New lines get the file's usual
// line end (the first one it had; LF for a new document).
#include "framework/editor/OEditor.h"

#include "framework/editor/SafeSave.h"
#include "framework/editor/TxtFilter.h"
#include "platform/kernel/codepage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// Loading

// The lines read so far, as a list of segments not yet in a tree.
struct LoadedLines {
    OEditorSegment* first = nullptr;
    OEditorSegment* last = nullptr;
    ULONG count = 0;
    int64_t characters = 0;

    ~LoadedLines()
    {
        while (first) {
            OEditorSegment* next = first->succ;
            delete first;
            first = next;
        }
    }

    void append(OEditorSegment* s)
    {
        if (last)
            last->edSegLinkSuccSeg(s);
        else
            first = s;
        last = s;
        ++count;
    }

    OEditorSegment* release()
    {
        OEditorSegment* list = first;
        first = last = nullptr;
        return list;
    }
};

// The text of the line being read. A line arrives in pieces of the read
// buffer's size; its buffer grows geometrically, so a long line costs time in
// proportion to its length, and is trimmed to the segment's capacity rule
// when the line is complete.
class LineText {
public:
    ~LineText() { std::free(data_); }

    bool append(const char* piece, LONG n)
    {
        if (n <= 0)
            return true;
        if (static_cast<int64_t>(used_) + n > OEditorSegment::MAX_LENGTH)
            return false;
        size_t needed = used_ + static_cast<size_t>(n) + 1;
        if (needed > size_) {
            // The first piece gets the tight size: most lines come in one.
            size_t grown = data_ ? std::max(needed, size_ * 2)
                                 : static_cast<size_t>(OEditorSegment::tightCapacity(n));
            char* bigger = static_cast<char*>(std::realloc(data_, grown));
            if (!bigger)
                return false;
            data_ = bigger;
            size_ = grown;
        }
        std::memcpy(data_ + used_, piece, static_cast<size_t>(n));
        used_ += static_cast<size_t>(n);
        return true;
    }

    // Hands the text to the segment and starts a new line.
    bool moveTo(OEditorSegment* s)
    {
        if (!data_) {
            s->edSegAdoptBuffer(nullptr, 0);
            return true;
        }
        LONG length = static_cast<LONG>(used_);
        size_t tight = static_cast<size_t>(OEditorSegment::tightCapacity(length));
        char* trimmed = size_ == tight ? data_ : static_cast<char*>(std::realloc(data_, tight));
        if (!trimmed)
            return false;
        trimmed[length] = 0;
        s->edSegAdoptBuffer(trimmed, length);
        data_ = nullptr;
        used_ = size_ = 0;
        return true;
    }

private:
    char* data_ = nullptr;
    size_t used_ = 0;
    size_t size_ = 0;
};

bool isAscii(const char* text, LONG length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    LONG i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < length; ++i)
        if (p[i] & 0x80)
            return false;
    return true;
}

// True when the text is valid UTF-8 whose every character has a code-page byte.
bool fitsCodePage(const char* text, LONG length)
{
    const char* p = text;
    const char* end = text + length;
    while (p < end) {
        char32_t ch;
        if (!cp850::decodeUtf8(p, end, ch) || cp850::fromUnicode(ch) < 0)
            return false;
    }
    return true;
}

// Decides whether the lines are UTF-8 that fits the code page and, if so,
// converts them. Lines that are plain ASCII need no work either way.
bool convertFromUtf8(OEditorSegment* first)
{
    for (OEditorSegment* s = first; s; s = s->succ)
        if (!isAscii(s->text, s->length) && !fitsCodePage(s->text, s->length))
            return false;
    for (OEditorSegment* s = first; s; s = s->succ) {
        if (isAscii(s->text, s->length))
            continue;
        std::string converted;
        cp850::fromUtf8(std::string_view(s->text, static_cast<size_t>(s->length)), converted);
        s->edSegAssignString(static_cast<LONG>(converted.size()), converted.data());
    }
    return true;
}

// Builds a balanced tree over the next `count` segments of the list, in line
// order starting with line `firstLine`. The root of a range is its middle
// segment (rounded down). Returns the subtree root; height and characters
// report on the subtree.
OEditorSegment* buildTree(OEditorSegment*& next, ULONG firstLine, ULONG count, int& height, int64_t& characters)
{
    if (count == 0) {
        height = 0;
        characters = 0;
        return nullptr;
    }
    ULONG leftCount = (count - 1) / 2;
    int leftHeight, rightHeight;
    int64_t leftChars, rightChars;
    OEditorSegment* left = buildTree(next, firstLine, leftCount, leftHeight, leftChars);
    OEditorSegment* node = next;
    next = next->succ;
    OEditorSegment* right = buildTree(next, firstLine + leftCount + 1, count - leftCount - 1, rightHeight, rightChars);
    node->avlSetKey(firstLine + leftCount);
    node->left = left;
    node->right = right;
    node->leftSize = static_cast<LONG>(leftChars);
    node->balance = rightHeight - leftHeight;
    height = (leftHeight > rightHeight ? leftHeight : rightHeight) + 1;
    characters = leftChars + node->length + rightChars;
    return node;
}

// ---------------------------------------------------------------------------
// Writing

// Collects output in a buffer and writes it in large blocks; remembers the
// first failure.
class FileWriter {
public:
    explicit FileWriter(int fd) : fd_(fd) {}

    void put(const char* data, size_t n)
    {
        if (failed_)
            return;
        if (used_ + n > sizeof buffer_) {
            flush();
            if (n >= sizeof buffer_) {
                writeAll(data, n);
                return;
            }
        }
        std::memcpy(buffer_ + used_, data, n);
        used_ += n;
    }

    bool finish()
    {
        flush();
        return !failed_;
    }

private:
    void flush()
    {
        if (used_ > 0)
            writeAll(buffer_, used_);
        used_ = 0;
    }

    void writeAll(const char* data, size_t n)
    {
        while (n > 0 && !failed_) {
            ssize_t written = ::write(fd_, data, n);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                failed_ = true;
                return;
            }
            data += written;
            n -= static_cast<size_t>(written);
        }
    }

    int fd_;
    bool failed_ = false;
    size_t used_ = 0;
    char buffer_[1 << 16];
};

// A file that can be written, or a new file in a directory that can be.
bool canWrite(const char* name, bool exists)
{
    if (exists)
        return ::access(name, W_OK) == 0;
    std::string directory = safesave::directoryOf(name);
    return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

std::string lowerCase(const char* text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool namedUnnamed(const char* name)
{
    std::string lower = lowerCase(name);
    return lower.empty() || lower == "ohne namen" || lower == "noname";
}

// The observer is asked this many times at most before saving gives up.
constexpr int MAX_NAME_ROUNDS = 16;

} // namespace

// ---------------------------------------------------------------------------

OEditor* OEditor::edLoad(const char* name)
{
    TXTFILTER* filter = nullptr;
    if (name && std::strlen(name) < sizeof fileName)
        filter = TxtfltCreateFileFilter(name, 0);

    LoadedLines lines;
    LineText text;
    bool ok = filter != nullptr;
    UCHAR firstLineEnd = TXTFLT_EOL_NONE;
    std::unordered_map<const OEditorSegment*, UCHAR> otherLineEnds;
    auto* s = ok ? new (std::nothrow) OEditorSegment : nullptr;
    ok = ok && s;
    while (ok) {
        char* piece;
        LONG length;
        ULONG result = TxtfltGetNextLine(filter, &piece, &length);
        if (result == TXTFLT_END || result == TXTFLT_NOTHING)
            break;
        lines.characters += length;
        if (lines.characters > 0x7FFFFFFF || !text.append(piece, length)) {
            ok = false;
            break;
        }
        if (result == TXTFLT_LINE) {
            if (!text.moveTo(s)) {
                ok = false;
                break;
            }
            if (firstLineEnd == TXTFLT_EOL_NONE)
                firstLineEnd = filter->lineEnd;
            if (filter->lineEnd != firstLineEnd)
                otherLineEnds[s] = filter->lineEnd;
            lines.append(s);
            s = new (std::nothrow) OEditorSegment;
            ok = s != nullptr && lines.count < 0x7FFFFFFF;
        }
    }
    if (s) {
        if (ok)
            ok = text.moveTo(s);
        if (ok)
            lines.append(s);  // the text after the last line end, possibly empty
        else
            delete s;
    }
    bool eofMarkRead = false;
    if (filter) {
        // A failed read must not pass for the end of the file.
        if (filter->readFlags & TXTFLT_FLAG_ERROR)
            ok = false;
        eofMarkRead = filter->readFlags & TXTFLT_FLAG_EOF_MARK;
        TxtfltCloseFileFilter(filter);
    }

    if (ok) {
        bool converted = convertFromUtf8(lines.first);
        char newName[FILENAME_SIZE];
        std::snprintf(newName, sizeof newName, "%s", name);
        avlDeleteTree();
        std::memcpy(fileName, newName, sizeof fileName);
        ULONG count = lines.count;
        OEditorSegment* next = lines.release();
        int height;
        int64_t characters;
        root = buildTree(next, 0, count, height, characters);
        lineCount = count;
        currentSeg = rootSeg();
        cursor = OPoint(0, static_cast<LONG>((count - 1) / 2));
        cursorLineEdited = false;
        markStart = markEnd = OPoint(0, 0);
        utf8File = converted;
        defaultLineEnd = firstLineEnd != TXTFLT_EOL_NONE ? firstLineEnd : TXTFLT_EOL_LF;
        eofMark = eofMarkRead;
        lineEnds.swap(otherLineEnds);
    }

    edEnableMsg(0);
    edSetCursorPos(0, 0);
    edEnableMsg(1);
    notify(EDMSG_LOADED);
    // A file that could not be read leaves the document as it was, including
    // its modified flag.
    if (ok)
        edSetModified(0);
    return this;
}

// ---------------------------------------------------------------------------

bool OEditor::isUnnamed() const
{
    std::string lower = lowerCase(fileName);
    return lower.empty() || lower.find("ohne namen") != std::string::npos ||
           lower.find("noname") != std::string::npos;
}

// Asks the observer for a file name until it gives a usable one. 0 when
// fileName holds the new name, 1 when the observer cancelled or never gave a
// usable name.
ULONG OEditor::askForName()
{
    for (int round = 0; round < MAX_NAME_ROUNDS; ++round) {
        char buffer[FILENAME_SIZE];
        std::memcpy(buffer, fileName, sizeof buffer);
        if (edFileMessage(EDFILE_ASK_NAME, static_cast<LONG>(sizeof buffer), buffer) == EDFILE_ANSWER_CANCEL)
            return 1;
        if (!std::memchr(buffer, 0, sizeof buffer) || namedUnnamed(buffer))
            continue;
        struct stat st;
        bool exists = ::stat(buffer, &st) == 0;
        if (exists && edFileMessage(EDFILE_EXISTS, 0, nullptr) == EDFILE_ANSWER_OTHER_NAME)
            continue;
        if (!canWrite(buffer, exists) || (exists && S_ISDIR(st.st_mode))) {
            edFileMessage(EDFILE_CANNOT_WRITE, 0, nullptr);
            continue;
        }
        std::memcpy(fileName, buffer, sizeof fileName);
        edFileMessage(EDFILE_NAME_CHANGED, 0, fileName);
        return 0;
    }
    return 1;
}

ULONG OEditor::edSave()
{
    if (isUnnamed() && askForName() != 0)
        return 1;
    return edStore();
}

ULONG OEditor::edSaveAs()
{
    if (askForName() != 0)
        return 1;
    return edStore();
}

ULONG OEditor::writeFile(int fd) const
{
    FileWriter out(fd);
    std::string converted;
    for (OEditorSegment* s = edQuerySegLine(0); s; s = s->succ) {
        if (utf8File && !isAscii(s->text, s->length)) {
            converted = cp850::toUtf8(std::string_view(s->text, static_cast<size_t>(s->length)));
            out.put(converted.data(), converted.size());
        } else if (s->length > 0) {
            out.put(s->text, static_cast<size_t>(s->length));
        }
        if (s->succ) {
            UCHAR kind = lineEndOf(s);
            const char* end = TxtfltLineEndText(kind != TXTFLT_EOL_NONE ? kind : defaultLineEnd);
            out.put(end, std::strlen(end));
        }
    }
    if (eofMark) {
        char mark = TXTFLT_CTRL_Z;
        out.put(&mark, 1);
    }
    return out.finish() ? EDSTORE_OK : EDSTORE_WRITE_FAULT;
}

// The file is replaced only once the new contents are complete and on disk,
// keeping everything else about it (see SafeSave.h). On failure the file and
// the modified mark stay as they were.
ULONG OEditor::edStore()
{
    auto write = [this](int fd) { return writeFile(fd) == EDSTORE_OK; };
    switch (safesave::saveFile(fileName, write, backupOnSave)) {
    case safesave::Outcome::Saved:
        edSetModified(0);
        return EDSTORE_OK;
    case safesave::Outcome::CannotOpen:
        return EDSTORE_CANNOT_OPEN;
    case safesave::Outcome::WriteFault:
        break;
    }
    return EDSTORE_WRITE_FAULT;
}

ULONG OEditor::edQueryFilename(LONG max, char* buffer) const
{
    size_t length = std::strlen(fileName);
    if (!buffer || max <= 0 || length >= static_cast<size_t>(max))
        return 0;
    std::memcpy(buffer, fileName, length + 1);
    return 1;
}

ULONG OEditor::edSetFilenameToUnnamed()
{
    std::snprintf(fileName, sizeof fileName, "%s", UNNAMED);
    return 1;
}
