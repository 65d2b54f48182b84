/*
 * Tests TXTFILTER, which reads a file descriptor through a fixed-size buffer and hands it out one
 * line at a time. Input bytes go into memory files, and readPieces calls TxtfltGetNextLine until
 * TXTFLT_END or TXTFLT_NOTHING, recording each result with its bytes and, for TXTFLT_LINE, the
 * line-end kind taken from f->lineEnd. TXTFLT_PIECE is text without a line end: the rest of the
 * file, or a buffer's worth of a longer line. A Ctrl-Z that is the last byte of the file is
 * dropped and flagged in readFlags, and read failures are flagged there too.
 */
#include "framework/editor/TxtFilter.h"

#include "editor_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

struct Piece {
    ULONG result;
    std::string text;
    // 0 for every result but TXTFLT_LINE, so comparisons ignore f->lineEnd where it has no
    // meaning.
    UCHAR lineEnd;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& p)
{
    out << "{" << p.result << ", \"";
    // Texts over 40 bytes are cut short in failure output, with their full size printed after
    // them.
    for (char c : p.text.size() > 40 ? p.text.substr(0, 40) + "..." : p.text)
        out << (static_cast<unsigned char>(c) < 0x20 ? "\\x" + std::to_string(static_cast<unsigned char>(c)) : std::string(1, c));
    return out << "\" (" << p.text.size() << "), eol " << int(p.lineEnd) << "}";
}

