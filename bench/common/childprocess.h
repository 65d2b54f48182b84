// Shared by the benchmarks that run each side in a child process of its own,
// so that each side's memory is its own: running a body in a child, and the
// resident size of the running process.
#pragma once

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace benchsupport {

// The resident size of this process in KB.
inline long residentKb()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs body(figures) in a child process and hands the figures back (a
// trivially copyable record); the child's peak resident size in KB goes to
// peakKb when given. False when the child failed.
template <class Figures, class Body>
bool runInChild(Body body, Figures& figures, long* peakKb = nullptr)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        Figures f{};
        body(f);
        ssize_t written = ::write(fds[1], &f, sizeof f);
        _exit(written == static_cast<ssize_t>(sizeof f) ? 0 : 1);
    }
    ::close(fds[1]);
    ssize_t got = ::read(fds[0], &figures, sizeof figures);
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (peakKb)
        *peakKb = usage.ru_maxrss;
    return got == static_cast<ssize_t>(sizeof figures) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace benchsupport
