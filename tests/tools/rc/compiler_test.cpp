/*
 * Tests the zrc resource compiler. The CompiledSample fixture loads, once per suite, the module
 * the build compiled from sample.rc and reads its strings, messages, menu, dialog and images back
 * through the loader functions. The other tests call zrc::compileText on inline scripts, with
 * kDataDir as the directory image names are resolved against, and one test runs the built tool on
 * the command line. The helpers word and text build the byte forms that presentation parameter
 * values are compared with.
 */
#include "platform/api/dos.h"
#include "platform/api/win.h"
#include "platform/kernel/module.h"
#include "platform/kernel/modulefile.h"
#include "support/runtool.h"
#include "tools/rc/compiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Image names in scripts are resolved against this directory, so the expected image error messages
// carry this path joined with "/".
const std::string kDataDir = ZL_SOURCE_DIR "/tests/tools/rc/data";

using resmod::MenuItem;
using resmod::WindowTemplate;

// The sample script, compiled by the build through zl_add_resource_module.
class CompiledSample : public ::testing::Test {
protected:
    // Runs once for all tests of the suite; the module handle is shared through the static member
    // and freed after the last test.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(DosLoadModule(nullptr, 0, ZL_BIN_DIR "/zltest.dll", &module), NO_ERROR);
    }
    static void TearDownTestSuite() { DosFreeModule(module); }

    static HMODULE module;
};

HMODULE CompiledSample::module = 0;

// Lays out a value as four bytes, lowest first: 0x00FF8000 gives 00 80 FF 00, and ULONG(-2) gives
// FE FF FF FF.
std::vector<BYTE> word(ULONG v)
{
    return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}

// Keeps the terminating zero, so "ab" gives the three bytes 'a', 'b', 0, which is how text
// presentation parameters are expected to be stored.
std::vector<BYTE> text(const char* s)
{
    return std::vector<BYTE>(s, s + std::strlen(s) + 1);
}

using testing_support::readFile;

// Runs zrc with the given arguments; its standard error goes to `errors`.
int runZrc(const std::vector<std::string>& args, std::string& errors)
{
    // The tool runs with the test temporary directory as its working directory.
    return testing_support::runTool(ZRC_PATH, args, ::testing::TempDir(), errors);
}

} // namespace

// Strings and messages have separate id spaces: id 3 is both the string of three umlaut bytes and
// the message "Warnung".
TEST_F(CompiledSample, TextsAreStoredInCodePage850)
{
    char buffer[64];
    struct Case {
        ULONG id;
        bool message;
        const char* bytes;
    } cases[] = {
        {1, false, "Formate f\x81r Vordax"},
        {2, false, "Hilfe zu \"Formate\""},
        {3, false, "\x84\x8E\xE1"},  // äÄß
        {3, true, "Warnung"},
        {5, true, "Das Format %s gibt es schon.\nErsetzen?"},
    };
    for (const Case& c : cases) {
        LONG n = c.message ? WinLoadMessage(0, module, c.id, sizeof buffer, buffer)
                           : WinLoadString(0, module, c.id, sizeof buffer, buffer);
        // The length returned by the loader builds the string, so the compare checks exactly the
        // stored bytes and not the buffer's rest.
        EXPECT_EQ(std::string(buffer, n), c.bytes) << c.id;
    }
}

TEST_F(CompiledSample, MenuKeepsNestingStylesAndAttributes)
{
    auto menu = resmod::findMenu(module, 1);
    ASSERT_NE(menu, nullptr);
    // Submenu items carry their own items, nested as in the script. The text keeps the '~'
    // mnemonic mark and the tab before the accelerator, and Ü and ß are stored as code page 850
    // bytes.
    std::vector<MenuItem> expected = {
        {0x10, 0, 100, "~Datei",
         {
             {0x1, 0, 101, "~Ende\tF3", {}},
             {0x4, 0, 0, "", {}},
             {0x410, 0, 110, "~Ansicht", {{0x1, 0x2000, 111, "~Gro\xE1", {}}}},
         }},
        {0x1, 0x6000, 131, "\x9A~ber...", {}},
    };
    EXPECT_EQ(menu->items, expected);
}

