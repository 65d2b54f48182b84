/*
 * Exercises the named-pipe calls end to end: create, open, read, write, peek, state queries,
 * connect and disconnect, waiting, transactions and event-semaphore notification. Most tests build
 * a PipePair, which creates one server instance under a unique name and lets the test open a
 * single client against it. The helpers write, read and stateOf wrap the raw calls so that each
 * check compares a return code and text. The NamedPipeThread tests run a second thread that blocks
 * in a call while the main thread changes the pipe, and check that the blocked call returns once
 * the other end acts. One test forks a child under another user id that connects to the server's
 * Unix socket directly.
 */
#include <filesystem>
#include "platform/api/dosipc.h"
#include "platform/kernel/ipcname.h"
#include "platform/kernel/npipe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A message-type pipe. The server end reads whole messages, but a client end still starts in byte
// read mode, as MessagesKeepTheirBoundaries shows.
constexpr ULONG kMessagePipe = NP_TYPE_MESSAGE | NP_READMODE_MESSAGE;

// The pid keeps names apart across processes running side by side, and the atomic counter keeps
// them apart across calls and threads. For example, pid 4242 gives names ending in 4242-1 and then
// 4242-2.
std::string uniquePipe()
{
    static std::atomic<int> n{0};
    return "\\PIPE\\zltest\\" + std::to_string(getpid()) + "-" + std::to_string(++n);
}

// One server instance and, once `open` is called, one client.
struct PipePair {
    // Each pair gets a fresh name, so a test never meets instances left by another test.
    std::string name = uniquePipe();
    // Zero marks an end that is not open, and the destructor closes only nonzero handles. A test
    // that closes an end itself resets the field to zero so the end is not closed twice.
    HPIPE server = 0;
    HPIPE client = 0;

    explicit PipePair(ULONG pipeMode, ULONG access = NP_ACCESS_DUPLEX)
    {
        // The low bits of the pipe mode carry the instance count, as
        // InstanceCountLimitsServersAndClients shows, so OR-ing in 1 allows exactly one instance.
        // Both buffers are 4096 bytes.
        EXPECT_EQ(DosCreateNPipe(name.c_str(), &server, access, pipeMode | 1, 4096, 4096, 0), NO_ERROR);
    }
    ~PipePair()
    {
        if (client)
            DosCloseNPipe(client);
        if (server)
            DosCloseNPipe(server);
    }
    // With one instance, this returns ERROR_PIPE_BUSY while a client is attached or while the
    // server is disconnected and not yet listening again.
    APIRET open() { return DosOpenNPipe(name.c_str(), &client); }
};

APIRET write(HPIPE h, const std::string& text)
{
    ULONG n = 0;
    APIRET rc = DosWriteNPipe(h, text.data(), static_cast<ULONG>(text.size()), &n);
    // A call that succeeds but moves fewer bytes than asked becomes ERROR_NO_DATA, so callers
    // compare a single code. An empty string writes zero of zero bytes and counts as success.
    return rc ? rc : (n == text.size() ? NO_ERROR : ERROR_NO_DATA);
}

// Reads once into a buffer of `cb` bytes; returns the code and the text.
std::pair<APIRET, std::string> read(HPIPE h, ULONG cb)
{
    // The buffer is sized to cb so the call can fill it, then shrunk to the n bytes actually read.
    // A failed read that moved nothing returns empty text.
    std::string buf(cb, '\0');
    ULONG n = 0;
    APIRET rc = DosReadNPipe(h, buf.data(), cb, &n);
    buf.resize(n);
    return {rc, buf};
}

ULONG stateOf(HPIPE h)
{
    ULONG n = 0, state = 0;
    AVAILDATA avail{};
    // A null buffer of length zero asks only for the state, and the byte counts are discarded.
    EXPECT_EQ(DosPeekNPipe(h, nullptr, 0, &n, &avail, &state), NO_ERROR);
    return state;
}

} // namespace

