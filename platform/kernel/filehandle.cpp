/*
 * Maps handles to host descriptors under one mutex. Ids come from a counter that starts at 1 and
 * is never reset, so 0 stays free to mean failure.
 */
#include "platform/kernel/filehandle.h"

#include <mutex>
#include <unistd.h>
#include <unordered_map>

namespace kernel {

namespace {

std::mutex g_lock;
std::unordered_map<HFILE, int> g_files;
HFILE g_next = 1;

} // namespace

HFILE registerFileHandle(int fd)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_next == 0) {  // all 2^32-1 ids used: never wrap onto an old one
        close(fd);
        return 0;
    }
    HFILE hf = g_next++;
    g_files.emplace(hf, fd);
    return hf;
}

int fileDescriptor(HFILE hf)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_files.find(hf);
    return it == g_files.end() ? -1 : it->second;
}

bool closeFileHandle(HFILE hf)
{
    int fd;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_files.find(hf);
        if (it == g_files.end())
            return false;
        fd = it->second;
        g_files.erase(it);
    }
    // The descriptor is closed after the lock is released, so a slow close does not hold up other
    // lookups.
    close(fd);
    return true;
}

} // namespace kernel
