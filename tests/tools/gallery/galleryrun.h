// Runs the gallery on a thread of its own, as the program does, so that a
// test can drive it with automated input, read the lines it prints and
// take pictures while its message boxes and menus run their own loops.
#pragma once

#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/win.h"
#include "tools/gallery/Gallery.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gallerytest {

class GalleryRun {
public:
    GalleryRun();
    ~GalleryRun();

    GalleryRun(const GalleryRun&) = delete;
    GalleryRun& operator=(const GalleryRun&) = delete;

    bool started() const { return frame != 0; }

    // Types a key (AutoTypeKey) and waits until every queue is idle.
    bool key(USHORT vk, UCHAR ch = 0, USHORT shift = 0);
    bool text(const char* chars);
    static bool settle();

    // The lines the gallery printed since the last call.
    std::vector<std::string> lines();

    // The dialog item holding the focus (the control itself when the focus
    // is on a window inside it, such as a combination box's field); 0 when
    // the focus is outside the dialog.
    HWND focusItem() const;
    ULONG focusId() const;
    HWND item(ULONG id) const { return WinWindowFromID(dialog, id); }

    HWND frame = 0;
    HWND client = 0;
    HWND dialog = 0;
    HWND menu = 0;

private:
    std::thread thread_;
    int readFd_ = -1;
    std::string pending_;
};

} // namespace gallerytest

namespace gallerytest {

// A window's pels as shown, or the desktop's (HWND_DESKTOP), read back
// from the PNG file AutoWritePng writes to `path`.
struct Picture {
    LONG cx = 0, cy = 0;
    std::vector<uint8_t> rgb;  // rows top first, as in the file

    // 0x00RRGGBB at window coordinates (origin bottom left).
    ULONG at(LONG x, LONG y) const;
    // How many pels have exactly this colour.
    size_t count(ULONG rgb) const;
    // The number of different colours.
    size_t colours() const;
    bool operator==(const Picture&) const = default;
};

bool takePicture(HWND hwnd, const std::string& path, Picture& picture);

} // namespace gallerytest

namespace gallerytest {

// A test with the gallery running; the test's thread has a queue of its
// own so that it can send to the gallery's windows.
class GalleryFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Tabs forward until the item has the focus (at most once round) and
    // forgets the lines printed on the way.
    void tabTo(ULONG id);
    // The first selected item of a list box.
    SHORT selection(ULONG id);
    USHORT checked(ULONG id);
    std::string text(ULONG id);
    // The pull-down of a submenu item, when it is open.
    HWND openPulldown(ULONG id);
    bool menuChecked(ULONG id);

    HAB hab = 0;
    HMQ hmq = 0;
    std::unique_ptr<GalleryRun> run;
};

} // namespace gallerytest
