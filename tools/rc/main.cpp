// zrc: compiles a resource script into a resource module.
//   zrc [-d depfile] -o module script
// A faulty script is reported as "file:line: message" with exit code 1; the
// module is then not written (an older one is removed, so that a build
// cannot go on with it).
#include "platform/kernel/modulefile.h"
#include "tools/rc/compiler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zrc [-d depfile] -o module script\n");
    return 2;
}

// Writes to a temporary file next to the target and renames it into place,
// so that the target is either the old or the complete new file.
bool writeFile(const std::string& path, const void* data, size_t size)
{
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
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

// Make-style dependency line; spaces in names are escaped.
std::string depLine(const std::string& target, const std::vector<std::string>& deps)
{
    auto escape = [](const std::string& name) {
        std::string out;
        for (char c : name) {
            if (c == ' ' || c == '#')
                out += '\\';
            out += c;
        }
        return out;
    };
    std::string line = escape(target) + ":";
    for (const std::string& d : deps)
        line += " " + escape(d);
    return line + "\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::string output, depfile, script;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (std::strcmp(argv[i], "-d") == 0 && i + 1 < argc)
            depfile = argv[++i];
        else if (argv[i][0] != '-' && script.empty())
            script = argv[i];
        else
            return usage();
    }
    if (output.empty() || script.empty())
        return usage();

    zrc::CompileResult result;
    std::vector<BYTE> bytes;
    if (!zrc::compileFile(script, result)) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        std::remove(output.c_str());
        return 1;
    }
    if (!resmod::encodeModule(result.contents, bytes)) {
        std::fprintf(stderr, "%s: the resources exceed the limits of the module format\n", script.c_str());
        std::remove(output.c_str());
        return 1;
    }
    if (!writeFile(output, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot write the module: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    if (!depfile.empty()) {
        std::string line = depLine(output, result.dependencies);
        if (!writeFile(depfile, line.data(), line.size())) {
            std::fprintf(stderr, "%s: cannot write the dependency file\n", depfile.c_str());
            return 1;
        }
    }
    return 0;
}
