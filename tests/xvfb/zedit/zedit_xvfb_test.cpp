// zedit on the native display, on an X server of the test's own, used as a
// user would with xdotool: it types, marks with the mouse and copies to the
// host's clipboard (read back with xclip), searches and replaces with the
// dialog, saves, and asks before closing a changed document. Where to click
// comes from the same editor built headless in this process. Skips when no
// X server can be started.
#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "framework/editor/OEditorClient.h"
#include "framework/editor/OEditorDialogSearch.h"
#include "framework/editor/OEditorFrame.h"
#include "platform/api/automation.h"
#include "platform/api/win.h"
#include "support/files.h"
#include "support/wait.h"
#include "support/windowoffset.h"
#include "support/xserver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::centreOf;
using testing_support::Geometry;
using testing_support::geometryOf;
using testing_support::Offset;
using testing_support::offsetOf;
using testing_support::runProgram;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
const char* const kText = "\\documentclass{article}\n% a comment\nfoo bar\n\\begin{document}\n"
                          "Euler: $e^{i\\pi} + 1 = 0$ \\[ \\sum_{k=1}^n k = \\frac{n(n+1)}{2} \\]\n"
                          "\\end{document}\n";

// Where the parts of the editor and of its search dialog are.
struct Layout {
    std::map<std::string, Offset> editor;
    std::map<std::string, Offset> dialog;
};

std::vector<std::string> zeditArguments(const std::string& doc)
{
    return {"-044", "-hilite=" ZL_BIN_DIR "/latex.cfg", doc};
}

bool measureEditor(const std::string& doc, Layout& layout)
{
    std::string program = ZL_BIN_DIR "/zedit";
    std::vector<std::string> args = zeditArguments(doc);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    OApplication app(static_cast<int>(args.size()), argv.data());
    OModule module(ZL_BIN_DIR "/zed044.dll");
    if (!module.handle())
        return false;
    OEditorFrame frame(static_cast<int>(args.size()), argv.data(), 1, nullptr, &app, module, OAttr(0), nullptr);
    AutoWaitIdle(20000);
    OEditorClient& view = *frame.queryControl()->queryClient();
    // Just right of a column's left edge, in the middle of its line.
    auto cell = [&](LONG line, LONG column) {
        const LONG x = static_cast<LONG>(view.columnX(line, column)) + 1;
        const LONG y = static_cast<LONG>(view.lineBottom(line)) + view.queryLineHeight() / 2;
        return offsetOf(frame.handle(), view.handle(), x, y);
    };
    layout.editor["line 0"] = cell(0, 0);
    layout.editor["line 2"] = cell(2, 0);
    layout.editor["line 2 column 3"] = cell(2, 3);
    WinSendMsg(frame.queryControl()->handle(), WM_COMMAND, MPFROMSHORT(OEditorControl::CMD_SEARCH),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    AutoWaitIdle(20000);
    OEditorDialogSearch* dialog = frame.queryControl()->querySearchDialog();
    if (!dialog || !dialog->handle())
        return false;
    const HWND d = dialog->handle();
    layout.dialog["search text"] = centreOf(d, WinWindowFromID(d, OEditorDialogSearch::ID_SEARCH_TEXT));
    layout.dialog["replacement"] = centreOf(d, WinWindowFromID(d, OEditorDialogSearch::ID_REPLACE_TEXT));
    layout.dialog["search"] = centreOf(d, WinWindowFromID(d, OEditorDialogSearch::ID_SEARCH));
    layout.dialog["replace"] = centreOf(d, WinWindowFromID(d, OEditorDialogSearch::ID_REPLACE));
    layout.dialog["close"] = centreOf(d, WinWindowFromID(d, OEditorDialogSearch::ID_CLOSE));
    return true;
}

std::string hostClipboard()
{
    std::string text;
    if (runProgram("xclip", {"-o", "-selection", "clipboard"}, &text) != 0)
        return "<none>";
    return text;
}

// The first visible window whose name is exactly `name`.
bool findWindow(const std::string& name, std::string* window)
{
    std::string found;
    if (runProgram("timeout", {"60", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + name + "$"},
                   &found) != 0)
        return false;
    *window = found.substr(0, found.find('\n'));
    return !window->empty();
}

class ZeditOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.start(kScreenWidth, kScreenHeight))
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        doc_ = dir_ / "doc.tex";
        writeFile(doc_, kText);
        ASSERT_TRUE(measureEditor(doc_, layout_));
        // SDL's D-Bus connection is never freed: no leak of ours.
        const std::string suppressions = dir_ / "lsan.supp";
        writeFile(suppressions, "leak:libdbus-1.so\n");
        ASSERT_TRUE(zedit_.start(ZL_BIN_DIR "/zedit", zeditArguments(doc_),
                                 {"ZL_DISPLAY=native", "DISPLAY=" + server_.display(),
                                  "XDG_CONFIG_HOME=" + dir_ / "config", "LSAN_OPTIONS=suppressions=" + suppressions}));
        ASSERT_TRUE(findWindow(doc_, &editorWindow_));
        ASSERT_TRUE(geometryOf(editorWindow_, editor_));
    }

    void TearDown() override
    {
        zedit_.stop();
        server_.stop();
    }

    // xdotool: moves to a point of a window placed at `g`, then the rest.
    int at(const Geometry& g, const Offset& o, std::vector<std::string> then)
    {
        std::vector<std::string> args{"mousemove", "--sync", std::to_string(g.x + o.dx), std::to_string(g.y + o.dy)};
        args.insert(args.end(), then.begin(), then.end());
        return runProgram("xdotool", args);
    }
    int inEditor(const char* part, std::vector<std::string> then) { return at(editor_, layout_.editor.at(part), then); }
    int key(std::vector<std::string> keys)
    {
        keys.insert(keys.begin(), "key");
        return runProgram("xdotool", keys);
    }
    int type(const std::string& text) { return runProgram("xdotool", {"type", "--delay", "20", text}); }

    ScratchDir dir_;
    std::string doc_;
    testing_support::XServer server_;
    testing_support::RunningProgram zedit_;
    Layout layout_;
    std::string editorWindow_;
    Geometry editor_;
};

