// List-box insertion, the way the format tool's worker fills its output
// list. Each figure is a ratio taken in one run:
//   AppendToLongList     appending to a list of 20000 lines vs appending to a
//                        list of 200 lines, painting as it goes (the cost of
//                        one insertion must not grow with the list)
//   CrossThreadAppend    the worker's pair of sends (item count, insert at
//                        that index) to a list on the main thread's loop vs
//                        the same two sends to a window that does nothing
#include "platform/api/ctl.h"
#include "platform/api/win.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchsupport::compare;
using benchsupport::CpuClock;
using benchsupport::WallClock;

MRESULT plainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg >= LM_QUERYITEMCOUNT && msg <= LM_QUERYCURSOR)
        return nullptr;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

const std::string kLine = "tex.exe: (/usr/share/texlive/texmf-dist/tex/latex/base/latex.ltx";

void append(HWND list)
{
    auto n = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(n), MPFROMP(kLine.c_str()));
}

void paintPending(HAB hab)
{
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
        WinDispatchMsg(hab, &q);
}

void AppendToLongList(benchmark::State& state)
{
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "ListBenchTop", plainProc, 0, 8);
    HWND top = WinCreateWindow(HWND_DESKTOP, "ListBenchTop", "", WS_VISIBLE, 0, 0, 600, 400, 0, HWND_TOP, 1,
                               nullptr, nullptr);
    auto makeList = [&](LONG x, int lines) {
        HWND l = WinCreateWindow(top, WC_ID(WC_LISTBOX), "", WS_VISIBLE | LS_HORZSCROLL, x, 10, 280, 300, top,
                                 HWND_TOP, 403, nullptr, nullptr);
        for (int i = 0; i < lines; ++i)
            append(l);
        return l;
    };
    HWND shortList = makeList(10, 200), longList = makeList(300, 20000);
    paintPending(hab);
    constexpr long kBatch = 500;
    auto fill = [&](HWND l) {
        for (long i = 0; i < kBatch; ++i) {
            append(l);
            if (i % 50 == 0)
                paintPending(hab);
        }
        paintPending(hab);
        // Back to the size it had, from the end.
        for (long i = 0; i < kBatch; ++i)
            WinSendMsg(l, LM_DELETEITEM, MPFROMSHORT(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMCOUNT, nullptr, nullptr)) - 1), nullptr);
        paintPending(hab);
    };
    compare<CpuClock>(state, kBatch, "list_ns", [&] { fill(shortList); }, [&] { fill(longList); });
    WinDestroyWindow(top);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}
BENCHMARK(AppendToLongList);

void CrossThreadAppend(benchmark::State& state)
{
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    // The main thread: a visible window with the list, in its loop.
    std::promise<std::pair<HWND, HWND>> ready;
    HMQ ownerQueue = 0;
    std::thread owner([&] {
        HAB oab = WinInitialize(0);
        HMQ omq = WinCreateMsgQueue(oab, 0);
        ownerQueue = omq;
        WinRegisterClass(oab, "ListBenchOwner", plainProc, 0, 8);
        HWND top = WinCreateWindow(HWND_DESKTOP, "ListBenchOwner", "", WS_VISIBLE, 0, 0, 400, 300, 0, HWND_TOP, 1,
                                   nullptr, nullptr);
        HWND list = WinCreateWindow(top, WC_ID(WC_LISTBOX), "", WS_VISIBLE | LS_HORZSCROLL, 10, 10, 380, 280, top,
                                    HWND_TOP, 403, nullptr, nullptr);
        HWND plain = WinCreateWindow(top, "ListBenchOwner", "", 0, 0, 0, 1, 1, top, HWND_TOP, 2, nullptr, nullptr);
        ready.set_value({list, plain});
        QMSG q;
        while (WinGetMsg(oab, &q, 0, 0, 0))
            WinDispatchMsg(oab, &q);
        WinDestroyWindow(top);
        WinDestroyMsgQueue(omq);
        WinTerminate(oab);
    });
    auto [list, plain] = ready.get_future().get();
    constexpr long kBatch = 200;
    compare<WallClock>(state, kBatch, "list_ns",
        [&] {
            for (long i = 0; i < kBatch; ++i)
                append(plain);
        },
        [&] {
            for (long i = 0; i < kBatch; ++i)
                append(list);
            if (SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)) > 30000)
                WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
        });
    WinPostQueueMsg(ownerQueue, WM_QUIT, nullptr, nullptr);
    owner.join();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}
BENCHMARK(CrossThreadAppend)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
