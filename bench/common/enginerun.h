// Shared by the benchmarks that compare a format build with the engine run
// directly: the direct run (the median comes from paired.h).
#pragma once

#include "bench/common/paired.h"
#include "platform/kernel/procargs.h"

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace benchsupport {

// The engine command exactly as the session runs it, without the runner,
// its output thrown away. The exit code, or -1.
inline int runDirect(const std::string& engine, const char* args, const char* workDir)
{
    std::vector<std::string> argv = kernel::splitArguments(args);
    argv.insert(argv.begin(), engine);
    std::vector<char*> ptrs;
    for (std::string& a : argv)
        ptrs.push_back(a.data());
    ptrs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, workDir);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, engine.c_str(), &actions, nullptr, ptrs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace benchsupport
