// A small help library for the help tests: three panels with links between
// them, names, nested contents, an emphasis and a label of the window.
#pragma once

#include "platform/shell/helpfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace helptest {

using help::Block;
using help::Run;

inline help::LibraryData sampleLibrary()
{
    help::LibraryData lib;
    lib.title = "Sample";
    lib.panels = {
        {2, "second", "beta",
         {{Block::Kind::Paragraph, {{Run::Kind::Text, 0, "To "}, {Run::Kind::Link, 3, "three"}}}}},
        {3, "", "Alpha",
         {{Block::Kind::Heading, {{Run::Kind::Emphasis, 0, "Head"}}},
          {Block::Kind::ListItem, {{Run::Kind::Link, 2000, "back"}}}}},
        {2000, "Dialog", "Gamma", {{Block::Kind::Paragraph, {{Run::Kind::Link, 2, "second"}}}}},
    };
    lib.contents = {{2000, 0}, {2, 1}, {3, 1}};
    lib.labels = {{help::Label::Key::Back, "Zur\x81" "ck"}};
    return lib;
}

inline std::vector<BYTE> sampleBytes()
{
    std::vector<BYTE> bytes;
    help::encodeLibrary(sampleLibrary(), bytes);
    return bytes;
}

// A file in the test's temporary directory, removed again at the end.
class TempFile {
public:
    explicit TempFile(const std::string& name, const std::vector<BYTE>& bytes)
        : path_(name.find('/') == std::string::npos
                    ? std::string(::testing::TempDir()) + std::to_string(::getpid()) + "_" + name
                    : name)
    {
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace helptest
