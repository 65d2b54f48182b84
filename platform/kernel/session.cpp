// Child sessions. Each session is a child process in its own process group,
// watched by a monitor thread of its own:
//
//   running   the child runs; a stop signals its group (SIGTERM, then SIGKILL
//             after the grace period)
//   exited    the child has ended but is not reaped yet, so its pid, and with
//             it the group id, cannot be taken by another process: the group
//             (grandchildren that still hold the output pipe) may still be
//             stopped safely. The termination record waits in the queue.
//   released  the record was read or discarded, or there was no queue: the
//             child is reaped and the session forgotten. Nothing is signalled
//             any more.
#include "platform/api/dosproc.h"
#include "platform/kernel/filehandle.h"
#include "platform/kernel/procargs.h"
#include "platform/kernel/queue.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

enum class State { Running, Exited, Released };

struct Session {
    ULONG id = 0;
    pid_t pid = 0;
    int pidfd = -1;   // readable once the child has ended; -1: poll instead
    int wakefd = -1;  // wakes the monitor after a stop or a release
    std::string termQ;
    State state = State::Running;
    bool stopping = false;
    bool killed = false;
    Clock::time_point killAt;

    ~Session()
    {
        if (pidfd >= 0)
            close(pidfd);
        if (wakefd >= 0)
            close(wakefd);
    }
};

// Never destroyed: monitor threads may still run while the process exits.
std::mutex& g_lock = *new std::mutex;  // guards the table and every session's state
auto& g_sessions = *new std::unordered_map<ULONG, std::shared_ptr<Session>>;
ULONG g_nextId = 1;

void wake(const Session& s)
{
    uint64_t one = 1;
    if (write(s.wakefd, &one, sizeof one) < 0) {
        // The counter is full only if the monitor is far behind; it wakes anyway.
    }
}

// Takes its own reference: the table's may be the one passed in.
void releaseLocked(std::shared_ptr<Session> s)
{
    if (s->state == State::Released)
        return;
    siginfo_t info{};
    while (waitid(P_PID, s->pid, &info, WEXITED) < 0 && errno == EINTR) {
    }
    s->state = State::Released;
    g_sessions.erase(s->id);
    wake(*s);
}

// The termination record left its queue.
void onRecordReleased(ULONG id, PVOID data, bool discarded)
{
    if (discarded)
        DosFreeMem(data);
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_sessions.find(id);
    if (it != g_sessions.end())
        releaseLocked(it->second);
}

USHORT resultCode(const siginfo_t& info)
{
    if (info.si_code == CLD_EXITED)
        return static_cast<USHORT>(info.si_status & 0xFF);
    return static_cast<USHORT>(128 + info.si_status);  // killed or dumped
}

void childExited(const std::shared_ptr<Session>& s, USHORT result)
{
    std::lock_guard<std::mutex> guard(g_lock);
    s->state = State::Exited;
    bool queued = false;
    if (!s->termQ.empty()) {
        PVOID mem = nullptr;
        if (DosAllocMem(&mem, sizeof(SESSIONEND), PAG_COMMIT | PAG_READ | PAG_WRITE) == NO_ERROR && mem) {
            auto* rec = static_cast<SESSIONEND*>(mem);
            rec->idSession = static_cast<USHORT>(s->id);
            rec->usResult = result;
            queued = kernel::writeQueueByName(s->termQ.c_str(), static_cast<PID>(s->pid), 0, sizeof(SESSIONEND),
                                              rec, onRecordReleased, s->id);
            if (!queued)
                DosFreeMem(mem);
        }
    }
    if (!queued)
        releaseLocked(s);
}

void* monitor(void* arg)
{
    std::shared_ptr<Session> s(*static_cast<std::shared_ptr<Session>*>(arg));
    delete static_cast<std::shared_ptr<Session>*>(arg);
    for (;;) {
        int timeout = -1;
        bool running;
        {
            std::lock_guard<std::mutex> guard(g_lock);
            if (s->state == State::Released)
                break;
            running = s->state == State::Running;
            if (s->stopping && !s->killed) {
                auto now = Clock::now();
                if (now >= s->killAt) {
                    kill(-s->pid, SIGKILL);
                    s->killed = true;
                } else {
                    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(s->killAt - now).count();
                    timeout = static_cast<int>(left) + 1;
                }
            }
            if (running && s->pidfd < 0)
                timeout = timeout < 0 ? 20 : std::min(timeout, 20);
        }
        pollfd fds[2] = {{s->wakefd, POLLIN, 0}, {running ? s->pidfd : -1, POLLIN, 0}};
        poll(fds, 2, timeout);
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            if (read(s->wakefd, &count, sizeof count) < 0) {
                // Nothing to drain.
            }
        }
        if (!running)
            continue;
        // Only this thread reaps a running child, so the pid is still ours here.
        siginfo_t info{};
        int rc = waitid(P_PID, s->pid, &info, WEXITED | WNOHANG | WNOWAIT);
        if (rc == 0 && info.si_pid == s->pid)
            childExited(s, resultCode(info));
        else if (rc < 0 && errno == ECHILD)
            childExited(s, 0xFFFF);  // reaped behind our back: the result is lost
    }
    return nullptr;
}

APIRET fromErrno(int err)
{
    switch (err) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    case ENOMEM:
    case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
    case E2BIG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_SMG_START_FAILED;
    }
}

