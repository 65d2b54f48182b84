// zhc: compiles a help source into a help library.
//   zhc -o library source
// A faulty source is reported as "file:line: message" with exit code 1; the
// library is then not written (an older one is removed, so that a build
// cannot go on with it). Exit code 2: wrong arguments.
#include "platform/shell/helpfile.h"
#include "tools/common/outputfile.h"
#include "tools/hc/compiler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zhc -o library source\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string output, source;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (argv[i][0] != '-' && source.empty())
            source = argv[i];
        else
            return usage();
    }
    if (output.empty() || source.empty())
        return usage();

    zhc::CompileResult result;
    std::vector<BYTE> bytes;
    if (!zhc::compileFile(source, result))
        return tools::failBuild(output, result.error);
    if (!help::encodeLibrary(result.library, bytes))
        return tools::failBuild(output, source + ": the help exceeds the limits of the help file format");
    if (!tools::writeFileAtomically(output, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot write the help library: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}
