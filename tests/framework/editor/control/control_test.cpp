// The complete editor: the frame reading its command line, the control's
// commands, the state line and the tool bar, the context menu, closing with
// the save question, the stored per-file settings and the DVI viewer.
#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "framework/editor/EditorRecords.h"
#include "framework/editor/OEditorClient.h"
#include "framework/editor/OEditorDialogSearch.h"
#include "framework/editor/OEditorFrame.h"
#include "framework/editor/OEditorPopupMenu.h"
#include "framework/editor/OEditorSpeedbar.h"
#include "framework/editor/OEditorStateLine.h"
#include "framework/services/OProfile.h"
#include "platform/api/automation.h"
#include "platform/api/clipboard.h"
#include "platform/api/ctl.h"
#include "platform/api/filedlg.h"
#include "platform/api/win.h"
#include "support/files.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class EditorControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinSetFileDlgLanguage(FDLANG_ENGLISH);
        // The program directory is the scratch directory: the viewer is
        // looked for there.
        program = dir / "zedit";
        programArg = program;
        char* args[] = {programArg.data()};
        app = std::make_unique<OApplication>(1, args);
        module = std::make_unique<OModule>(ZL_BIN_DIR "/zed044.dll");
        ASSERT_NE(module->handle(), 0u);
        WinOpenClipbrd(app->handle());
        WinEmptyClipbrd(app->handle());
        WinCloseClipbrd(app->handle());
    }
    void TearDown() override
    {
        frame.reset();
        idle();
        profile.reset();
        module.reset();
        app.reset();
        WinSetFileDlgLanguage(FDLANG_LOCALE);
    }

    // A frame started with these arguments (the program's name first).
    void start(std::vector<std::string> arguments, const OAttr& attributes = OAttr(0))
    {
        argStore = std::move(arguments);
        argStore.insert(argStore.begin(), program);
        argv.clear();
        for (std::string& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        frame = std::make_unique<OEditorFrame>(static_cast<int>(argStore.size()), argv.data(), 1, nullptr, app.get(),
                                               *module, attributes, profile.get());
        idle();
    }
    void idle() { ASSERT_TRUE(AutoWaitIdle(20000)); }
    OEditorControl& control() { return *frame->queryControl(); }
    OEditorClient& view() { return *control().queryClient(); }
    void command(USHORT id)
    {
        WinSendMsg(control().handle(), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (ULONG i = 0; i < view().edQueryLineCount(); ++i) {
            std::string s(static_cast<size_t>(view().edQueryLineLength(i)) + 1, '\0');
            view().edQueryLineText(i, static_cast<ULONG>(s.size()), s.data());
            s.pop_back();
            out.push_back(s);
        }
        return out;
    }
    std::string title()
    {
        char text[512] = {};
        WinQueryWindowText(frame->handle(), sizeof text, text);
        return text;
    }
    std::string field(ULONG id)
    {
        char text[64] = {};
        WinQueryWindowText(control().queryStateLine()->queryField(id)->handle(), sizeof text, text);
        return text;
    }
    std::string clipboard()
    {
        std::string out = "<none>";
        WinOpenClipbrd(app->handle());
        if (const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(app->handle(), CF_TEXT)))
            out = text;
        WinCloseClipbrd(app->handle());
        return out;
    }
    LONG cursorColumn()
    {
        OPoint p;
        view().edQueryCursorPos(&p);
        return p.x;
    }
    void type(const char* text)
    {
        ASSERT_TRUE(AutoTypeText(text));
        idle();
    }

    ScratchDir dir;
    std::string program;
    std::string programArg;
    std::vector<std::string> argStore;
    std::vector<char*> argv;
    std::unique_ptr<OApplication> app;
    std::unique_ptr<OModule> module;
    std::unique_ptr<OProfile> profile;
    std::unique_ptr<OEditorFrame> frame;
};

