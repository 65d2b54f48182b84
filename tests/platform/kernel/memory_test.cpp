/*
 * Tests the memory calls. Private blocks from DosAllocMem and shared ones from DosAllocSharedMem
 * come zero-filled, and each can be freed once. A named shared block lives until every access to
 * it is freed, in this process and in others. runPeer checks this by starting this same binary as
 * a second process that runs only the SharedMemoryPeer test, passing the block name and the
 * expected result through environment variables.
 */
#include "platform/api/dosipc.h"
#include "platform/kernel/ipcname.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// PAG_COMMIT alone is refused, so allocations here also ask for read and write access.
constexpr ULONG kReadWrite = PAG_COMMIT | PAG_READ | PAG_WRITE;

std::string uniqueName(const char* what)
{
    // The counter and the process id keep names apart between calls and between runs at the same
    // time.
    static int n = 0;
    return std::string("\\SHAREMEM\\zltest\\") + what + "-" + std::to_string(getpid()) + "-" + std::to_string(++n);
}

bool allZero(const void* p, size_t n)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i])
            return false;
    return true;
}

// Runs this test program again as another process that opens a named block
// (see SharedMemoryPeer below) and returns its exit code.
int runPeer(const std::string& name, APIRET expected)
{
    std::string filter = "--gtest_filter=SharedMemoryPeer.OpensBlockAndWritesBack";
    std::string nameVar = "ZL_SHM_PEER=" + name;
    std::string expectVar = "ZL_SHM_EXPECT=" + std::to_string(expected);
    char* argv[] = {const_cast<char*>("peer"), filter.data(), nullptr};
    char* envp[] = {nameVar.data(), expectVar.data(), nullptr};
    pid_t pid;
    // /proc/self/exe starts this same test binary. envp replaces the whole environment, so the
    // peer sees only the two variables.
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // Gives -1 when the spawn fails or the peer does not exit normally. Otherwise it gives the
    // peer's exit code, which is 0 when its test passed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Memory, PrivateBlocksAreZeroFilledAndFreedOnce)
{
    PVOID p = nullptr;
    ASSERT_EQ(DosAllocMem(&p, 10000, kReadWrite), NO_ERROR);
    EXPECT_TRUE(allZero(p, 10000));
    std::memset(p, 0xAB, 10000);
    EXPECT_EQ(DosFreeMem(p), NO_ERROR);
    // A block frees once. A second free, a null pointer or an address that was never allocated all
    // give ERROR_INVALID_ADDRESS.
    EXPECT_EQ(DosFreeMem(p), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(DosFreeMem(nullptr), ERROR_INVALID_ADDRESS);
    int local = 0;
    EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_ADDRESS);
}

TEST(Memory, RefusesBadAllocationRequests)
{
    PVOID p = nullptr;
    struct Case {
        ULONG cb;
        ULONG flag;
    } cases[] = {{0, kReadWrite}, {16, PAG_COMMIT}, {16, kReadWrite | 0x8000}};
    for (const Case& c : cases) {
        EXPECT_EQ(DosAllocMem(&p, c.cb, c.flag), ERROR_INVALID_PARAMETER) << c.cb << " " << c.flag;
        EXPECT_EQ(DosAllocSharedMem(&p, nullptr, c.cb, c.flag), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(DosAllocMem(nullptr, 16, kReadWrite), ERROR_INVALID_PARAMETER);
}

TEST(SharedMemory, UnnamedBlockIsZeroFilled)
{
    PVOID p = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&p, nullptr, 8192, kReadWrite | OBJ_GIVEABLE | OBJ_GETTABLE), NO_ERROR);
    EXPECT_TRUE(allZero(p, 8192));
    EXPECT_EQ(DosFreeMem(p), NO_ERROR);
    EXPECT_EQ(DosFreeMem(p), ERROR_INVALID_ADDRESS);
}

TEST(SharedMemory, NamedBlockLivesUntilTheLastAccessIsFreed)
{
    std::string name = uniqueName("life");
    PVOID created = nullptr, opened = nullptr, again = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&created, name.c_str(), 100, kReadWrite), NO_ERROR);
    EXPECT_TRUE(allZero(created, 100));
    // A second allocation under a name that is in use fails instead of opening the existing block.
    EXPECT_EQ(DosAllocSharedMem(&again, name.c_str(), 100, kReadWrite), ERROR_ALREADY_EXISTS);

    // Names compare without regard to case; this process sees one address.
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_EQ(DosGetNamedSharedMem(&opened, upper.c_str(), PAG_READ | PAG_WRITE), NO_ERROR);
    EXPECT_EQ(opened, created);

    static_cast<char*>(created)[99] = 'x';
    EXPECT_EQ(DosFreeMem(created), NO_ERROR);
    EXPECT_EQ(static_cast<char*>(opened)[99], 'x'); // still mapped for the second access
    EXPECT_EQ(DosFreeMem(opened), NO_ERROR);
    // Once both accesses are freed, the name no longer resolves.
    EXPECT_EQ(DosGetNamedSharedMem(&again, name.c_str(), PAG_READ), ERROR_FILE_NOT_FOUND);
}

