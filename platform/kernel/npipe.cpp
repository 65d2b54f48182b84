// Named pipes over Unix-domain sequenced-packet sockets.
//
// The server process binds one listening socket per pipe name in the private
// runtime directory; the socket's file name is a hash of the pipe name, and
// the full name travels in the request, so long names need no short form.
// A service thread accepts clients: it reads the client's request (open, or
// wait for a free instance) and answers at once, handing an opened
// connection to a listening instance. So a client learns "busy" without
// depending on what the server's threads are doing.
//
// After the answer every packet is one write: a kind byte, then the data.
// A message pipe sends each message as one packet; a byte pipe cuts writes
// into packets, and byte reads run across them. The kind byte keeps a
// zero-length message apart from the end of the connection.
#include "platform/api/dosipc.h"
#include "platform/kernel/ipcname.h"
#include "platform/kernel/npipe.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <linux/sockios.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace npipe {

bool isPrivateDir(const char* path)
{
    struct stat st {};
    return lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

std::string runtimeDir()
{
    std::string dir;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/' && isPrivateDir(xdg))
        dir = std::string(xdg) + "/zelmar-pipes";
    else
        dir = "/tmp/zelmar-pipes-" + std::to_string(geteuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateDir(dir.c_str()) ? dir : std::string();
}

} // namespace npipe

namespace {

constexpr char kPipePrefix[] = "\\PIPE\\";
constexpr char kMagic[4] = {'Z', 'L', 'N', 'P'};
constexpr unsigned char kDataPacket = 1;
constexpr size_t kMaxPacket = 1 + CBMAXPIPEMESSAGE;
constexpr size_t kPeekBufferLimit = 256 * 1024; // what a peek pulls in at most
constexpr int kAnswerTimeoutMs = 5000;          // the service thread answers at once
constexpr int kDefaultWaitMs = 50;

// Requests and answers of the connection set-up.
enum : unsigned char { kOpen = 1, kWait = 2 };
enum : unsigned char { kOk = 0, kBusy = 1, kNotFound = 2, kFree = 3 };

struct Answer {
    char magic[4];
    unsigned char status;
    unsigned char access; // NP_ACCESS_* of the server
    unsigned char icount;
    unsigned char typeMessage;
};

// A connected socket. Shut down to wake threads blocked on it; closed when
// the last operation using it has let go.
struct Conn {
    int fd;
    explicit Conn(int f) : fd(f) {}
    ~Conn() { close(fd); }
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;
};
using ConnPtr = std::shared_ptr<Conn>;

struct Listener;

struct End {
    bool server = false;
    bool canRead = false;
    bool canWrite = false;
    bool typeMessage = false;
    ULONG icount = 1;
    std::shared_ptr<Listener> listener; // server ends

    // Guarded by the global mutex.
    ULONG state = NP_STATE_DISCONNECTED;
    ULONG flags = 0; // NP_NOWAIT | NP_READMODE_MESSAGE
    ConnPtr conn;
    bool closed = false;
    std::condition_variable stateChanged;
    HEV sem = 0; // posted when data or room arrives
    ULONG semKey = 0;

    // Guarded by readMutex: packets taken from `rxConn` but not yet read.
    std::mutex readMutex;
    ConnPtr rxConn;
    std::deque<std::string> rx;
    size_t rxOffset = 0; // into rx.front()
    size_t rxBytes = 0;
    bool eof = false;

    std::mutex writeMutex;
};
using EndPtr = std::shared_ptr<End>;

struct Listener {
    std::string part; // the pipe name after "\PIPE\", folded
    std::string path;
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    ULONG access = 0;
    ULONG icount = 1;
    bool typeMessage = false;
    std::vector<End*> instances;
    std::vector<int> waiters; // clients waiting for a free instance
};
using ListenerPtr = std::shared_ptr<Listener>;

enum class Watch { Listener, Request, Waiter, Data };

struct Pipes {
    std::mutex mutex;
    std::unordered_map<HPIPE, EndPtr> handles;
    HPIPE nextHandle = 1;
    std::map<std::string, ListenerPtr> listeners; // by part
    // Descriptors the service thread watches.
    struct Watched {
        Watch kind;
        ListenerPtr listener;
        std::chrono::steady_clock::time_point since;
        End* end = nullptr; // Data: removed before the end goes
    };
    std::unordered_map<int, Watched> watched;
    int epoll = -1;
};

Pipes& pipes()
{
    static Pipes* p = new Pipes; // never destroyed: the service thread outlives static destruction
    return *p;
}

// The end of a handle; server-only calls refuse a client end.
APIRET findEnd(HPIPE h, EndPtr& e, bool serverOnly = false)
{
    Pipes& p = pipes();
    std::lock_guard lock(p.mutex);
    auto it = p.handles.find(h);
    if (it == p.handles.end())
        return ERROR_INVALID_HANDLE;
    e = it->second;
    return serverOnly && !e->server ? ERROR_BAD_PIPE : NO_ERROR;
}

bool samePeerUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

// Milliseconds left until `deadline`, -1 for none.
int msLeft(const std::chrono::steady_clock::time_point* deadline)
{
    if (!deadline)
        return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

// Waits for `events` on fd; false on time-out.
bool waitFor(int fd, short events, const std::chrono::steady_clock::time_point* deadline = nullptr)
{
    for (;;) {
        pollfd pfd{fd, events, 0};
        int n = poll(&pfd, 1, msLeft(deadline));
        if (n > 0)
            return true;
        if (n == 0)
            return false;
        if (errno != EINTR)
            return true; // let the caller's next call report the error
    }
}

bool peerGone(int fd)
{
    pollfd pfd{fd, POLLIN, 0};
    return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR));
}

sockaddr_un socketAddress(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

// Parses a local pipe name; a name on another machine or a malformed one fails.
APIRET parseName(PCSZ pszName, std::string& part)
{
    if (!pszName)
        return ERROR_INVALID_PARAMETER;
    if (pszName[0] == '\\' && pszName[1] == '\\')
        return ERROR_BAD_NETPATH;
    if (std::strlen(pszName) >= CCHMAXPIPENAME)
        return ERROR_FILENAME_EXCED_RANGE;
    if (!ipcname::localPart(pszName, kPipePrefix, CCHMAXPIPENAME, part))
        return ERROR_INVALID_NAME;
    return NO_ERROR;
}

// The socket path of a pipe, or empty when the directory is not usable or
// the path does not fit a socket address.
std::string socketPath(const std::string& part)
{
    std::string dir = npipe::runtimeDir();
    if (dir.empty())
        return {};
    std::string path = dir + "/" + ipcname::hashed(part);
    return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

// ---------------------------------------------------------------------------
// Service thread.

void unwatch(Pipes& p, int fd)
{
    epoll_ctl(p.epoll, EPOLL_CTL_DEL, fd, nullptr);
    p.watched.erase(fd);
}

void watch(Pipes& p, int fd, Watch kind, const ListenerPtr& listener)
{
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (epoll_ctl(p.epoll, EPOLL_CTL_ADD, fd, &ev) != 0) {
        if (kind != Watch::Listener)
            close(fd);
        return;
    }
    p.watched[fd] = {kind, listener, std::chrono::steady_clock::now()};
}

// Watches the connection of an end with a semaphore: every arrival of data
// or room, and the other end's close, is an edge that posts it. Adding a
// connection that is ready already gives one edge at once.
void watchData(Pipes& p, End& e)
{
    if (!e.sem || !e.conn)
        return;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    ev.data.fd = e.conn->fd;
    if (epoll_ctl(p.epoll, EPOLL_CTL_ADD, e.conn->fd, &ev) == 0)
        p.watched[e.conn->fd] = {Watch::Data, nullptr, std::chrono::steady_clock::now(), &e};
}

void unwatchData(Pipes& p, End& e)
{
    if (!e.conn)
        return;
    auto it = p.watched.find(e.conn->fd);
    if (it != p.watched.end() && it->second.kind == Watch::Data)
        unwatch(p, e.conn->fd);
}

// Takes an end's connection away; threads blocked on it wake up.
void dropConnection(Pipes& p, End& e)
{
    if (!e.conn)
        return;
    unwatchData(p, e);
    shutdown(e.conn->fd, SHUT_RDWR);
    e.conn.reset();
}

void answer(int fd, const Listener* l, unsigned char status)
{
    Answer a{};
    std::memcpy(a.magic, kMagic, sizeof kMagic);
    a.status = status;
    if (l) {
        a.access = static_cast<unsigned char>(l->access);
        a.icount = static_cast<unsigned char>(l->icount);
        a.typeMessage = l->typeMessage;
    }
    (void)!send(fd, &a, sizeof a, MSG_DONTWAIT | MSG_NOSIGNAL);
}

// Tells every waiting client that an instance is free. Caller holds the mutex.
void releaseWaiters(Pipes& p, Listener& l)
{
    for (int fd : l.waiters) {
        answer(fd, &l, kFree);
        unwatch(p, fd);
        close(fd);
    }
    l.waiters.clear();
}

void serveRequest(Pipes& p, int fd, const ListenerPtr& l, std::vector<HEV>& toPost)
{
    char buf[sizeof kMagic + 1 + CCHMAXPIPENAME];
    ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    unwatch(p, fd);
    if (n < static_cast<ssize_t>(sizeof kMagic + 1) || std::memcmp(buf, kMagic, sizeof kMagic) != 0) {
        close(fd);
        return;
    }
    std::string part(buf + sizeof kMagic + 1, static_cast<size_t>(n) - sizeof kMagic - 1);
    if (part != l->part) { // a hash collision, or a stale socket file
        answer(fd, nullptr, kNotFound);
        close(fd);
        return;
    }
    auto free = std::find_if(l->instances.begin(), l->instances.end(),
                             [](End* e) { return e->state == NP_STATE_LISTENING; });
    if (buf[sizeof kMagic] == kWait) {
        if (free != l->instances.end()) {
            answer(fd, l.get(), kFree);
            close(fd);
        } else {
            l->waiters.push_back(fd);
            watch(p, fd, Watch::Waiter, l);
        }
        return;
    }
    if (free == l->instances.end()) {
        answer(fd, l.get(), kBusy);
        close(fd);
        return;
    }
    // Answer first: nothing the server writes may overtake the answer.
    answer(fd, l.get(), kOk);
    End* e = *free;
    e->conn = std::make_shared<Conn>(fd);
    e->state = NP_STATE_CONNECTED;
    e->stateChanged.notify_all();
    if (e->sem) {
        watchData(p, *e);
        toPost.push_back(e->sem);
    }
}

void serviceLoop()
{
    Pipes& p = pipes();
    epoll_event events[32];
    std::vector<HEV> toPost;
    for (;;) {
        int n = epoll_wait(p.epoll, events, 32, 1000);
        std::unique_lock lock(p.mutex);
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            auto it = p.watched.find(fd);
            if (it == p.watched.end())
                continue;
            ListenerPtr l = it->second.listener;
            switch (it->second.kind) {
            case Watch::Listener:
                for (;;) {
                    int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                    if (c < 0)
                        break;
                    if (!samePeerUser(c))
                        close(c);
                    else
                        watch(p, c, Watch::Request, l);
                }
                break;
            case Watch::Request:
                serveRequest(p, fd, l, toPost);
                break;
            case Watch::Data:
                toPost.push_back(it->second.end->sem);
                break;
            case Watch::Waiter: // the client gave up waiting
                unwatch(p, fd);
                l->waiters.erase(std::remove(l->waiters.begin(), l->waiters.end(), fd), l->waiters.end());
                close(fd);
                break;
            }
        }
        // Drop clients that connected but never said what they want.
        auto now = std::chrono::steady_clock::now();
        for (auto it = p.watched.begin(); it != p.watched.end();) {
            int fd = it->first;
            bool stale = it->second.kind == Watch::Request && now - it->second.since > std::chrono::seconds(10);
            ++it;
            if (stale) {
                unwatch(p, fd);
                close(fd);
            }
        }
        lock.unlock();
        for (HEV sem : toPost)
            DosPostEventSem(sem); // already posted is fine
        toPost.clear();
    }
}

// Caller holds the mutex.
bool startService(Pipes& p)
{
    if (p.epoll >= 0)
        return true;
    p.epoll = epoll_create1(EPOLL_CLOEXEC);
    if (p.epoll < 0)
        return false;
    std::thread(serviceLoop).detach();
    return true;
}

// Binds the listening socket of a new pipe name. A socket file without a
// listener behind it is left over from a dead process and is replaced.
APIRET bindListener(Listener& l)
{
    l.path = socketPath(l.part);
    if (l.path.empty())
        return ERROR_ACCESS_DENIED;
    sockaddr_un addr = socketAddress(l.path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return ERROR_TOO_MANY_OPEN_FILES;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            struct stat st {};
            if (listen(fd, SOMAXCONN) != 0 || stat(l.path.c_str(), &st) != 0) {
                close(fd);
                return ERROR_ACCESS_DENIED;
            }
            l.fd = fd;
            l.dev = st.st_dev;
            l.ino = st.st_ino;
            return NO_ERROR;
        }
        int err = errno;
        close(fd);
        if (err != EADDRINUSE)
            return ERROR_ACCESS_DENIED;
        int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        bool live = probe >= 0 && connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (probe >= 0)
            close(probe);
        if (live)
            return ERROR_PIPE_BUSY; // served by another process
        unlink(l.path.c_str());
    }
    return ERROR_PIPE_BUSY;
}

// Caller holds the mutex.
void dropListener(Pipes& p, const ListenerPtr& l)
{
    for (int fd : l->waiters) {
        unwatch(p, fd);
        close(fd);
    }
    l->waiters.clear();
    unwatch(p, l->fd);
    close(l->fd);
    struct stat st {};
    if (stat(l->path.c_str(), &st) == 0 && st.st_dev == l->dev && st.st_ino == l->ino)
        unlink(l->path.c_str());
    p.listeners.erase(l->part);
}

HPIPE addHandle(Pipes& p, EndPtr e)
{
    HPIPE h = p.nextHandle++;
    p.handles[h] = std::move(e);
    return h;
}

// Connects to a pipe's socket and sends a request; returns the socket.
APIRET sendRequest(PCSZ pszName, unsigned char kind, int& out)
{
    std::string part;
    if (APIRET rc = parseName(pszName, part))
        return rc;
    std::string path = socketPath(part);
    if (path.empty())
        return ERROR_ACCESS_DENIED;
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return ERROR_TOO_MANY_OPEN_FILES;
    sockaddr_un addr = socketAddress(path);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        int err = errno;
        close(fd);
        return (err == ENOENT || err == ECONNREFUSED) ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    }
    std::string request(kMagic, sizeof kMagic);
    request += static_cast<char>(kind);
    request += part;
    if (!samePeerUser(fd) || send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) {
        close(fd);
        return ERROR_ACCESS_DENIED;
    }
    out = fd;
    return NO_ERROR;
}