// Configurations are read in the order given (one that cannot be read is
// skipped), then the last argument is the document and the title shows it.
TEST_F(EditorControlTest, FrameReadsConfigurationsThenTheDocument)
{
    const std::string doc = dir / "a.tex";
    writeFile(doc, "\\section{A}\n% note\n");
    start({"-hilite=" + dir / "missing.cfg", "-hilite=" ZL_SOURCE_DIR "/tools/zedit/latex.cfg", doc});
    EXPECT_EQ(title(), doc);
    EXPECT_EQ(lines(), (std::vector<std::string>{"\\section{A}", "% note", ""}));
    EXPECT_EQ(control().editQueryNoname(), 0u);
    // The configuration coloured the lines: the comment has a state of its
    // own, unlike the plain text before the command.
    const SCRSEG* comment = view().queryScreenLine(1);
    ASSERT_NE(comment, nullptr);
    EXPECT_NE(comment->attributes[0], 0);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), view().handle());
}

// Ctrl+Space completes a LaTeX hot string through the control.
TEST_F(EditorControlTest, HotStringCompletesAnEnvironment)
{
    start({"-hilite=" ZL_SOURCE_DIR "/tools/zedit/latex.cfg"});
    type("\\begin{ite");
    ASSERT_TRUE(AutoTypeKey(VK_SPACE, ' ', KC_CTRL));
    idle();
    EXPECT_EQ(lines(), std::vector<std::string>{"\\begin{itemize}"});
}

// Without a document (no argument, or only switches) the editor is empty
// and unnamed: neither the program nor a switch is ever loaded.
TEST_F(EditorControlTest, NoDocumentMeansEmptyAndUnnamed)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"-044"},
                                                 std::vector<std::string>{""}}) {
        start(args);
        EXPECT_EQ(control().editQueryNoname(), 1u);
        EXPECT_EQ(lines(), std::vector<std::string>{""});
        EXPECT_EQ(title(), OEditor::UNNAMED);
        frame.reset();
    }
}

// The commands the menus and the keyboard send: select all, copy, clear,
// paste, cut, word moves; the state line follows the cursor and the marks.
TEST_F(EditorControlTest, CommandsAndTheStateLine)
{
    start({});
    EXPECT_EQ(field(OEditorStateLine::ID_POSITION), "1:1");
    EXPECT_EQ(field(OEditorStateLine::ID_INSERT), "Insert");
    EXPECT_EQ(field(OEditorStateLine::ID_BLOCK), "Stream");
    EXPECT_EQ(field(OEditorStateLine::ID_MODIFIED), "");
    type("one two\r");
    type("three");
    EXPECT_EQ(field(OEditorStateLine::ID_POSITION), "2:6");
    EXPECT_NE(field(OEditorStateLine::ID_MODIFIED), "");

    command(OEditorControl::CMD_SELECT_ALL);
    command(OEditorControl::CMD_COPY);
    EXPECT_EQ(clipboard(), "one two\r\nthree");
    command(OEditorControl::CMD_CLEAR);
    EXPECT_EQ(lines(), std::vector<std::string>{""});
    command(OEditorControl::CMD_PASTE);
    EXPECT_EQ(lines(), (std::vector<std::string>{"one two", "three"}));

    view().edSetCursorPos(7, 0);
    command(OEditorControl::CMD_WORD_LEFT);
    EXPECT_EQ(cursorColumn(), 4);
    command(OEditorControl::CMD_WORD_RIGHT);
    EXPECT_EQ(cursorColumn(), 7);

    // Ctrl+X from the keyboard reaches the control through the view.
    view().edSetCursorPos(0, 1);
    view().edSetStartMark();
    view().edSetCursorPos(5, 1);
    view().edSetEndMark();
    ASSERT_TRUE(AutoTypeKey(0, 'x', KC_CTRL));
    idle();
    EXPECT_EQ(clipboard(), "three");
    EXPECT_EQ(lines(), (std::vector<std::string>{"one two", ""}));
}

// The context menu: with nothing marked, nothing changed and an empty
// clipboard, paste, clear, copy, cut and save are disabled; a marked block
// and a change enable them.
TEST_F(EditorControlTest, PopupMenuFollowsMarkingModifiedAndClipboard)
{
    start({});
    OEditorPopupMenu* menu = view().queryPopupMenu();
    ASSERT_NE(menu, nullptr);
    auto enabled = [&](USHORT item) {
        return (LONGFROMMR(WinSendMsg(menu->handle(), MM_QUERYITEMATTR, MPFROM2SHORT(item, TRUE),
                                      MPFROMSHORT(MIA_DISABLED))) &
                MIA_DISABLED) == 0;
    };
    menu->evOpen();
    for (USHORT item = 1; item <= 5; ++item)
        EXPECT_FALSE(enabled(item)) << item;
    type("abc");
    view().edSelectAll();
    command(OEditorControl::CMD_COPY);
    menu->evOpen();
    for (USHORT item = 1; item <= 5; ++item)
        EXPECT_TRUE(enabled(item)) << item;
}