bool canEnter(const char* dir)
{
    struct stat st;
    return stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && access(dir, X_OK) == 0;
}

// Owns what posix_spawn needs, so that every exit path frees it.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Fills the file actions and attributes; returns 0 or an errno value.
int prepare(SpawnSetup& setup, int outFd, const char* workingDir)
{
    int rc = 0;
    auto check = [&rc](int r) {
        if (rc == 0)
            rc = r;
    };
    if (outFd >= 0) {
        check(posix_spawn_file_actions_adddup2(&setup.actions, outFd, 1));
        check(posix_spawn_file_actions_adddup2(&setup.actions, outFd, 2));
    }
    check(posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0));
    if (workingDir && *workingDir)
        check(posix_spawn_file_actions_addchdir_np(&setup.actions, workingDir));
    check(posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3));

    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    check(posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    check(posix_spawnattr_setpgroup(&setup.attr, 0));
    check(posix_spawnattr_setsigmask(&setup.attr, &none));
    check(posix_spawnattr_setsigdefault(&setup.attr, &all));
    return rc;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> v;
    for (std::string& s : strings)
        v.push_back(s.data());
    v.push_back(nullptr);
    return v;
}

} // namespace

APIRET DosStartSession(const STARTDATA* psd, PULONG pidSession, PID* ppid)
{
    if (!psd || !pidSession || !ppid)
        return ERROR_INVALID_PARAMETER;
    if (psd->Length < STARTDATA_LENGTH)
        return ERROR_SMG_INVALID_START_DATA;
    if (!psd->PgmName || !*psd->PgmName)
        return ERROR_FILE_NOT_FOUND;
    int outFd = -1;
    if (psd->OutputHandle) {
        outFd = kernel::fileDescriptor(psd->OutputHandle);
        if (outFd < 0)
            return ERROR_INVALID_HANDLE;
    }
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_nextId == 0)
            return ERROR_TOO_MANY_HANDLES;  // ids are never reused
    }

    // A relative path names a file relative to the caller's directory, not
    // to the child's working directory.
    std::string program = psd->PgmName;
    bool searchPath = program.find('/') == std::string::npos;
    if (!searchPath && program[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            program = std::string(cwd) + "/" + program;
    }
    std::vector<std::string> args = kernel::splitArguments(psd->PgmInputs);
    args.insert(args.begin(), psd->PgmName);
    std::vector<char*> argv = pointers(args);
    std::vector<std::string> vars;
    std::vector<char*> envp;
    bool ownEnvironment = psd->Environment && *psd->Environment;
    if (ownEnvironment) {
        vars = kernel::splitEnvironmentBlock(psd->Environment);
        envp = pointers(vars);
    }

    SpawnSetup setup;
    int err = prepare(setup, outFd, psd->WorkingDir);
    if (err)
        return fromErrno(err);

    int wakefd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakefd < 0)
        return fromErrno(errno);

    pid_t pid = 0;
    char** env = ownEnvironment ? envp.data() : environ;
    err = searchPath ? posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), env)
                     : posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), env);
    if (err) {
        close(wakefd);
        if (psd->WorkingDir && *psd->WorkingDir && !canEnter(psd->WorkingDir))
            return ERROR_PATH_NOT_FOUND;
        return fromErrno(err);
    }

    auto s = std::make_shared<Session>();
    s->pid = pid;
    s->pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    s->wakefd = wakefd;
    if (psd->Related == SSF_RELATED_CHILD && psd->TermQ)
        s->termQ = psd->TermQ;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        s->id = g_nextId++;
        g_sessions.emplace(s->id, s);
    }

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    auto* arg = new std::shared_ptr<Session>(s);
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, monitor, arg);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // Without a monitor nobody would reap or report it: end it now.
        delete arg;
        kill(-pid, SIGKILL);
        std::lock_guard<std::mutex> guard(g_lock);
        s->state = State::Exited;
        releaseLocked(s);
        return ERROR_SMG_START_FAILED;
    }
    *pidSession = s->id;
    *ppid = static_cast<PID>(pid);
    return NO_ERROR;
}

APIRET DosStopSession(ULONG scope, ULONG idSession)
{
    if (scope != STOP_SESSION_SPECIFIED && scope != STOP_SESSION_ALL)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(g_lock);
    auto stop = [](Session& s) {
        if (s.stopping)
            return;
        kill(-s.pid, SIGTERM);
        s.stopping = true;
        s.killAt = Clock::now() + std::chrono::milliseconds(SESSION_STOP_GRACE_MS);
        wake(s);
    };
    if (scope == STOP_SESSION_ALL) {
        for (auto& entry : g_sessions)
            stop(*entry.second);
        return NO_ERROR;
    }
    auto it = g_sessions.find(idSession);
    if (it == g_sessions.end())
        return ERROR_SMG_SESSION_NOT_FOUND;
    stop(*it->second);
    return NO_ERROR;
}

APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib)
{
    thread_local TIB tib{};
    thread_local PIB pib{};
    tib.tib_ordinal = DosQueryCurrentThreadId();
    pib.pib_ulpid = static_cast<PID>(getpid());
    pib.pib_ulppid = static_cast<PID>(getppid());
    if (pptib)
        *pptib = &tib;
    if (pppib)
        *pppib = &pib;
    return NO_ERROR;
}
