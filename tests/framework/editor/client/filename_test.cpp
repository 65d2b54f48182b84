// The view's side of saving under a new name: the file dialog it is given,
// ".tex" for a name without an extension, a cancelled dialog, an existing
// file, and the name in the frame's title.
#include "viewtest.h"

#include "framework/services/OFileDialog.h"
#include "platform/api/filedlg.h"
#include "tests/support/files.h"

using namespace viewtest;

namespace {

class ViewFileNameTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        WinSetFileDlgLanguage(FDLANG_ENGLISH);
    }
    void TearDown() override
    {
        view.reset();
        dialog.reset();
        control.reset();
        WinSetFileDlgLanguage(FDLANG_LOCALE);
        ViewTest::TearDown();
    }
    // frame - control - view, as the editor control builds them.
    void openInControl(const std::string& text)
    {
        frame = std::make_unique<OFrame>(1, nullptr, "frame", OFrame::FRAME_TITLEBAR);
        control = std::make_unique<OClientWindow>(FID_CLIENT, frame.get());
        view = std::make_unique<OEditorClient>(FID_CLIENT, control.get(), nullptr, nullptr, *module, &globals);
        WinSetWindowPos(frame->handle(), HWND_TOP, 10, 10, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        control->setSize(OSize(380, 260));
        view->setSize(OSize(380, 260));
        view->show();
        control->show();
        view->setFocus();
        view->edPasteBlock(text.c_str());
        dialog = std::make_unique<OFileDialog>(0, nullptr, view.get());
        view->setFileDialog(dialog.get());
        idle();
    }
    std::string title() const
    {
        char text[300] = {};
        WinQueryWindowText(frame->handle(), sizeof text, text);
        return text;
    }
    std::unique_ptr<OClientWindow> control;
    std::unique_ptr<OFileDialog> dialog;
};

} // namespace

// The name typed into the dialog, with ".tex" added, becomes the document's
// name and the frame's title; the file holds the text.
TEST_F(ViewFileNameTest, SaveAsThroughTheDialog)
{
    ScratchDir dir;
    openInControl("first\r\nsecond");
    ASSERT_TRUE(AutoTypeText((dir / "letter\r").c_str()));
    EXPECT_EQ(view->edSaveAs(), 0u);
    idle();
    EXPECT_EQ(readFile(dir / "letter.tex"), "first\nsecond");
    EXPECT_EQ(title(), dir / "letter.tex");
    EXPECT_EQ(view->edQueryModified(), 0u);

    // A name with an extension keeps it.
    ASSERT_TRUE(AutoTypeText((dir / "notes.txt\r").c_str()));
    EXPECT_EQ(view->edSaveAs(), 0u);
    idle();
    EXPECT_TRUE(exists(dir / "notes.txt"));
    EXPECT_FALSE(exists(dir / "notes.txt.tex"));
}

// Esc in the dialog cancels: nothing is written and the name stays.
TEST_F(ViewFileNameTest, CancelledDialog)
{
    openInControl("text");
    ASSERT_TRUE(AutoTypeKey(VK_ESC, 0, 0));
    EXPECT_EQ(view->edSaveAs(), OEditor::EDFILE_ANSWER_CANCEL);
    idle();
    char name[OEditor::FILENAME_SIZE] = {};
    view->edQueryFilename(sizeof name, name);
    EXPECT_STREQ(name, OEditor::UNNAMED);
    EXPECT_EQ(view->edQueryModified(), 1u);
}

// An existing file: the warning box's Yes overwrites it.
TEST_F(ViewFileNameTest, ExistingFileIsReplacedOnYes)
{
    ScratchDir dir;
    writeFile(dir / "old.tex", "old");
    openInControl("new");
    ASSERT_TRUE(AutoTypeText((dir / "old.tex\r").c_str()));
    ASSERT_TRUE(AutoTypeKey(VK_NEWLINE, '\r', 0));  // Yes is the box's first button
    EXPECT_EQ(view->edSaveAs(), 0u);
    idle();
    EXPECT_EQ(readFile(dir / "old.tex"), "new");
}