// The font spins step as the tool bar does: the proportional font has no
// size 8, so choosing it at size 8 gives size 10; the view gets each font.
TEST_F(EditorControlTest, FontSpinsStepAndSetTheViewsFont)
{
    start({});
    OEditorSpeedbar& bar = *control().querySpeedbar();
    auto arrow = [&](OSpin* spin, USHORT code) {
        WinSendMsg(bar.handle(), WM_CONTROL, MPFROM2SHORT(spin->queryId(), code), MPFROMHWND(spin->handle()));
        idle();
    };
    auto shown = [](OSpin* spin) {
        char text[40] = {};
        spin->queryValue(sizeof text, text);
        return std::string(text);
    };
    EXPECT_STREQ(view().queryFont(), "8.Courier");
    arrow(bar.querySizeSpin(), SPBN_UPARROW);
    EXPECT_STREQ(view().queryFont(), "10.Courier");
    arrow(bar.querySizeSpin(), SPBN_DOWNARROW);
    arrow(bar.querySizeSpin(), SPBN_DOWNARROW);
    EXPECT_STREQ(view().queryFont(), "12.Courier");
    arrow(bar.querySizeSpin(), SPBN_UPARROW);
    EXPECT_STREQ(view().queryFont(), "8.Courier");
    arrow(bar.queryNameSpin(), SPBN_UPARROW);
    EXPECT_STREQ(view().queryFont(), "10.System Proportional");
    EXPECT_EQ(shown(bar.queryNameSpin()), "System Proportional");
    EXPECT_EQ(shown(bar.querySizeSpin()), "10");
    arrow(bar.querySizeSpin(), SPBN_DOWNARROW);
    EXPECT_STREQ(view().queryFont(), "12.System Proportional");

    EXPECT_EQ(bar.setFontNameSizeIndex(2, 0), 0u);
    EXPECT_EQ(bar.setFontNameSizeIndex(0, 1), 0u);
    EXPECT_EQ(bar.setFontNameSizeIndex(0, 2), 1u);
    SHORT name = -1, size = -1;
    bar.queryFontNameSizeIndex(&name, &size);
    EXPECT_EQ(name, 0);
    EXPECT_EQ(size, 2);
    EXPECT_STREQ(view().queryFont(), "10.Courier");
}

