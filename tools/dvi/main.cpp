// dvi.exe: shows a DVI file with the host's viewer. The editor starts it from
// the program directory with the file's name as its only argument. It hands
// the name on, as one argument and never through a shell, to xdg-open, or
// to xdvi when xdg-open is not there. The exit code is the viewer's start:
// 0 when one was started, 1 for wrong arguments, 127 when none could be.
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

bool start(const char* program, const char* file, int* status)
{
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(file), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    waitpid(pid, status, 0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !argv[1][0]) {
        std::fprintf(stderr, "usage: dvi.exe FILE.dvi\n");
        return 1;
    }
    // A name that begins with a dash would be read as an option.
    std::string file = argv[1][0] == '-' ? std::string("./") + argv[1] : std::string(argv[1]);
    for (const char* viewer : {"xdg-open", "xdvi"}) {
        int status = 0;
        if (start(viewer, file.c_str(), &status))
            return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
    }
    std::fprintf(stderr, "dvi.exe: neither xdg-open nor xdvi could be started\n");
    return 127;
}
