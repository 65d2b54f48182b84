// The clipboard wrapper: the calling order open, empty, set, close; a text
// or a bitmap put on it outlives the caller's own copy (the buffer, the
// OBitmap); a null text is refused without a call; controls read and write
// the same clipboard.
#include "framework/core/fwtest.h"

#include "framework/graphics/OBitmap.h"
#include "framework/graphics/OBitmapInfo.h"
#include "framework/graphics/OClipboard.h"
#include "framework/graphics/OPresentationSpace.h"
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

// The clipboard keeps a copy of the bitmap: once the OBitmap that was put
// there is gone (its destructor deletes its own), the clipboard's bitmap is
// whole and draws its pels. An object that holds no bitmap is refused and
// leaves the clipboard's bitmap in place.
TEST_F(ClipboardWrapperTest, ABitmapPutOnTheClipboardSurvivesItsOBitmap)
{
    // Two by two pels, 24 bits, bottom row first; rows padded to 4 bytes.
    const ULONG pels[2][2] = {{0x102030, 0x405060}, {0x708090, 0xA0B0C0}};
    char bits[2][8] = {};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 3; ++c)
                bits[y][3 * x + c] = static_cast<char>((pels[y][x] >> (8 * c)) & 0xFF);
    OBitmapInfo info(OSize(2, 2), nullptr, 24);
    OClipboard clip(*window);
    HBITMAP original;
    {
        OBitmap bitmap(*window, info, &bits[0][0]);
        original = bitmap.handle();
        ASSERT_NE(original, 0u);
        ASSERT_TRUE(clip.open());
        clip.empty();
        EXPECT_TRUE(clip.setData(bitmap));
        EXPECT_EQ(clip.queryClipboardDataBitmap().handle(), 0u);  // it does not read the clipboard
        OWinPS ps(*window);
        OBitmap failed(ps, OSize(40000, 2), 24);  // no bitmap
        ASSERT_EQ(failed.handle(), 0u);
        EXPECT_EQ(clip.setData(failed), 0u);
        clip.close();
    }
    BITMAPINFOHEADER gone{};
    ASSERT_FALSE(GpiQueryBitmapParameters(original, &gone));

    HAB hab = WinQueryAnchorBlock(window->handle());
    ASSERT_TRUE(WinOpenClipbrd(hab));
    auto held = static_cast<HBITMAP>(WinQueryClipbrdData(hab, CF_BITMAP));
    ASSERT_NE(held, 0u);
    EXPECT_NE(held, original);
    BITMAPINFOHEADER p{};
    EXPECT_TRUE(GpiQueryBitmapParameters(held, &p));
    EXPECT_EQ(p.cx, 2);
    EXPECT_EQ(p.cy, 2);
    EXPECT_EQ(p.cBitCount, 24);
    {
        OMemoryDC dc(*app);
        OMicroPS ps(dc);
        GpiCreateLogColorTable(ps.handle(), 0, LCOLF_RGB, 0, 0, nullptr);
        ASSERT_NE(GpiSetBitmap(ps.handle(), held), HBM_ERROR);
        for (LONG y = 0; y < 2; ++y)
            for (LONG x = 0; x < 2; ++x) {
                POINTL at{x, y};
                EXPECT_EQ(static_cast<ULONG>(GpiQueryPel(ps.handle(), &at)), pels[y][x]) << x << "," << y;
            }
        GpiSetBitmap(ps.handle(), 0);
    }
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