// Reads the service thread's answer; false on time-out or a closed socket.
bool readAnswer(int fd, int timeoutMs, Answer& a)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!waitFor(fd, POLLIN, timeoutMs < 0 ? nullptr : &deadline))
        return false;
    ssize_t n = recv(fd, &a, sizeof a, MSG_DONTWAIT);
    return n == static_cast<ssize_t>(sizeof a) && std::memcmp(a.magic, kMagic, sizeof kMagic) == 0;
}

// ---------------------------------------------------------------------------
// Reading and writing.

struct Snapshot {
    ConnPtr conn;
    ULONG state = 0;
    ULONG flags = 0;
};

// What an end is now; false for a closed handle.
bool current(End& e, Snapshot& s)
{
    Pipes& p = pipes();
    std::lock_guard lock(p.mutex);
    if (e.closed)
        return false;
    s = {e.conn, e.state, e.flags};
    return true;
}

// The same for readers, who hold e.readMutex: the buffer is dropped when the
// connection has changed.
bool snapshot(End& e, Snapshot& s)
{
    if (!current(e, s))
        return false;
    if (e.rxConn != s.conn) { // a new client: nothing of the old one stays
        e.rxConn = s.conn;
        e.rx.clear();
        e.rxOffset = e.rxBytes = 0;
        e.eof = false;
    }
    return true;
}

