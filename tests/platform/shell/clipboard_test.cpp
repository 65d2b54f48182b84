// The process's clipboard: data is copied when it is set, calls need the
// clipboard open, formats must come with their flags; across threads one
// holder at a time, who is served while others wait.
#include "platform/api/clipboard.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/graphics/windowsystem.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// The clipboard calls take data as an integer, so text pointers are passed as their address.
ULONG_PTR addressOf(const char* text)
{
    return reinterpret_cast<ULONG_PTR>(text);
}

// Looks the bitmap up under the graphics lock and copies its surface; an unknown handle gives an
// empty vector.
std::vector<uint32_t> pelsOf(HBITMAP hbm)
{
    auto lock = plat::lockGraphics();
    plat::Bitmap* bm = plat::GraphicsState::instance().bitmaps.find(hbm);
    if (!bm)
        return {};
    const plat::Surface& s = bm->surface();
    return std::vector<uint32_t>(s.data(), s.data() + s.stride() * s.height());
}

// A 2 x 2 bitmap of 24 bits per pel from bits.
HBITMAP makeBitmap(const BYTE bits[16])
{
    // A memory context and space exist only to create the bitmap; the bitmap is expected to
    // outlive both.
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    // The 16 bytes are two rows of two 3-byte pels, each row 6 bytes padded to 8.
    alignas(4) unsigned char block[64] = {};
    auto* h = reinterpret_cast<BITMAPINFO2*>(block);
    h->cbFix = 64;
    h->cx = 2;
    h->cy = 2;
    h->cPlanes = 1;
    h->cBitCount = 24;
    HBITMAP bm = GpiCreateBitmap(ps, reinterpret_cast<BITMAPINFOHEADER2*>(block), CBM_INIT, bits, h);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
    return bm;
}

// Each test starts on this thread's anchor block and queue, with the clipboard open and empty;
// tests that close it reopen it at the end for TearDown's close.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(WinOpenClipbrd(hab));
        WinEmptyClipbrd(hab);
    }
    void TearDown() override
    {
        WinCloseClipbrd(hab);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    std::string text()
    {
        const char* t = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
        return t ? t : "<none>";
    }

    HAB hab = 0;
    HMQ hmq = 0;
};

TEST_F(ClipboardTest, TextIsCopiedWhenSetAndOutlivesTheCallersBuffer)
{
    // The buffer is overwritten and freed before it is read back, so the clipboard must have kept
    // its own copy; the byte 0x84 must come back as it was.
    char* buffer = new char[32];
    std::strcpy(buffer, "kopiert\r\nzwei \x84");
    ASSERT_TRUE(WinSetClipbrdData(hab, addressOf(buffer), CF_TEXT, CFI_POINTER));
    std::memset(buffer, 'x', 31);
    delete[] buffer;  // the caller frees its own buffer right after the call
    EXPECT_EQ(text(), "kopiert\r\nzwei \x84");
    ULONG info = 0;
    // The entry reports the flag it was set with; a format never set reports false.
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab, CF_TEXT, &info));
    EXPECT_EQ(info, CFI_POINTER);
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab, CF_BITMAP, &info));

    // It stays after closing, for the next one who opens it.
    ASSERT_TRUE(WinCloseClipbrd(hab));
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab, CF_TEXT, &info));  // asking needs no opening
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_EQ(text(), "kopiert\r\nzwei \x84");
    // Setting CF_TEXT again replaces the old text.
    ASSERT_TRUE(WinSetClipbrdData(hab, addressOf("second"), CF_TEXT, CFI_POINTER));
    EXPECT_EQ(text(), "second");
    ASSERT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
}

