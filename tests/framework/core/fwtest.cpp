/*
 * Implements the test helpers: one recording procedure appends every message for the record
 * classes to a shared log, which received, receivedMsgs and reached filter per window, while
 * spiedMsgs reads the spy. SetUp creates the application, registers the three test classes, and
 * clears the log and the spy. TearDown frees any loaded module before the application.
 */
#include "framework/core/fwtest.h"

#include "platform/kernel/modulefile.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fwtest {

namespace {

// Shared by every recording window and cleared only in SetUp, so it holds everything from the
// current test.
std::vector<Received> g_received;

MRESULT recordProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    g_received.push_back(Received{hwnd, msg, mp1, mp2});
    // Answering from here makes the reply show that the class procedure itself handled the
    // message.
    if (msg == WM_COMMAND || msg >= WM_USER)
        return recordedReply(msg);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

MRESULT recordedReply(ULONG msg)
{
    // The message number's low 16 bits are embedded, so different messages get different replies.
    return MRFROMLONG(0xC0DE0000u | (msg & 0xFFFF));
}

std::vector<Received> received(HWND hwnd)
{
    std::vector<Received> out;
    std::copy_if(g_received.begin(), g_received.end(), std::back_inserter(out),
                 [&](const Received& r) { return r.hwnd == hwnd; });
    return out;
}

std::vector<ULONG> receivedMsgs(HWND hwnd)
{
    std::vector<ULONG> out;
    for (const Received& r : received(hwnd))
        out.push_back(r.msg);
    return out;
}

bool reached(HWND hwnd, ULONG msg)
{
    std::vector<ULONG> msgs = receivedMsgs(hwnd);
    return std::find(msgs.begin(), msgs.end(), msg) != msgs.end();
}

std::vector<ULONG> spiedMsgs(HWND hwnd)
{
    std::vector<SPYMSG> log(SpyQueryMsgs(hwnd, nullptr, 0));
    // Shrinks to the count actually copied, in case it is smaller than the first answer.
    log.resize(SpyQueryMsgs(hwnd, log.data(), static_cast<ULONG>(log.size())));
    std::vector<ULONG> out;
    for (const SPYMSG& m : log)
        out.push_back(m.msg);
    return out;
}

void ensureSystemClass(const char* name)
{
    CLASSINFO info;
    if (!WinQueryClassInfo(0, name, &info)) {
        // Registers only when no such class exists; an existing class and its procedure are kept.
        ASSERT_TRUE(plat::wm::registerSystemClass(name, recordProc, 0, 0));
    }
}

ORect windowRect(HWND hwnd)
{
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    // The position and size are turned into corner coordinates.
    return ORect(swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy);
}

bool sameRect(const ORect& a, const ORect& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

std::string str(const ORect& r)
{
    return "(" + std::to_string(r.xLeft) + ", " + std::to_string(r.yBottom) + ", " + std::to_string(r.xRight) + ", " +
           std::to_string(r.yTop) + ")";
}

TestWindow::TestWindow(const char* className, OWindow* parent, ULONG id, const ORect& rect, ULONG style)
    : OWindow(id, parent, nullptr, className)
{
    // Creation happens at once in the constructor; if it fails, the handle stays 0.
    create(id, "", OPoint(rect.xLeft, rect.yBottom), OSize(rect.width(), rect.height()), OStyle(style), nullptr,
           nullptr);
}

Probe::~Probe()
{
    for (OWindow* w : served)
        stopHandlingEventsFor(w);
}

OMsgResult Probe::enter(OWindow* window, OWindow* source, const OMsg& msg)
{
    // Only user messages are logged, along with the window that sent them.
    if (msg.msg() >= WM_USER) {
        log->push_back(name);
        lastSource = source;
    }
    return OEventHandler::enter(window, source, msg);
}

ModuleFile::ModuleFile(const resmod::ModuleContents& contents)
{
    // The process id and a running serial keep the files of modules in one run, and of concurrent
    // runs, apart.
    static int serial = 0;
    std::vector<BYTE> bytes;
    EXPECT_TRUE(resmod::encodeModule(contents, bytes));
    path = (std::filesystem::temp_directory_path() /
            ("fwcore-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".dll"))
               .string();
    // The temporary stream closes at the end of the statement, so the file is complete before
    // LoadedModule's module, declared after the file, loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

ModuleFile::~ModuleFile()
{
    std::filesystem::remove(path);
}

void FwTest::SetUp()
{
    app = std::make_unique<OApplication>();
    ASSERT_NE(app->handle(), 0u);
    ASSERT_NE(app->queryMsgQueue().handle(), 0u);
    ASSERT_TRUE(app->registerClass(kPlainClass, OStyle(0)));
    ASSERT_TRUE(WinRegisterClass(app->handle(), kRecordClass, recordProc, 0, 16));
    ASSERT_TRUE(plat::wm::registerSystemClass(kRecordSystemClass, recordProc, 0, 0));
    g_received.clear();
    SpyStop(0);
    SpyClear();
}

void FwTest::TearDown()
{
    SpyStop(0);
    SpyClear();
    // The module is freed while the application still exists.
    loaded_.reset();
    app.reset();
}

void FwTest::loadModule(const resmod::ModuleContents& contents)
{
    loaded_ = std::make_unique<LoadedModule>(contents);
    ASSERT_NE(loaded_->module.handle(), 0u);
}

void FwTest::drain()
{
    QMSG q;
    // Removes and dispatches queued messages without waiting, stopping once the queue is empty.
    while (WinPeekMsg(app->handle(), &q, 0, 0, 0, PM_REMOVE))
        WinDispatchMsg(app->handle(), &q);
}

} // namespace fwtest