// Takes packets from the socket until `wanted` bytes are buffered or none
// are waiting. Caller holds e.readMutex.
void pull(End& e, int fd, size_t wanted)
{
    static thread_local std::vector<char> packet(kMaxPacket);
    while (!e.eof && (e.rx.empty() || e.rxBytes < wanted)) {
        ssize_t n = recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            e.eof = true;
        } else if (n > 0 && static_cast<unsigned char>(packet[0]) == kDataPacket) {
            e.rx.emplace_back(packet.data() + 1, static_cast<size_t>(n) - 1);
            e.rxBytes += static_cast<size_t>(n) - 1;
        } else if (n < 0 && errno == EAGAIN) {
            return;
        }
    }
}

// Copies buffered data without taking it: one message (message read mode) or
// as much as there is. Returns ERROR_MORE_DATA when a message did not fit.
APIRET take(End& e, bool messageMode, char* buf, ULONG cb, ULONG& got)
{
    got = 0;
    size_t offset = e.rxOffset;
    for (size_t i = 0; i < e.rx.size() && got < cb; ++i, offset = 0) {
        const std::string& m = e.rx[i];
        size_t n = std::min<size_t>(cb - got, m.size() - offset);
        if (buf)
            std::memcpy(buf + got, m.data() + offset, n);
        got += static_cast<ULONG>(n);
        if (messageMode)
            return n < m.size() - offset ? ERROR_MORE_DATA : NO_ERROR;
    }
    return NO_ERROR;
}

