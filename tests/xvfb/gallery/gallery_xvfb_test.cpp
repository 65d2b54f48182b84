// The gallery program on the native display, on an X server of the test's
// own, driven with xdotool as a user would: a push button, the entry field,
// a list item and the menu give the notifications the gallery prints; it
// looks as it does headless; it moves and sizes by its title bar and its
// border; the screen is saved with xshot. Where to click comes from the
// same gallery built headless in this process. Text goes to and comes from
// the host's clipboard, read and written with xclip. The notebook turns
// with a click on a tab and with Ctrl+PgDn, and each page looks as it does
// headless. Skips when no X server can be started.
#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/win.h"
#include "platform/display/display.h"
#include "platform/controls/notebook/notebook.h"
#include "platform/graphics/pngfile.h"
#include "support/files.h"
#include "support/wait.h"
#include "support/windowoffset.h"
#include "support/xserver.h"
#include "support/xshot.h"
#include "tests/tools/gallery/listing.h"
#include "tests/xvfb/gallery/onscreen.h"
#include "tools/gallery/Gallery.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::centreOf;
using testing_support::Geometry;
using testing_support::geometryOf;
using testing_support::Offset;
using testing_support::offsetOf;
using testing_support::runProgram;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr USHORT kFileMenu = 500;  // its pull-down has "~Save", 502

// The notebook's pages, in order.
constexpr int kPages = 3;
const char* const kPageNames[kPages] = {"controls", "container", "canvas"};

// What the gallery looks like and where its parts are, headless.
struct Layout {
    LONG cx = 0, cy = 0;
    std::map<std::string, Offset> at;
    plat::Surface picture;
    // With each page on top.
    plat::Surface pages[kPages];
};

// The gallery built here lists the working directory on its container's
// page, as the program does.
bool measureGallery(Layout& layout)
{
    OApplication app;
    OModule module(ZL_BIN_DIR "/gallery.dll");
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!module.handle() || !sink)
        return false;
    bool ok = false;
    {
        gallery::GalleryFrame frame(module, sink);
        AutoWaitIdle(20000);
        HWND f = frame.handle();
        HWND dialog = frame.client().dialog().handle();
        SWP swp;
        WinQueryWindowPos(f, &swp);
        layout.cx = swp.cx;
        layout.cy = swp.cy;
        layout.at["ok"] = centreOf(f, WinWindowFromID(dialog, gallery::ID_OK));
        layout.at["entry"] = centreOf(f, WinWindowFromID(dialog, gallery::ID_ENTRY));
        HWND list = WinWindowFromID(dialog, gallery::ID_LIST);
        RECTL r;
        WinQueryWindowRect(list, &r);
        LONG itemHeight = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHEIGHT, nullptr, nullptr));
        layout.at["first item"] = offsetOf(f, list, r.xRight / 2, r.yTop - 3 - itemHeight / 2);
        HWND menu = frame.menu().handle();
        RECTL item{};
        ok = WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(kFileMenu, FALSE), &item) != nullptr;
        layout.at["file menu"] = offsetOf(f, menu, (item.xLeft + item.xRight) / 2, (item.yBottom + item.yTop) / 2);
        layout.at["title"] = centreOf(f, WinWindowFromID(f, FID_TITLEBAR));
        layout.at["size corner"] = Offset{swp.cx - 2, swp.cy - 2};
        ok = ok && plat::display::composeWindow(f, layout.picture);

        // The tabs, and the gallery with each page on top.
        ONotebook& notebook = frame.client().notebook();
        plat::notebook::State* st = plat::notebook::stateOf(notebook.handle());
        const plat::notebook::Layout tabs = plat::notebook::layoutOf(notebook.handle(), *st);
        ok = ok && st && tabs.firstTab == 0 && tabs.tabs.size() == kPages;
        // The first page last, so that its state line, too, shows a turn.
        for (int i : {1, 2, 0}) {
            const RECTL& r = tabs.tabs[i];
            layout.at[std::string("tab ") + kPageNames[i]] =
                offsetOf(f, notebook.handle(), (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
            ok = ok && notebook.turnToPage(frame.client().pageId(i)) && AutoWaitIdle(20000) &&
                 plat::display::composeWindow(f, layout.pages[i]);
        }
    }
    std::fclose(sink);
    return ok;
}

class GalleryOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.start(kScreenWidth, kScreenHeight))
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        // The container's page of both galleries lists the same small
        // directory: the working directory, which the program inherits.
        gallerytest::writeListing(listed_);
        ASSERT_FALSE(listed_.path.empty());
        ASSERT_EQ(::chdir(listed_.path.c_str()), 0);
        ASSERT_TRUE(measureGallery(layout_));
        ASSERT_TRUE(gallery_.start(ZL_BIN_DIR "/gallery", {}, {"ZL_DISPLAY=native", "DISPLAY=" + server_.display()}));
        ASSERT_TRUE(galleryonx::findShownWindow("Gallery", window_, placed_));
    }

    void TearDown() override
    {
        if (HasFailure())
            gallery_.showLines("gallery");
        gallery_.stop();
        server_.stop();
        if (::chdir(ZL_BUILD_DIR) != 0)
            ADD_FAILURE() << "cannot leave " << listed_.path;
    }

    std::vector<std::string> point(const char* part, int moveX = 0, int moveY = 0) const
    {
        const Offset o = layout_.at.at(part);
        return {std::to_string(placed_.x + o.dx + moveX), std::to_string(placed_.y + o.dy + moveY)};
    }

    // xdotool: moves to a part of the gallery, then the rest of the command.
    int at(const char* part, std::vector<std::string> then)
    {
        std::vector<std::string> args{"mousemove", "--sync"};
        for (const std::string& s : point(part))
            args.push_back(s);
        args.insert(args.end(), then.begin(), then.end());
        return runProgram("xdotool", args);
    }

    // Waits until the gallery on the screen looks as `expected`, once it
    // has painted: all but one pel in 200 alike (the blinking cursor, the
    // focus and the state line's last notification may differ). The
    // screen is left in `path`; the gallery's part of it, once alike, in
    // `windowPath` when one is given.
    bool showsAsHeadless(const plat::Surface& expected, const std::string& path, size_t& differ,
                         const std::string& windowPath = std::string())
    {
        if (!galleryonx::waitUntilShown(path, placed_, expected, layout_.cx, layout_.cy, differ))
            return false;
        plat::Surface shown;
        return windowPath.empty() || (screenshot(path, shown) && plat::writePng(shown, nullptr, windowPath));
    }

    // A screenshot of the whole screen; the window's part of it.
    bool screenshot(const std::string& path, plat::Surface& shown)
    {
        return testing_support::screenshotOf(placed_, path, shown);
    }

    ScratchDir listed_;
    testing_support::XServer server_;
    testing_support::RunningProgram gallery_;
    Layout layout_;
    std::string window_;
    Geometry placed_;
};

