// Finding every entry of a directory of 100,000 files, with names,
// attributes, sizes and dates, against a plain readdir + fnmatch + fstatat
// loop that gathers the same, in one run. Goal: ratio at most 1.2.
// "one_at_a_time" asks for one entry per call, as OFindFile does.
#include "../common/paired.h"
#include "platform/api/dosfile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using benchsupport::compare;
using benchsupport::CpuClock;

// Both walks must return exactly this many entries, or `run` reports the benchmark as failed.
constexpr int kFiles = 100000;

// Made once per process through `directory()`, and removed by its destructor at exit. Any failed
// open or write clears `ok` and the constructor still goes on.
struct Directory {
    Directory() : path(std::string(ZL_BUILD_DIR "/bench/tmp-find-") + std::to_string(getpid()))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        char name[32];
        for (int i = 0; i < kFiles; ++i) {
            // For example, i = 42 gives "/f000042.tex": 12 characters and the terminator, well
            // inside `name`.
            std::snprintf(name, sizeof name, "/f%06d.tex", i);
            int fd = ::open((path + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) {
                // Every seventh file (i = 0, 7, 14, ..., 14286 files in all) gets its own 12-byte
                // name as content, so the sizes gathered are not all zero.
                if (i % 7 == 0 && ::write(fd, name, std::strlen(name)) < 0)
                    ok = false;
                ::close(fd);
            } else {
                ok = false;
            }
        }
    }
    ~Directory() { std::filesystem::remove_all(path); }
    std::string path;
    bool ok = true;
};

// What the plain loop keeps of each entry.
struct Plain {
    char name[256];
    mode_t mode;
    off_t size;
    time_t written, accessed;
};

// Counts the entries that match "*.tex" and that `fstatat` can read, copying each into `last` so
// the work is kept. "." and ".." fail the pattern.
long plainWalk(const std::string& dir, Plain& last)
{
    long n = 0;
    DIR* d = opendir(dir.c_str());
    // Stats each name relative to the open directory, so no full path is built per entry.
    int fd = dirfd(d);
    while (dirent* e = readdir(d)) {
        if (fnmatch("*.tex", e->d_name, 0) != 0)
            continue;
        struct stat st;
        if (fstatat(fd, e->d_name, &st, 0) != 0)
            continue;
        std::strcpy(last.name, e->d_name);
        last.mode = st.st_mode;
        last.size = st.st_size;
        last.written = st.st_mtime;
        last.accessed = st.st_atime;
        ++n;
    }
    closedir(d);
    return n;
}

// Each call fills `buffer` with up to `perCall` packed entries, and `count` says how many arrived.
// The loop asks for more until the return code is no longer NO_ERROR.
long ourWalk(const std::string& dir, std::vector<BYTE>& buffer, ULONG perCall, FILEFINDBUF3& last)
{
    long n = 0;
    HDIR hdir = HDIR_CREATE;
    ULONG count = perCall;
    const std::string spec = dir + "/*.tex";
    APIRET rc = DosFindFirst(spec.c_str(), &hdir, FILE_NORMAL, buffer.data(), static_cast<ULONG>(buffer.size()),
                             &count, FIL_STANDARD);
    while (rc == NO_ERROR) {
        const BYTE* p = buffer.data();
        for (ULONG i = 0; i < count; ++i) {
            const auto* e = reinterpret_cast<const FILEFINDBUF3*>(p);
            std::memcpy(&last, e, sizeof last);
            // Entries vary in length, so the next one is found by its offset and not by `sizeof`.
            p += e->oNextEntryOffset;
        }
        n += count;
        // `count` is both input and output, so it is reset before each `DosFindNext`.
        count = perCall;
        rc = DosFindNext(hdir, buffer.data(), static_cast<ULONG>(buffer.size()), &count);
    }
    // A handle still equal to HDIR_CREATE means no search was opened, so there is nothing to
    // close.
    if (hdir != HDIR_CREATE)
        DosFindClose(hdir);
    return n;
}

Directory& directory()
{
    static Directory d;
    return d;
}

void run(benchmark::State& state, ULONG perCall)
{
    Directory& d = directory();
    if (!d.ok) {
        state.SkipWithError("the directory could not be made");
        return;
    }
    std::vector<BYTE> buffer(64 * 1024);
    Plain plain{};
    FILEFINDBUF3 ours{};
    long plainCount = 0, ourCount = 0;
    compare<CpuClock>(state, kFiles, "find_ns",
        [&] { plainCount = plainWalk(d.path, plain); },
        [&] { ourCount = ourWalk(d.path, buffer, perCall, ours); });
    // A ratio between walks that found different numbers of files would compare unlike work.
    if (plainCount != kFiles || ourCount != kFiles)
        state.SkipWithError("not every file was found");
    benchmark::DoNotOptimize(plain);
    benchmark::DoNotOptimize(ours);
}

void FindAll(benchmark::State& state)
{
    // With up to 1000 entries per call, the cost per call is spread over many files.
    run(state, 1000);
}
BENCHMARK(FindAll)->Iterations(12);

void FindAll_one_at_a_time(benchmark::State& state)
{
    // One entry per call, so every file pays for its own `DosFindNext`.
    run(state, 1);
}
BENCHMARK(FindAll_one_at_a_time)->Iterations(12);

} // namespace

BENCHMARK_MAIN();
