// Highlighting throughput: the automaton over every line of a 100 MB,
// one-million-line LaTeX file, against a plain memchr scan for the line ends
// of the same text. The counter "vs_memchr" is the ratio of the two times.
// Screen lines add what the view does per line: the text is copied into the
// line and the character positions are summed.
#include "bench/editor/SyntheticLatex.h"
#include "framework/editor/OHiliteConfig.h"
#include "framework/editor/SCRSEG.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstring>
#include <vector>

namespace {

// Commands, their arguments handed on to the brace state, inline math and
// comments; a closing brace recolours nothing, an opening one hands on.
const char* const kConfig = "state (0, black, white)\n"
                            "state (1, blue, white)\n"
                            "state (2, darkgreen, white)\n"
                            "state (3, red, white)\n"
                            "state (4, darkblue, white)\n"
                            "trans (0, {\\}, 1, 1)\n"
                            "trans (1, {a..z, A..Z}, 1, 1)\n"
                            "trans (1, {_{}, 4, 0)\n"
                            "trans (4, {_{, _}}, 0, 1)\n"
                            "trans (0, {%}, 2, 1)\n"
                            "trans (2, {_1.._9, _11.._255}, 2, 1)\n"
                            "trans (0, {$}, 3, 1)\n"
                            "trans (3, {_1.._35, _37.._255}, 3, 1)\n"
                            "trans (3, {$}, 0, 1)\n";

const std::string& text()
{
    static const std::string t = [] {
        SyntheticLatexFile file;
        return file.read();
    }();
    return t;
}

size_t scanLineEnds(const std::string& t)
{
    size_t lines = 0;
    const char* p = t.data();
    const char* end = p + t.size();
    while (const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) {
        ++lines;
        p = nl + 1;
    }
    return lines;
}

void highlight(const std::string& t, const OHiliteTables& tables, std::vector<unsigned char>& attributes)
{
    const char* p = t.data();
    const char* end = p + t.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!nl)
            nl = end;
        auto length = static_cast<LONG>(nl - p);
        if (attributes.size() < static_cast<size_t>(length) + 1)
            attributes.resize(static_cast<size_t>(length) + 1);
        OHiliteTables::run(reinterpret_cast<const unsigned char*>(p), length, tables.nextState(), tables.advance(),
                           tables.states(), attributes.data());
        benchmark::DoNotOptimize(attributes.data());
        p = nl + 1;
    }
}

// The best of three runs in processor time of this thread: the machine may
// be shared.
double secondsOf(void (*work)())
{
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        timespec start{}, end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        work();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        double s = static_cast<double>(end.tv_sec - start.tv_sec) + 1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
        best = i == 0 ? s : std::min(best, s);
    }
    return best;
}

void BM_MemchrLineEnds(benchmark::State& state)
{
    const std::string& t = text();
    for (auto _ : state)
        benchmark::DoNotOptimize(scanLineEnds(t));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
    state.counters["lines"] = static_cast<double>(scanLineEnds(t));
    state.counters["megabytes"] = static_cast<double>(t.size()) / 1e6;
}

void BM_Automaton(benchmark::State& state)
{
    const std::string& t = text();
    static OHiliteConfig config;
    if (!config.load(kConfig) || !config.hasAutomaton()) {
        state.SkipWithError("configuration not read");
        return;
    }
    static std::vector<unsigned char> attributes;
    for (auto _ : state)
        highlight(t, config.tables(), attributes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
    // Both scans once more, back to back, for the ratio.
    double memchrSeconds = secondsOf([] { benchmark::DoNotOptimize(scanLineEnds(text())); });
    double automatonSeconds = secondsOf([] { highlight(text(), config.tables(), attributes); });
    state.counters["vs_memchr"] = automatonSeconds / memchrSeconds;
}

// What the view does for each line that comes into sight: the screen line
// takes the text, its states and its character positions.
void BM_ScreenLines(benchmark::State& state)
{
    const std::string& t = text();
    static OHiliteConfig config;
    if (!config.load(kConfig)) {
        state.SkipWithError("configuration not read");
        return;
    }
    LONG widths[256];
    for (int c = 0; c < 256; ++c)
        widths[c] = 1843; // 7.2 pixels
    const OHiliteTables& tables = config.tables();
    SCRSEG line;
    line.scrSegSetAutomata(tables.nextState(), tables.advance(), tables.states());
    for (auto _ : state) {
        const char* p = t.data();
        const char* end = p + t.size();
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!nl)
                nl = end;
            line.scrSegAssignString(static_cast<ULONG>(nl - p), p, widths);
            benchmark::DoNotOptimize(line.xPositions);
            p = nl + 1;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}

} // namespace

BENCHMARK(BM_MemchrLineEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Automaton)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenLines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