int memoryFile(const std::string& bytes)
{
    int fd = memfd_create("textfilter", MFD_CLOEXEC);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// Every result up to and including the end of file; *mark tells whether a
// final Ctrl-Z was reported.
std::vector<Piece> readPieces(TXTFILTER* f, bool* mark = nullptr)
{
    std::vector<Piece> pieces;
    for (;;) {
        char* piece = nullptr;
        LONG length = 0;
        ULONG result = TxtfltGetNextLine(f, &piece, &length);
        if (result == TXTFLT_END || result == TXTFLT_NOTHING) {
            pieces.push_back({result, "", 0});
            break;
        }
        // The piece is copied at once by its length, so NUL bytes inside it are kept.
        pieces.push_back({result, std::string(piece, static_cast<size_t>(length)),
                          result == TXTFLT_LINE ? f->lineEnd : TXTFLT_EOL_NONE});
    }
    if (mark)
        *mark = f->readFlags & TXTFLT_FLAG_EOF_MARK;
    return pieces;
}

std::vector<Piece> readPieces(const std::string& bytes, LONG bufferSize = TXTFLT_BUFFER_SIZE, bool* mark = nullptr)
{
    TXTFILTER* f = TxtfltCreateFilter(memoryFile(bytes), bufferSize);
    std::vector<Piece> pieces = readPieces(f, mark);
    TxtfltCloseFileFilter(f);
    return pieces;
}

constexpr ULONG LINE = TXTFLT_LINE;
constexpr ULONG PIECE = TXTFLT_PIECE;
// END and NOTHING are recorded with empty text and no line end.
constexpr ULONG END = TXTFLT_END;
constexpr UCHAR CRLF = TXTFLT_EOL_CRLF, LF = TXTFLT_EOL_LF, CR = TXTFLT_EOL_CR, LFCR = TXTFLT_EOL_LFCR;

struct FilterCase {
    const char* name;
    std::string bytes;
    std::vector<Piece> pieces;
    bool mark;
};

TEST(EditorTextFilter, LineEndsAndControlBytes)
{
    const FilterCase cases[] = {
        {"empty file", "", {{END, "", 0}}, false},
        {"no final line end", "a\r\nb", {{LINE, "a", CRLF}, {PIECE, "b", 0}, {END, "", 0}}, false},
        {"final line end", "a\r\n", {{LINE, "a", CRLF}, {END, "", 0}}, false},
        {"empty line between CR LF", "a\r\n\r\nb", {{LINE, "a", CRLF}, {LINE, "", CRLF}, {PIECE, "b", 0}, {END, "", 0}}, false},
        {"two LFs are two line ends", "a\n\nb", {{LINE, "a", LF}, {LINE, "", LF}, {PIECE, "b", 0}, {END, "", 0}}, false},
        {"two CRs are two line ends", "a\r\rb", {{LINE, "a", CR}, {LINE, "", CR}, {PIECE, "b", 0}, {END, "", 0}}, false},
        {"LF CR is one line end", "a\n\rb", {{LINE, "a", LFCR}, {PIECE, "b", 0}, {END, "", 0}}, false},
        {"an LF before a later CR ends its line", "a\nb\rc", {{LINE, "a", LF}, {LINE, "b", CR}, {PIECE, "c", 0}, {END, "", 0}}, false},
        {"control bytes stay", "\r\t\x01\n\x02", {{LINE, "", CR}, {LINE, "\t\x01", LF}, {PIECE, "\x02", 0}, {END, "", 0}}, false},
        {"NUL bytes stay", std::string("a\0b\n\0", 5), {{LINE, std::string("a\0b", 3), LF}, {PIECE, std::string("\0", 1), 0}, {END, "", 0}}, false},
        {"final Ctrl-Z", "a\x1a", {{PIECE, "a", 0}, {END, "", 0}}, true},
        {"Ctrl-Z after the last line end", "a\r\n\x1a", {{LINE, "a", CRLF}, {PIECE, "", 0}, {END, "", 0}}, true},
        {"Ctrl-Z inside is text", "a\x1a\r\n", {{LINE, "a\x1a", CRLF}, {END, "", 0}}, false},
        {"only the last Ctrl-Z", "\x1a\x1a", {{PIECE, "\x1a", 0}, {END, "", 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool mark = false;
        EXPECT_EQ(readPieces(c.bytes, TXTFLT_BUFFER_SIZE, &mark), c.pieces);
        EXPECT_EQ(mark, c.mark);
    }
}

TEST(EditorTextFilter, BufferBoundaries)
{
    // The long-line cases show a buffer of 16384 bytes, so 16383 x's put a line end's first byte
    // last in the first read.
    const std::string x16383(16383, 'x');
    const std::string x16384(16384, 'x');
    const FilterCase cases[] = {
        {"CR LF split across reads", x16383 + "\r\nb", {{LINE, x16383, CRLF}, {PIECE, "b", 0}, {END, "", 0}}, false},
        {"LF CR split across reads", x16383 + "\n\rb", {{LINE, x16383, LFCR}, {PIECE, "b", 0}, {END, "", 0}}, false},
        {"CR CR split across reads", x16383 + "\r\rb", {{LINE, x16383, CR}, {LINE, "", CR}, {PIECE, "b", 0}, {END, "", 0}}, false},
        {"CR as the last byte of a full buffer and file", x16383 + "\r", {{LINE, x16383, CR}, {END, "", 0}}, false},
        {"long line in pieces", std::string(20000, 'y') + "\n",
         {{PIECE, std::string(16384, 'y'), 0}, {LINE, std::string(3616, 'y'), LF}, {END, "", 0}}, false},
        {"long line without line end", std::string(20000, 'y'),
         {{PIECE, std::string(16384, 'y'), 0}, {PIECE, std::string(3616, 'y'), 0}, {END, "", 0}}, false},
        {"control byte at the end of a full buffer stays", x16383 + "\t" + "z",
         {{PIECE, x16383 + "\t", 0}, {PIECE, "z", 0}, {END, "", 0}}, false},
        {"Ctrl-Z ending a full buffer, file goes on", x16383 + "\x1az",
         {{PIECE, x16383 + "\x1a", 0}, {PIECE, "z", 0}, {END, "", 0}}, false},
        {"Ctrl-Z ending a full buffer and the file", x16383 + "\x1a", {{PIECE, x16383, 0}, {END, "", 0}}, true},
        {"Ctrl-Z alone in the next read", x16384 + "\x1a", {{PIECE, x16384, 0}, {PIECE, "", 0}, {END, "", 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool mark = false;
        EXPECT_EQ(readPieces(c.bytes, TXTFLT_BUFFER_SIZE, &mark), c.pieces);
        EXPECT_EQ(mark, c.mark);
    }
}

TEST(EditorTextFilter, EndIsReportedOnceThenNothing)
{
    TXTFILTER* f = TxtfltCreateFilter(memoryFile("a"), TXTFLT_BUFFER_SIZE);
    char* piece;
    LONG length;
    EXPECT_EQ(TxtfltGetNextLine(f, &piece, &length), PIECE);
    EXPECT_EQ(TxtfltGetNextLine(f, &piece, &length), END);
    EXPECT_EQ(TxtfltGetNextLine(f, &piece, &length), TXTFLT_NOTHING);
    // After END, every further call gives TXTFLT_NOTHING.
    EXPECT_EQ(TxtfltGetNextLine(f, &piece, &length), TXTFLT_NOTHING);
    TxtfltCloseFileFilter(f);
    // A null filter is accepted and reports TXTFLT_NOTHING.
    EXPECT_EQ(TxtfltGetNextLine(nullptr, &piece, &length), TXTFLT_NOTHING);
}

TEST(EditorTextFilter, OpenFailuresAndReadErrors)
{
    std::string dir = makeTempDir("filter");
    EXPECT_EQ(TxtfltCreateFileFilter((dir + "/missing").c_str(), 0), nullptr);
    // A directory can't be opened as a file filter, nor can a null path.
    EXPECT_EQ(TxtfltCreateFileFilter(dir.c_str(), 0), nullptr);
    EXPECT_EQ(TxtfltCreateFileFilter(nullptr, 0), nullptr);

    // Reading a directory fails: the file ends there, flagged as an error.
    TXTFILTER* f = TxtfltCreateFilter(::open(dir.c_str(), O_RDONLY | O_DIRECTORY), TXTFLT_BUFFER_SIZE);
    ASSERT_NE(f, nullptr);
    char* piece;
    LONG length;
    EXPECT_EQ(TxtfltGetNextLine(f, &piece, &length), END);
    EXPECT_TRUE(f->readFlags & TXTFLT_FLAG_ERROR);
    TxtfltCloseFileFilter(f);
}

} // namespace
