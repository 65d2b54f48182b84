// The headless display and the automation interface: pictures of windows
// and of the desktop, finding windows, what the display is told.
#include "platform/api/automation.h"
#include "platform/api/ctl_input.h"
#include "platform/api/gpi.h"
#include "platform/api/spy.h"
#include "platform/api/win.h"
#include "platform/display/display.h"
#include "platform/graphics/pngfile.h"
#include "platform/window/wm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Windows of this class paint themselves in the RGB colour of window word 0.
MRESULT colourProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Only WM_PAINT is handled here. It fills the whole window rectangle with the colour read from
    // window word 0 at paint time, so a window repaints in whatever colour `make` stored. Every
    // other message goes to the default procedure.
    if (msg == WM_PAINT) {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinQueryWindowRect(hwnd, &r);
        WinFillRect(hps, &r, static_cast<LONG>(WinQueryWindowULong(hwnd, 0)));
        WinEndPaint(hps);
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Each test gets its own anchor block and message queue. The colour class is registered with 8
// bytes of window words, which gives word 0 room for the RGB value that `colourProc` reads.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(WinRegisterClass(hab, "DisplayTestColour", colourProc, 0, 8));
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of `SetUp`: the queue is destroyed before the anchor
        // block is terminated.
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    // The window is created at `HWND_TOP`, its colour is stored in word 0, and then the whole
    // window is invalidated. This makes the next paint use the stored colour. Passing style 0
    // gives a window that is not visible, as `DesktopComposedInZOrder` does with `hidden`.
    HWND make(HWND parent, ULONG rgb, LONG x, LONG y, LONG cx, LONG cy, ULONG id = 0, ULONG style = WS_VISIBLE)
    {
        HWND h = WinCreateWindow(parent, "DisplayTestColour", "", style, x, y, cx, cy, 0, HWND_TOP, id, nullptr,
                                 nullptr);
        WinSetWindowULong(h, 0, rgb);
        WinInvalidateRect(h, nullptr, TRUE);
        return h;
    }

    static ULONG pel(HWND hwnd, LONG x, LONG y)
    {
        // A failed query is reported as a test failure by the `EXPECT_TRUE`. The function still
        // returns whatever `rgb` then holds.
        ULONG rgb = 0xDEAD;
        EXPECT_TRUE(AutoQueryPel(hwnd, x, y, &rgb));
        return rgb;
    }

    // A window's (or the desktop's) picture as AutoWritePng writes it.
    struct Picture {
        LONG cx = 0, cy = 0;
        std::vector<uint8_t> rgb;
        ULONG at(LONG x, LONG y) const  // rows top first in the file
        {
            // The file stores rows top first, while `y` counts up from the bottom, so the row
            // index is `cy - 1 - y`. There are three bytes per pel, packed as red, green, blue
            // into `0xRRGGBB`. Example: with `cx` 40 and `cy` 30, `at(0, 0)` reads row 29 at byte
            // (29 * 40 + 0) * 3 = 3480.
            size_t i = (static_cast<size_t>(cy - 1 - y) * cx + x) * 3;
            return (ULONG(rgb[i]) << 16) | (ULONG(rgb[i + 1]) << 8) | rgb[i + 2];
        }
    };
    static Picture picture(HWND hwnd)
    {
        // The process id in the file name keeps test processes running at the same time from
        // sharing one file. The file is removed once it has been read back into `cx`, `cy` and
        // `rgb`.
        std::string path = std::string(::testing::TempDir()) + "display" + std::to_string(getpid()) + ".png";
        Picture p;
        EXPECT_TRUE(AutoWritePng(hwnd, path.c_str()));
        EXPECT_TRUE(plat::readPng(path, p.cx, p.cy, p.rgb));
        std::remove(path.c_str());
        return p;
    }

    HAB hab = 0;
    HMQ hmq = 0;
};

