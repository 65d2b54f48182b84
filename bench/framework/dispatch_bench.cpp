// The cost of the framework's message routing: a same-thread WinSendMsg
// through a window with three event handlers that pass the message on,
// against calling the same three handler functions directly (goal: at most
// 5 times). The Ratio benchmark measures both in one run, alternating long
// batches on the thread's CPU clock, and reports the median of the
// per-round ratios, which a busy machine moves least. The other entries show
// where the time goes: a send to a window without an object, to a framework
// window without handlers, and the window-word read that finds the object.
#include "bench/common/paired.h"
#include "framework/core/OApplication.h"
#include "framework/core/OUserEventHandler.h"
#include "framework/core/OWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using benchsupport::median;

constexpr ULONG kMsg = WM_USER + 1;

class PassOn : public OUserEventHandler {
public:
    ULONG evUser(const OMsg& msg) override
    {
        seen += msg.msg();
        return 0;
    }
    ULONG seen = 0;
};

struct Setup {
    Setup()
    {
        app.registerClass("BenchDispatch", OStyle(0));
        window = std::make_unique<OWindow>(1, nullptr, nullptr, "BenchDispatch");
        window->create(1, "", OStyle(0), nullptr, nullptr);
        bare = std::make_unique<OWindow>(1, nullptr, nullptr, "BenchDispatch");
        bare->create(1, "", OStyle(0), nullptr, nullptr);
        plain = WinCreateWindow(HWND_DESKTOP, "BenchDispatch", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
        for (PassOn& h : handlers)
            h.handleEventsFor(window.get());
    }
    ~Setup()
    {
        for (PassOn& h : handlers)
            h.stopHandlingEventsFor(window.get());
    }

    MRESULT send() { return WinSendMsg(window->handle(), kMsg, nullptr, nullptr); }
    ULONG direct()
    {
        OMsg msg(kMsg);
        ULONG r = 0;
        for (OUserEventHandler* h : order)
            r |= h->evUser(msg);
        return r;
    }

    OApplication app;
    std::unique_ptr<OWindow> window;  // three handlers
    std::unique_ptr<OWindow> bare;    // no handlers
    HWND plain = 0;                   // no object
    PassOn handlers[3];
    OUserEventHandler* order[3] = {&handlers[2], &handlers[1], &handlers[0]};
};

Setup& setup()
{
    static Setup s;
    return s;
}

void BM_SendThroughThreeHandlers(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.send());
}
BENCHMARK(BM_SendThroughThreeHandlers);

void BM_CallThreeHandlersDirectly(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        benchmark::ClobberMemory();
        benchmark::DoNotOptimize(s.direct());
    }
}
BENCHMARK(BM_CallThreeHandlersDirectly);

void BM_SendWithoutHandlers(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(WinSendMsg(s.bare->handle(), kMsg, nullptr, nullptr));
}
BENCHMARK(BM_SendWithoutHandlers);

void BM_SendWithoutObject(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(WinSendMsg(s.plain, kMsg, nullptr, nullptr));
}
BENCHMARK(BM_SendWithoutObject);

void BM_QueryObjectWord(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(WinQueryWindowPtr(s.window->handle(), 0));
}
BENCHMARK(BM_QueryObjectWord);

double threadCpuNs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

template <class F>
double nsPerCall(F f, int n)
{
    double start = threadCpuNs();
    for (int i = 0; i < n; ++i) {
        benchmark::ClobberMemory();
        benchmark::DoNotOptimize(f());
    }
    return (threadCpuNs() - start) / n;
}

void BM_Ratio(benchmark::State& state)
{
    Setup& s = setup();
    constexpr int batch = 200000;  // reading the CPU clock is slow on a virtual machine
    std::vector<double> send, direct, ratio;
    for (auto _ : state) {
        direct.push_back(nsPerCall([&] { return s.direct(); }, batch));
        send.push_back(nsPerCall([&] { return s.send(); }, batch));
        ratio.push_back(send.back() / direct.back());
    }
    state.counters["direct_ns"] = median(direct);
    state.counters["send_ns"] = median(send);
    state.counters["ratio"] = median(ratio);
}
BENCHMARK(BM_Ratio)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
