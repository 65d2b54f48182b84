// The gallery's two drag-and-drop windows, driven with the mouse as a user
// would: button 2 drags an item from one list to the other, moving it, or
// copying it with Ctrl held; a list does not take its own items. Each
// notification is printed. The desktop with both windows is left in
// build/gallery-drag.png for a person to look at.
#include "tests/tools/gallery/galleryrun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace gallery;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

class GalleryDragThreadTest : public gallerytest::GalleryFixture {
protected:
    void SetUp() override
    {
        GalleryFixture::SetUp();
        WinPostMsg(run->client, WM_COMMAND, MPFROMSHORT(CMD_DRAGDROP), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        ASSERT_TRUE(run->settle());
        for (int side = 0; side < 2; ++side) {
            HWND frame = AutoFindWindow(HWND_DESKTOP, 10 + side, WC_ID(WC_FRAME));
            lists[side] = WinWindowFromID(frame, FID_CLIENT);
            ASSERT_NE(lists[side], 0u) << side;
        }
        run->lines();
    }

    // The desktop point of a list's row (0 the top one).
    POINTL rowPoint(int side, LONG row)
    {
        RECTL r;
        WinQueryWindowRect(lists[side], &r);
        LONG height = LONGFROMMR(WinSendMsg(lists[side], LM_QUERYITEMHEIGHT, nullptr, nullptr));
        POINTL p{r.xRight / 2, r.yTop - 3 - height / 2 - row * height};
        WinMapWindowPoints(lists[side], HWND_DESKTOP, &p, 1);
        return p;
    }
    std::vector<std::string> items(int side)
    {
        std::vector<std::string> out;
        LONG n = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(lists[side], LM_QUERYITEMCOUNT, nullptr, nullptr)));
        for (LONG i = 0; i < n; ++i) {
            char text[64] = "";
            WinSendMsg(lists[side], LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text), text);
            out.push_back(text);
        }
        return out;
    }
    // Presses button 2 on the row, drags past the threshold, moves over the
    // target point (with Ctrl when asked) and releases there.
    void drag(int side, LONG row, POINTL to, bool ctrl)
    {
        POINTL from = rowPoint(side, row);
        ASSERT_TRUE(AutoMouseMove(from.x, from.y) && run->settle());
        ASSERT_TRUE(AutoMouseButton(2, TRUE, from.x, from.y) && run->settle());
        ASSERT_TRUE(AutoMouseMove(from.x + 12, from.y) && run->settle());
        if (ctrl) {
            ASSERT_TRUE(AutoKey(VK_CTRL, 0, TRUE, FALSE) && run->settle());
        }
        ASSERT_TRUE(AutoMouseMove(to.x, to.y) && run->settle());
        ASSERT_TRUE(AutoMouseButton(2, FALSE, to.x, to.y) && run->settle());
        if (ctrl) {
            ASSERT_TRUE(AutoKey(VK_CTRL, 0, FALSE, FALSE) && run->settle());
        }
    }

    HWND lists[2] = {0, 0};
};

TEST_F(GalleryDragThreadTest, ItemsMoveBetweenTheListsAndCopyWithCtrl)
{
    EXPECT_EQ(items(0), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(items(1), (std::vector<std::string>{"Eins", "Zwei"}));

    drag(0, 0, rowPoint(1, 3), false);
    EXPECT_EQ(items(0), (std::vector<std::string>{"Beta", "Gamma", "Delta"}));
    EXPECT_EQ(items(1), (std::vector<std::string>{"Eins", "Zwei", "Alpha"}));
    std::vector<std::string> printed = run->lines();
    EXPECT_THAT(printed, Contains("DRAG left WM_BEGINDRAG item=Alpha"));
    EXPECT_THAT(printed, Contains("DRAG left DM_DRAGLEAVE"));
    EXPECT_THAT(printed, Contains("DRAG right DM_DRAGOVER op=default"));
    EXPECT_THAT(printed, Contains("DRAG right DM_DROP op=default items=Alpha"));
    EXPECT_THAT(printed, Contains("DRAG left DM_ENDCONVERSATION"));
    EXPECT_EQ(printed.back(), "DRAG left ended dropped=1 op=move");

    drag(1, 0, rowPoint(0, 4), true);
    EXPECT_EQ(items(0), (std::vector<std::string>{"Beta", "Gamma", "Delta", "Eins"}));
    EXPECT_EQ(items(1), (std::vector<std::string>{"Eins", "Zwei", "Alpha"}));
    printed = run->lines();
    EXPECT_THAT(printed, Contains("DRAG left DM_DROP op=copy items=Eins"));
    EXPECT_EQ(printed.back(), "DRAG right ended dropped=1 op=copy");

    // A list does not take its own items.
    drag(0, 0, rowPoint(0, 2), false);
    EXPECT_EQ(items(0), (std::vector<std::string>{"Beta", "Gamma", "Delta", "Eins"}));
    printed = run->lines();
    EXPECT_EQ(printed.back(), "DRAG left ended dropped=0 op=move");
    EXPECT_TRUE(AutoWritePng(HWND_DESKTOP, ZL_BUILD_DIR "/gallery-drag.png"));
}

} // namespace