void discard(End& e, size_t bytes, bool wholeMessage)
{
    e.rxBytes -= bytes;
    while (bytes > 0 || (wholeMessage && !e.rx.empty())) {
        size_t left = e.rx.front().size() - e.rxOffset;
        if (bytes < left) {
            e.rxOffset += bytes;
            return;
        }
        bytes -= left;
        e.rx.pop_front();
        e.rxOffset = 0;
        if (wholeMessage)
            return;
    }
}

APIRET readPipe(End& e, char* buf, ULONG cb, ULONG& got, bool alwaysWait = false)
{
    got = 0;
    if (!e.canRead)
        return ERROR_ACCESS_DENIED;
    std::lock_guard readLock(e.readMutex);
    for (;;) {
        Snapshot s;
        if (!snapshot(e, s))
            return ERROR_INVALID_HANDLE;
        if (!s.conn)
            return ERROR_PIPE_NOT_CONNECTED;
        bool messageMode = s.flags & NP_READMODE_MESSAGE;
        pull(e, s.conn->fd, messageMode ? 1 : cb);
        if (!e.rx.empty()) {
            APIRET rc = take(e, messageMode, buf, cb, got);
            discard(e, got, messageMode && rc == NO_ERROR);
            return rc;
        }
        if (e.eof)
            return NO_ERROR; // the other end has closed: end of file
        if ((s.flags & NP_NOWAIT) && !alwaysWait)
            return ERROR_NO_DATA;
        waitFor(s.conn->fd, POLLIN);
    }
}

