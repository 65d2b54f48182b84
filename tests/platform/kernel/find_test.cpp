// Finding directory entries: patterns, attributes, dates and sizes, several
// entries per call, searches side by side, and no descriptor left behind.
#include "platform/api/dosfile.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Counts the names in /proc/self/fd other than "." and "..". Tests compare this count before and
// after searches to see how many descriptors the searches keep open.
size_t openDescriptors()
{
    size_t n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (dirent* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n - 1;  // the listing's own
}

// Each test gets a fresh ScratchDir filled by SetUp, so the expected name lists below depend on
// exactly that set of entries.
class FindTest : public ::testing::Test {
protected:
    // Creates seven regular files, some with names holding pattern characters and one starting
    // with a dot. It also adds a read-only file, a plain directory, a dot-named directory and a
    // FIFO, one of each kind the attribute tests look for.
    void SetUp() override
    {
        for (const char* name : {"a.tex", "b.tex", "B.TXT", "noext", ".hidden", "weird[1].tex", "x?y"})
            dir.file(name);
        dir.file("ro.tex");
        // Mode 0444 is what makes this entry report FILE_READONLY.
        chmod((dir / "ro.tex").c_str(), 0444);
        std::filesystem::create_directory(dir / "sub");
        std::filesystem::create_directory(dir / ".git");
        // The FIFO is neither a file nor a directory, and the Attributes test expects it to show
        // up as FILE_SYSTEM.
        mkfifo((dir / "pipe").c_str(), 0600);
    }

    // Every name a search finds, sorted, one entry per call.
    std::vector<std::string> names(const std::string& pattern, ULONG attributes, APIRET* first = nullptr)
    {
        std::vector<std::string> out;
        HDIR hdir = HDIR_CREATE;
        FILEFINDBUF3 buf{};
        // count is in and out: it asks for one entry and comes back as the number delivered, so it
        // is reset before each call.
        ULONG count = 1;
        APIRET rc = DosFindFirst((dir / pattern).c_str(), &hdir, attributes, &buf, sizeof buf, &count, FIL_STANDARD);
        // Callers that pass first can check that a search with no match fails at DosFindFirst
        // itself.
        if (first)
            *first = rc;
        while (rc == NO_ERROR) {
            out.emplace_back(buf.achName, buf.cchName);
            count = 1;
            rc = DosFindNext(hdir, &buf, sizeof buf, &count);
        }
        // Any code other than ERROR_NO_MORE_FILES ending the loop fails the test, so errors are
        // not mistaken for the end of the listing.
        EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
        // A DosFindFirst that finds nothing leaves the handle at HDIR_CREATE, and only an assigned
        // handle is closed.
        if (hdir != HDIR_CREATE) {
            EXPECT_EQ(DosFindClose(hdir), NO_ERROR);
        }
        // Directory order is not fixed, so the names are sorted before comparison.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Looks up a single name and returns the first matching entry. The default attributes admit
    // directories, hidden and system entries, so any kind of entry in the fixture is found. The
    // search is closed at once.
    FILEFINDBUF3 entry(const std::string& name, ULONG attributes = FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM)
    {
        HDIR hdir = HDIR_CREATE;
        FILEFINDBUF3 buf{};
        ULONG count = 1;
        EXPECT_EQ(DosFindFirst((dir / name).c_str(), &hdir, attributes, &buf, sizeof buf, &count, FIL_STANDARD),
                  NO_ERROR);
        DosFindClose(hdir);
        return buf;
    }

    ScratchDir dir;
};

using Names = std::vector<std::string>;

TEST_F(FindTest, Patterns)
{
    // "*" and "*.*" give the same seven names, and "noext.*" matches "noext", so a name without a
    // dot still matches a pattern ending in ".*". Dot-named entries are missing because
    // FILE_NORMAL leaves out what FILE_HIDDEN would add.
    struct Case {
        const char* pattern;
        Names expected;
    } cases[] = {
        {"*", {"B.TXT", "a.tex", "b.tex", "noext", "ro.tex", "weird[1].tex", "x?y"}},
        {"*.*", {"B.TXT", "a.tex", "b.tex", "noext", "ro.tex", "weird[1].tex", "x?y"}},
        {"*.tex", {"a.tex", "b.tex", "ro.tex", "weird[1].tex"}},
        {"?.tex", {"a.tex", "b.tex"}},
        {"b.*", {"b.tex"}},  // case matters
        {"noext.*", {"noext"}},
        {"weird[1].tex", {"weird[1].tex"}},  // brackets are plain bytes
        {"weird[1]*", {"weird[1].tex"}},
        {"x?y", {"x?y"}},
        {"*.none", {}},
    };
    for (const Case& c : cases) {
        // Names the pattern in any failure message from the loop.
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(names(c.pattern, FILE_NORMAL), c.expected);
    }
    APIRET first = NO_ERROR;
    EXPECT_EQ(names("*.none", FILE_NORMAL, &first), Names{});
    // The empty result comes from DosFindFirst itself, not from a later DosFindNext.
    EXPECT_EQ(first, ERROR_NO_MORE_FILES);
}

TEST_F(FindTest, Attributes)
{
    // The seven visible regular files, which every search below except the MUST_HAVE ones returns.
    const Names files{"B.TXT", "a.tex", "b.tex", "noext", "ro.tex", "weird[1].tex", "x?y"};
    auto with = [&](Names extra) {
        extra.insert(extra.end(), files.begin(), files.end());
        std::sort(extra.begin(), extra.end());
        return extra;
    };
    // FILE_READONLY only permits read-only entries and requires none, so the result is the normal
    // set, ro.tex included. Each further bit adds its kind: directories with "." and "..",
    // dot-named files, and the FIFO as a system entry.
    EXPECT_EQ(names("*", FILE_READONLY), files);
    EXPECT_EQ(names("*", FILE_DIRECTORY), with({".", "..", "sub"}));
    EXPECT_EQ(names("*", FILE_HIDDEN), with({".hidden"}));
    EXPECT_EQ(names("*", FILE_SYSTEM), with({"pipe"}));
    // A MUST_HAVE bit makes its attribute required: only directories remain, and FILE_HIDDEN lets
    // the dot-named .git join them.
    EXPECT_EQ(names("*", FILE_DIRECTORY | FILE_HIDDEN | MUST_HAVE_DIRECTORY), (Names{".", "..", ".git", "sub"}));
    EXPECT_EQ(names("*", MUST_HAVE_READONLY), (Names{"ro.tex"}));

    // The reported attributes match the fixture: mode 0444 gives read-only, a dot-named directory
    // is directory plus hidden, and the FIFO is system.
    EXPECT_EQ(entry("ro.tex").attrFile, FILE_READONLY);
    EXPECT_EQ(entry("a.tex").attrFile, FILE_NORMAL);
    EXPECT_EQ(entry("sub").attrFile, FILE_DIRECTORY);
    EXPECT_EQ(entry(".git").attrFile, FILE_DIRECTORY | FILE_HIDDEN);
    EXPECT_EQ(entry("pipe").attrFile, FILE_SYSTEM);
}

TEST_F(FindTest, DatesAndSizes)
{
    writeFile(dir / "a.tex", std::string(1234, 'x'));
    tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 31;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 27;
    local.tm_isdst = -1;
    // tm_isdst = -1 lets mktime decide on daylight saving, so the time reads back as the same
    // local 13:45:27. tm_mon 2 is March.
    const time_t when = mktime(&local);
    timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "a.tex").c_str(), times, 0), 0);

    FILEFINDBUF3 e = entry("a.tex");
    EXPECT_EQ(e.cbFile, 1234u);
    // The allocated size is only checked as a lower bound, since the filesystem can round it up.
    EXPECT_GE(e.cbFileAlloc, 1234u);
    // The year is stored as an offset from 1980, so 2024 is 44.
    EXPECT_EQ(e.fdateLastWrite.year + 1980, 2024);
    EXPECT_EQ(e.fdateLastWrite.month, 3);
    EXPECT_EQ(e.fdateLastWrite.day, 31);
    EXPECT_EQ(e.ftimeLastWrite.hours, 13);
    EXPECT_EQ(e.ftimeLastWrite.minutes, 45);
    // Seconds are kept in two-second units: 27 gives 13, and the odd second is lost.
    EXPECT_EQ(e.ftimeLastWrite.twosecs, 13);
    // utimensat set the access time to the same instant, so the access date is also the 31st.
    EXPECT_EQ(e.fdateLastAccess.day, 31);
    // Each creation date field is zero.
    EXPECT_EQ(e.fdateCreation.year + e.fdateCreation.month + e.fdateCreation.day, 0);

    // Before 1980 is held at its start.
    timespec old[2] = {{0, 0}, {0, 0}};
    // Time 0 falls before 1980 in any time zone, so the date becomes 1980-01-01, whose year offset
    // is 0.
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "b.tex").c_str(), old, 0), 0);
    e = entry("b.tex");
    EXPECT_EQ(e.fdateLastWrite.year, 0);
    EXPECT_EQ(e.fdateLastWrite.month, 1);
    EXPECT_EQ(e.fdateLastWrite.day, 1);
}

