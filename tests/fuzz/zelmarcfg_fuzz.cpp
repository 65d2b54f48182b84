// zelmar.cfg from untrusted bytes: the reader must never overrun a field,
// must keep every list item backed by a table row, and must respect the limits.
#include "app/ToolConfig.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int fd = memfd_create("zelmar.cfg", 0);
    static char path[64];
    if (fd < 0)
        return 0;
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    if (ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        return 0;

    LanguageTable table;
    ULONG items = 0;
    loadLanguages(path, table, [&](const char* name, bool preselect) {
        if (std::strlen(name) > LANGUAGE_NAME_MAX || preselect != (std::strcmp(name, "english") == 0))
            std::abort();
        const LanguageEntry* row = table.row(static_cast<LONG>(items));
        if (!row || std::strcmp(row->queryLanguage(), name) != 0)
            std::abort();
        ++items;
    });
    if (items != table.count() || items > LanguageTable::LANGUAGE_ROWS)
        std::abort();
    for (ULONG i = 0; i < items; ++i) {
        const LanguageEntry* row = table.row(static_cast<LONG>(i));
        if (std::strlen(row->queryPatternFile()) > PATTERN_FILE_MAX || std::strlen(row->queryDatName()) > DAT_NAME_MAX)
            std::abort();
    }
    return 0;
}