APIRET sendPacket(int fd, const char* data, size_t cb, bool blocking, bool& sent)
{
    unsigned char kind = kDataPacket;
    iovec iov[2] = {{&kind, 1}, {const_cast<char*>(data), cb}};
    msghdr msg{};
    msg.msg_iov = iov;
    msg.msg_iovlen = 2;
    sent = false;
    for (;;) {
        if (sendmsg(fd, &msg, MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) {
            sent = true;
            return NO_ERROR;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return ERROR_BROKEN_PIPE;
        if (!blocking)
            return NO_ERROR;
        waitFor(fd, POLLOUT);
    }
}

APIRET writePipe(End& e, const char* buf, ULONG cb, ULONG& written)
{
    written = 0;
    if (!e.canWrite)
        return ERROR_ACCESS_DENIED;
    if (e.typeMessage ? cb > CBMAXPIPEMESSAGE : cb == 0)
        return e.typeMessage ? ERROR_INVALID_PARAMETER : NO_ERROR;
    std::lock_guard writeLock(e.writeMutex);
    Snapshot s;
    if (!current(e, s))
        return ERROR_INVALID_HANDLE;
    if (!s.conn)
        return ERROR_PIPE_NOT_CONNECTED;
    bool blocking = !(s.flags & NP_NOWAIT);
    do {
        size_t n = std::min<size_t>(cb - written, CBMAXPIPEMESSAGE);
        bool sent;
        if (APIRET rc = sendPacket(s.conn->fd, buf + written, n, blocking, sent))
            return rc;
        if (!sent)
            break; // no room and no waiting: a message goes whole or not at all
        written += static_cast<ULONG>(n);
    } while (written < cb);
    return NO_ERROR;
}

} // namespace

// ---------------------------------------------------------------------------
// Server end.

APIRET DosCreateNPipe(PCSZ pszName, PHPIPE phpipe, ULONG openMode, ULONG pipeMode, ULONG /*cbOutbuf*/,
                      ULONG /*cbInbuf*/, ULONG /*msec*/)
{
    constexpr ULONG kPipeModeBits = NP_NOWAIT | NP_TYPE_MESSAGE | NP_READMODE_MESSAGE | NP_ICOUNT;
    constexpr ULONG kOpenModeBits = NP_ACCESS_DUPLEX | NP_INHERIT | NP_NOWRITEBEHIND;
    if (!phpipe)
        return ERROR_INVALID_PARAMETER;
    std::string part;
    if (APIRET rc = parseName(pszName, part))
        return rc;
    ULONG access = openMode & NP_ACCESS_DUPLEX;
    ULONG icount = pipeMode & NP_ICOUNT;
    bool typeMessage = pipeMode & NP_TYPE_MESSAGE;
    if ((pipeMode & ~kPipeModeBits) || (openMode & ~kOpenModeBits) || access == 0 || icount == 0 ||
        ((pipeMode & NP_READMODE_MESSAGE) && !typeMessage))
        return ERROR_INVALID_PARAMETER;

    Pipes& p = pipes();
    std::lock_guard lock(p.mutex);
    if (!startService(p))
        return ERROR_OUT_OF_STRUCTURES;
    ListenerPtr l;
    if (auto it = p.listeners.find(part); it != p.listeners.end()) {
        l = it->second;
        if (l->access != access || l->icount != icount || l->typeMessage != typeMessage)
            return ERROR_INVALID_PARAMETER;
        if (icount != NP_UNLIMITED_INSTANCES && l->instances.size() >= icount)
            return ERROR_PIPE_BUSY;
    } else {
        l = std::make_shared<Listener>();
        l->part = part;
        l->access = access;
        l->icount = icount;
        l->typeMessage = typeMessage;
        if (APIRET rc = bindListener(*l))
            return rc;
        p.listeners[part] = l;
        watch(p, l->fd, Watch::Listener, l);
    }
    auto e = std::make_shared<End>();
    e->server = true;
    e->canRead = access & NP_ACCESS_INBOUND;
    e->canWrite = access & NP_ACCESS_OUTBOUND;
    e->typeMessage = typeMessage;
    e->icount = icount;
    e->listener = l;
    e->state = NP_STATE_LISTENING;
    e->flags = pipeMode & (NP_NOWAIT | NP_READMODE_MESSAGE);
    l->instances.push_back(e.get());
    releaseWaiters(p, *l);
    *phpipe = addHandle(p, std::move(e));
    return NO_ERROR;
}

APIRET DosConnectNPipe(HPIPE hpipe)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e, true))
        return rc;
    Pipes& p = pipes();
    std::unique_lock lock(p.mutex);
    if (e->state == NP_STATE_DISCONNECTED) {
        e->state = NP_STATE_LISTENING;
        releaseWaiters(p, *e->listener);
    }
    if (e->state == NP_STATE_LISTENING && (e->flags & NP_NOWAIT))
        return ERROR_PIPE_NOT_CONNECTED;
    e->stateChanged.wait(lock, [&] { return e->closed || e->state != NP_STATE_LISTENING; });
    if (e->closed)
        return ERROR_INVALID_HANDLE;
    if (e->state != NP_STATE_CONNECTED)
        return ERROR_PIPE_NOT_CONNECTED;
    return peerGone(e->conn->fd) ? ERROR_BROKEN_PIPE : NO_ERROR;
}

