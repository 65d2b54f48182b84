// Profiles: values of any bytes by application and key, the file shared by
// handles, threads and processes, crash safety, damaged files and where
// relative names go.
#include "platform/api/profile.h"
#include "platform/shell/profilepath.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <pwd.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string query(HINI hini, PCSZ app, PCSZ key, ULONG capacity = 4096, BOOL* ok = nullptr)
{
    std::vector<char> buffer(capacity + 1, '#');
    ULONG size = capacity;
    BOOL r = PrfQueryProfileData(hini, app, key, buffer.data(), &size);
    if (ok)
        *ok = r;
    return r ? std::string(buffer.data(), size) : std::string("<none>");
}

bool put(HINI hini, PCSZ app, PCSZ key, const std::string& value)
{
    // Writes the string's exact bytes, so embedded zeros and an empty string are stored as data of
    // that length.
    return PrfWriteProfileData(hini, app, key, value.data(), static_cast<ULONG>(value.size()));
}

class ProfileTest : public ::testing::Test {
protected:
    // Every handle in a test opens this same file in the scratch directory, so handles can only
    // share values through it.
    std::string path() const { return dir / "test.ini"; }
    HINI open() const { return PrfOpenProfile(0, path().c_str()); }
    ScratchDir dir;
};

TEST_F(ProfileTest, ValuesOfAnyBytes)
{
    HINI hini = open();
    ASSERT_NE(hini, 0u);
    // Zero and high bytes check that values are kept by length, not as C strings.
    const std::string binary("\x00\xFF\x00\x01\xFE", 5);
    EXPECT_TRUE(put(hini, "app", "binary", binary));
    EXPECT_TRUE(put(hini, "app", "empty", ""));
    EXPECT_TRUE(PrfWriteProfileString(hini, "app", "text", "hello"));
    EXPECT_TRUE(put(hini, "other", "binary", "another"));
    EXPECT_EQ(query(hini, "app", "binary"), binary);
    EXPECT_EQ(query(hini, "app", "empty"), "");
    // A value written by PrfWriteProfileString reads back with its terminating zero: six bytes for
    // "hello".
    EXPECT_EQ(query(hini, "app", "text"), std::string("hello\0", 6));
    EXPECT_EQ(query(hini, "other", "binary"), "another");
    // Names are bytes: case matters at this level.
    EXPECT_EQ(query(hini, "APP", "binary"), "<none>");

    ULONG size = 0;
    EXPECT_TRUE(PrfQueryProfileSize(hini, "app", "binary", &size));
    EXPECT_EQ(size, 5u);
    EXPECT_TRUE(PrfQueryProfileSize(hini, "app", "empty", &size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(PrfQueryProfileSize(hini, "app", "missing", &size));

    // Key lists and application lists.
    EXPECT_EQ(query(hini, "app", nullptr), std::string("binary\0empty\0text\0\0", 19));
    // With no application, the query lists application names, each followed by a zero, with one
    // more zero at the end: 3+1+5+1+1 = 11 bytes for app and other.
    EXPECT_EQ(query(hini, nullptr, nullptr), std::string("app\0other\0\0", 11));

    // Everything is in the file: a new handle sees it.
    EXPECT_TRUE(PrfCloseProfile(hini));
    // A second close of the same handle fails because it is no longer open.
    EXPECT_FALSE(PrfCloseProfile(hini));
    HINI again = open();
    EXPECT_EQ(query(again, "app", "binary"), binary);
    EXPECT_EQ(query(again, "app", "empty"), "");
    PrfCloseProfile(again);
}

TEST_F(ProfileTest, DeletingAndRefusals)
{
    HINI hini = open();
    ASSERT_TRUE(put(hini, "app", "a", "1"));
    ASSERT_TRUE(put(hini, "app", "b", "2"));
    ASSERT_TRUE(put(hini, "keep", "c", "3"));

    EXPECT_TRUE(PrfWriteProfileString(hini, "app", "a", nullptr));
    EXPECT_EQ(query(hini, "app", "a"), "<none>");
    // Null data with a key deletes that key. With no key, as on the next line, the whole
    // application goes, which is why b vanishes while keep stays.
    EXPECT_TRUE(PrfWriteProfileData(hini, "app", "never", nullptr, 0));  // nothing to delete is no failure
    EXPECT_TRUE(PrfWriteProfileData(hini, "app", nullptr, nullptr, 0));
    EXPECT_EQ(query(hini, "app", "b"), "<none>");
    EXPECT_EQ(query(hini, "keep", "c"), "3");

    // A value larger than the buffer is not copied at all.
    std::vector<char> small(2, '#');
    ULONG size = 2;
    ASSERT_TRUE(put(hini, "keep", "long", "abc"));
    EXPECT_FALSE(PrfQueryProfileData(hini, "keep", "long", small.data(), &size));
    // A buffer too small for the value makes the query fail with size 0, and both bytes are still
    // '#'.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(small, std::vector<char>(2, '#'));

    // Names that are not usable, handles that are not open.
    const std::string tooLong(PRF_MAXNAME + 1, 'k');
    // Refused: null or empty application and key names, a name one byte past PRF_MAXNAME, data one
    // byte past PRF_MAXDATA, handle 0 and a closed handle.
    EXPECT_FALSE(put(hini, nullptr, "k", "v"));
    EXPECT_FALSE(put(hini, "", "k", "v"));
    EXPECT_FALSE(put(hini, "app", "", "v"));
    EXPECT_FALSE(put(hini, "app", tooLong.c_str(), "v"));
    EXPECT_FALSE(PrfWriteProfileData(hini, "app", "k", "v", PRF_MAXDATA + 1));
    EXPECT_FALSE(put(0, "app", "k", "v"));
    EXPECT_EQ(query(0, "app", "k"), "<none>");
    PrfCloseProfile(hini);
    EXPECT_FALSE(put(hini, "app", "k", "v"));
}

TEST_F(ProfileTest, UnopenablePaths)
{
    // Each path must fail to open; SCOPED_TRACE tags any failure with the case's description.
    struct Case {
        const char* what;
        std::string name;
    } cases[] = {
        {"missing directory", dir / "missing/test.ini"},
        {"a directory", dir.path},
        {"relative with a directory part", "sub/test.ini"},
        {"relative dot-dot", ".."},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrfOpenProfile(0, c.name.c_str()), 0u);
    }
    EXPECT_EQ(PrfOpenProfile(0, nullptr), 0u);
    // The refused directory name leaves no lock file beside it.
    EXPECT_FALSE(exists(dir.path + ".lock"));
}

TEST_F(ProfileTest, TwoHandlesWritingDifferentKeysKeepBoth)
{
    // Two opens of one file give distinct handles whose writes interleave; neither handle's writes
    // may drop the other's keys.
    HINI first = open(), second = open();
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, first);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(put(first, "app", ("first" + std::to_string(i)).c_str(), std::to_string(i)));
        ASSERT_TRUE(put(second, "app", ("second" + std::to_string(i)).c_str(), std::to_string(i)));
    }
    // Each sees the other's writes, and a third handle sees all of them.
    EXPECT_EQ(query(first, "app", "second19"), "19");
    EXPECT_EQ(query(second, "app", "first19"), "19");
    HINI third = open();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(query(third, "app", ("first" + std::to_string(i)).c_str()), std::to_string(i));
        EXPECT_EQ(query(third, "app", ("second" + std::to_string(i)).c_str()), std::to_string(i));
    }
    PrfCloseProfile(first);
    PrfCloseProfile(second);
    PrfCloseProfile(third);
}

