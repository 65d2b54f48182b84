/*
 * Runs the gallery on a thread of its own and gives the tests a handle on it. The constructor
 * builds the frame on that thread, receives its window handles through a promise, and the thread
 * then pumps messages until the destructor posts WM_QUIT. What the gallery prints goes into a
 * pipe, which lines() drains without blocking, keeping any unfinished line for the next call.
 * Picture reads back a PNG written by the automation interface, and GalleryFixture creates the
 * test thread's message queue before starting a run and removes it after the run ends.
 */
#include "tests/tools/gallery/galleryrun.h"

#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace gallerytest {

namespace {

constexpr ULONG kIdleTimeout = 20000;

struct Handles {
    HWND frame = 0, client = 0, dialog = 0, menu = 0;
};

} // namespace

GalleryRun::GalleryRun()
{
    int fds[2];
    // Without a pipe no thread is started and the handles are left as they are.
    if (pipe(fds) != 0)
        return;
    readFd_ = fds[0];
    // Non-blocking, so lines() returns what has been printed so far instead of waiting for more.
    fcntl(readFd_, F_SETFL, fcntl(readFd_, F_GETFL) | O_NONBLOCK);
    std::promise<Handles> built;
    std::future<Handles> handles = built.get_future();
    // built is captured by reference; the constructor waits on its future, so it outlives the
    // set_value call.
    thread_ = std::thread([writeFd = fds[1], &built] {
        std::FILE* out = fdopen(writeFd, "w");
        {
            // app and module live in this block, so they are destroyed before the stream is
            // closed.
            OApplication app;
            OModule module(ZL_BIN_DIR "/gallery.dll");
            // Zero handles are still sent, so the constructor never waits for handles that will
            // not come.
            if (!module.handle() || !out) {
                built.set_value(Handles{});
            } else {
                // The container's page lists a directory that stays as it is.
                gallery::GalleryFrame frame(module, out, OPoint(100, 100), ZL_SOURCE_DIR "/tools/gallery");
                built.set_value(Handles{frame.handle(), frame.client().handle(),
                                        frame.client().dialog().handle(), frame.menu().handle()});
                // Returns only once WM_QUIT arrives from the destructor.
                app.messageLoop();
            }
        }
        // fclose also closes writeFd; if fdopen failed, the descriptor is closed by hand.
        if (out)
            std::fclose(out);
        else
            close(writeFd);
    });
    Handles h = handles.get();
    frame = h.frame;
    client = h.client;
    dialog = h.dialog;
    menu = h.menu;
    settle();
    lines();  // what the start printed (focus notifications) is not asked for
}

GalleryRun::~GalleryRun()
{
    if (thread_.joinable()) {
        // With no frame the thread has already left its block, so join does not wait.
        if (frame)
            WinPostMsg(frame, WM_QUIT, nullptr, nullptr);
        thread_.join();
    }
    if (readFd_ >= 0)
        close(readFd_);
}

bool GalleryRun::settle()
{
    return AutoWaitIdle(kIdleTimeout);
}

bool GalleryRun::key(USHORT vk, UCHAR ch, USHORT shift)
{
    return AutoTypeKey(vk, ch, shift) && settle();
}

bool GalleryRun::text(const char* chars)
{
    return AutoTypeText(chars) && settle();
}

std::vector<std::string> GalleryRun::lines()
{
    char buffer[4096];
    for (;;) {
        // -1 means the pipe is empty for now, and 0 means the write end is closed; either ends the
        // loop.
        ssize_t n = read(readFd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending_.append(buffer, static_cast<size_t>(n));
    }
    std::vector<std::string> out;
    size_t start = 0;
    // For "a\nb\nc" this gives {"a","b"} and leaves "c" pending.
    for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(pending_.substr(start, end - start));
    pending_.erase(0, start);
    return out;
}

HWND GalleryRun::focusItem() const
{
    HWND w = WinQueryFocus(HWND_DESKTOP);
    // A window inside a control counts as that control; focus outside the dialog ends at 0.
    while (w && WinQueryWindow(w, QW_PARENT) != dialog)
        w = WinQueryWindow(w, QW_PARENT);
    return w;
}

ULONG GalleryRun::focusId() const
{
    HWND w = focusItem();
    return w ? WinQueryWindowUShort(w, QWS_ID) : 0;
}

} // namespace gallerytest

#include "platform/graphics/pngfile.h"

#include <set>

namespace gallerytest {

ULONG Picture::at(LONG x, LONG y) const
{
    // Outside the picture, 0xFFFFFFFF is returned, which no 24-bit colour equals.
    if (x < 0 || y < 0 || x >= cx || y >= cy)
        return 0xFFFFFFFF;
    // y counts from the bottom: with cx=4 and cy=3, the point (1,0) is stored row 2, byte
    // (2*4+1)*3=27.
    size_t i = (static_cast<size_t>(cy - 1 - y) * static_cast<size_t>(cx) + static_cast<size_t>(x)) * 3;
    return (ULONG(rgb[i]) << 16) | (ULONG(rgb[i + 1]) << 8) | rgb[i + 2];
}

size_t Picture::count(ULONG colour) const
{
    size_t n = 0;
    for (LONG y = 0; y < cy; ++y)
        for (LONG x = 0; x < cx; ++x)
            n += at(x, y) == colour;
    return n;
}

size_t Picture::colours() const
{
    std::set<ULONG> seen;
    for (LONG y = 0; y < cy; ++y)
        for (LONG x = 0; x < cx; ++x)
            seen.insert(at(x, y));
    return seen.size();
}

bool takePicture(HWND hwnd, const std::string& path, Picture& picture)
{
    return AutoWritePng(hwnd, path.c_str()) && plat::readPng(path, picture.cx, picture.cy, picture.rgb) &&
           picture.rgb.size() == static_cast<size_t>(picture.cx) * static_cast<size_t>(picture.cy) * 3;
}

} // namespace gallerytest

namespace gallerytest {

void GalleryFixture::SetUp()
{
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    run = std::make_unique<GalleryRun>();
    ASSERT_TRUE(run->started());
}

void GalleryFixture::TearDown()
{
    // The gallery thread stops before the queue it ran beside goes away.
    run.reset();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

void GalleryFixture::tabTo(ULONG id)
{
    // At most 16 Tabs; what they printed is dropped so the test sees only its own steps.
    for (int i = 0; i < 16 && run->focusId() != id; ++i)
        ASSERT_TRUE(run->key(VK_TAB));
    ASSERT_EQ(run->focusId(), id);
    run->lines();
}

SHORT GalleryFixture::selection(ULONG id)
{
    return SHORT1FROMMR(WinSendMsg(run->item(id), LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
}

USHORT GalleryFixture::checked(ULONG id)
{
    return SHORT1FROMMR(WinSendMsg(run->item(id), BM_QUERYCHECK, nullptr, nullptr));
}

std::string GalleryFixture::text(ULONG id)
{
    char buffer[64] = "";
    WinQueryWindowText(run->item(id), sizeof buffer, buffer);
    return buffer;
}

HWND GalleryFixture::openPulldown(ULONG id)
{
    HWND m = AutoFindWindow(HWND_DESKTOP, id, WC_ID(WC_MENU));
    // A hidden menu window counts as not open.
    return m && WinIsWindowVisible(m) ? m : 0;
}

bool GalleryFixture::menuChecked(ULONG id)
{
    return SHORT1FROMMR(WinSendMsg(run->menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_CHECKED))) != 0;
}

} // namespace gallerytest