APIRET DosDisConnectNPipe(HPIPE hpipe)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e, true))
        return rc;
    Pipes& p = pipes();
    std::lock_guard lock(p.mutex);
    dropConnection(p, *e);
    e->state = NP_STATE_DISCONNECTED;
    e->stateChanged.notify_all();
    return NO_ERROR;
}

// ---------------------------------------------------------------------------
// Client end.

APIRET DosOpenNPipe(PCSZ pszName, PHPIPE phpipe)
{
    if (!phpipe)
        return ERROR_INVALID_PARAMETER;
    int fd = -1;
    if (APIRET rc = sendRequest(pszName, kOpen, fd))
        return rc;
    Answer a{};
    if (!readAnswer(fd, kAnswerTimeoutMs, a) || a.status != kOk) {
        close(fd);
        return a.status == kNotFound ? ERROR_FILE_NOT_FOUND : ERROR_PIPE_BUSY;
    }
    auto e = std::make_shared<End>();
    e->canRead = a.access & NP_ACCESS_OUTBOUND;
    e->canWrite = a.access & NP_ACCESS_INBOUND;
    e->typeMessage = a.typeMessage;
    e->icount = a.icount;
    e->state = NP_STATE_CONNECTED;
    e->conn = std::make_shared<Conn>(fd);
    Pipes& p = pipes();
    std::lock_guard lock(p.mutex);
    *phpipe = addHandle(p, std::move(e));
    return NO_ERROR;
}