TEST(NamedPipe, MessagesKeepTheirBoundaries)
{
    PipePair pipe(kMessagePipe);
    ASSERT_EQ(pipe.open(), NO_ERROR);
    ASSERT_EQ(write(pipe.client, "one"), NO_ERROR);
    // An empty message still counts as a message: it adds no bytes, yet the server's second read
    // below returns it as its own empty result.
    ASSERT_EQ(write(pipe.client, ""), NO_ERROR);
    ASSERT_EQ(write(pipe.client, "three"), NO_ERROR);

    char peek[8] = {};
    ULONG n = 0, state = 0;
    AVAILDATA avail{};
    ASSERT_EQ(DosPeekNPipe(pipe.server, peek, sizeof peek, &n, &avail, &state), NO_ERROR);
    EXPECT_EQ(std::string(peek, n), "one");
    // cbpipe counts every queued byte, 3 + 0 + 5 = 8, while cbmessage is the length of the first
    // message only, 3.
    EXPECT_EQ(avail.cbpipe, 8u);
    EXPECT_EQ(avail.cbmessage, 3u);
    EXPECT_EQ(state, NP_STATE_CONNECTED);

    EXPECT_EQ(read(pipe.server, 100), std::make_pair(NO_ERROR, std::string("one")));
    EXPECT_EQ(read(pipe.server, 100), std::make_pair(NO_ERROR, std::string()));
    // A two-byte buffer takes the start of the five-byte message and reports ERROR_MORE_DATA. The
    // next read returns the remaining three bytes of that same message, not the following one.
    EXPECT_EQ(read(pipe.server, 2), std::make_pair(ERROR_MORE_DATA, std::string("th")));
    EXPECT_EQ(read(pipe.server, 100), std::make_pair(NO_ERROR, std::string("ree")));

    // The client starts in byte read mode: its reads run across messages.
    ASSERT_EQ(write(pipe.server, "ab"), NO_ERROR);
    ASSERT_EQ(write(pipe.server, "cd"), NO_ERROR);
    // Byte read mode ignores boundaries, so a three-byte read takes "ab" and the first byte of
    // "cd".
    EXPECT_EQ(read(pipe.client, 3), std::make_pair(NO_ERROR, std::string("abc")));
    EXPECT_EQ(read(pipe.client, 3), std::make_pair(NO_ERROR, std::string("d")));
}

TEST(NamedPipe, StatesFollowTheConnection)
{
    // NP_NOWAIT makes a read on an empty pipe return ERROR_NO_DATA at once instead of blocking.
    PipePair pipe(kMessagePipe | NP_NOWAIT);
    EXPECT_EQ(stateOf(pipe.server), NP_STATE_LISTENING);
    ASSERT_EQ(pipe.open(), NO_ERROR);
    EXPECT_EQ(stateOf(pipe.server), NP_STATE_CONNECTED);
    // Opening connects the instance by itself. Connecting a server that already has its client
    // then succeeds without waiting.
    EXPECT_EQ(DosConnectNPipe(pipe.server), NO_ERROR);
    EXPECT_EQ(read(pipe.server, 10).first, ERROR_NO_DATA);

    ASSERT_EQ(DosCloseNPipe(pipe.client), NO_ERROR);
    // After the client closes, the server end is in the closing state. Reads drain to end of file,
    // a success with zero bytes, and writes fail with a broken pipe.
    EXPECT_EQ(stateOf(pipe.server), NP_STATE_CLOSING);
    EXPECT_EQ(read(pipe.server, 10), std::make_pair(NO_ERROR, std::string())); // end of file
    EXPECT_EQ(write(pipe.server, "x"), ERROR_BROKEN_PIPE);

    // After a disconnect the instance turns clients away until DosConnectNPipe is called. With
    // NP_NOWAIT that call returns ERROR_PIPE_NOT_CONNECTED at once but leaves the instance
    // listening, so the next open succeeds.
    ASSERT_EQ(DosDisConnectNPipe(pipe.server), NO_ERROR);
    EXPECT_EQ(stateOf(pipe.server), NP_STATE_DISCONNECTED);
    EXPECT_EQ(read(pipe.server, 10).first, ERROR_PIPE_NOT_CONNECTED);
    EXPECT_EQ(pipe.open(), ERROR_PIPE_BUSY);
    EXPECT_EQ(DosConnectNPipe(pipe.server), ERROR_PIPE_NOT_CONNECTED); // listening again
    EXPECT_EQ(stateOf(pipe.server), NP_STATE_LISTENING);
    ASSERT_EQ(pipe.open(), NO_ERROR);
    EXPECT_EQ(DosConnectNPipe(pipe.server), NO_ERROR);
}