TEST_F(ProfileTest, TwoProcessesWritingDifferentKeysKeepBoth)
{
    constexpr int kKeys = 50;
    std::vector<pid_t> children;
    // Each child writes its own 50 keys through its own handle and leaves with _exit, skipping the
    // parent's test machinery. Exit code 0 means the open and every write succeeded.
    for (const char* who : {"one", "two"}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            HINI hini = PrfOpenProfile(0, path().c_str());
            bool ok = hini != 0;
            for (int i = 0; ok && i < kKeys; ++i)
                ok = put(hini, "app", (std::string(who) + std::to_string(i)).c_str(), who);
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // The parent reads only after both children have ended, so all 100 keys must be there, each
    // valued with its writer's name.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HINI hini = open();
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(query(hini, "app", ("one" + std::to_string(i)).c_str()), "one");
        EXPECT_EQ(query(hini, "app", ("two" + std::to_string(i)).c_str()), "two");
    }
    PrfCloseProfile(hini);
}

class ProfileThreadTest : public ProfileTest {};

TEST_F(ProfileThreadTest, WritingThroughOneAndTwoHandles)
{
    // Threads 0 and 1 share one handle and thread 2 has its own, so writes race both within one
    // handle and across two.
    HINI shared = open(), own = open();
    ASSERT_NE(shared, 0u);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            HINI hini = t == 2 ? own : shared;
            for (int i = 0; i < 30; ++i)
                EXPECT_TRUE(put(hini, "app", ("t" + std::to_string(t) + "k" + std::to_string(i)).c_str(), "v"));
        });
    for (std::thread& th : threads)
        th.join();
    HINI check = open();
    // A 64 KiB buffer holds the whole list of 90 names.
    const std::string names = query(check, "app", nullptr, 1 << 16);
    // One zero ends each name and one more ends the list: 3 threads × 30 keys + 1 = 91.
    EXPECT_EQ(std::count(names.begin(), names.end(), '\0'), 3 * 30 + 1);
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(query(check, "app", ("t" + std::to_string(t) + "k" + std::to_string(i)).c_str()), "v");
    PrfCloseProfile(shared);
    PrfCloseProfile(own);
    PrfCloseProfile(check);
}