TEST_F(ClipboardTest, EveryChangeAndReadNeedsTheClipboardOpen)
{
    ASSERT_TRUE(WinSetClipbrdData(hab, addressOf("kept"), CF_TEXT, CFI_POINTER));
    // Opening again while it is open succeeds, and a single close still closes it.
    EXPECT_TRUE(WinOpenClipbrd(hab));  // again: still open, one close closes it
    ASSERT_TRUE(WinCloseClipbrd(hab));
    EXPECT_FALSE(WinCloseClipbrd(hab));
    EXPECT_FALSE(WinEmptyClipbrd(hab));
    EXPECT_FALSE(WinSetClipbrdData(hab, addressOf("lost"), CF_TEXT, CFI_POINTER));
    // While closed, nothing can be read or changed, yet the text set before is kept.
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
    EXPECT_FALSE(WinOpenClipbrd(0));
    // Only the caller's own anchor block can open the clipboard; 0 and a made-up value are
    // refused.
    EXPECT_FALSE(WinOpenClipbrd(hab + 1000));  // not the caller's anchor block
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_EQ(text(), "kept");
}

TEST_F(ClipboardTest, FormatsWithoutTheirFlagsOrDataAreRefused)
{
    const BYTE bits[16] = {};
    // A real bitmap, so the CF_BITMAP case with the wrong flag fails because of the flag, not
    // because of the handle.
    HBITMAP bm = makeBitmap(bits);
    ASSERT_NE(bm, 0u);
    struct Case {
        ULONG_PTR data;
        ULONG fmt;
        ULONG flags;
    } cases[] = {
        {addressOf("text"), CF_TEXT, CFI_HANDLE},
        {bm, CF_BITMAP, CFI_POINTER},
        {addressOf("text"), 7, CFI_POINTER},
        {0, CF_TEXT, CFI_POINTER},
        {0, CF_BITMAP, CFI_HANDLE},
        {bm + 12345, CF_BITMAP, CFI_HANDLE},  // no such bitmap
    };
    // Each case lacks either the right flag, a known format, data or an existing bitmap; none may
    // leave an entry behind.
    for (const Case& c : cases)
        EXPECT_FALSE(WinSetClipbrdData(hab, c.data, c.fmt, c.flags)) << c.fmt << " " << c.flags;
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_BITMAP), 0u);
    GpiDeleteBitmap(bm);
}

TEST_F(ClipboardTest, ABitmapIsACopyThatOutlivesTheOriginalAndGoesWhenEmptied)
{
    const BYTE bits[16] = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    HBITMAP bm = makeBitmap(bits);
    ASSERT_NE(bm, 0u);
    // The pels are copied before the original is deleted, for comparison with the clipboard's
    // copy.
    const std::vector<uint32_t> original = pelsOf(bm);
    ASSERT_TRUE(WinSetClipbrdData(hab, bm, CF_BITMAP, CFI_HANDLE));
    ASSERT_TRUE(GpiDeleteBitmap(bm));  // the owner's object goes

    HBITMAP held = static_cast<HBITMAP>(WinQueryClipbrdData(hab, CF_BITMAP));
    ASSERT_NE(held, 0u);
    // The clipboard holds a new bitmap with the same pels and bit count under a handle of its own.
    EXPECT_NE(held, bm);
    EXPECT_EQ(pelsOf(held), original);
    BITMAPINFOHEADER p{};
    ASSERT_TRUE(GpiQueryBitmapParameters(held, &p));
    EXPECT_EQ(p.cBitCount, 24);
    ULONG info = 0;
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab, CF_BITMAP, &info));
    EXPECT_EQ(info, CFI_HANDLE);

    ASSERT_TRUE(WinEmptyClipbrd(hab));
    // Emptying the clipboard deletes its copy, so the handle no longer answers.
    EXPECT_FALSE(GpiQueryBitmapParameters(held, &p));  // the clipboard's copy is deleted
}

// ---------------------------------------------------------------------------
// Threads.

// A thread with an anchor block, a queue and a window of its own.
class ClipboardThreadTest : public ClipboardTest {};