TEST_F(CompiledSample, DialogHoldsFrameAndControlsInOrder)
{
    auto dialog = resmod::findDialog(module, 100);
    ASSERT_NE(dialog, nullptr);
    // The frame's font is a presentation parameter whose value is "8.Helv" with its terminating
    // zero.
    WindowTemplate frame{"#1", "Formaterstellung", 0x80000010, 0x3, 100, 0, 0, 300, 180,
                         {{PP_FONTNAMESIZE, text("8.Helv")}}};
    EXPECT_EQ(dialog->frame, frame);
    // Controls are expected in script order. The text control without an id gets 0xFFFF, a class
    // given by name keeps it as written, and parameter 99 is kept as an arbitrary id with its text
    // value.
    std::vector<WindowTemplate> controls = {
        {"#7", "", 0x80020008, 0, 403, 5, 40, 290, 135, {}},
        {"#3", "~Start", 0x80020400, 0, 404, 5, 5, 50, 14, {}},
        {"#3", "Schlie~\xE1" "en", 0x80020000, 0, 405, 60, 5, 50, 14, {}},
        {"#6", "latex", 0x8002000C, 0, 416, 120, 24, 80, 10, {{PP_BACKGROUNDCOLORINDEX, word(ULONG(-2))}}},
        {"#3", "language.dat", 0x00020002, 0, 422, 210, 24, 80, 10, {}},  // hidden: no WS_VISIBLE
        {"#5", "Name:", 0x80000401, 0, 0xFFFF, 120, 12, 40, 8, {}},
        {"ZlPrivate", "x", 0x10, 0, 7, 1, 2, 3, 4, {{99, text("ab")}, {PP_FOREGROUNDCOLOR, word(0x00FF8000)}}},
    };
    EXPECT_EQ(dialog->controls, controls);
}

TEST_F(CompiledSample, ImagesAreStoredBottomUpWithAlpha)
{
    auto bitmap = resmod::findBitmap(module, 10);  // 2x2 PPM with maximum sample 15
    ASSERT_NE(bitmap, nullptr);
    // The 2 x 2 PPM has a maximum sample of 15, yet every alpha and full channel comes out as
    // 0xFF, so samples are scaled to the full byte range.
    EXPECT_EQ(*bitmap, (resmod::Image{2, 2, 0, 0, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}}));

    auto pointer = resmod::findPointer(module, 20);  // 3x2 RGBA PNG
    ASSERT_NE(pointer, nullptr);
    std::vector<ULONG> pels = {0xFF0000FF, 0xFFFFFFFF, 0x80000000, 0xFFFF0000, 0xFF00FF00, 0x00000000};
    EXPECT_EQ(*pointer, (resmod::Image{3, 2, 1, 0, pels}));

    auto icon = resmod::findPointer(module, 21);  // no hotspot given: the top left pel
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->xHotspot, 0);
    // With cy = 2 and rows stored bottom up, the top row is y = 1, so the default hotspot (0, 1)
    // is the top left pel.
    EXPECT_EQ(icon->yHotspot, 1);
}

