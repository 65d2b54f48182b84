// The format tool as a user runs it, on the in-memory desktop with the real
// engine:
// - a whole build (Start pressed until the dialog is enabled again) against
//   the same engine command run directly, in alternating pairs; the figure
//   is the median of the per-pair ratios (goal: at most 1.03);
// - the time from the program's start to its dialog shown with the language
//   lists filled and the controls enabled.
#include "app/FormatBuild.h"
#include "app/ToolContext.h"
#include "bench/common/enginerun.h"
#include "platform/api/automation.h"
#include "platform/api/win.h"
#include "tools/drive/ToolDriver.h"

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
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool makeTree(const std::string& root)
{
    std::filesystem::remove_all(root);
    std::string command = std::string("'" ZL_BIN_DIR "/make-demo-tree' '") + root + "' '" ZL_BIN_DIR "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

// Presses Start and waits, polling closely, until the job has ended.
bool timedBuild()
{
    if (!AutoClickWindow(ToolDriver::control(ID_START), 1, 5, 5))
        return false;
    auto limit = Clock::now() + std::chrono::seconds(30);
    while (!ToolDriver::jobRunning()) {
        if (Clock::now() > limit)
            return false;
        AutoWaitIdle(1);
    }
    limit = Clock::now() + std::chrono::minutes(10);
    while (ToolDriver::jobRunning()) {
        if (Clock::now() > limit)
            return false;
        AutoWaitIdle(1);
    }
    return true;
}

void BM_ToolBuildVsDirect(benchmark::State& state)
{
    const int pairs = static_cast<int>(state.range(0));
    const std::string root = ZL_BUILD_DIR "/bench/tooldemo";
    if (!makeTree(root)) {
        state.SkipWithError("the demo tree could not be built");
        return;
    }
    const std::string bin = root + "/vordax/bin";
    const std::string installed = bin + "/latex.fmt";
    ToolDriver driver;
    if (!driver.start(bin, {"-044"})) {
        state.SkipWithError("the tool did not come up");
        return;
    }
    // One build first: it writes the set-up and the answer file, and warms the caches.
    if (!timedBuild() || !std::filesystem::exists(installed)) {
        state.SkipWithError("the first build failed");
        return;
    }
    ToolPaths paths;
    deriveToolPaths(bin.c_str(), paths);
    char args[ENGINE_ARGUMENTS_SIZE];
    std::string answers = root + "/vordax/work/zelmar/latex.ans";
    composeEngineArguments(paths.root, answers.c_str(), args);
    std::string engine = std::string(paths.distribution) + "/bin/tex.exe";

    std::vector<double> toolMs, directMs, ratios;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            double t[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                bool viaTool = (i + k) % 2 == 0;  // alternate which one goes first
                std::filesystem::remove(installed);  // no "replace?" question
                auto start = Clock::now();
                if (viaTool) {
                    if (!timedBuild() || !std::filesystem::exists(installed))
                        state.SkipWithError("a build through the tool failed");
                } else if (benchsupport::runDirect(engine, args, paths.work) != 0) {
                    state.SkipWithError("a direct build failed");
                }
                t[viaTool ? 0 : 1] = msSince(start);
            }
            toolMs.push_back(t[0]);
            directMs.push_back(t[1]);
            ratios.push_back(t[0] / t[1]);
        }
    }
    driver.close();
    state.counters["tool_ms"] = median(toolMs);
    state.counters["direct_ms"] = median(directMs);
    state.counters["ratio_median"] = median(ratios);
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    std::filesystem::remove_all(root);
}

void BM_StartToReadyDialog(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    const std::string root = ZL_BUILD_DIR "/bench/tooldemo";
    if (!makeTree(root)) {
        state.SkipWithError("the demo tree could not be built");
        return;
    }
    const std::string bin = root + "/vordax/bin";
    std::vector<double> readyMs;
    for (auto _ : state) {
        for (int i = 0; i < runs; ++i) {
            ToolDriver driver;
            auto start = Clock::now();
            if (!driver.start(bin, {"-044"}, false)) {
                state.SkipWithError("the tool did not come up");
                return;
            }
            while (!(WinIsWindowEnabled(ToolDriver::control(ID_START)) &&
                     !ToolDriver::items(ToolDriver::control(ID_DEFAULT_LANGUAGE)).empty()))
                AutoWaitIdle(1);
            readyMs.push_back(msSince(start));
            driver.close();
        }
    }
    state.counters["ready_ms_median"] = median(readyMs);
    state.counters["ready_ms_max"] = *std::max_element(readyMs.begin(), readyMs.end());
    std::filesystem::remove_all(root);
}

} // namespace

BENCHMARK(BM_ToolBuildVsDirect)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToReadyDialog)->Arg(15)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