TEST_F(ZeditOnX, TypesMarksCopiesReplacesSavesAndAsksBeforeClosing)
{
    // Type at the start of the third line.
    ASSERT_EQ(inEditor("line 2", {"click", "1"}), 0);
    ASSERT_EQ(type("new "), 0);

    // Mark "new" with the mouse and copy it to the host's clipboard.
    ASSERT_EQ(inEditor("line 2", {"mousedown", "1"}), 0);
    ASSERT_EQ(inEditor("line 2 column 3", {"mouseup", "1"}), 0);
    ASSERT_EQ(key({"ctrl+Insert"}), 0);
    std::string seen;
    EXPECT_TRUE(testing_support::waitUntil([&] { return (seen = hostClipboard()) == "new"; })) << seen;

    // Search for "bar" and replace it with the dialog.
    ASSERT_EQ(key({"ctrl+f"}), 0);
    std::string dialogWindow;
    ASSERT_TRUE(findWindow("Find and Replace", &dialogWindow));
    Geometry dialog;
    ASSERT_TRUE(geometryOf(dialogWindow, dialog));
    ASSERT_EQ(at(dialog, layout_.dialog.at("search text"), {"click", "1"}), 0);
    ASSERT_EQ(type("bar"), 0);
    ASSERT_EQ(at(dialog, layout_.dialog.at("replacement"), {"click", "1"}), 0);
    ASSERT_EQ(type("baz"), 0);
    ASSERT_EQ(at(dialog, layout_.dialog.at("search"), {"click", "1"}), 0);
    ASSERT_EQ(at(dialog, layout_.dialog.at("replace"), {"click", "1"}), 0);
    ASSERT_EQ(at(dialog, layout_.dialog.at("close"), {"click", "1"}), 0);

    // Back in the text: save with Ctrl+S. The file has exactly the bytes
    // expected: the line ends kept, the changes in.
    ASSERT_EQ(inEditor("line 0", {"click", "1"}), 0);
    ASSERT_EQ(key({"ctrl+s"}), 0);
    std::string expected = kText;
    expected.replace(expected.find("foo bar"), 7, "new foo baz");
    EXPECT_TRUE(testing_support::waitUntil([&] { return (seen = readFile(doc_)) == expected; })) << seen;

    // The editor as it is now, for the README.
    const std::string shot = std::string(ZL_BUILD_DIR) + "/tests/xvfb-zedit.png";
    EXPECT_EQ(runProgram(ZL_BIN_DIR "/xshot", {shot, editorWindow_}), 0);

    // A change, then Close from the context menu: the question comes; No
    // ends the program and leaves the file as saved.
    ASSERT_EQ(type("x"), 0);
    ASSERT_EQ(inEditor("line 2", {"click", "3"}), 0);
    ASSERT_EQ(key({"o"}), 0);
    std::string question;
    ASSERT_TRUE(findWindow("Editor", &question));
    ASSERT_EQ(key({"Tab", "Return"}), 0);
    EXPECT_EQ(zedit_.wait(), 0);
    EXPECT_EQ(readFile(doc_), expected);
}

} // namespace
