// Message costs of the window manager, each against a plain baseline timed
// in the same run; the "ratio" counter is window manager / baseline.
//   SameThreadSend    WinSendMsg to a window of the calling thread vs a direct
//                     call of its window procedure
//   CrossThreadSend   a WinSendMsg round trip to another thread's loop vs a
//                     condition-variable ping-pong between two threads
//   PostAndGet        WinPostMsg + WinGetMsg vs a mutex-guarded deque
#include "platform/api/win.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace {

using benchsupport::compare;
using benchsupport::CpuClock;
using benchsupport::WallClock;

MRESULT benchProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg >= WM_USER)
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Our programs always run more than one thread, and the C library takes
// cheaper paths for its mutexes while a process has never had a second
// thread; so both sides are measured in a multi-threaded process.
const bool g_multiThreaded = [] {
    std::thread([] {}).join();
    return true;
}();

struct Session {
    Session()
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "BenchClass", benchProc, 0, 8);
    }
    ~Session()
    {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    HAB hab;
    HMQ hmq;
};

void SameThreadSend(benchmark::State& state)
{
    Session s;
    HWND w = WinCreateWindow(HWND_OBJECT, "BenchClass", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    PFNWP volatile direct = benchProc;
    constexpr long kBatch = 200000;
    ULONG sink = 0;
    compare<CpuClock>(state, kBatch, "wm_ns",
        [&] {
            for (long i = 0; i < kBatch; ++i)
                sink += LONGFROMMR(direct(w, WM_USER, MPFROMLONG(i), nullptr));
        },
        [&] {
            for (long i = 0; i < kBatch; ++i)
                sink += LONGFROMMR(WinSendMsg(w, WM_USER, MPFROMLONG(i), nullptr));
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(SameThreadSend);

void CrossThreadSend(benchmark::State& state)
{
    Session s;
    // The receiver: a thread with its own queue and window, in its loop.
    std::promise<HWND> ready;
    HMQ receiverQueue = 0;
    std::thread receiver([&] {
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        receiverQueue = hmq;
        ready.set_value(
            WinCreateWindow(HWND_OBJECT, "BenchClass", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr));
        QMSG q;
        while (WinGetMsg(hab, &q, 0, 0, 0))
            WinDispatchMsg(hab, &q);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    });
    HWND w = ready.get_future().get();

    // The baseline: a request/answer ping-pong on a mutex and two condition variables.
    std::mutex m;
    std::condition_variable toPeer, toMe;
    long request = 0, answer = 0;
    bool stop = false;
    std::thread peer([&] {
        std::unique_lock<std::mutex> lk(m);
        long seen = 0;
        for (;;) {
            toPeer.wait(lk, [&] { return request != seen || stop; });
            if (stop)
                return;
            seen = request;
            answer = seen + 1;
            toMe.notify_one();
        }
    });

    constexpr long kBatch = 200;
    ULONG sink = 0;
    compare<WallClock>(state, kBatch, "wm_ns",
        [&] {
            for (long i = 0; i < kBatch; ++i) {
                std::unique_lock<std::mutex> lk(m);
                ++request;
                toPeer.notify_one();
                toMe.wait(lk, [&] { return answer == request + 1; });
            }
        },
        [&] {
            for (long i = 0; i < kBatch; ++i)
                sink += LONGFROMMR(WinSendMsg(w, WM_USER, MPFROMLONG(i), nullptr));
        });
    benchmark::DoNotOptimize(sink);
    {
        std::lock_guard<std::mutex> lk(m);
        stop = true;
    }
    toPeer.notify_one();
    peer.join();
    WinPostQueueMsg(receiverQueue, WM_QUIT, nullptr, nullptr);
    receiver.join();
}
BENCHMARK(CrossThreadSend)->UseRealTime();

void PostAndGet(benchmark::State& state)
{
    Session s;
    HWND w = WinCreateWindow(HWND_OBJECT, "BenchClass", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    std::mutex m;
    std::deque<QMSG> deque;
    constexpr long kQueue = 64;  // one full queue at a time
    constexpr long kRounds = 200;
    ULONG sink = 0;
    compare<CpuClock>(state, kQueue * kRounds, "wm_ns",
        [&] {
            for (long r = 0; r < kRounds; ++r) {
                for (long i = 0; i < kQueue; ++i) {
                    std::lock_guard<std::mutex> lk(m);
                    deque.push_back(QMSG{w, WM_USER, MPFROMLONG(i), nullptr, 0, {0, 0}, 0});
                }
                for (long i = 0; i < kQueue; ++i) {
                    std::lock_guard<std::mutex> lk(m);
                    sink += LONGFROMMP(deque.front().mp1);
                    deque.pop_front();
                }
            }
        },
        [&] {
            QMSG q;
            for (long r = 0; r < kRounds; ++r) {
                for (long i = 0; i < kQueue; ++i)
                    WinPostMsg(w, WM_USER, MPFROMLONG(i), nullptr);
                for (long i = 0; i < kQueue; ++i) {
                    WinGetMsg(s.hab, &q, 0, 0, 0);
                    sink += LONGFROMMP(q.mp1);
                }
            }
        });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(PostAndGet);

} // namespace

BENCHMARK_MAIN();
