// tex.exe of the demo distribution. The format tool calls its engine as
//
//   tex.exe -i -r -a ANSWERS -pf FORMATDIRS -pt TFMDIRS -pi INPUTDIRS latex.ltx \dump
//
// and this adapter turns that into a run of the system's e-TeX engine:
//   -i        initialisation run in e-TeX mode, job name latex
//   -r        accepted, no effect
//   -a FILE   the file becomes standard input (the answers to the engine's questions)
//   -pf LIST  format path, -pt LIST  font metric path, -pi LIST  input path;
//             LIST is separated by ';', the system's default path follows it
// Everything else is handed to the engine unchanged and in order. Without -i
// the engine runs normally (with "&name" choosing a format from -pf).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// "a;b;c" -> "a:b:c:" (the empty last element stands for the default path).
std::string searchPath(const char* list)
{
    std::string path = list;
    for (char& c : path) {
        if (c == ';')
            c = ':';
    }
    return path + ":";
}

// No "tex.exe:" of its own: the session runner puts the program's name before
// every line it shows.
int fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "%s%s%s\n", what, detail ? " " : "", detail ? detail : "");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool initialise = false;
    const char* answers = nullptr;
    std::vector<std::string> engineArgs;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        const char* list = nullptr;
        if (a == "-i") {
            initialise = true;
        } else if (a == "-r") {
        } else if (a == "-a") {
            if (!value(answers))
                return fail("option -a needs a file", nullptr);
        } else if (a == "-pf" || a == "-pt" || a == "-pi") {
            if (!value(list))
                return fail("option needs a list:", a.c_str());
            const char* var = a == "-pf" ? "TEXFORMATS" : a == "-pt" ? "TFMFONTS" : "TEXINPUTS";
            setenv(var, searchPath(list).c_str(), 1);
        } else {
            engineArgs.push_back(a);
        }
    }

    if (answers) {
        int fd = open(answers, O_RDONLY);
        if (fd < 0)
            return fail("cannot read the answer file", answers);
        if (fd != 0) {
            dup2(fd, 0);
            close(fd);
        }
    }

    const char* engine = "etex";
    std::vector<std::string> args = {engine};
    if (initialise) {
        args.insert(args.end(), {"-ini", "-etex", "-jobname=latex", "-translate-file=cp227.tcx"});
    }
    args.push_back("-progname=latex");
    args.insert(args.end(), engineArgs.begin(), engineArgs.end());

    std::vector<char*> argvOut;
    for (std::string& s : args)
        argvOut.push_back(s.data());
    argvOut.push_back(nullptr);
    execvp(engine, argvOut.data());
    return fail("cannot start the engine:", std::strerror(errno));
}
