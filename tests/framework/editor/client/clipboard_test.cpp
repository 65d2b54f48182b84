// The view and the shared clipboard: copy and cut put the block's text there
// (the clipboard keeps its own copy), paste takes it back, and the context
// menu offers paste only while the clipboard holds text.
#include "viewtest.h"

#include "framework/editor/OEditorPopupMenu.h"
#include "platform/api/clipboard.h"
#include "platform/api/ctl.h"

using namespace viewtest;

namespace {

class ViewClipboardTest : public ViewTest {
protected:
    // The clipboard's text, "<none>" without any.
    std::string clipboard()
    {
        HAB hab = app->handle();
        WinOpenClipbrd(hab);
        const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
        std::string copy = text ? text : "<none>";
        WinCloseClipbrd(hab);
        return copy;
    }
    void setClipboard(const char* text)
    {
        HAB hab = app->handle();
        WinOpenClipbrd(hab);
        WinEmptyClipbrd(hab);
        if (text)
            WinSetClipbrdData(hab, reinterpret_cast<ULONG_PTR>(text), CF_TEXT, CFI_POINTER);
        WinCloseClipbrd(hab);
    }
    void mark(LONG x0, LONG y0, LONG x1, LONG y1)
    {
        view->edSetCursorPos(static_cast<ULONG>(x0), static_cast<ULONG>(y0));
        view->edSetStartMark();
        view->edSetCursorPos(static_cast<ULONG>(x1), static_cast<ULONG>(y1));
        view->edSetEndMark();
    }
};

} // namespace

// Copy a stream block across three lines, cut it, paste it back elsewhere;
// what shows afterwards is the document's text.
TEST_F(ViewClipboardTest, CopyCutAndPaste)
{
    open(300, 200, "abcdef\r\nghijkl\r\nmnopqr");
    mark(2, 0, 3, 2);
    EXPECT_EQ(view->edCopyBlockClipbrd(), 1u);
    EXPECT_TRUE(view->queryClipboardTookText());
    EXPECT_EQ(clipboard(), "cdef\r\nghijkl\r\nmno");
    mark(1, 1, 4, 1);
    view->edCutBlock();
    EXPECT_EQ(lines(), (std::vector<std::string>{"abcdef", "gkl", "mnopqr"}));
    EXPECT_EQ(clipboard(), "hij");

    view->edSetCursorPos(6, 2);
    view->edPasteBlockClipbrd();
    EXPECT_EQ(lines(), (std::vector<std::string>{"abcdef", "gkl", "mnopqrhij"}));
    setClipboard("1\r\n2");
    view->edSetCursorPos(0, 0);
    view->edPasteBlockClipbrd();
    EXPECT_EQ(lines(), (std::vector<std::string>{"1", "2abcdef", "gkl", "mnopqrhij"}));
    idle();
    EXPECT_EQ(inkColour(3, 8, {rgb(OColor::BLACK)}), rgb(OColor::BLACK));

    // With an empty clipboard, paste only removes a marked block.
    setClipboard(nullptr);
    mark(0, 1, 1, 1);
    view->edPasteBlockClipbrd();
    EXPECT_EQ(line(1), "abcdef");
}

// The context menu's paste follows the clipboard.
TEST_F(ViewClipboardTest, PasteItemFollowsTheClipboard)
{
    open(300, 200, "abc");
    OEditorPopupMenu* menu = view->queryPopupMenu();
    auto pasteEnabled = [&] {
        return (LONGFROMMR(WinSendMsg(menu->handle(), MM_QUERYITEMATTR, MPFROM2SHORT(1, TRUE),
                                      MPFROMSHORT(MIA_DISABLED))) &
                MIA_DISABLED) == 0;
    };
    menu->evOpen();
    EXPECT_FALSE(pasteEnabled());
    setClipboard("x");
    menu->evOpen();
    EXPECT_TRUE(pasteEnabled());
}