TEST_F(ProfileTest, JournalIsCompactedAndStaysShared)
{
    HINI writer = open(), reader = open();
    const std::string big(1000, 'x');
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(put(writer, "app", "big", big + std::to_string(i)));
    ASSERT_TRUE(put(writer, "app", "small", "s"));
    // 300 changes of a 1000-byte value would take 300 KB; the file holds
    // little more than the two entries.
    EXPECT_LT(std::filesystem::file_size(path()), 70u * 1024u);
    // The reader, opened before any of the writes, must still see the newest values after the file
    // has been compacted.
    EXPECT_EQ(query(reader, "app", "big"), big + "299");
    EXPECT_EQ(query(reader, "app", "small"), "s");
    struct stat st{};
    ASSERT_EQ(stat(path().c_str(), &st), 0);
    // The file is readable and writable by its owner only, and no .new file is left behind.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(exists(path() + ".new"));
    PrfCloseProfile(writer);
    PrfCloseProfile(reader);
}

// A file cut anywhere inside its last record reads as it was before that
// change; the cut file is kept aside and reported once.
TEST_F(ProfileTest, TornLastRecordReadsAsTheOldFile)
{
    HINI hini = open();
    ASSERT_TRUE(put(hini, "app", "key", "old"));
    ASSERT_TRUE(put(hini, "app", "other", "kept"));
    PrfCloseProfile(hini);
    // before holds key=old; after adds one record setting key to "new value", so every cut between
    // the two sizes falls inside that last record.
    const std::string before = readFile(path());
    hini = open();
    ASSERT_TRUE(put(hini, "app", "key", "new value"));
    PrfCloseProfile(hini);
    const std::string after = readFile(path());
    ASSERT_GT(after.size(), before.size());

    // Each length from one byte past the old file to one byte short of the new one is tried on a
    // fresh copy.
    for (size_t cut = before.size() + 1; cut < after.size(); ++cut) {
        SCOPED_TRACE(cut);
        ScratchDir copy;
        const std::string file = copy / "test.ini";
        writeFile(file, after.substr(0, cut));
        ::testing::internal::CaptureStderr();
        // Two opens of the same cut copy, with stderr captured across both: the report must appear
        // only once, so the second open reports nothing.
        HINI a = PrfOpenProfile(0, file.c_str());
        HINI b = PrfOpenProfile(0, file.c_str());
        const std::string report = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(query(a, "app", "key"), "old");
        EXPECT_EQ(query(b, "app", "other"), "kept");
        // The cut bytes are kept unchanged in a .damaged file, and its name appears in the report.
        EXPECT_EQ(readFile(file + ".damaged"), after.substr(0, cut));
        EXPECT_NE(report.find(file + ".damaged"), std::string::npos);
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1);  // once
        // Mended: writing goes on, and a new handle reads both.
        EXPECT_TRUE(put(a, "app", "key", "newer"));
        HINI c = PrfOpenProfile(0, file.c_str());
        EXPECT_EQ(query(c, "app", "key"), "newer");
        EXPECT_EQ(query(c, "app", "other"), "kept");
        PrfCloseProfile(a);
        PrfCloseProfile(b);
        PrfCloseProfile(c);
    }
}

