// Tests of the native display: an X server of their own (Xvfb), programs run
// on it (xdotool, the screenshot tool) and a program whose output lines are
// awaited. Nothing here sleeps for a guessed time: each wait has a condition
// and a generous limit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_support {

// Starts `program` (looked up in PATH) with `args`; its standard output goes
// to outFd when that is not -1, its standard error to /dev/null unless
// keepErrors. Returns the process id, or -1.
inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& args, int outFd = -1,
                          bool keepErrors = true, const std::vector<std::string>& extraEnv = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (!keepErrors)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& x : extraEnv)
            replaced = replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced)
            envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a program to its end; its exit code (-1 when it did not exit
// normally) and, when `out` is given, its standard output.
inline int runProgram(const std::string& program, const std::vector<std::string>& args, std::string* out = nullptr)
{
    int fds[2] = {-1, -1};
    if (out && pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    pid_t pid = spawnProgram(program, args, out ? fds[1] : -1);
    if (out) {
        close(fds[1]);
        out->clear();
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            out->append(buf, static_cast<size_t>(n));
        close(fds[0]);
    }
    int status = -1;
    if (pid > 0)
        waitpid(pid, &status, 0);
    return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A window's place on the X screen as xdotool reports it.
struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
};

inline bool geometryOf(const std::string& window, Geometry& g)
{
    std::string out;
    if (runProgram("xdotool", {"getwindowgeometry", "--shell", window}, &out) != 0)
        return false;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X")
            g.x = value;
        else if (key == "Y")
            g.y = value;
        else if (key == "WIDTH")
            g.width = value;
        else if (key == "HEIGHT")
            g.height = value;
    }
    return g.width > 0;
}

// An Xvfb of the test's own; DISPLAY points to it while it runs.
class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() { stop(); }

    // False when no X server can be started here (the test then skips).
    // endWithLastClient: the server ends by itself once its last client has
    // gone (for a test process that stays a client until it exits; see
    // release).
    bool start(int width, int height, bool endWithLastClient = false)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        // The server writes its display number to the descriptor once it
        // accepts connections; the child gets it as descriptor 3.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                              endWithLastClient ? "-terminate" : "-noreset", nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        if (pid_ > 0) {
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (number.find('\n') == std::string::npos) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
                pollfd p{fds[0], POLLIN, 0};
                if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                    break;
                char c[16];
                ssize_t n = read(fds[0], c, sizeof c);
                if (n <= 0)
                    break;
                number.append(c, static_cast<size_t>(n));
            }
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            stop();
            return false;
        }
        display_ = ":" + number.substr(0, number.find('\n'));
        setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }

    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    // Leaves the server to end with its last client: for a process that is
    // a client itself, so that the server outlives every use of it there.
    void release() { pid_ = -1; }

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A program running on, its standard output read line by line.
class RunningProgram {
public:
    RunningProgram() = default;
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram() { stop(); }

    bool start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        pid_ = spawnProgram(program, args, fds[1], true, extraEnv);
        close(fds[1]);
        if (pid_ <= 0) {
            close(fds[0]);
            return false;
        }
        reader_ = std::thread([this, fd = fds[0]] { readLines(fd); });
        return true;
    }

    // Waits until a line holding `text` has come after the lines already
    // taken by earlier waits; false after the limit or at the output's end.
    bool waitForLine(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lk(lock_);
        bool hit = false;
        cv_.wait_for(lk, limit, [&] {
            for (; next_ < lines_.size(); ++next_)
                if (lines_[next_].find(text) != std::string::npos) {
                    ++next_;
                    hit = true;
                    return true;
                }
            return ended_;
        });
        return hit;
    }

    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lk(lock_);
        return lines_;
    }

    // Its lines so far on standard error, each after `name: `, for a test
    // that failed.
    void showLines(const char* name)
    {
        for (const std::string& line : lines())
            std::fprintf(stderr, "%s: %s\n", name, line.c_str());
    }

    // Waits for the program's end; its exit code, -1 when it was killed.
    int wait(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        int status = -1;
        auto end = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0) {
            pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                break;
            }
            if (std::chrono::steady_clock::now() > end) {
                stop();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (reader_.joinable())
            reader_.join();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (reader_.joinable())
            reader_.join();
    }

private:
    void readLines(int fd)
    {
        std::string pending;
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
            pending.append(buf, static_cast<size_t>(n));
            std::lock_guard<std::mutex> lk(lock_);
            for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1))
                lines_.push_back(pending.substr(0, eol));
            cv_.notify_all();
        }
        close(fd);
        std::lock_guard<std::mutex> lk(lock_);
        ended_ = true;
        cv_.notify_all();
    }

    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex lock_;
    std::condition_variable cv_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    bool ended_ = false;
};

} // namespace testing_support
