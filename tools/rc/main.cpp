// zrc: compiles a resource script into a resource module.
//   zrc [-d depfile] -o module script
// A faulty script is reported as "file:line: message" with exit code 1; the
// module is then not written (an older one is removed, so that a build
// cannot go on with it).
#include "platform/kernel/modulefile.h"
#include "tools/common/outputfile.h"
#include "tools/rc/compiler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zrc [-d depfile] -o module script\n");
    return 2;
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
    if (!zrc::compileFile(script, result))
        return tools::failBuild(output, result.error);
    if (!resmod::encodeModule(result.contents, bytes))
        return tools::failBuild(output, script + ": the resources exceed the limits of the module format");
    if (!tools::writeFileAtomically(output, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot write the module: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    if (!depfile.empty()) {
        std::string line = depLine(output, result.dependencies);
        if (!tools::writeFileAtomically(depfile, line.data(), line.size())) {
            std::fprintf(stderr, "%s: cannot write the dependency file\n", depfile.c_str());
            return 1;
        }
    }
    return 0;
}