// The search dialog is made once, shown beside the editor, and dismissed
// when the editor closes.
TEST_F(EditorControlTest, SearchDialogIsMadeOnceAndShown)
{
    start({});
    EXPECT_EQ(control().querySearchDialog(), nullptr);
    command(OEditorControl::CMD_SEARCH);
    OEditorDialogSearch* dialog = control().querySearchDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->dismissDialog(OEditorDialogSearch::ID_CLOSE);
    EXPECT_FALSE(dialog->isVisible());
    command(OEditorControl::CMD_SEARCH);
    EXPECT_EQ(control().querySearchDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(control().evClose(), 1u);
    EXPECT_FALSE(dialog->isVisible());
}

// Closing a changed document asks; Yes saves. When that save is cancelled
// (an unnamed document, the file dialog left with Esc) the close is
// abandoned and the text stays; No closes without saving.
TEST_F(EditorControlTest, CloseQuestionSavesOrKeepsTheDocument)
{
    const std::string doc = dir / "a.tex";
    writeFile(doc, "old\n");
    start({doc});
    type("new ");
    ASSERT_TRUE(AutoTypeKey(VK_NEWLINE, '\r', 0));  // Yes
    EXPECT_EQ(control().evClose(), 1u);
    EXPECT_EQ(readFile(doc), "new old\n");
    frame.reset();

    start({});
    type("unsaved");
    ASSERT_TRUE(AutoTypeKey(VK_NEWLINE, '\r', 0));  // Yes
    ASSERT_TRUE(AutoTypeKey(VK_ESC, 0, 0));         // the file dialog: cancel
    EXPECT_EQ(control().evClose(), 0u);
    EXPECT_EQ(lines(), std::vector<std::string>{"unsaved"});
    EXPECT_EQ(view().edQueryModified(), 1u);

    ASSERT_TRUE(AutoTypeKey(VK_TAB, 0, 0));         // to No
    ASSERT_TRUE(AutoTypeKey(VK_NEWLINE, '\r', 0));
    EXPECT_EQ(control().evClose(), 1u);
}

// An embedded editor stores its settings (360 bytes) and the frame's
// position (48 bytes) under keys made from the file name and tells its
// notify window; the next editor for that file takes them back.
TEST_F(EditorControlTest, EmbeddedEditorStoresAndRestoresItsSettings)
{
    profile = std::make_unique<OProfile>("zedit", (dir / "zedit.ini").c_str());
    ASSERT_NE(profile->queryHandle(), 0u);
    const std::string doc = dir / "b.tex";
    writeFile(doc, "text\n");
    OFrame notify(7, nullptr, "notify", OFrame::FRAME_TITLEBAR);
    start({doc}, OEditorControl::embedded);
    control().setNotifyWindow(&notify);
    control().editSetWrap(1, 40);
    control().querySpeedbar()->setFontNameSizeIndex(1, 4);
    WinSetWindowPos(frame->handle(), 0, 30, 40, 500, 300, SWP_MOVE | SWP_SIZE);
    EXPECT_EQ(control().evClose(), 0u);

    std::string key, positionKey;
    ASSERT_TRUE(editorrecords::settingsKey(doc.c_str(), &key));
    ASSERT_TRUE(editorrecords::positionKey(doc.c_str(), &positionKey));
    unsigned char data[512];
    ULONG size = sizeof data;
    ASSERT_TRUE(profile->queryProfileData(key.c_str(), data, &size));
    EXPECT_EQ(size, editorrecords::SETTINGS_SIZE);
    size = sizeof data;
    ASSERT_TRUE(profile->queryProfileData(positionKey.c_str(), data, &size));
    EXPECT_EQ(size, editorrecords::POSITION_SIZE);
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(app->handle(), &q, notify.handle(), OEditorControl::UM_EDITOR_CLOSED,
                           OEditorControl::UM_EDITOR_CLOSED, PM_REMOVE));
    EXPECT_EQ(q.msg, 4197u);
    EXPECT_EQ(HWNDFROMMP(q.mp1), frame->handle());
    frame.reset();

    start({doc}, OEditorControl::embedded);
    ULONG atEdge = 9, atColumn = 9;
    LONG column = 0;
    control().editQueryWrap(&atEdge, &atColumn, &column);
    EXPECT_EQ(atColumn, 1u);
    EXPECT_EQ(column, 40);
    EXPECT_STREQ(view().queryFont(), "12.System Proportional");
    SWP swp;
    WinQueryWindowPos(frame->handle(), &swp);
    EXPECT_EQ(swp.x, 30);
    EXPECT_EQ(swp.y, 40);
    EXPECT_EQ(swp.cx, 500);
    EXPECT_EQ(swp.cy, 300);
}

// Command 7 starts dvi.exe from the program directory with the document's
// name, ".tex" (in any case) replaced by ".dvi", as one argument; other
// names start nothing.
TEST_F(EditorControlTest, ViewOutputStartsTheViewerWithTheDviName)
{
    const std::string record = dir / "viewer-argument";
    writeFile(dir / "dvi.exe", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + "'\n");
    ASSERT_EQ(chmod((dir / "dvi.exe").c_str(), 0755), 0);
    const std::string doc = dir / "My Paper.TEX";
    writeFile(doc, "x\n");
    start({doc});
    command(OEditorControl::CMD_VIEW_OUTPUT);
    std::string seen;
    EXPECT_TRUE(testing_support::waitUntil([&] { return (seen = readFile(record)).find('|') != std::string::npos; }));
    EXPECT_EQ(seen, "1|" + dir / "My Paper.dvi");
    frame.reset();

    writeFile(dir / "a.txt", "x\n");
    start({dir / "a.txt"});
    EXPECT_FALSE(control().viewOutput());
}

} // namespace
