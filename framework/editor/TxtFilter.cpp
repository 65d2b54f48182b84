/*
 * Reads a file through one buffer and hands out lines as pointers into it, together with the kind
 * of line end. refill puts any byte that was read ahead at the start of the buffer, then reads
 * until the buffer is full or the file ends. readFully records the end in lookahead so that no
 * further read is tried. peekByte reads one byte past the buffer. That byte decides whether a CR
 * or LF at the buffer's end pairs with its partner, and whether a final Ctrl-Z is really the
 * file's last byte. A later refill overwrites the bytes of earlier pieces.
 */
#include "framework/editor/TxtFilter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int LOOKAHEAD_NONE = -1;
// Once set, refill and peekByte issue no further reads.
constexpr int LOOKAHEAD_EOF = -2;  // the file is known to end here

// Reads until `max` bytes have arrived or the file ends; a failed read ends
// the file and is flagged.
LONG readFully(TXTFILTER* f, char* dst, LONG max)
{
    LONG total = 0;
    while (total < max) {
        ssize_t n = ::read(f->readFile, dst + total, static_cast<size_t>(max - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            f->readFlags |= TXTFLT_FLAG_ERROR;
        // An error also ends the file, so a failed read is never retried.
        if (n <= 0) {
            f->lookahead = LOOKAHEAD_EOF;
            break;
        }
        total += static_cast<LONG>(n);
    }
    return total;
}

// The byte after the buffer's contents, without consuming it; -1 at the end.
int peekByte(TXTFILTER* f)
{
    // Reads only when nothing is pending; a known end stays -2 and is reported as -1.
    if (f->lookahead == LOOKAHEAD_NONE) {
        char byte;
        if (readFully(f, &byte, 1) == 1)
            f->lookahead = static_cast<unsigned char>(byte);
    }
    return f->lookahead >= 0 ? f->lookahead : -1;
}

void refill(TXTFILTER* f)
{
    f->readPos = 0;
    f->readCount = 0;
    f->nextLf = -1;
    // The byte read ahead goes first so that none is lost. nextLf is reset because every buffer
    // index changes.
    if (f->lookahead >= 0) {
        f->readBuffer[0] = static_cast<char>(f->lookahead);
        f->readCount = 1;
        f->lookahead = LOOKAHEAD_NONE;
    }
    if (f->lookahead != LOOKAHEAD_EOF)
        f->readCount += readFully(f, f->readBuffer + f->readCount, f->bufferSize - f->readCount);
    if (f->readCount == 0)
        f->readFlags |= TXTFLT_FLAG_EOF;
}

void consume(TXTFILTER* f, LONG n)
{
    f->readPos += n;
    f->readCount -= n;
}

} // namespace

TXTFILTER* TxtfltCreateFilter(int fd, LONG bufferSize)
{
    if (fd < 0)
        return nullptr;
    // calloc leaves readFlags, readPos and readCount at zero.
    auto* f = static_cast<TXTFILTER*>(std::calloc(1, sizeof(TXTFILTER)));
    char* buffer = bufferSize > 0 ? static_cast<char*>(std::malloc(static_cast<size_t>(bufferSize))) : nullptr;
    if (!f || !buffer) {
        std::free(f);
        std::free(buffer);
        ::close(fd);
        return nullptr;
    }
    f->readFile = fd;
    f->readBuffer = buffer;
    f->bufferSize = bufferSize;
    f->lookahead = LOOKAHEAD_NONE;
    f->nextLf = -1;
    return f;
}

TXTFILTER* TxtfltCreateFileFilter(const char* name, ULONG)
{
    if (!name)
        return nullptr;
    int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return TxtfltCreateFilter(fd, TXTFLT_BUFFER_SIZE);
}

ULONG TxtfltGetNextLine(TXTFILTER* f, char** piece, LONG* length)
{
    if (!f || !f->readBuffer)
        return TXTFLT_NOTHING;
    // TXTFLT_END comes back once, from the first refill that finds nothing; calls after that get
    // TXTFLT_NOTHING.
    if ((f->readFlags & TXTFLT_FLAG_EOF) && f->readCount == 0)
        return TXTFLT_NOTHING;
    if (f->readCount == 0) {
        refill(f);
        if (f->readCount == 0)
            return TXTFLT_END;
    }
    char* p = f->readBuffer + f->readPos;
    LONG n = f->readCount;

    // The position of the next LF is remembered across calls, so that a file
    // with CR line ends does not rescan the buffer for each line.
    if (f->nextLf < f->readPos) {
        auto* lf = static_cast<char*>(std::memchr(p, '\n', static_cast<size_t>(n)));
        f->nextLf = lf ? static_cast<LONG>(lf - f->readBuffer) : f->readPos + n;
    }
    LONG lfIndex = f->nextLf - f->readPos;
    // A CR is searched for only before the LF, so whichever comes first ends the line.
    auto* eol = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(lfIndex)));
    // lfIndex equal to n means the buffer holds no LF.
    if (!eol && lfIndex < n)
        eol = p + lfIndex;

    if (eol) {
        LONG len = static_cast<LONG>(eol - p);
        bool cr = *eol == '\r';
        char partner = cr ? '\n' : '\r';
        UCHAR kind = cr ? TXTFLT_EOL_CR : TXTFLT_EOL_LF;
        consume(f, len + 1);
        bool paired;
        // A partner byte inside the buffer is consumed directly. At the buffer's end it is peeked
        // instead, and clearing lookahead consumes it. So "x\r" followed by a read starting with
        // "\n" still gives CRLF.
        if (f->readCount > 0) {
            paired = f->readBuffer[f->readPos] == partner;
            if (paired)
                consume(f, 1);
        } else {
            paired = peekByte(f) == static_cast<unsigned char>(partner);
            if (paired)
                f->lookahead = LOOKAHEAD_NONE;
        }
        if (paired)
            kind = cr ? TXTFLT_EOL_CRLF : TXTFLT_EOL_LFCR;
        f->lineEnd = kind;
        *piece = p;
        *length = len;
        return TXTFLT_LINE;
    }

    // With no line end, everything left is a piece. This is a line longer than the buffer, or a
    // last line without a line end.
    consume(f, n);
    // The Ctrl-Z is dropped only when the peek shows that nothing follows and no read failed. The
    // piece may then be empty.
    if (p[n - 1] == TXTFLT_CTRL_Z && peekByte(f) < 0 && !(f->readFlags & TXTFLT_FLAG_ERROR)) {
        --n;
        f->readFlags |= TXTFLT_FLAG_EOF_MARK;
    }
    *piece = p;
    *length = n;
    return TXTFLT_PIECE;
}

void TxtfltCloseFileFilter(TXTFILTER* f)
{
    if (!f)
        return;
    if (f->readFile >= 0)
        ::close(f->readFile);
    std::free(f->readBuffer);
    std::free(f);
}

const char* TxtfltLineEndText(UCHAR kind)
{
    switch (kind) {
    case TXTFLT_EOL_CRLF: return "\r\n";
    case TXTFLT_EOL_LF: return "\n";
    case TXTFLT_EOL_CR: return "\r";
    case TXTFLT_EOL_LFCR: return "\n\r";
    default: return "";
    }
}