TEST_F(DisplayTest, WindowPictureWithItsChildrenAndCursor)
{
    HWND top = make(HWND_DESKTOP, 0x0000FF, 10, 10, 40, 30);
    HWND child = make(top, 0x00FF00, 5, 5, 10, 10);
    // Waiting for idle lets both windows finish painting before the cursor is created and the
    // picture is taken.
    ASSERT_TRUE(AutoWaitIdle(20000));
    ASSERT_TRUE(WinCreateCursor(top, 30, 20, 2, 5, 0, nullptr));
    ASSERT_TRUE(WinShowCursor(top, TRUE));

    Picture p = picture(top);
    ASSERT_EQ(p.cx, 40);
    ASSERT_EQ(p.cy, 30);
    EXPECT_EQ(p.at(0, 0), 0x0000FFu);
    // The child sits at 5,5 and is 10 pels wide, so it covers 5..14 of its parent; 7,7 falls
    // inside it.
    EXPECT_EQ(p.at(7, 7), 0x00FF00u);
    // The 2 x 5 cursor at 30,20 inverts the blue pel 0x0000FF to 0xFFFF00.
    EXPECT_EQ(p.at(30, 20), 0xFFFF00u);  // blue inverted under the cursor

    // A child alone: its own rectangle.
    EXPECT_EQ(pel(child, 0, 0), 0x00FF00u);
    EXPECT_EQ(pel(child, 9, 9), 0x00FF00u);
    ULONG dummy;
    // The child is 10 pels wide, so x = 10 lies just outside it and the query fails.
    EXPECT_FALSE(AutoQueryPel(child, 10, 0, &dummy));
    EXPECT_FALSE(AutoWritePng(0x7FFFFFF0, "/nonexistent/never.png"));
    WinDestroyWindow(top);
}