// Each message must match exactly, including "bad.rc" and the line. The last case fails because x
// = 3 lies outside an image whose columns run from 0 to 2.
TEST(Compiler, BadScriptsNameFileAndLine)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"strings {\n 1 \"a\"\n 1 \"b\" }", "bad.rc:3: string 1 is already defined at line 2"},
        {"strings {\n 1 \"5 \xE2\x82\xAC\" }", "bad.rc:2: character U+20AC has no code page 850 byte"},
        {"strings { 1 \"\xC3(\" }", "bad.rc:1: invalid UTF-8 in text"},
        {"strings { 1 \"abc\n }", "bad.rc:1: text is not closed"},
        {"strings { 1 \"a\\qb\" }", "bad.rc:1: unknown escape sequence in text (use \\\\, \\\", \\n or \\t)"},
        {"strings { 0x100000000 \"a\" }", "bad.rc:1: number does not fit in 32 bits"},
        {"strings { 12ab \"a\" }", "bad.rc:1: malformed number"},
        {"\n\nstringz { }", "bad.rc:3: unknown statement 'stringz'"},
        {"strings { 1 \"a\"", "bad.rc:1: the string table is not closed"},
        {"/* never\n closed", "bad.rc:1: comment is not closed"},
        {"menu 70000 { }", "bad.rc:1: menu id 70000 is out of range (0 to 65535)"},
        {"menu 1 {\n submenu 5 \"a\" {\n  item 5 \"b\" } }", "bad.rc:3: item id 5 is already used at line 2"},
        {"menu 1 { item 5 \"a\" style MIS_TEXT style 0 }", "bad.rc:1: 'style' is given twice"},
        {"menu 1 { dialog }", "bad.rc:1: expected 'item', 'submenu', 'separator' or '}' in a menu"},
        {"dialog 1 \"x\"\n at 0, 0 {}", "bad.rc:1: the dialog has no size ('size cx, cy')"},
        {"dialog 1 \"x\" at 0,0 size 1,1 style WS_BOGUS {}", "bad.rc:1: unknown name 'WS_BOGUS'"},
        {"dialog 1 \"x\" at 0,0 size 1,1 hidden {}", "bad.rc:1: 'hidden' does not apply to a dialog"},
        {"dialog 1 \"x\" at 0,0 size 1,-1 {}", "bad.rc:1: size -1 is out of range (0 to 32767)"},
        {"dialog 1 \"x\" at 0,0 size 1,1 font \"Helv\" {}",
         "bad.rc:1: a font is written as size.name, as in \"8.Helv\""},
        {"dialog 1 \"x\" at 0,0 size 1,1 {\n control 5 1 \"\" at 0,0 size 1,1 }",
         "bad.rc:2: a window class is a WC_ name or a class name in quotes"},
        {"dialog 1 \"x\" at 0,0 size 1,1 {\n text 9 \"\" at 0,0 size 1,1\n text 9 \"\" at 0,0 size 1,1 }",
         "bad.rc:3: control id 9 is already used at line 2"},
        {"dialog 1 \"x\" at 0,0 size 1,1 {\n text 9 \"\" at 0,0 size 1,1 pp 4, 1 pp 4, 2 }",
         "bad.rc:2: presentation parameter 4 is given twice"},
        {"define WS_VISIBLE 1", "bad.rc:1: 'WS_VISIBLE' is a reserved name"},
        {"bitmap 1 \"nothere.png\"", "bad.rc:1: cannot open the image '" ZL_SOURCE_DIR
                                     "/tests/tools/rc/data/nothere.png'"},
        {"bitmap 1 \"sample.rc\"",
         "bad.rc:1: '" ZL_SOURCE_DIR "/tests/tools/rc/data/sample.rc' is neither a PNG nor a binary PPM file"},
        {"pointer 1 \"arrow.png\" hotspot 3, 0", "bad.rc:1: the hotspot lies outside the 3 x 2 image"},
    };
    for (const Case& c : cases) {
        zrc::CompileResult result;
        EXPECT_FALSE(zrc::compileText(c.script, "bad.rc", kDataDir, result)) << c.script;
        EXPECT_EQ(result.error, c.error) << c.script;
    }
}

TEST(Compiler, ExpressionsCombineNamesDefinesAndNumbers)
{
    zrc::CompileResult r;
    // A is 0x10 and B is 0x10 | 3 = 0x13. The style 0x13 | WS_TABSTOP | 0x100 is expected as
    // 0x20113, so WS_TABSTOP contributes 0x20000. CLR_BLACK is stored as 0xFFFFFFFF, the x
    // position -5 is accepted, and so are the size 0 x 0 and an empty title.
    ASSERT_TRUE(zrc::compileText("define A 0x10\ndefine B (A | 3)\n"
                                 "dialog 1 \"\" at -5, 0 size 0, 0 style B | WS_TABSTOP | 0x100 frame 0xFFFFFFFF\n"
                                 "  pp PP_FOREGROUNDCOLORINDEX, CLR_BLACK {}",
                                 "ok.rc", kDataDir, r))
        << r.error;
    const WindowTemplate& frame = r.contents.dialogs.at(1).frame;
    EXPECT_EQ(frame.style, 0x20113u);
    EXPECT_EQ(frame.frameFlags, 0xFFFFFFFFu);
    EXPECT_EQ(frame.x, -5);
    EXPECT_EQ(frame.presParams.at(0).value, word(0xFFFFFFFF));
}

// A notebook in a dialog, with the style names its control understands.
TEST(Compiler, NotebookStylesAreKnownNames)
{
    zrc::CompileResult r;
    ASSERT_TRUE(zrc::compileText("dialog 1 \"\" at 0, 0 size 100, 100 {\n"
                                 "  control WC_NOTEBOOK 5 \"\" at 0, 0 size 100, 100 style BKS_MAJORTABTOP |\n"
                                 "    BKS_SPIRALBIND | BKS_BACKPAGESTR | BKS_ROUNDEDTABS | BKS_TABTEXTCENTER |\n"
                                 "    BKS_STATUSTEXTRIGHT | BKS_TABBEDDIALOG | WS_VISIBLE\n}",
                                 "ok.rc", kDataDir, r))
        << r.error;
    const WindowTemplate& notebook = r.contents.dialogs.at(1).controls.at(0);
    // WC_NOTEBOOK is stored as the class "#40". The expected style is the visible bit 0x80000000
    // ORed with one value per BKS name, in the order the script writes them.
    EXPECT_EQ(notebook.className, "#40");
    EXPECT_EQ(notebook.style, 0x80000000u | 0x40 | 0x400 | 0x4 | 0x100 | 0x8000 | 0x1000 | 0x800);
}

