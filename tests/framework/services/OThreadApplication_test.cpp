/*
 * Runs a worker thread with an application, message queue and window of its own, posts user
 * messages to that window from the main thread, and checks that the worker handles them on its own
 * thread until one ends its loop. The start, enter, run, leave order decides when the worker's
 * fields may be read: those set in enter once start returns, those set by the loop once wait
 * returns.
 */
#include "framework/core/OApplication.h"
#include "framework/core/OUserEventHandler.h"
#include "framework/core/OWindow.h"
#include "framework/services/OThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

constexpr const char* kWorkerClass = "FwTestWorker";

// A worker thread with its own application, an invisible window and a
// message loop; user messages are recorded, 4098 ends the loop.
class Worker : public OThreadApplication, public OUserEventHandler {
public:
    Worker() : OThreadApplication(16284) {}

    void enter() override
    {
        OThreadApplication::enter();
        // Made after the base enter so the worker's application and queue already exist on this
        // thread.
        window = new OWindow(1, nullptr, nullptr, kWorkerClass);
        window->create(1, "", OStyle(0), nullptr, nullptr);
        // Routes the window's user messages to evUser.
        handleEventsFor(window);
        hwnd = window->handle();
        queue = application_->queryMsgQueue().handle();
        current = OApplication::getApplicationPtr();
        tid = getCurrentThreadId();
    }
    void run() override { loopResult = application_->messageLoop(); }
    void leave() override
    {
        // Stops handling before deleting the window; the base leave then takes the application
        // down.
        stopHandlingEventsFor(window);
        delete window;
        OThreadApplication::leave();
    }
    ULONG evUser(const OMsg& msg) override
    {
        received.push_back(msg.msg());
        receivedOn = getCurrentThreadId();
        // Quitting through the worker's own queue makes messageLoop return after this message.
        if (msg.msg() == 4098)
            application_->postQueueMsg(OMsg(WM_QUIT));
        return 1;
    }

    OWindow* window = nullptr;
    HWND hwnd = 0;
    HMQ queue = 0;
    OApplication* current = nullptr;
    TID tid = 0;
    TID receivedOn = 0;
    LONG loopResult = -1;
    std::vector<ULONG> received;
};

} // namespace

TEST(OThreadApplication, WorkerHasItsOwnQueueAndLoop)
{
    OApplication main;
    // The main application registers the class before the worker makes a window of it.
    ASSERT_TRUE(main.registerClass(kWorkerClass, OStyle(0)));
    Worker worker;
    ASSERT_EQ(worker.start(), 0);
    // enter() has run: the worker's window and queue exist and take posts.
    ASSERT_NE(worker.hwnd, 0u);
    ASSERT_NE(worker.queue, 0u);
    EXPECT_NE(worker.queue, main.queryMsgQueue().handle());
    EXPECT_EQ(worker.current, &main) << "a worker's application does not replace the first one";
    EXPECT_NE(worker.queryApplication(), nullptr);

    ASSERT_TRUE(OWindowHandle(worker.hwnd).postMsg(OMsg(4097)));
    ASSERT_TRUE(OWindowHandle(worker.hwnd).postMsg(OMsg(4098)));
    // Returns once the loop has ended and leave has run.
    EXPECT_EQ(worker.wait(), 0);

    EXPECT_EQ(worker.received, (std::vector<ULONG>{4097, 4098}));
    EXPECT_EQ(worker.receivedOn, worker.tid);
    EXPECT_NE(worker.tid, OThread::getCurrentThreadId());
    EXPECT_EQ(worker.loopResult, 0);
    EXPECT_EQ(worker.queryApplication(), nullptr) << "leave() took the application down";
    EXPECT_FALSE(WinIsWindow(0, worker.hwnd));
    EXPECT_EQ(OApplication::getApplicationPtr(), &main);
}