TEST_F(GalleryOnX, LooksAsHeadlessAndGivesTheNotificationsOfClicksTypingAndTheMenu)
{
    ASSERT_EQ(placed_.width, layout_.cx);
    ASSERT_EQ(placed_.height, layout_.cy);

    // It looks as the headless gallery does, once it has painted; the
    // blinking cursor aside.
    const std::string shot = std::string(ZL_BUILD_DIR) + "/tests/xvfb-gallery.png";
    size_t differ = 0;
    ASSERT_TRUE(showsAsHeadless(layout_.picture, shot, differ))
        << differ << " pels differ; the screen is in " << shot;

    ASSERT_EQ(at("ok", {"click", "1"}), 0);
    EXPECT_TRUE(gallery_.waitForLine("WM_COMMAND id=201 src=pushbutton"));

    ASSERT_EQ(at("entry", {"click", "1"}), 0);
    ASSERT_EQ(runProgram("xdotool", {"type", "--delay", "0", "Hallo"}), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(gallery_.waitForLine("WM_CONTROL id=301 code=EN_CHANGE")) << i;

    ASSERT_EQ(at("first item", {"click", "1"}), 0);
    EXPECT_TRUE(gallery_.waitForLine("WM_CONTROL id=302 code=LN_SELECT"));

    // The menu opens on a click; its pull-down takes the item's mnemonic.
    ASSERT_EQ(at("file menu", {"click", "1"}), 0);
    ASSERT_EQ(runProgram("xdotool", {"key", "s"}), 0);
    EXPECT_TRUE(gallery_.waitForLine("MENU id=502"));

    plat::Surface after;
    ASSERT_TRUE(screenshot(shot, after)) << "xshot failed";
}

// A click on a tab turns to its page; Ctrl+PgDn and Ctrl+PgUp turn to the
// next and the previous. Each page, once on top, looks as it does
// headless; the gallery's window with each page on top is left in
// build/tests/xvfb-gallery-PAGE.png (the pictures of the README).
TEST_F(GalleryOnX, TheNotebookTurnsWithTheMouseAndCtrlPageDown)
{
    const std::string shot = std::string(ZL_BUILD_DIR) + "/tests/xvfb-gallery-screen.png";
    auto shows = [&](int page) {
        const std::string prefix = std::string(ZL_BUILD_DIR) + "/tests/xvfb-gallery-" + kPageNames[page];
        size_t differ = 0;
        if (showsAsHeadless(layout_.pages[page], shot, differ, prefix + ".png"))
            return;
        const std::string headless = prefix + "-headless.png";
        plat::writePng(layout_.pages[page], nullptr, headless);
        ADD_FAILURE() << kPageNames[page] << ": " << differ << " pels differ; the screen is in " << shot
                      << ", the headless gallery in " << headless;
    };
    ASSERT_EQ(at("tab container", {"click", "1"}), 0);
    EXPECT_TRUE(gallery_.waitForLine("WM_CONTROL id=800 code=BKN_PAGESELECTEDPENDING"));
    EXPECT_TRUE(gallery_.waitForLine("WM_CONTROL id=800 code=BKN_PAGESELECTED"));
    shows(1);
    ASSERT_EQ(runProgram("xdotool", {"key", "ctrl+Next"}), 0);
    EXPECT_TRUE(gallery_.waitForLine("WM_CONTROL id=800 code=BKN_PAGESELECTED"));
    shows(2);
    ASSERT_EQ(runProgram("xdotool", {"key", "ctrl+Prior", "ctrl+Prior"}), 0);
    shows(0);
    ASSERT_EQ(at("tab canvas", {"click", "1"}), 0);
    shows(2);
}

// The host clipboard's text as xclip reads it.
std::string hostClipboard()
{
    std::string text;
    if (runProgram("xclip", {"-o", "-selection", "clipboard"}, &text) != 0)
        return "<none>";
    return text;
}

// xclip owning the host clipboard with a text, in the foreground until it
// is ended; its input from a file, its output to nowhere.
class XclipOwner {
public:
    explicit XclipOwner(const std::string& text)
    {
        path_ = std::string(ZL_BUILD_DIR) + "/tests/xclip-input-" + std::to_string(getpid()) + ".txt";
        std::ofstream(path_, std::ios::binary) << text;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, path_.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"xclip", "-quiet", "-i", "-selection", "clipboard", nullptr};
        if (posix_spawnp(&pid_, "xclip", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~XclipOwner()
    {
        end();
        std::remove(path_.c_str());
    }
    bool started() const { return pid_ > 0; }
    void end()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    std::string path_;
    pid_t pid_ = -1;
};

TEST_F(GalleryOnX, EntryFieldCopiesToAndPastesFromTheHostClipboard)
{
    // Copy: the whole text of the entry field, Ctrl+Insert.
    ASSERT_EQ(at("entry", {"click", "1"}), 0);
    ASSERT_EQ(runProgram("xdotool", {"key", "Home", "shift+End", "ctrl+Insert"}), 0);
    std::string seen;
    EXPECT_TRUE(testing_support::waitUntil([&] { return (seen = hostClipboard()) == "Gallery"; })) << seen;

    // Paste what another program holds: UTF-8 there, code page 850 here.
    const std::string text = "Gr\u00fc\u00dfe aus xclip";
    {
        XclipOwner owner(text);
        ASSERT_TRUE(owner.started());
        ASSERT_TRUE(testing_support::waitUntil([&] { return hostClipboard() == text; }));
        ASSERT_EQ(runProgram("xdotool", {"key", "Home", "shift+End", "shift+Insert"}), 0);
        ASSERT_TRUE(gallery_.waitForLine("WM_CONTROL id=301 code=EN_CHANGE"));
    }
    // xclip has gone: the text can only come back from the entry field.
    ASSERT_EQ(runProgram("xdotool", {"key", "Home", "shift+End", "ctrl+Insert"}), 0);
    EXPECT_TRUE(testing_support::waitUntil([&] { return (seen = hostClipboard()) == text; })) << seen;
}

TEST_F(GalleryOnX, MovesByItsTitleBarAndSizesByItsBorder)
{
    const std::vector<std::string> title = point("title");
    ASSERT_EQ(at("title", {"mousedown", "1", "mousemove", "--sync", std::to_string(std::stoi(title[0]) + 60),
                           std::to_string(std::stoi(title[1]) + 40), "mouseup", "1"}),
              0);
    Geometry moved;
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return geometryOf(window_, moved) && moved.x == placed_.x + 60 && moved.y == placed_.y + 40; }))
        << moved.x << "," << moved.y;
    EXPECT_EQ(moved.width, placed_.width);
    EXPECT_EQ(moved.height, placed_.height);

    placed_ = moved;
    const std::vector<std::string> corner = point("size corner");
    ASSERT_EQ(at("size corner", {"mousedown", "1", "mousemove", "--sync", std::to_string(std::stoi(corner[0]) + 50),
                                 std::to_string(std::stoi(corner[1]) + 30), "mouseup", "1"}),
              0);
    Geometry sized;
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return geometryOf(window_, sized) && sized.width == placed_.width + 50 && sized.height == placed_.height + 30;
    })) << sized.width << "x" << sized.height;
    EXPECT_EQ(sized.x, placed_.x);
    EXPECT_EQ(sized.y, placed_.y);
}

} // namespace
