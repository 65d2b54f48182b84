// The directory the container page's tests list: three files of different
// sizes and a folder of two.
#pragma once

#include "support/files.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace gallerytest {

inline void writeListing(const ScratchDir& dir)
{
    auto write = [&](const std::string& name, size_t bytes) { std::ofstream(dir / name) << std::string(bytes, 'x'); };
    write("big.dat", 5000);
    write("small.txt", 10);
    write("middle.tex", 300);
    std::filesystem::create_directory(dir / "fonts");
    write("fonts/a.tfm", 1);
    write("fonts/b.tfm", 2);
}

} // namespace gallerytest
