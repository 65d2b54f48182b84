// Pictures of the gallery: the dialog with the focus in a list, an open
// pull-down with its submenu, and a message box. They are written to the
// build directory as gallery-dialog.png, gallery-menu.png and
// gallery-messagebox.png for a person to look at; regenerate them with
//   ctest --test-dir build -R GalleryPicture
// The checks below catch the look going missing: a selected item, anti-
// aliased text, a checked box, a marked default button, a visible focus.
#include "tests/tools/gallery/galleryrun.h"

#include "platform/api/gpi.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

using gallerytest::Picture;
using gallerytest::takePicture;
using namespace gallery;

namespace {

class GalleryPictureTest : public gallerytest::GalleryFixture {
protected:
    static std::string output(const char* name) { return std::string(ZL_BUILD_DIR "/gallery-") + name + ".png"; }
    // One scratch file per process: the picture tests run side by side.
    static std::string scratch()
    {
        return std::string(::testing::TempDir()) + "gallery-scratch-" + std::to_string(getpid()) + ".png";
    }
    static Picture shot(HWND hwnd)
    {
        Picture p;
        EXPECT_TRUE(takePicture(hwnd, scratch(), p));
        return p;
    }
    static LONG sysColour(LONG index) { return WinQuerySysColor(HWND_DESKTOP, index, 0); }
    static HWND childWithText(HWND parent, const std::string& text)
    {
        HENUM e = WinBeginEnumWindows(parent);
        HWND found = 0;
        for (HWND w; !found && (w = WinGetNextWindow(e)) != 0;) {
            char buffer[64] = "";
            WinQueryWindowText(w, sizeof buffer, buffer);
            if (text == buffer)
                found = w;
        }
        WinEndEnumWindows(e);
        return found;
    }
};

TEST_F(GalleryPictureTest, Dialog)
{
    tabTo(ID_LIST);
    Picture frame;
    ASSERT_TRUE(takePicture(run->frame, output("dialog"), frame));

    // The selected item of the list is drawn in the highlight colours.
    Picture list = shot(run->item(ID_LIST));
    const ULONG hilite = static_cast<ULONG>(sysColour(SYSCLR_HILITEBACKGROUND));
    EXPECT_GT(list.count(hilite), 200u);

    // Text is anti-aliased: a label in black on grey holds shades between.
    HWND label = childWithText(run->dialog, "~Single:");
    ASSERT_NE(label, 0u);
    EXPECT_GT(shot(label).colours(), 4u);

    // The check mark shows: unchecking changes the box.
    Picture checkBox = shot(run->item(ID_CHECKBOX));
    WinSendMsg(run->item(ID_CHECKBOX), BM_SETCHECK, MPFROMSHORT(0), nullptr);
    ASSERT_TRUE(run->settle());
    EXPECT_NE(shot(run->item(ID_CHECKBOX)), checkBox);
    WinSendMsg(run->item(ID_CHECKBOX), BM_SETCHECK, MPFROMSHORT(1), nullptr);

    // The default button has a ring the other buttons have not.
    Picture ok = shot(run->item(ID_OK)), message = shot(run->item(ID_MESSAGE));
    ASSERT_EQ(ok.cx, message.cx);
    EXPECT_NE(ok.at(0, ok.cy / 2), message.at(0, message.cy / 2));

    // The focus shows: the list looks different once it has lost it.
    ASSERT_TRUE(run->key(VK_TAB));
    EXPECT_NE(shot(run->item(ID_LIST)), list);
}

TEST_F(GalleryPictureTest, OpenPulldownMenu)
{
    ASSERT_TRUE(run->key(0, 'f', KC_ALT));
    ASSERT_TRUE(run->key(0, 'r'));
    HWND file = openPulldown(500), recent = openPulldown(510);
    ASSERT_NE(file, 0u);
    ASSERT_NE(recent, 0u);
    Picture desktop;
    ASSERT_TRUE(takePicture(HWND_DESKTOP, output("menu"), desktop));
    // The chosen item of the outer pull-down is highlighted.
    EXPECT_GT(shot(file).count(static_cast<ULONG>(sysColour(SYSCLR_MENUHILITEBGND))), 100u);
    ASSERT_TRUE(run->key(VK_ESC, 0x1b));
    ASSERT_TRUE(run->key(VK_ESC, 0x1b));
    ASSERT_TRUE(run->key(VK_ESC, 0x1b));
    EXPECT_EQ(openPulldown(500), 0u);
}

TEST_F(GalleryPictureTest, MessageBox)
{
    WinPostMsg(run->client, UM_SHOW_MESSAGE_BOX, nullptr, nullptr);
    ASSERT_TRUE(run->settle());
    HWND box = WinQueryActiveWindow(HWND_DESKTOP);
    ASSERT_NE(box, run->frame);
    ASSERT_TRUE(WinIsWindowVisible(box));
    char caption[32] = "";
    WinQueryWindowText(box, sizeof caption, caption);
    EXPECT_STREQ(caption, "Gallery");
    Picture desktop;
    ASSERT_TRUE(takePicture(HWND_DESKTOP, output("messagebox"), desktop));
    EXPECT_GT(shot(box).colours(), 6u);
    ASSERT_TRUE(run->key(VK_NEWLINE, '\r'));
    EXPECT_FALSE(WinIsWindow(hab, box));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), run->frame);
}

} // namespace