TEST(SharedMemory, RefusesBadNames)
{
    PVOID p = nullptr;
    // The name part after the prefix is CCHMAXSHAREMEMNAME characters long, which is refused.
    std::string tooLong = "\\SHAREMEM\\" + std::string(CCHMAXSHAREMEMNAME, 'a');
    // The cases are a name without the prefix, the prefix with nothing after it, another prefix,
    // and a name that is too long.
    for (const char* name : {"plain", "\\SHAREMEM\\", "\\SEM32\\x", tooLong.c_str()}) {
        EXPECT_EQ(DosAllocSharedMem(&p, name, 16, kReadWrite), ERROR_INVALID_NAME) << name;
        EXPECT_EQ(DosGetNamedSharedMem(&p, name, PAG_READ), ERROR_INVALID_NAME) << name;
    }
}

TEST(SharedMemory, NamedBlockIsSharedWithAnotherProcess)
{
    std::string name = uniqueName("peer");
    PVOID p = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&p, name.c_str(), 4, kReadWrite), NO_ERROR);
    // The peer expects 42 here and writes 43 back.
    static_cast<char*>(p)[0] = 42;
    ASSERT_EQ(runPeer(name, NO_ERROR), 0);
    EXPECT_EQ(static_cast<char*>(p)[0], 43);
    // The peer's free did not remove the block this process still holds.
    PVOID again = nullptr;
    EXPECT_EQ(DosGetNamedSharedMem(&again, name.c_str(), PAG_READ), NO_ERROR);
    EXPECT_EQ(DosFreeMem(again), NO_ERROR);
    EXPECT_EQ(DosFreeMem(p), NO_ERROR);
}

TEST(SharedMemory, ObjectOthersCouldReachIsRefused)
{
    std::string name = uniqueName("mode");
    PVOID p = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&p, name.c_str(), 4, kReadWrite), NO_ERROR);
    // Builds the path this test expects for the block's backing file: the name after the prefix,
    // in lower case and hashed with ipcname::hashed, under /dev/shm with the effective user id.
    std::string part = name.substr(std::strlen("\\SHAREMEM\\"));
    for (char& c : part)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string file = "/dev/shm/zl-" + std::to_string(geteuid()) + "-" + ipcname::hashed(part);
    // Mode 0644 makes the file readable by group and others, which the peer's open must refuse.
    ASSERT_EQ(chmod(file.c_str(), 0644), 0) << file;
    EXPECT_EQ(runPeer(name, ERROR_ACCESS_DENIED), 0);
    EXPECT_EQ(DosFreeMem(p), NO_ERROR);
}

// The other process of the two tests above; skipped in an ordinary run.
TEST(SharedMemoryPeer, OpensBlockAndWritesBack)
{
    const char* name = std::getenv("ZL_SHM_PEER");
    if (!name)
        GTEST_SKIP() << "only run as a peer process";
    // ZL_SHM_EXPECT is always set by runPeer next to ZL_SHM_PEER.
    APIRET expected = static_cast<APIRET>(std::atoi(std::getenv("ZL_SHM_EXPECT")));
    PVOID p = nullptr;
    ASSERT_EQ(DosGetNamedSharedMem(&p, name, PAG_READ | PAG_WRITE), expected);
    // A refused open has no block to write to.
    if (expected != NO_ERROR)
        return;
    ASSERT_EQ(static_cast<char*>(p)[0], 42);
    static_cast<char*>(p)[0] = 43;
    EXPECT_EQ(DosFreeMem(p), NO_ERROR);
}
