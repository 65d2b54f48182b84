// Feeds arbitrary bytes through the text file filter with a small read
// buffer (chosen by the first input byte, so that lines cross reads often)
// and checks that the pieces, their line ends and a final Ctrl-Z give back
// exactly the bytes of the file.
#include "framework/editor/TxtFilter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    LONG bufferSize = data[0] >= 0xF0 ? TXTFLT_BUFFER_SIZE : 1 + data[0] % 32;
    std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);

    int fd = memfd_create("textfilter", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) {
        ::close(fd);
        return 0;
    }
    ::lseek(fd, 0, SEEK_SET);
    TXTFILTER* filter = TxtfltCreateFilter(fd, bufferSize);
    if (!filter)
        return 0;

    std::string rebuilt;
    bool ended = false;
    for (size_t calls = 0; calls <= file.size() + 2; ++calls) {
        char* piece = nullptr;
        LONG length = -1;
        ULONG result = TxtfltGetNextLine(filter, &piece, &length);
        if (result == TXTFLT_END) {
            ended = true;
            break;
        }
        if ((result != TXTFLT_LINE && result != TXTFLT_PIECE) || length < 0 || length > bufferSize)
            std::abort();
        rebuilt.append(piece, static_cast<size_t>(length));
        if (result == TXTFLT_LINE)
            rebuilt += TxtfltLineEndText(filter->lineEnd);
    }
    if (filter->readFlags & TXTFLT_FLAG_EOF_MARK)
        rebuilt += TXTFLT_CTRL_Z;
    char* piece;
    LONG length;
    if (!ended || TxtfltGetNextLine(filter, &piece, &length) != TXTFLT_NOTHING || rebuilt != file)
        std::abort();
    TxtfltCloseFileFilter(filter);
    return 0;
}