TEST_F(DisplayTest, DesktopComposedInZOrder)
{
    // Each window is made at `HWND_TOP`, so `above` ends up over `below`. They overlap on 120..149
    // in both directions.
    HWND below = make(HWND_DESKTOP, 0xFF0000, 100, 100, 50, 50);
    HWND above = make(HWND_DESKTOP, 0x0000FF, 120, 120, 50, 50);
    // Style 0 leaves this window hidden, so at 310,310 the desktop colour shows through.
    HWND hidden = make(HWND_DESKTOP, 0x00FF00, 300, 300, 50, 50, 0, 0);
    ASSERT_TRUE(AutoWaitIdle(20000));
    EXPECT_EQ(pel(HWND_DESKTOP, 110, 110), 0xFF0000u);
    EXPECT_EQ(pel(HWND_DESKTOP, 130, 130), 0x0000FFu);  // the overlap is the upper one's
    EXPECT_EQ(pel(HWND_DESKTOP, 310, 310), plat::display::kDesktopColor);
    EXPECT_EQ(pel(HWND_DESKTOP, 0, 0), plat::display::kDesktopColor);

    // Raised, the lower one covers the overlap; its cursor shows on the desktop.
    WinSetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    ASSERT_TRUE(WinCreateCursor(below, 40, 40, 2, 2, 0, nullptr));
    ASSERT_TRUE(WinShowCursor(below, TRUE));
    EXPECT_EQ(pel(HWND_DESKTOP, 130, 130), 0xFF0000u);
    // The cursor at 40,40 in `below` is at 140,140 on the desktop. It inverts red 0xFF0000 to
    // 0x00FFFF.
    EXPECT_EQ(pel(HWND_DESKTOP, 140, 140), 0x00FFFFu);

    Picture p = picture(HWND_DESKTOP);
    // A picture of the desktop is the size of the screen.
    ASSERT_EQ(p.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    ASSERT_EQ(p.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    EXPECT_EQ(p.at(140, 140), 0x00FFFFu);
    for (HWND h : {below, above, hidden})
        WinDestroyWindow(h);
}

TEST_F(DisplayTest, FindWindowsByIdAndClass)
{
    HWND top = make(HWND_DESKTOP, 0, 0, 0, 100, 100, 1);
    HWND mid = make(top, 0, 0, 0, 50, 50, 2);
    HWND deep = make(mid, 0, 0, 0, 20, 20, 3);
    ASSERT_TRUE(WinRegisterClass(hab, "DisplayTestOther", WinDefWindowProc, 0, 0));
    // `other` also has id 3 but is placed at `HWND_BOTTOM` under `mid`, below `deep` in the
    // z-order.
    HWND other = WinCreateWindow(mid, "DisplayTestOther", "", 0, 0, 0, 5, 5, 0, HWND_BOTTOM, 3, nullptr, nullptr);
    HWND objectChild = WinCreateWindow(HWND_OBJECT, "DisplayTestOther", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0x4242,
                                       nullptr, nullptr);

    EXPECT_EQ(AutoFindWindow(top, 3, nullptr), deep);  // depth first, top of the z-order first
    EXPECT_EQ(AutoFindWindow(top, 3, "DisplayTestOther"), other);
    EXPECT_EQ(AutoFindWindow(top, AUTO_ANYID, "DisplayTestOther"), other);
    // A start window of 0 also reaches windows under `HWND_OBJECT`.
    EXPECT_EQ(AutoFindWindow(0, 0x4242, nullptr), objectChild);
    // The start window itself is not matched, even though `deep` has id 3.
    EXPECT_EQ(AutoFindWindow(deep, 3, nullptr), 0u);  // below it only
    EXPECT_EQ(AutoFindWindow(top, 9, nullptr), 0u);
    // No window of the button class exists under `top`.
    EXPECT_EQ(AutoFindWindow(top, AUTO_ANYID, WC_ID(WC_BUTTON)), 0u);
    WinDestroyWindow(objectChild);
    WinDestroyWindow(top);
}

TEST_F(DisplayTest, BackendFromTheEnvironment)
{
    ASSERT_NE(plat::display::runningBackend(), nullptr);
    EXPECT_STREQ(plat::display::runningBackend()->name(), "headless");

    // The previous value is saved and put back at the end. If the variable was unset, it is put
    // back as an empty string.
    std::string saved = std::getenv("ZL_DISPLAY") ? std::getenv("ZL_DISPLAY") : "";
    struct Case {
        const char* value;
        plat::display::Kind kind;
    } cases[] = {{"headless", plat::display::Kind::Headless},
                 {"native", plat::display::Kind::Native},
                 {"auto", plat::display::Kind::Auto},
                 {"", plat::display::Kind::Auto},
                 {"sideways", plat::display::Kind::Auto}};
    // `requestedKind` reads `ZL_DISPLAY` again on each call. Empty and unknown values both give
    // `Auto`.
    for (const Case& c : cases) {
        setenv("ZL_DISPLAY", c.value, 1);
        EXPECT_EQ(plat::display::requestedKind(), c.kind) << c.value;
    }
    setenv("ZL_DISPLAY", saved.c_str(), 1);
}

// What the display is told about top-level windows, the pointer and capture.
struct Told {
    std::vector<std::pair<HWND, ULONG>> topLevel;
    std::vector<HPOINTER> pointers;
    std::vector<HWND> captures;
};
Told g_told;

TEST_F(DisplayTest, DisplayIsToldOfTopLevelWindows)
{
    // `static` keeps the table alive while it is installed. Null slots are hooks this test does
    // not observe.
    static const plat::wm::DisplayHooks hooks{
        nullptr,
        [](HWND h, ULONG tlc) { g_told.topLevel.emplace_back(h, tlc); },
        [](HPOINTER p) { g_told.pointers.push_back(p); },
        nullptr,
        [](HWND h) { g_told.captures.push_back(h); },
        nullptr};
    // The previous hooks are saved here and restored before the checks, so the `EXPECT`s run with
    // the original hooks in place.
    const plat::wm::DisplayHooks* saved = plat::wm::displayHooks();
    plat::wm::setDisplayHooks(&hooks);
    // The record is cleared only after installing, so only calls made by this test are kept.
    g_told = {};

    HWND top = make(HWND_DESKTOP, 0, 0, 0, 50, 50);
    HWND child = make(top, 0, 0, 0, 10, 10);
    // Moving a child tells the display nothing; only `top` appears in `topLevel`.
    WinSetWindowPos(child, 0, 5, 5, 20, 20, SWP_MOVE | SWP_SIZE);  // children are the layer's business
    // One call that both moves and sizes is told once, with both flags.
    WinSetWindowPos(top, 0, 5, 5, 60, 60, SWP_MOVE | SWP_SIZE);
    WinSetCapture(HWND_DESKTOP, child);
    WinSetCapture(HWND_DESKTOP, 0);
    WinShowWindow(top, FALSE);
    WinDestroyWindow(top);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    // Setting the pointer it already has records nothing, so `pointers` holds two entries, not
    // three.
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));  // no change, nothing told
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    plat::wm::setDisplayHooks(saved);

    using namespace plat::wm;
    EXPECT_EQ(g_told.topLevel, (std::vector<std::pair<HWND, ULONG>>{{top, TLC_CREATED},
                                                                    {top, TLC_MOVED | TLC_SIZED},
                                                                    {top, TLC_HIDDEN},
                                                                    {top, TLC_DESTROYED}}));
    EXPECT_EQ(g_told.pointers, (std::vector<HPOINTER>{WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE),
                                                      WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE)}));
    EXPECT_EQ(g_told.captures, (std::vector<HWND>{child, 0}));
}

} // namespace