APIRET DosWaitNPipe(PCSZ pszName, ULONG msec)
{
    int fd = -1;
    if (APIRET rc = sendRequest(pszName, kWait, fd))
        return rc == ERROR_FILE_NOT_FOUND ? ERROR_BAD_PIPE : rc;
    int timeout = msec == NP_INDEFINITE_WAIT ? -1
                  : msec == NP_DEFAULT_WAIT  ? kDefaultWaitMs
                                             : static_cast<int>(std::min<ULONG>(msec, INT_MAX));
    Answer a{};
    bool answered = readAnswer(fd, timeout, a);
    bool closedByServer = !answered && peerGone(fd);
    close(fd);
    if (answered)
        return a.status == kFree ? NO_ERROR : ERROR_BAD_PIPE;
    return closedByServer ? ERROR_BAD_PIPE : ERROR_SEM_TIMEOUT;
}

// ---------------------------------------------------------------------------
// Either end.

APIRET DosReadNPipe(HPIPE hpipe, PVOID pBuffer, ULONG cbRead, PULONG pcbActual)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e))
        return rc;
    if (!pcbActual || (!pBuffer && cbRead))
        return ERROR_INVALID_PARAMETER;
    return readPipe(*e, static_cast<char*>(pBuffer), cbRead, *pcbActual);
}

APIRET DosWriteNPipe(HPIPE hpipe, const void* pBuffer, ULONG cbWrite, PULONG pcbActual)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e))
        return rc;
    if (!pcbActual || (!pBuffer && cbWrite))
        return ERROR_INVALID_PARAMETER;
    return writePipe(*e, static_cast<const char*>(pBuffer), cbWrite, *pcbActual);
}

APIRET DosTransactNPipe(HPIPE hpipe, const void* pOutbuf, ULONG cbOut, PVOID pInbuf, ULONG cbIn, PULONG pcbRead)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e))
        return rc;
    if (!pcbRead || (!pOutbuf && cbOut) || (!pInbuf && cbIn))
        return ERROR_INVALID_PARAMETER;
    Snapshot s;
    if (!current(*e, s))
        return ERROR_INVALID_HANDLE;
    if (!e->typeMessage || !(s.flags & NP_READMODE_MESSAGE))
        return ERROR_BAD_FORMAT;
    ULONG written = 0;
    if (APIRET rc = writePipe(*e, static_cast<const char*>(pOutbuf), cbOut, written))
        return rc;
    if (written != cbOut)
        return ERROR_PIPE_BUSY; // no room in a non-blocking pipe
    // The answer is awaited even in non-blocking mode.
    return readPipe(*e, static_cast<char*>(pInbuf), cbIn, *pcbRead, true);
}