TEST_F(FindTest, SeveralEntriesPerCallAndSmallBuffers)
{
    // Entries are read through FILEFINDBUF3L pointers, so the buffer needs that type's alignment.
    alignas(FILEFINDBUF3L) BYTE buffer[4096];
    HDIR hdir = HDIR_CREATE;
    // Asking for up to 100 entries returns all four .tex files in one call, and count is cut to 4.
    ULONG count = 100;
    ASSERT_EQ(DosFindFirst((dir / "*.tex").c_str(), &hdir, FILE_NORMAL, buffer,
                           sizeof buffer, &count, FIL_STANDARDL),
              NO_ERROR);
    EXPECT_EQ(count, 4u);
    Names found;
    const BYTE* p = buffer;
    // Walks the packed entries by oNextEntryOffset. Each offset must keep the next entry aligned,
    // and only the last entry has offset 0.
    for (ULONG i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const FILEFINDBUF3L*>(p);
        found.emplace_back(e->achName, e->cchName);
        EXPECT_EQ(e->oNextEntryOffset % alignof(FILEFINDBUF3L), 0u);
        EXPECT_EQ(e->oNextEntryOffset == 0, i + 1 == count);
        p += e->oNextEntryOffset;
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Names{"a.tex", "b.tex", "ro.tex", "weird[1].tex"}));
    count = 1;
    // The first call took every match, so nothing is left for DosFindNext.
    EXPECT_EQ(DosFindNext(hdir, buffer, sizeof buffer, &count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(hdir), NO_ERROR);

    // A buffer too small for one entry: nothing is lost, the entry comes
    // with the next call that has room.
    hdir = HDIR_CREATE;
    count = 1;
    // Ten bytes cannot hold one entry, so the search fails and no handle is assigned.
    ASSERT_EQ(DosFindFirst((dir / "a.tex").c_str(), &hdir, FILE_NORMAL, buffer, 10, &count, FIL_STANDARD),
              ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(hdir, HDIR_CREATE);
    hdir = HDIR_CREATE;
    count = 1;
    ASSERT_EQ(DosFindFirst((dir / "*.tex").c_str(), &hdir, FILE_NORMAL, buffer, 4096, &count, FIL_STANDARD),
              NO_ERROR);
    count = 1;
    // The overflow does not consume the entry: with room, asking for 5 returns the remaining 3 of
    // the four .tex files, so nothing was skipped.
    EXPECT_EQ(DosFindNext(hdir, buffer, 10, &count), ERROR_BUFFER_OVERFLOW);
    count = 5;
    EXPECT_EQ(DosFindNext(hdir, buffer, 4096, &count), NO_ERROR);
    EXPECT_EQ(count, 3u);
    DosFindClose(hdir);

    // Level 99 is not an info level DosFindFirst accepts.
    EXPECT_EQ(DosFindFirst((dir / "*").c_str(), &hdir, 0, buffer, 4096, &count, 99), ERROR_INVALID_LEVEL);
    count = 1;
    // 0x12345 was never handed out as a handle, so both calls refuse it.
    EXPECT_EQ(DosFindNext(0x12345, buffer, 4096, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFindClose(0x12345), ERROR_INVALID_HANDLE);
    hdir = HDIR_CREATE;
    // A missing directory gives ERROR_PATH_NOT_FOUND, not ERROR_NO_MORE_FILES.
    EXPECT_EQ(DosFindFirst((dir / "missing/*").c_str(), &hdir, 0, buffer, 4096, &count, FIL_STANDARD),
              ERROR_PATH_NOT_FOUND);
}

TEST_F(FindTest, SearchesSideBySideLeaveNoDescriptor)
{
    const size_t before = openDescriptors();
    HDIR one = HDIR_CREATE, two = HDIR_CREATE;
    FILEFINDBUF3 a{}, b{};
    ULONG count = 1;
    ASSERT_EQ(DosFindFirst((dir / "*.tex").c_str(), &one, FILE_NORMAL, &a, sizeof a, &count, FIL_STANDARD), NO_ERROR);
    ASSERT_EQ(DosFindFirst((dir / "*").c_str(), &two, FILE_NORMAL, &b, sizeof b, &count, FIL_STANDARD), NO_ERROR);
    EXPECT_NE(one, two);
    // Each open search holds one descriptor.
    EXPECT_EQ(openDescriptors(), before + 2);
    // DosFindFirst already returned the first entry of each search, so the lists start with it.
    Names first{a.achName}, second{b.achName};
    bool moreA = true, moreB = true;
    // Alternates the calls so the two searches advance side by side. `&(count = 1)` resets count
    // and passes its address in one expression. A search stops being called once it reports
    // anything but NO_ERROR.
    while (moreA || moreB) {
        if (moreA && (moreA = DosFindNext(one, &a, sizeof a, &(count = 1)) == NO_ERROR))
            first.push_back(a.achName);
        if (moreB && (moreB = DosFindNext(two, &b, sizeof b, &(count = 1)) == NO_ERROR))
            second.push_back(b.achName);
    }
    // Four .tex files against the seven visible files.
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(second.size(), 7u);
    // At the end the directories are closed already; the handles stay
    // until they are closed.
    EXPECT_EQ(openDescriptors(), before);
    // A finished search keeps answering ERROR_NO_MORE_FILES until it is closed.
    EXPECT_EQ(DosFindNext(one, &a, sizeof a, &(count = 1)), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(one), NO_ERROR);
    EXPECT_EQ(DosFindClose(two), NO_ERROR);

    // Closed early, or started afresh on the same handle: nothing stays open.
    HDIR h = HDIR_CREATE;
    // A DosFindFirst on a handle that is already open keeps the same handle and replaces its
    // search. The descriptor count therefore rises by one, not two.
    ASSERT_EQ(DosFindFirst((dir / "*").c_str(), &h, FILE_NORMAL, &a, sizeof a, &(count = 1), FIL_STANDARD), NO_ERROR);
    const HDIR kept = h;
    ASSERT_EQ(DosFindFirst((dir / "*.tex").c_str(), &h, FILE_NORMAL, &a, sizeof a, &(count = 1), FIL_STANDARD),
              NO_ERROR);
    EXPECT_EQ(h, kept);
    EXPECT_EQ(openDescriptors(), before + 1);
    EXPECT_EQ(DosFindClose(h), NO_ERROR);
    h = HDIR_CREATE;
    // A search that finds nothing holds no descriptor.
    EXPECT_EQ(DosFindFirst((dir / "*.none").c_str(), &h, FILE_NORMAL, &a, sizeof a, &(count = 1), FIL_STANDARD),
              ERROR_NO_MORE_FILES);
    EXPECT_EQ(openDescriptors(), before);
}

TEST(CurrentDirTest, IsTheProcessDirectory)
{
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    char buffer[PATH_MAX];
    ULONG size = sizeof buffer;
    // Drive 0 reports the process's working directory as getcwd gives it.
    ASSERT_EQ(DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(buffer), &size), NO_ERROR);
    EXPECT_STREQ(buffer, cwd);
    // size comes back as the length including the terminator.
    EXPECT_EQ(size, std::strlen(cwd) + 1);
    size = 2;
    // On overflow size is still set to the length needed, so a caller can retry with a larger
    // buffer.
    EXPECT_EQ(DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(buffer), &size), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(size, std::strlen(cwd) + 1);
    // Drive 3 is refused.
    EXPECT_EQ(DosQueryCurrentDir(3, reinterpret_cast<PBYTE>(buffer), &size), ERROR_INVALID_DRIVE);
}

} // namespace