TEST_F(ProfileTest, DamagedFilesAreMovedAsideNotWiped)
{
    HINI hini = open();
    ASSERT_TRUE(put(hini, "app", "first", "1"));
    ASSERT_TRUE(put(hini, "app", "second", "2"));
    ASSERT_TRUE(put(hini, "app", "third", "3"));
    PrfCloseProfile(hini);
    const std::string sound = readFile(path());
    // The last '2' in the file; overwriting it with X corrupts the data from there on. The
    // expected results keep first and lose second and third.
    const size_t secondValue = sound.rfind('2');

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        {"a flipped byte in the middle", sound.substr(0, secondValue) + "X" + sound.substr(secondValue + 1),
         {{"first", "1"}, {"second", "<none>"}, {"third", "<none>"}}},
        {"not a profile", "[app]\nfirst=1\n", {{"first", "<none>"}}},
        {"a header cut short", sound.substr(0, 10), {{"first", "<none>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir copy;
        const std::string file = copy / "test.ini";
        writeFile(file, c.bytes);
        ::testing::internal::CaptureStderr();
        HINI h = PrfOpenProfile(0, file.c_str());
        const std::string report = ::testing::internal::GetCapturedStderr();
        // Every damaged file still opens. What is readable is kept, the original bytes go to
        // .damaged, and the handle can write afterwards.
        ASSERT_NE(h, 0u);
        for (auto [key, value] : c.expected)
            EXPECT_EQ(query(h, "app", key), value) << key;
        EXPECT_EQ(readFile(file + ".damaged"), c.bytes);
        EXPECT_NE(report.find(file + ".damaged"), std::string::npos);
        EXPECT_TRUE(put(h, "app", "after", "a"));
        PrfCloseProfile(h);
    }
}

// A file nobody may change (read-only for us; for root, immutable).
bool makeUnwritable(const std::string& file, bool on)
{
    // A non-root user loses write access through mode 0400. Root ignores modes, so the file
    // system's immutable flag is set or cleared instead, read first so other flags are kept.
    if (geteuid() != 0)
        return chmod(file.c_str(), on ? 0400 : 0600) == 0;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

TEST_F(ProfileTest, UnwritableDamagedFileIsReadNotChanged)
{
    HINI hini = open();
    ASSERT_TRUE(put(hini, "app", "first", "1"));
    PrfCloseProfile(hini);
    std::string bytes = readFile(path()) + "garbage";
    writeFile(path(), bytes);
    // Skipped when neither the mode nor the immutable flag can be changed on this file system.
    if (!makeUnwritable(path(), true))
        GTEST_SKIP() << "this file system cannot make the file unwritable";
    ::testing::internal::CaptureStderr();
    hini = open();
    const std::string report = ::testing::internal::GetCapturedStderr();
    // Trailing garbage in a file that cannot be written is reported as not mendable. The sound
    // record still reads, writes fail, and the file stays byte for byte as it was, with no
    // .damaged copy.
    EXPECT_NE(report.find("cannot be mended"), std::string::npos);
    EXPECT_EQ(query(hini, "app", "first"), "1");
    EXPECT_FALSE(put(hini, "app", "second", "2"));
    EXPECT_EQ(readFile(path()), bytes);
    EXPECT_FALSE(exists(path() + ".damaged"));
    PrfCloseProfile(hini);
    // Restores write access so the file can be removed afterwards.
    makeUnwritable(path(), false);
}

// A writer killed at any moment leaves each value old or new, never torn.
TEST_F(ProfileTest, ProcessKilledWhileWriting)
{
    // Large values widen the window in which the kill can land inside a write.
    constexpr size_t kSize = 256 * 1024;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        HINI hini = PrfOpenProfile(0, path().c_str());
        // The child rewrites big with a letter chosen by round, then stores round. After round 3
        // it signals the parent through the pipe and keeps writing until it is killed.
        for (unsigned round = 1;; ++round) {
            std::string value(kSize, static_cast<char>('a' + round % 26));
            PrfWriteProfileData(hini, "app", "big", value.data(), static_cast<ULONG>(value.size()));
            PrfWriteProfileData(hini, "app", "round", &round, sizeof round);
            if (round == 3 && write(ready[1], "r", 1) != 1)
                _exit(1);
        }
    }
    // The parent closes its write end and blocks until the child has finished three rounds.
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    ::testing::internal::CaptureStderr();
    // Stderr is captured to swallow any damage report left by the interrupted write.
    HINI hini = open();
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(hini, 0u);
    const std::string big = query(hini, "app", "big", kSize);
    ASSERT_EQ(big.size(), kSize);
    // Every byte must equal the first, so the value never mixes two rounds.
    EXPECT_EQ(big.find_first_not_of(big[0]), std::string::npos);
    unsigned round = 0;
    ULONG size = sizeof round;
    ASSERT_TRUE(PrfQueryProfileData(hini, "app", "round", &round, &size));
    EXPECT_GE(round, 3u);
    // The value of the last completed round, or of the one after it.
    EXPECT_TRUE(big[0] == static_cast<char>('a' + round % 26) || big[0] == static_cast<char>('a' + (round + 1) % 26));
    PrfCloseProfile(hini);
}

// Tests here change XDG_CONFIG_HOME and HOME, so the fixture puts them back after each test.
class ProfileLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saves only the variables that are set, so TearDown restores those and leaves the others
        // unset.
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"})
            if (const char* v = getenv(name))
                saved.emplace_back(name, v);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("HOME");
        for (auto& [name, value] : saved)
            setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved;
    ScratchDir dir;
};

TEST_F(ProfileLocationTest, RelativeNamesLiveInThePrivateConfigDirectory)
{
    // An absolute XDG_CONFIG_HOME puts a relative profile name under its zelmar subdirectory.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    HINI hini = PrfOpenProfile(0, "zedit.ini");
    ASSERT_NE(hini, 0u);
    ASSERT_TRUE(put(hini, "app", "k", "v"));
    PrfCloseProfile(hini);
    const std::string file = dir / "config/zelmar/zedit.ini";
    EXPECT_TRUE(exists(file));
    struct stat st{};
    ASSERT_EQ(stat((dir / "config/zelmar").c_str(), &st), 0);
    // The directory is 0700, and the file and its lock are 0600: only the owner can read them.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((file + ".lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A relative XDG_CONFIG_HOME does not count: HOME/.config is used.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    hini = PrfOpenProfile(0, "zedit.ini");
    ASSERT_NE(hini, 0u);
    ASSERT_TRUE(put(hini, "app", "k", "v"));
    PrfCloseProfile(hini);
    EXPECT_TRUE(exists(dir / "home/.config/zelmar/zedit.ini"));

    // A directory of ours that others could read is made private again; a
    // link in its place is refused.
    chmod((dir / "home/.config/zelmar").c_str(), 0755);
    // Opening brings the 0755 directory set above back to 0700.
    hini = PrfOpenProfile(0, "zedit.ini");
    EXPECT_NE(hini, 0u);
    PrfCloseProfile(hini);
    ASSERT_EQ(stat((dir / "home/.config/zelmar").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The directory is moved and a symlink to it takes its place; opening through the link must
    // fail.
    std::filesystem::rename(dir / "home/.config/zelmar", dir / "elsewhere");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "home/.config/zelmar");
    EXPECT_EQ(PrfOpenProfile(0, "zedit.ini"), 0u);
}

TEST_F(ProfileLocationTest, WithoutHomeThePasswordDatabaseGivesIt)
{
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    // With neither variable set, the directory is the password entry's home directory plus
    // .config/zelmar.
    EXPECT_EQ(profile::configDirectory(), std::string(pw->pw_dir) + "/.config/zelmar");
}

} // namespace
