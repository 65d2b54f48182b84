// The gallery's notebook driven by the keyboard: Ctrl+PgDn and Ctrl+PgUp
// from inside a page, the arrows, Home and End on the tabs, Tab into the
// top page; the owner hears of each turn before and after. The third page's
// speedbar shares its split canvas out evenly again. Pictures of the two
// other pages are written next to the dialog's.
#include "tests/tools/gallery/galleryrun.h"
#include "tools/gallery/ContainerPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

using namespace gallery;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class GalleryNotebookThreadTest : public gallerytest::GalleryFixture {
protected:
    void SetUp() override
    {
        GalleryFixture::SetUp();
        notebook = WinWindowFromID(run->client, ID_NOTEBOOK);
        ASSERT_NE(notebook, 0u);
        for (int i = 0; i < 3; ++i)
            page[i] = LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, MPFROMLONG(i ? page[i - 1] : 0),
                                            MPFROMSHORT(i ? BKA_NEXT : BKA_FIRST)));
    }

    ULONG top() const { return LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, nullptr, MPFROMSHORT(BKA_TOP))); }
    HWND window(int i) const { return static_cast<HWND>(LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(page[i]), nullptr))); }

    // Only the lines of the notebook's notifications.
    std::vector<std::string> turns()
    {
        std::vector<std::string> out;
        for (const std::string& line : run->lines())
            if (line.find("id=800 ") != std::string::npos)
                out.push_back(line.substr(line.find("code=") + 5));
        return out;
    }

    HWND notebook = 0;
    ULONG page[3] = {0, 0, 0};
};

TEST_F(GalleryNotebookThreadTest, ThreePagesWithTheirTabsAndTheControlsOnTop)
{
    ASSERT_NE(page[2], 0u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGECOUNT, nullptr, nullptr)), 3);
    EXPECT_EQ(top(), page[0]);
    EXPECT_EQ(window(0), run->dialog);
    // The container's dialog, its title bar gone too, with the container in it.
    EXPECT_EQ(WinQueryWindowUShort(window(1), QWS_ID), CONTAINER_DIALOG_ID);
    EXPECT_EQ(WinWindowFromID(window(1), FID_TITLEBAR), 0u);
    EXPECT_NE(WinWindowFromID(window(1), ID_CONTAINER), 0u);
    EXPECT_EQ(WinQueryWindowUShort(window(2), QWS_ID), ID_CANVAS_PAGE);
    const char* tabs[] = {"Controls", "Container", "Speedbar"};
    for (int i = 0; i < 3; ++i) {
        char text[32] = "";
        BOOKTEXT bt{text, sizeof text};
        WinSendMsg(notebook, BKM_QUERYTABTEXT, MPFROMLONG(page[i]), &bt);
        EXPECT_STREQ(text, tabs[i]);
        EXPECT_EQ(WinIsWindowVisible(window(i)), i == 0) << i;
    }
    // The dialog's title bar went with the insertion.
    EXPECT_EQ(WinWindowFromID(run->dialog, FID_TITLEBAR), 0u);
}

// Ctrl+PgDn on a check box of the dialog turns the page: the owner hears of the
// turn before and after, the dialog hides and the focus stays in the
// notebook. At the last page it does nothing; Ctrl+PgUp goes back, and the
// page comes back whole.
TEST_F(GalleryNotebookThreadTest, CtrlPageDownAndUpTurnFromInsideAPage)
{
    tabTo(ID_CHECKBOX);
    ASSERT_TRUE(run->key(VK_PAGEDOWN, 0, KC_CTRL));
    EXPECT_EQ(top(), page[1]);
    EXPECT_THAT(turns(), ElementsAre("BKN_PAGESELECTEDPENDING", "BKN_PAGESELECTED"));
    EXPECT_FALSE(WinIsWindowVisible(run->dialog));
    EXPECT_TRUE(WinIsWindowVisible(window(1)));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), notebook);

    ASSERT_TRUE(run->key(VK_PAGEDOWN, 0, KC_CTRL));
    EXPECT_EQ(top(), page[2]);
    ASSERT_TRUE(run->key(VK_PAGEDOWN, 0, KC_CTRL));
    EXPECT_EQ(top(), page[2]);
    EXPECT_THAT(turns(), ElementsAre("BKN_PAGESELECTEDPENDING", "BKN_PAGESELECTED"));

    ASSERT_TRUE(run->key(VK_PAGEUP, 0, KC_CTRL));
    ASSERT_TRUE(run->key(VK_PAGEUP, 0, KC_CTRL));
    EXPECT_EQ(top(), page[0]);
    EXPECT_TRUE(WinIsWindowVisible(run->dialog));
    EXPECT_FALSE(WinIsWindowVisible(window(2)));
    // The dialog shows as a fresh repaint shows it: the check box that had
    // the focus when its page was turned away is painted as well.
    gallerytest::Picture shown, repainted;
    const std::string file = std::string(::testing::TempDir()) + "gallery-notebook-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(gallerytest::takePicture(run->dialog, file, shown));
    WinInvalidateRect(run->dialog, nullptr, TRUE);
    ASSERT_TRUE(run->settle());
    ASSERT_TRUE(gallerytest::takePicture(run->dialog, file, repainted));
    EXPECT_TRUE(shown == repainted);
    std::remove(file.c_str());
}