APIRET DosPeekNPipe(HPIPE hpipe, PVOID pBuffer, ULONG cbBuffer, PULONG pcbActual, PAVAILDATA pAvail,
                    PULONG pulState)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e))
        return rc;
    if (!pcbActual || !pAvail || !pulState || (!pBuffer && cbBuffer))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard readLock(e->readMutex);
    Snapshot s;
    if (!snapshot(*e, s))
        return ERROR_INVALID_HANDLE;
    *pcbActual = 0;
    *pAvail = {0, 0};
    *pulState = s.state;
    if (!s.conn)
        return NO_ERROR;
    bool messageMode = s.flags & NP_READMODE_MESSAGE;
    if (e->canRead) {
        pull(*e, s.conn->fd, kPeekBufferLimit);
        take(*e, messageMode, static_cast<char*>(pBuffer), cbBuffer, *pcbActual);
        pAvail->cbpipe = static_cast<ULONG>(std::min<size_t>(e->rxBytes, UINT32_MAX));
        if (e->typeMessage && !e->rx.empty())
            pAvail->cbmessage = static_cast<ULONG>(e->rx.front().size() - e->rxOffset);
    }
    if (e->eof || peerGone(s.conn->fd))
        *pulState = NP_STATE_CLOSING;
    return NO_ERROR;
}

APIRET DosQueryNPHState(HPIPE hpipe, PULONG pulState)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e))
        return rc;
    if (!pulState)
        return ERROR_INVALID_PARAMETER;
    Pipes& p = pipes();
    std::lock_guard lock(p.mutex);
    *pulState = e->flags | (e->server ? NP_END_SERVER : NP_END_CLIENT) | (e->typeMessage ? NP_TYPE_MESSAGE : 0) |
                e->icount;
    return NO_ERROR;
}

APIRET DosSetNPHState(HPIPE hpipe, ULONG state)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e))
        return rc;
    if ((state & NP_READMODE_MESSAGE) && !e->typeMessage)
        return ERROR_INVALID_PARAMETER;
    Pipes& p = pipes();
    std::lock_guard lock(p.mutex);
    e->flags = state & (NP_NOWAIT | NP_READMODE_MESSAGE);
    return NO_ERROR;
}

APIRET DosSetNPipeSem(HPIPE hpipe, HEV hev, ULONG key)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e))
        return rc;
    ULONG posts = 0;
    if (hev)
        if (APIRET rc = DosQueryEventSem(hev, &posts))
            return rc;
    Pipes& p = pipes();
    std::lock_guard lock(p.mutex);
    if (!startService(p))
        return ERROR_OUT_OF_STRUCTURES;
    unwatchData(p, *e);
    e->sem = hev;
    e->semKey = key;
    watchData(p, *e);
    return NO_ERROR;
}

APIRET DosResetBuffer(HPIPE hpipe)
{
    EndPtr e;
    if (APIRET rc = findEnd(hpipe, e))
        return rc;
    Snapshot s;
    if (!current(*e, s))
        return ERROR_INVALID_HANDLE;
    if (!s.conn)
        return ERROR_PIPE_NOT_CONNECTED;
    // The socket's send queue empties as the other end reads.
    for (int pause = 1;; pause = std::min(pause * 2, 20)) {
        int queued = 0;
        if (ioctl(s.conn->fd, SIOCOUTQ, &queued) != 0 || queued == 0 || peerGone(s.conn->fd))
            return NO_ERROR;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

APIRET DosCloseNPipe(HPIPE hpipe)
{
    Pipes& p = pipes();
    std::lock_guard lock(p.mutex);
    auto it = p.handles.find(hpipe);
    if (it == p.handles.end())
        return ERROR_INVALID_HANDLE;
    EndPtr e = it->second;
    p.handles.erase(it);
    e->closed = true;
    dropConnection(p, *e);
    e->stateChanged.notify_all();
    if (ListenerPtr l = e->listener) {
        l->instances.erase(std::remove(l->instances.begin(), l->instances.end(), e.get()), l->instances.end());
        if (l->instances.empty())
            dropListener(p, l);
    }
    return NO_ERROR;
}
