// A real format build through the session runner (31-byte reads, line
// assembly, one notification per line) against the same engine command run
// directly with its output thrown away. Runs alternate in pairs; the figure
// is the median of the per-pair ratios session / direct (goal: at most 1.03).
#include "app/FormatBuild.h"
#include "bench/common/enginerun.h"
#include "framework/services/OSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::runDirect;
using Clock = std::chrono::steady_clock;

class CountingSession : public OSession, public BuildOutput {
public:
    ULONG sessNotify(ULONG code, const char*, ULONG) override
    {
        if (code == SESS_TEXT)
            ++lines;
        return 0;
    }
    void clearLines() override {}
    void addLine(const char*) override { ++lines; }
    void showLastLine() override {}
    std::string message(ULONG) const override { return "Zelmar"; }
    long lines = 0;
};

void BM_FormatBuildSessionVsDirect(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    std::string root = ZL_BUILD_DIR "/bench/demo";
    std::filesystem::remove_all(root);
    std::string command = std::string("'" ZL_BIN_DIR "/make-demo-tree' '") + root + "' '" ZL_BIN_DIR "'";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("the demo tree could not be built");
        return;
    }
    std::string program = root + "/vordax/bin";
    LanguageEntry english("english", "hyphen.tex", "english");
    LanguageEntry german("german", "dehypht.tex", "german");
    BuildRequest request{program.c_str(), &english, &german, false, "benchlatex"};

    // One build first: it writes the set-up and the answer file, and warms the caches.
    // (The runner lives only for its run: a thread holds one termination queue.)
    {
        CountingSession warm;
        if (buildFormat(request, warm, warm) != 0) {
            state.SkipWithError("the format build failed");
            return;
        }
    }
    ToolPaths paths;
    deriveToolPaths(program.c_str(), paths);
    char args[ENGINE_ARGUMENTS_SIZE];
    std::string answers = root + "/vordax/work/zelmar/latex.ans";
    composeEngineArguments(paths.root, answers.c_str(), args);
    std::string engine = std::string(paths.distribution) + "/bin/tex.exe";

    std::vector<double> sessionMs, directMs, ratios;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            double t[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                bool viaSession = (i + k) % 2 == 0;  // alternate which one goes first
                auto start = Clock::now();
                if (viaSession) {
                    CountingSession s;
                    if (buildFormat(request, s, s) != 0)
                        state.SkipWithError("a build through the session failed");
                } else if (runDirect(engine, args, paths.work) != 0) {
                    state.SkipWithError("a direct build failed");
                }
                t[viaSession ? 0 : 1] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            sessionMs.push_back(t[0]);
            directMs.push_back(t[1]);
            ratios.push_back(t[0] / t[1]);
        }
    }
    state.counters["session_ms"] = median(sessionMs);
    state.counters["direct_ms"] = median(directMs);
    state.counters["ratio_median"] = median(ratios);
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(BM_FormatBuildSessionVsDirect)->Arg(9)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
