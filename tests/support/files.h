// Small file helpers for tests: scratch directories below the build tree,
// whole-file reads and writes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchDir {
public:
    ScratchDir() : ScratchDir(ZL_BUILD_DIR "/tests/tmp") {}
    // Below another directory (made if missing); path is empty when that fails.
    explicit ScratchDir(const std::string& parent)
    {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        std::string pattern = parent + "/XXXXXX";
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // Creates a small file in the directory and returns its path.
    std::string file(const std::string& name) const
    {
        std::string p = *this / name;
        std::ofstream(p) << "x";
        return p;
    }

    std::string path;
};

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