// With the focus on the tabs: Right and Left step, End and Home jump, and
// Tab goes into the top page, where the dialog's own Tab order applies.
TEST_F(GalleryNotebookThreadTest, KeysOnTheTabs)
{
    tabTo(ID_ENTRY);
    ASSERT_TRUE(run->key(VK_PAGEDOWN, 0, KC_CTRL));
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), notebook);
    struct Step {
        USHORT vk;
        int page;
    };
    for (const Step& s : {Step{VK_RIGHT, 2}, Step{VK_RIGHT, 2}, Step{VK_LEFT, 1}, Step{VK_HOME, 0},
                          Step{VK_LEFT, 0}, Step{VK_END, 2}, Step{VK_HOME, 0}}) {
        ASSERT_TRUE(run->key(s.vk));
        EXPECT_EQ(top(), page[s.page]) << s.vk;
    }
    run->lines();
    ASSERT_TRUE(run->key(VK_TAB));
    EXPECT_NE(run->focusId(), 0u);
    EXPECT_EQ(top(), page[0]);
    const ULONG first = run->focusId();
    tabTo(ID_SPIN);
    tabTo(first);
}

// The speedbar on the third page: Even gives the three panes equal widths
// (the middle one starts twice as wide), and the page follows the frame's
// size.
TEST_F(GalleryNotebookThreadTest, TheCanvasPageSharesItsPanesEvenly)
{
    ASSERT_EQ(LONGFROMMR(WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(page[2]), nullptr)), TRUE);
    ASSERT_TRUE(run->settle());
    const HWND canvasPage = window(2);
    const HWND canvas = WinWindowFromID(canvasPage, ID_CANVAS);
    auto width = [&](ULONG i) {
        SWP swp;
        WinQueryWindowPos(WinWindowFromID(canvas, ID_PANE + i), &swp);
        return swp.cx;
    };
    ASSERT_NE(canvas, 0u);
    EXPECT_GT(width(1), width(0) * 3 / 2);
    const HWND even = WinWindowFromID(WinWindowFromID(canvasPage, ID_CANVAS_BAR), CMD_EVEN);
    ASSERT_TRUE(AutoClickWindow(even, 1, 5, 5));
    ASSERT_TRUE(run->settle());
    // Equal spans; the middle pane has a bar on both sides.
    EXPECT_EQ(width(2), width(0));
    EXPECT_NEAR(width(1), width(0), 4);

    SWP before, after;
    WinQueryWindowPos(canvasPage, &before);
    WinQueryWindowPos(run->frame, &after);
    ASSERT_TRUE(WinSetWindowPos(run->frame, 0, 0, 0, after.cx + 40, after.cy + 30, SWP_SIZE));
    ASSERT_TRUE(run->settle());
    WinQueryWindowPos(canvasPage, &after);
    EXPECT_EQ(after.cx, before.cx + 40);
    EXPECT_EQ(after.cy, before.cy + 30);
}

} // namespace

// Pictures of the container's page and of the speedbar page, for a person
// to look at: build/gallery-container.png and build/gallery-canvas.png.
TEST_F(GalleryNotebookThreadTest, PicturesOfThePages)
{
    const char* names[] = {"container", "canvas"};
    for (int i = 1; i < 3; ++i) {
        ASSERT_EQ(LONGFROMMR(WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(page[i]), nullptr)), TRUE);
        ASSERT_TRUE(run->settle());
        gallerytest::Picture picture;
        ASSERT_TRUE(gallerytest::takePicture(run->frame, std::string(ZL_BUILD_DIR "/gallery-") + names[i - 1] + ".png",
                                             picture));
        EXPECT_GT(picture.colours(), 6u) << names[i - 1];
    }
}