// Answers WM_USER with mp1 + 1, so 41 comes back as 42.
MRESULT replyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_USER)
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(ClipboardThreadTest, AnotherThreadWaitsForTheHolderAndServesItsSendsMeanwhile)
{
    ASSERT_TRUE(WinRegisterClass(hab, "ClipboardReply", replyProc, 0, 0));
    std::atomic<HWND> window{0};
    std::atomic<bool> opening{false}, opened{false};
    std::promise<std::string> read;
    std::thread other([&] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        // The other thread's object window is what the test sends to while that thread waits for
        // the clipboard.
        window = WinCreateWindow(HWND_OBJECT, "ClipboardReply", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
        // Set just before the open that blocks, so the test knows the thread has reached it.
        opening = true;
        BOOL ok = WinOpenClipbrd(h);  // we hold it: this waits
        opened = true;
        const char* t = reinterpret_cast<const char*>(WinQueryClipbrdData(h, CF_TEXT));
        read.set_value(ok && t ? t : "<none>");
        WinCloseClipbrd(h);
        WinDestroyMsgQueue(q);
        WinTerminate(h);
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return opening.load(); }));
    // The waiting thread still answers us; otherwise this send would hang.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(window, WM_USER, MPFROMLONG(41), nullptr)), 42u);
    EXPECT_FALSE(opened);
    ASSERT_TRUE(WinSetClipbrdData(hab, addressOf("from the holder"), CF_TEXT, CFI_POINTER));
    // Closing hands the clipboard to the waiting thread, which must see the text set by the
    // holder.
    ASSERT_TRUE(WinCloseClipbrd(hab));
    auto result = read.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(result.get(), "from the holder");
    other.join();
    // Reopened for TearDown's close.
    ASSERT_TRUE(WinOpenClipbrd(hab));
}

TEST_F(ClipboardThreadTest, AThreadThatEndsWithTheClipboardOpenGivesItUp)
{
    // Releases the fixture's hold so the thread below can open the clipboard.
    ASSERT_TRUE(WinCloseClipbrd(hab));
    std::thread([] {
        HAB h = WinInitialize(0);
        EXPECT_TRUE(WinOpenClipbrd(h));
    }).join();  // ends without closing it, nor terminating
    // std::launch::async runs this on a new thread, so wait_for bounds how long a clipboard that
    // was never given up could block it.
    auto opened = std::async(std::launch::async, [] {
        HAB h = WinInitialize(0);
        BOOL ok = WinOpenClipbrd(h);
        WinCloseClipbrd(h);
        WinTerminate(h);
        return ok;
    });
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(opened.get());
    ASSERT_TRUE(WinOpenClipbrd(hab));
}

TEST_F(ClipboardThreadTest, WritersAndReadersOnManyThreadsSeeWholeTexts)
{
    ASSERT_TRUE(WinCloseClipbrd(hab));
    // Four threads of 200 rounds each, all writing and reading through one clipboard.
    constexpr int kThreads = 4, kRounds = 200;
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &torn] {
            HAB h = WinInitialize(0);
            for (int i = 0; i < kRounds; ++i) {
                // Each round's text is unique, so reading another thread's text, or an older one,
                // counts as torn.
                std::string mine = "thread " + std::to_string(t) + " round " + std::to_string(i);
                WinOpenClipbrd(h);
                WinEmptyClipbrd(h);
                // The text is passed while mine is alive; the clipboard keeps its own copy.
                WinSetClipbrdData(h, reinterpret_cast<ULONG_PTR>(mine.c_str()), CF_TEXT, CFI_POINTER);
                const char* back = reinterpret_cast<const char*>(WinQueryClipbrdData(h, CF_TEXT));
                if (!back || mine != back)
                    ++torn;  // another thread changed it while we held it
                WinCloseClipbrd(h);
            }
            WinTerminate(h);
        });
    for (std::thread& t : threads)
        t.join();
    // No round saw a text other than its own, so each open kept the others out until the close.
    EXPECT_EQ(torn, 0);
    // Reopened for TearDown's close.
    ASSERT_TRUE(WinOpenClipbrd(hab));
}

} // namespace