TEST(Compiler, ContainerStylesHaveTheirValues)
{
    zrc::CompileResult r;
    ASSERT_TRUE(zrc::compileText("dialog 1 \"\" at 0, 0 size 100, 100 {\n"
                                 "  control WC_CONTAINER 10 \"\" at 0, 0 size 90, 90 style CCS_EXTENDSEL | CCS_MULTIPLESEL |"
                                 " CCS_SINGLESEL | CCS_AUTOPOSITION | CCS_VERIFYPOINTERS | CCS_READONLY | CCS_MINIRECORDCORE\n"
                                 "}",
                                 "cnr.rc", kDataDir, r))
        << r.error;
    const auto& items = r.contents.dialogs.at(1).controls;
    ASSERT_EQ(items.size(), 1u);
    // The seven names together must fill exactly the low seven bits; the high word is not checked.
    EXPECT_EQ(items[0].style & 0xFFFF, 0x7Fu);
}

TEST(Compiler, CommandLineReportsFaultsAndWritesNothing)
{
    std::string dir = ::testing::TempDir();
    std::string bad = dir + "zrc_bad_" + std::to_string(::getpid()) + ".rc";
    std::string out = dir + "zrc_out_" + std::to_string(::getpid()) + ".dll";
    std::ofstream(bad) << "strings {\n  1 \"ok\"\n  2 oops\n}\n";
    // The output file already exists before the failing compile, so the test can check that the
    // compiler removes it.
    std::ofstream(out) << "an older module";

    std::string errors;
    EXPECT_EQ(runZrc({"-o", out, bad}, errors), 1);
    EXPECT_EQ(errors, bad + ":3: expected the string text in quotes\n");
    EXPECT_FALSE(std::ifstream(out).good()) << "a stale module must not survive a failed compile";

    EXPECT_EQ(runZrc({"-o", out}, errors), 2);
    EXPECT_NE(errors.find("usage"), std::string::npos);

    std::string depfile = out + ".d";
    // The dependency file names the output, a colon and the image files the script uses. The
    // output must be byte for byte the module the build produced from the same script.
    EXPECT_EQ(runZrc({"-d", depfile, "-o", out, kDataDir + "/sample.rc"}, errors), 0) << errors;
    EXPECT_EQ(readFile(out), readFile(ZL_BIN_DIR "/zltest.dll"));
    EXPECT_EQ(readFile(depfile),
              out + ": " + kDataDir + "/tiles.ppm " + kDataDir + "/arrow.png\n");
    for (const std::string& f : {bad, out, depfile})
        std::remove(f.c_str());
}

// The compiler accepts exactly the menu depth the loader accepts.
TEST(Compiler, MenuDepthLimitMatchesTheModuleFormat)
{
    // Builds levels - 1 nested submenus inside the menu and closes them all, so the menu itself
    // counts as one level: menu(3) gives "menu 1 { submenu 1 "" { submenu 2 "" {}}}".
    auto menu = [](int levels) {
        std::string s = "menu 1 {";
        for (int i = 1; i < levels; ++i)
            s += " submenu " + std::to_string(i) + " \"\" {";
        return s + std::string(levels, '}');
    };
    zrc::CompileResult r;
    ASSERT_TRUE(zrc::compileText(menu(resmod::kMaxMenuDepth), "m.rc", kDataDir, r)) << r.error;
    std::vector<BYTE> bytes;
    // At the deepest allowed nesting the compiled menu must also encode, and one level more must
    // be rejected by the compiler itself.
    EXPECT_TRUE(resmod::encodeModule(r.contents, bytes));
    EXPECT_FALSE(zrc::compileText(menu(resmod::kMaxMenuDepth + 1), "m.rc", kDataDir, r));
    EXPECT_EQ(r.error, "m.rc:1: submenus are nested deeper than 8 levels");
}
