/*
 * Writes build outputs through a temporary file that is renamed over the target, and removes an
 * output whose build failed.
 */
#include "tools/common/outputfile.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace tools {

bool writeFileAtomically(const std::string& path, const void* data, size_t size)
{
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        // Closing first flushes the buffer, so a failed last write also shows here; the partial
        // temporary file is then removed.
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

int failBuild(const std::string& output, const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::remove(output.c_str());
    return 1;
}

} // namespace tools
