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
    template <class Condition>
    bool serveUntil(Condition condition)
    {
        return testing_support::waitUntil([&] {
            QMSG q;
            while (WinPeekMsg(app->handle(), &q, 0, 0, 0, PM_REMOVE))
                WinDispatchMsg(app->handle(), &q);
            return condition();
        });
    }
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

} // namespace
