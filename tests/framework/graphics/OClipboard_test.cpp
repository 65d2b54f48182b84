// The clipboard wrapper: the calling order open, empty, set, close; a text
// or a bitmap put on it outlives the caller's own copy; a null text is
// refused without a call; controls read and write the same clipboard.
#include "framework/core/fwtest.h"

#include "framework/graphics/OClipboard.h"
#include "platform/api/clipboard.h"
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace fwtest;

namespace {

class ClipboardWrapperTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        window = std::make_unique<TestWindow>();
    }
    void TearDown() override
    {
        window.reset();
        FwTest::TearDown();
    }
    std::string clipboardText()
    {
        HAB hab = WinQueryAnchorBlock(window->handle());
        WinOpenClipbrd(hab);
        const char* t = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
        std::string text = t ? t : "<none>";
        WinCloseClipbrd(hab);
        return text;
    }
    std::unique_ptr<TestWindow> window;
};

TEST_F(ClipboardWrapperTest, TextOutlivesTheBufferTheCallerFreesRightAfterwards)
{
    OClipboard clip(*window);
    ASSERT_TRUE(clip.open());
    ASSERT_TRUE(clip.empty());
    char* block = new char[16];
    std::strcpy(block, "line\r\nnext");
    EXPECT_TRUE(clip.setData(block));
    delete[] block;  // as the editor does
    EXPECT_EQ(clip.setData(static_cast<const char*>(nullptr)), 0u);  // refused, the text stays
    ASSERT_TRUE(clip.close());
    EXPECT_FALSE(clip.close());
    EXPECT_EQ(clipboardText(), "line\r\nnext");
}

TEST_F(ClipboardWrapperTest, ABitmapOutlivesTheHandleItWasSetFrom)
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    header.cx = 3;
    header.cy = 2;
    header.cPlanes = 1;
    header.cBitCount = 24;
    OBitmapHandle bitmap(GpiCreateBitmap(ps, &header, 0, nullptr, nullptr));
    ASSERT_NE(bitmap.handle(), 0u);

    OClipboard clip(*window);
    ASSERT_TRUE(clip.open());
    clip.empty();
    EXPECT_TRUE(clip.setData(bitmap));
    EXPECT_EQ(clip.queryClipboardDataBitmap().handle(), 0u);  // it does not read the clipboard
    clip.close();
    GpiDeleteBitmap(bitmap.handle());
    GpiDestroyPS(ps);
    DevCloseDC(dc);

    HAB hab = WinQueryAnchorBlock(window->handle());
    ASSERT_TRUE(WinOpenClipbrd(hab));
    auto held = static_cast<HBITMAP>(WinQueryClipbrdData(hab, CF_BITMAP));
    BITMAPINFOHEADER p{};
    EXPECT_TRUE(GpiQueryBitmapParameters(held, &p));
    EXPECT_EQ(p.cx, 3);
    EXPECT_EQ(p.cy, 2);
    WinEmptyClipbrd(hab);
    WinCloseClipbrd(hab);
}

TEST_F(ClipboardWrapperTest, EntryFieldsCopyToAndPasteFromTheSameClipboard)
{
    HWND entry = WinCreateWindow(window->handle(), WC_ID(WC_ENTRYFIELD), "", WS_VISIBLE, 0, 0, 80, 20,
                                 window->handle(), HWND_TOP, 5, nullptr, nullptr);
    ASSERT_NE(entry, 0u);
    OClipboard clip(*window);
    ASSERT_TRUE(clip.open());
    clip.empty();
    clip.setData("from the framework");
    clip.close();
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(entry, EM_PASTE, nullptr, nullptr)));
    char text[64] = "";
    WinQueryWindowText(entry, sizeof text, text);
    EXPECT_STREQ(text, "from the framework");

    WinSendMsg(entry, EM_SETSEL, MPFROM2SHORT(9, 18), nullptr);
    WinSendMsg(entry, EM_COPY, nullptr, nullptr);
    EXPECT_EQ(clipboardText(), "framework");
}

} // namespace
