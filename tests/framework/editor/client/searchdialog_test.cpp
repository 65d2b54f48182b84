// The search and replace dialog driving the view's document: search in both
// directions, replace only the match still marked, replace all, and the
// warnings when there is nothing to do.
#include "viewtest.h"

#include "framework/editor/OEditorDialogSearch.h"
#include "platform/api/ctl.h"

using namespace viewtest;

namespace {

class SearchDialogTest : public ViewTest {
protected:
    void openDialog(const std::string& text)
    {
        open(300, 200, text);
        dialog = std::make_unique<OEditorDialogSearch>(OEditorDialogSearch::DIALOG_ID, nullptr, view.get(), *module,
                                                       &globals);
        ASSERT_NE(dialog->handle(), 0u);
        dialog->displayDialog(0);
    }
    void TearDown() override
    {
        dialog.reset();
        ViewTest::TearDown();
    }
    void setText(USHORT id, const char* text) { WinSetWindowText(WinWindowFromID(dialog->handle(), id), text); }
    void check(USHORT id) { WinSendMsg(WinWindowFromID(dialog->handle(), id), BM_SETCHECK, MPFROMSHORT(1), nullptr); }
    void press(USHORT id)
    {
        WinSendMsg(dialog->handle(), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    }
    // Presses the button while a warning box is expected: Enter, typed
    // beforehand, closes it.
    void pressAnsweringWarning(USHORT id)
    {
        ASSERT_TRUE(AutoTypeKey(VK_NEWLINE, '\r', 0));
        press(id);
        idle();
    }
    std::unique_ptr<OEditorDialogSearch> dialog;
};

} // namespace

// Search forwards twice, then backwards; replace replaces the marked match.
TEST_F(SearchDialogTest, SearchAndReplace)
{
    openDialog("ab ab\r\nxab");
    setText(OEditorDialogSearch::ID_SEARCH_TEXT, "ab");
    setText(OEditorDialogSearch::ID_REPLACE_TEXT, "XYZ");
    press(OEditorDialogSearch::ID_SEARCH);
    press(OEditorDialogSearch::ID_SEARCH);
    EXPECT_EQ(cursorPos().x, 5);
    EXPECT_TRUE(dialog->queryFound());
    press(OEditorDialogSearch::ID_REPLACE);
    EXPECT_EQ(lines(), (std::vector<std::string>{"ab XYZ", "xab"}));
    EXPECT_FALSE(dialog->queryFound());
    check(OEditorDialogSearch::ID_BACKWARDS);
    press(OEditorDialogSearch::ID_SEARCH);
    EXPECT_EQ(cursorPos().x, 0);
    EXPECT_EQ(cursorPos().y, 0);
    press(OEditorDialogSearch::ID_REPLACE);
    EXPECT_EQ(lines(), (std::vector<std::string>{"XYZ XYZ", "xab"}));
}

// Replace all, case-sensitive from the start; a search without a match and
// a replace without a search warn and change nothing.
TEST_F(SearchDialogTest, ReplaceAllAndWarnings)
{
    openDialog("Ab ab\r\nab");
    setText(OEditorDialogSearch::ID_SEARCH_TEXT, "ab");
    setText(OEditorDialogSearch::ID_REPLACE_TEXT, "-");
    check(OEditorDialogSearch::ID_CASE_SENSITIVE);
    check(OEditorDialogSearch::ID_FROM_START);
    view->edSetCursorPos(0, 1);
    press(OEditorDialogSearch::ID_REPLACE_ALL);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Ab -", "-"}));

    pressAnsweringWarning(OEditorDialogSearch::ID_REPLACE);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Ab -", "-"}));
    setText(OEditorDialogSearch::ID_SEARCH_TEXT, "zz");
    pressAnsweringWarning(OEditorDialogSearch::ID_SEARCH);
    EXPECT_FALSE(dialog->queryFound());
    pressAnsweringWarning(OEditorDialogSearch::ID_REPLACE);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Ab -", "-"}));
}

// After a search, a marking the user changed is not replaced.
TEST_F(SearchDialogTest, ReplaceNeedsTheMatchStillMarked)
{
    openDialog("one two one");
    setText(OEditorDialogSearch::ID_SEARCH_TEXT, "two");
    setText(OEditorDialogSearch::ID_REPLACE_TEXT, "2");
    press(OEditorDialogSearch::ID_SEARCH);
    ASSERT_TRUE(dialog->queryFound());
    view->edSetCursorPos(11, 0);
    view->edSetEndMark();  // the marking now reaches to the end
    pressAnsweringWarning(OEditorDialogSearch::ID_REPLACE);
    EXPECT_EQ(line(0), "one two one");
}

// Close, and Esc (a command from no button), hide the dialog.
TEST_F(SearchDialogTest, CloseHidesTheDialog)
{
    openDialog("x");
    EXPECT_TRUE(dialog->isVisible());
    press(OEditorDialogSearch::ID_CLOSE);
    EXPECT_FALSE(dialog->isVisible());
    dialog->displayDialog(0);
    EXPECT_TRUE(dialog->isVisible());
    WinSendMsg(dialog->handle(), WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    EXPECT_FALSE(dialog->isVisible());
}
