// Loading a file that is one long line: the document reads it in pieces of
// its read buffer, so a line must grow geometrically, not piece by piece.
// Measured against reading the same file into memory with fread, in one run
// and alternating (goal: at most 3 times). The file is ASCII text without a
// line end, 64 MB by default, written to /dev/shm when there is one.
//
// Usage: bench_editor_longline [--mb N] [--rounds N] [benchmark flags]
#include "bench/common/paired.h"
#include "framework/editor/OEditor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

long sizeMb = 64;
int rounds = 5;

// The file, removed with the object.
class LongLineFile {
public:
    explicit LongLineFile(long bytes)
    {
        std::string dir = ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
        path_ = dir + "/zlbench_longline_" + std::to_string(::getpid()) + ".tex";
        FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f)
            return;
        static const char pattern[] = "\\alpha + \\beta = \\gamma with some words in between ";
        std::string block;
        while (block.size() < (1 << 20))
            block += pattern;
        block.resize(1 << 20);
        bool ok = true;
        for (long left = bytes; left > 0 && ok; left -= static_cast<long>(block.size())) {
            size_t n = left < static_cast<long>(block.size()) ? static_cast<size_t>(left) : block.size();
            ok = std::fwrite(block.data(), 1, n, f) == n;
        }
        ok = std::fclose(f) == 0 && ok;
        if (ok)
            size_ = bytes;
    }
    ~LongLineFile() { ::unlink(path_.c_str()); }

    const std::string& path() const { return path_; }
    long size() const { return size_; }

private:
    std::string path_;
    long size_ = 0;
};

// The competitor: the whole file into one buffer of its size.
size_t readWithFread(const std::string& path, long size)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    size_t n = buffer ? std::fread(buffer, 1, static_cast<size_t>(size), f) : 0;
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
    std::fclose(f);
    return n;
}

void BM_LoadOneLongLine(benchmark::State& state)
{
    LongLineFile file(sizeMb << 20);
    if (file.size() == 0) {
        state.SkipWithError("cannot write the file");
        return;
    }
    bool complete = true;
    benchsupport::compare<benchsupport::CpuClock>(
        state, 1, "load_ns",
        [&] { complete = readWithFread(file.path(), file.size()) == static_cast<size_t>(file.size()) && complete; },
        [&] {
            OEditor doc;
            doc.edLoad(file.path().c_str());
            complete = doc.edQueryLineCount() == 1 && doc.edQueryLineLength(0) == file.size() && complete;
        });
    if (!complete)
        state.SkipWithError("the file was not read whole");
    state.counters["mb"] = static_cast<double>(sizeMb);
}

} // namespace

int main(int argc, char** argv)
{
    // Our own flags first; the rest belong to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mb") == 0 && i + 1 < argc)
            sizeMb = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::RegisterBenchmark("BM_LoadOneLongLine", BM_LoadOneLongLine)
        ->Iterations(rounds)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
