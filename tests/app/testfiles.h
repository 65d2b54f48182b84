// Small file helpers for the tool's tests: scratch directories below the
// build tree, whole-file reads and writes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchDir {
public:
    // mkdtemp replaces the XXXXXX in place and creates a unique directory; on failure path stays
    // empty.
    ScratchDir()
    {
        std::filesystem::create_directories(ZL_BUILD_DIR "/tests/tmp");
        std::string pattern = ZL_BUILD_DIR "/tests/tmp/XXXXXX";
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    // The error_code overload reports failures through ec instead of throwing.
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Copies are deleted so only one object removes the directory.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

inline bool exists(const std::string& path)
{
    return std::filesystem::exists(path);
}