TEST(NamedPipe, InstanceCountLimitsServersAndClients)
{
    std::string name = uniquePipe();
    HPIPE s1 = 0, s2 = 0, s3 = 0, c1 = 0, c2 = 0, c3 = 0;
    // The first create fixes the instance count for the name at 2. A third server is then busy,
    // and a create asking for a different count (3) is a parameter error.
    ASSERT_EQ(DosCreateNPipe(name.c_str(), &s1, NP_ACCESS_DUPLEX, 2, 0, 0, 0), NO_ERROR);
    ASSERT_EQ(DosCreateNPipe(name.c_str(), &s2, NP_ACCESS_DUPLEX, 2, 0, 0, 0), NO_ERROR);
    EXPECT_EQ(DosCreateNPipe(name.c_str(), &s3, NP_ACCESS_DUPLEX, 2, 0, 0, 0), ERROR_PIPE_BUSY);
    EXPECT_EQ(DosCreateNPipe(name.c_str(), &s3, NP_ACCESS_DUPLEX, 3, 0, 0, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosOpenNPipe(name.c_str(), &c1), NO_ERROR);
    EXPECT_EQ(DosOpenNPipe(name.c_str(), &c2), NO_ERROR);
    EXPECT_EQ(DosOpenNPipe(name.c_str(), &c3), ERROR_PIPE_BUSY);
    ULONG state = 0;
    ASSERT_EQ(DosQueryNPHState(c1, &state), NO_ERROR);
    // The state word holds which end the handle is, plus the instance count in its low bits: here
    // the client end of a two-instance pipe.
    EXPECT_EQ(state, NP_END_CLIENT | 2u);
    for (HPIPE h : {c1, c2, s1, s2})
        EXPECT_EQ(DosCloseNPipe(h), NO_ERROR);
    // With the last instance gone, the name is free again.
    EXPECT_EQ(DosOpenNPipe(name.c_str(), &c3), ERROR_FILE_NOT_FOUND);
    // An unlimited instance count is reported back unchanged in the state word.
    ASSERT_EQ(DosCreateNPipe(name.c_str(), &s1, NP_ACCESS_DUPLEX, NP_UNLIMITED_INSTANCES, 0, 0, 0), NO_ERROR);
    ASSERT_EQ(DosQueryNPHState(s1, &state), NO_ERROR);
    EXPECT_EQ(state, NP_END_SERVER | NP_UNLIMITED_INSTANCES);
    EXPECT_EQ(DosCloseNPipe(s1), NO_ERROR);
}

TEST(NamedPipe, RefusesBadRequests)
{
    HPIPE h = 0;
    // With the prefix added, CCHMAXPIPENAME more characters make the name longer than the maximum.
    std::string longName = "\\PIPE\\" + std::string(CCHMAXPIPENAME, 'x');
    struct Case {
        const char* name;
        ULONG openMode;
        ULONG pipeMode;
        APIRET rc;
    } cases[] = {
        {nullptr, NP_ACCESS_DUPLEX, 1, ERROR_INVALID_PARAMETER},
        {"\\QUEUES\\x", NP_ACCESS_DUPLEX, 1, ERROR_INVALID_NAME},
        {"\\PIPE\\", NP_ACCESS_DUPLEX, 1, ERROR_INVALID_NAME},
        {"\\\\host\\PIPE\\x", NP_ACCESS_DUPLEX, 1, ERROR_BAD_NETPATH},
        {longName.c_str(), NP_ACCESS_DUPLEX, 1, ERROR_FILENAME_EXCED_RANGE},
        {"\\PIPE\\x", NP_ACCESS_DUPLEX, 0, ERROR_INVALID_PARAMETER},                   // no instances
        {"\\PIPE\\x", NP_ACCESS_DUPLEX, NP_READMODE_MESSAGE | 1, ERROR_INVALID_PARAMETER}, // byte pipe
        {"\\PIPE\\x", 0, 1, ERROR_INVALID_PARAMETER},                                  // no direction
        {"\\PIPE\\x", NP_ACCESS_DUPLEX, 0x10000 | 1, ERROR_INVALID_PARAMETER},
    };
    // Every case fails, so no handle needs closing. The null name is labelled "null" because
    // streaming a null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(DosCreateNPipe(c.name, &h, c.openMode, c.pipeMode, 0, 0, 0), c.rc) << (c.name ? c.name : "null");

    std::string missing = uniquePipe();
    EXPECT_EQ(DosOpenNPipe(missing.c_str(), &h), ERROR_FILE_NOT_FOUND);
    // For a name with no instance, waiting reports ERROR_BAD_PIPE while opening reports
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(DosWaitNPipe(missing.c_str(), 0), ERROR_BAD_PIPE);

    // A handle value this test never created. Handle zero is also refused by connect and close.
    const HPIPE stale = 0x7FFFFFFF;
    ULONG n = 0;
    char buf[4];
    EXPECT_EQ(DosReadNPipe(stale, buf, 4, &n), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosWriteNPipe(stale, buf, 4, &n), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryNPHState(stale, &n), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosConnectNPipe(0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseNPipe(0), ERROR_INVALID_HANDLE);
}

TEST(NamedPipe, DirectionAndModeAreEnforced)
{
    // An inbound pipe carries data from client to server only, so the server may not write and the
    // client may not read. A byte pipe also refuses message read mode.
    PipePair pipe(NP_TYPE_BYTE, NP_ACCESS_INBOUND);
    ASSERT_EQ(pipe.open(), NO_ERROR);
    EXPECT_EQ(write(pipe.server, "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(read(pipe.client, 1).first, ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosSetNPHState(pipe.client, NP_READMODE_MESSAGE), ERROR_INVALID_PARAMETER);
    // Ten bytes past CBMAXPIPEMESSAGE. A byte pipe writes all of it, while the message pipe below
    // refuses a single message that is even one byte over the limit.
    std::vector<char> big(CBMAXPIPEMESSAGE + 10, 'b'); // byte pipes take any length
    ULONG n = 0;
    EXPECT_EQ(DosWriteNPipe(pipe.client, big.data(), static_cast<ULONG>(big.size()), &n), NO_ERROR);
    EXPECT_EQ(n, big.size());
    char out[2];
    // Transact needs a message pipe, so on a byte pipe it fails with ERROR_BAD_FORMAT.
    EXPECT_EQ(DosTransactNPipe(pipe.client, "x", 1, out, 2, &n), ERROR_BAD_FORMAT);

    PipePair messages(kMessagePipe);
    ASSERT_EQ(messages.open(), NO_ERROR);
    EXPECT_EQ(DosWriteNPipe(messages.client, big.data(), CBMAXPIPEMESSAGE + 1, &n), ERROR_INVALID_PARAMETER);
}

TEST(NamedPipe, PrivateDirectoryCheck)
{
    // mkdtemp replaces the XXXXXX in place and creates the directory with owner-only permissions,
    // so base becomes a private directory.
    char base[] = "/tmp/zlpipedirXXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    std::string dir = base;
    std::string open = dir + "/open", link = dir + "/link", file = dir + "/file";
    // Each of these must fail the check: a directory others can read (0755), a symlink even to a
    // private directory, a regular file, and a missing path.
    ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(symlink(base, link.c_str()), 0);
    close(creat(file.c_str(), 0600));
    EXPECT_TRUE(npipe::isPrivateDir(base));
    EXPECT_FALSE(npipe::isPrivateDir(open.c_str()));
    EXPECT_FALSE(npipe::isPrivateDir(link.c_str()));
    EXPECT_FALSE(npipe::isPrivateDir(file.c_str()));
    EXPECT_FALSE(npipe::isPrivateDir((dir + "/missing").c_str()));
    unlink(link.c_str());
    unlink(file.c_str());
    rmdir(open.c_str());
    rmdir(base);
    // The runtime directory the pipes really use must pass the same check.
    EXPECT_TRUE(npipe::isPrivateDir(npipe::runtimeDir().c_str()));
}

// Even with the directory opened up, the server serves no other user.
TEST(NamedPipe, ServerRefusesAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // A runtime directory of its own: tests run side by side and others
    // check that the shared one stays private.
    char base[] = "/tmp/zlpipeuserXXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    // The PipePair is created after this and runtimeDir matches base below, which shows the path
    // follows XDG_RUNTIME_DIR.
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", base, 1), 0);
    PipePair pipe(kMessagePipe);
    std::string dir = npipe::runtimeDir();
    ASSERT_EQ(dir, std::string(base) + "/zelmar-pipes");
    std::string part = pipe.name.substr(std::strlen("\\PIPE\\"));
    // The socket file is named by hashing the pipe name without its prefix, so the child can find
    // it from the name alone.
    std::string path = dir + "/" + ipcname::hashed(part);
    // Opening the directories for search and the socket to everyone removes file permissions as a
    // barrier, so only the server's own check can turn the child away.
    ASSERT_EQ(chmod(base, 0711), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0711), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    pid_t pid = fork();
    // Exit codes 2 and 3 mark setup failures in the child, kept apart from 4, which means the
    // server answered.
    if (pid == 0) {
        if (setuid(65534) != 0)
            _exit(2);
        int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            _exit(3);
        std::string request = std::string("ZLNP") + '\1' + part;
        // MSG_NOSIGNAL stops a socket the server has already closed from raising SIGPIPE in the
        // child.
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char answer[16];
        // The child exits 0 only if the server ends the connection without sending anything.
        _exit(recv(fd, answer, sizeof answer, 0) <= 0 ? 0 : 4); // closed (or reset) without an answer
    }
    int status = 0;
    waitpid(pid, &status, 0);
    chmod(dir.c_str(), 0700);
    chmod(base, 0700);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The refused connection leaves the instance listening, not connected.
    EXPECT_EQ(stateOf(pipe.server), NP_STATE_LISTENING);
    std::filesystem::remove_all(base);
}

TEST(NamedPipeThread, BlockingConnectWaitsForTheClient)
{
    PipePair pipe(kMessagePipe);
    // After the disconnect, opens get ERROR_PIPE_BUSY until the thread's DosConnectNPipe makes the
    // instance listen. The loop waits on the name and retries.
    ASSERT_EQ(DosDisConnectNPipe(pipe.server), NO_ERROR);
    // This starting value is not NO_ERROR, so a thread that never stores a result fails the check.
    APIRET connected = 0xFFFF;
    std::thread server([&] { connected = DosConnectNPipe(pipe.server); });
    // The client may come before or after the server listens again.
    while (pipe.open() == ERROR_PIPE_BUSY)
        ASSERT_EQ(DosWaitNPipe(pipe.name.c_str(), NP_INDEFINITE_WAIT), NO_ERROR);
    server.join();
    EXPECT_EQ(connected, NO_ERROR);
}

TEST(NamedPipeThread, WaitEndsWhenAnInstanceIsFree)
{
    PipePair pipe(kMessagePipe | NP_NOWAIT);
    ASSERT_EQ(pipe.open(), NO_ERROR);
    // The only instance has a client, so a bounded wait times out.
    EXPECT_EQ(DosWaitNPipe(pipe.name.c_str(), 20), ERROR_SEM_TIMEOUT);
    std::atomic<bool> waiting{false};
    APIRET waited = 0xFFFF;
    std::thread client([&] {
        waiting = true;
        waited = DosWaitNPipe(pipe.name.c_str(), NP_INDEFINITE_WAIT);
    });
    // The flag is set just before the wait starts, so the disconnect may come first. Either way
    // the wait returns once the instance listens.
    while (!waiting)
        std::this_thread::yield();
    ASSERT_EQ(DosDisConnectNPipe(pipe.server), NO_ERROR);
    // With NP_NOWAIT the connect returns at once, but the instance is now listening, which ends
    // the client's wait.
    ASSERT_EQ(DosConnectNPipe(pipe.server), ERROR_PIPE_NOT_CONNECTED); // listening: the waiter may go on
    client.join();
    EXPECT_EQ(waited, NO_ERROR);
}

TEST(NamedPipeThread, TransactAndLargeTransfers)
{
    PipePair pipe(kMessagePipe);
    ASSERT_EQ(pipe.open(), NO_ERROR);
    // Transact needs message read mode on the client, which starts in byte mode.
    ASSERT_EQ(DosSetNPHState(pipe.client, NP_READMODE_MESSAGE), NO_ERROR);
    constexpr int kRounds = 200;
    std::thread echo([&] {
        for (int i = 0; i < kRounds; ++i) {
            // A buffer of CBMAXPIPEMESSAGE bytes lets each question arrive whole.
            auto [rc, text] = read(pipe.server, CBMAXPIPEMESSAGE);
            if (rc != NO_ERROR || write(pipe.server, text + "!") != NO_ERROR)
                return;
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        // Questions grow by 300 bytes per round, from empty up to 199 * 300 = 59700 bytes, which
        // is well past the 4096-byte buffers, with letters cycling a to z. The reply buffer is one
        // byte longer to hold the appended "!".
        std::string question(static_cast<size_t>(i) * 300, static_cast<char>('a' + i % 26));
        std::string reply(question.size() + 1, '\0');
        ULONG n = 0;
        ASSERT_EQ(DosTransactNPipe(pipe.client, question.data(), static_cast<ULONG>(question.size()), reply.data(),
                                   static_cast<ULONG>(reply.size()), &n),
                  NO_ERROR);
        ASSERT_EQ(reply, question + "!");
    }
    echo.join();
}

TEST(NamedPipeThread, CloseWakesABlockedReader)
{
    PipePair pipe(NP_TYPE_BYTE);
    ASSERT_EQ(pipe.open(), NO_ERROR);
    APIRET rc = 0xFFFF;
    std::thread reader([&] { rc = read(pipe.client, 10).first; });
    // The reader may block before or after the close. Either way it sees end of file, a success
    // with no bytes.
    ASSERT_EQ(DosCloseNPipe(pipe.server), NO_ERROR); // before or during the read: end of file
    // Zeroed so the destructor does not close the server a second time.
    pipe.server = 0;
    reader.join();
    EXPECT_EQ(rc, NO_ERROR);
}

TEST(NamedPipeThread, SemaphoreIsPostedWhenDataOrCloseArrives)
{
    PipePair pipe(kMessagePipe);
    HEV sem = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &sem, 0, FALSE), NO_ERROR);
    // A semaphore handle that was never created is refused.
    EXPECT_EQ(DosSetNPipeSem(pipe.server, 0x7FFFFFF0, 1), ERROR_INVALID_HANDLE);
    ASSERT_EQ(DosSetNPipeSem(pipe.server, sem, 7), NO_ERROR);
    ASSERT_EQ(pipe.open(), NO_ERROR);
    // A connecting client posts the semaphore as well, so it is reset before the test waits for
    // data.
    ASSERT_EQ(DosWaitEventSem(sem, 10000), NO_ERROR); // a client came
    ULONG posts = 0;
    DosResetEventSem(sem, &posts);

    std::thread writer([&] { write(pipe.client, "ping"); });
    // The post comes from data arriving, and the reset before the write rules out the earlier
    // connect post.
    ASSERT_EQ(DosWaitEventSem(sem, 10000), NO_ERROR);
    writer.join();
    EXPECT_EQ(read(pipe.server, 10), std::make_pair(NO_ERROR, std::string("ping")));

    DosResetEventSem(sem, &posts);
    ASSERT_EQ(DosCloseNPipe(pipe.client), NO_ERROR);
    pipe.client = 0;
    // Closing the client posts the semaphore too and leaves the server in the closing state.
    ASSERT_EQ(DosWaitEventSem(sem, 10000), NO_ERROR);
    EXPECT_EQ(stateOf(pipe.server), NP_STATE_CLOSING);

    ASSERT_EQ(DosCloseNPipe(pipe.server), NO_ERROR); // the watch goes with the end
    pipe.server = 0;
    EXPECT_EQ(DosCloseEventSem(sem), NO_ERROR);
}
