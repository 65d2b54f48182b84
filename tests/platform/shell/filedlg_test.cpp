// The file dialog driven by keyboard and mouse on the headless desktop, its
// pictures in English and German, and what typed names mean.
#include "platform/api/filedlg.h"
#include "platform/shell/filedlgmodel.h"
#include "platform/shell/filedlgtext.h"
#include "tests/support/filedialogrun.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class FileDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes a.tex, b.tex and notes.txt at the top and c.tex and d.log in sub. Each name's
        // parent directory is created first.
        for (const char* name : {"a.tex", "b.tex", "notes.txt", "sub/c.tex", "sub/d.log"}) {
            std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
            dir.file(name);
        }
        // English is fixed so the button texts match; TearDown goes back to the locale so later
        // tests read the language from the environment.
        WinSetFileDlgLanguage(FDLANG_ENGLISH);
    }
    void TearDown() override { WinSetFileDlgLanguage(FDLANG_LOCALE); }

    FILEDLG record(const std::string& start)
    {
        FILEDLG r{};
        r.cbSize = sizeof r;
        r.fl = FDS_OPEN_DIALOG | FDS_CENTER;
        // snprintf cuts the start path to the record's buffer and always terminates it.
        std::snprintf(r.szFullFile, sizeof r.szFullFile, "%s", start.c_str());
        return r;
    }
    std::unique_ptr<FileDialogRun> show(FILEDLG& r)
    {
        // The lambda holds r by reference, so the record must outlive the run. WinFileDlg's window
        // result lands in returned.
        return std::make_unique<FileDialogRun>([&r, this] { returned = WinFileDlg(HWND_DESKTOP, 0, &r); });
    }

    ScratchDir dir;
    HWND returned = 0;
};

TEST_F(FileDlgTest, KeyboardWalk)
{
    FILEDLG r = record(dir / "*.tex");
    auto run = show(r);
    ASSERT_NE(run->dialog, 0u);
    EXPECT_EQ(run->text(FDID_NAME), "*.tex");
    EXPECT_EQ(run->text(FDID_DIRECTORY), dir.path);
    EXPECT_EQ(run->items(FDID_DIRECTORIES), (Names{"..", "sub"}));
    EXPECT_EQ(run->items(FDID_FILES), (Names{"a.tex", "b.tex"}));
    EXPECT_EQ(run->text(DID_OK), "OK");

    // Tab goes round the controls.
    EXPECT_EQ(run->focusId(), FDID_NAME);
    // Tab order: name, type, directories, files, OK, Cancel, and back to name.
    for (ULONG id : {FDID_TYPE, FDID_DIRECTORIES, FDID_FILES, ULONG(DID_OK), ULONG(DID_CANCEL), FDID_NAME}) {
        ASSERT_TRUE(run->key(VK_TAB));
        EXPECT_EQ(run->focusId(), id);
    }
    ASSERT_TRUE(run->key(VK_BACKTAB, 0, KC_SHIFT));
    EXPECT_EQ(run->focusId(), ULONG(DID_CANCEL));
    // Back on the name field, so the typing below goes to it.
    ASSERT_TRUE(run->key(VK_TAB));

    // A directory and Enter enters it; the filter stays.
    ASSERT_TRUE(run->type("sub\r"));
    EXPECT_EQ(run->text(FDID_DIRECTORY), dir / "sub");
    EXPECT_EQ(run->items(FDID_FILES), (Names{"c.tex"}));
    EXPECT_EQ(run->text(FDID_NAME), "*.tex");
    // A pattern and Enter refilters (the field's text is selected, so
    // typing replaces it).
    ASSERT_TRUE(run->type("*\r"));
    EXPECT_EQ(run->items(FDID_FILES), (Names{"c.tex", "d.log"}));
    EXPECT_FALSE(run->done());
    // A name and Enter chooses it; it need not exist.
    ASSERT_TRUE(run->type("new.tex\r"));
    ASSERT_TRUE(run->finish());
    EXPECT_NE(returned, 0u);
    EXPECT_EQ(r.lReturn, DID_OK);
    EXPECT_EQ(r.lSRC, FDS_SUCCESSFUL);
    EXPECT_STREQ(r.szFullFile, (dir / "sub/new.tex").c_str());
}

TEST_F(FileDlgTest, EscAndCancelChangeNothing)
{
    // The same cancel is tried once by Esc and once by a click on Cancel. Entering sub and
    // part-typing a name must both leave szFullFile as it was.
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "Cancel clicked" : "Esc");
        FILEDLG r = record(dir / "*.tex");
        const FILEDLG before = r;
        auto run = show(r);
        ASSERT_TRUE(run->type("sub\r"));
        ASSERT_TRUE(run->type("c.t"));
        if (mouse)
            ASSERT_TRUE(AutoClickWindow(run->item(DID_CANCEL), 1, 5, 5));
        else
            ASSERT_TRUE(run->key(VK_ESC));
        ASSERT_TRUE(run->finish());
        EXPECT_NE(returned, 0u);
        EXPECT_EQ(r.lReturn, DID_CANCEL);
        EXPECT_STREQ(r.szFullFile, before.szFullFile);
    }
}

TEST_F(FileDlgTest, MouseWalk)
{
    // A trailing slash gives an empty name field and no filter, so every file in sub is listed.
    FILEDLG r = record(dir / "sub/");
    auto run = show(r);
    EXPECT_EQ(run->text(FDID_NAME), "");
    EXPECT_EQ(run->items(FDID_FILES), (Names{"c.tex", "d.log"}));
    // A double click on ".." goes up.
    POINTL up = run->row(FDID_DIRECTORIES, 0);
    ASSERT_TRUE(AutoDoubleClick(1, up.x, up.y));
    ASSERT_TRUE(FileDialogRun::settle());
    EXPECT_EQ(run->text(FDID_DIRECTORY), dir.path);
    EXPECT_EQ(run->items(FDID_FILES), (Names{"a.tex", "b.tex", "notes.txt"}));
    // A click on a file puts its name into the field; OK chooses it.
    POINTL second = run->row(FDID_FILES, 1);
    AutoAdvanceInputClock(2000);
    ASSERT_TRUE(AutoClick(1, second.x, second.y));
    ASSERT_TRUE(FileDialogRun::settle());
    EXPECT_EQ(run->text(FDID_NAME), "b.tex");
    ASSERT_TRUE(AutoClickWindow(run->item(DID_OK), 1, 5, 5));
    ASSERT_TRUE(run->finish());
    EXPECT_EQ(r.lReturn, DID_OK);
    EXPECT_STREQ(r.szFullFile, (dir / "b.tex").c_str());
}

TEST_F(FileDlgTest, ListsTakeEnterAndTypesFilter)
{
    char text[] = "Text", pattern[] = "*.txt";
    // The type list ends with a null. The dialog puts "<All files>" before it, so "Text" is row 1
    // and "*.txt" is row 2.
    PSZ types[] = {text, pattern, nullptr};
    FILEDLG r = record(dir / "report.tex");
    r.papszITypeList = types;
    auto run = show(r);
    // A plain name is shown and every file is listed.
    EXPECT_EQ(run->text(FDID_NAME), "report.tex");
    EXPECT_EQ(run->items(FDID_FILES), (Names{"a.tex", "b.tex", "notes.txt"}));
    EXPECT_EQ(run->items(FDID_TYPE), (Names{"<All files>", "Text", "*.txt"}));
    // A type that is a pattern filters; one that is a name does not.
    WinSendMsg(run->item(FDID_TYPE), LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
    ASSERT_TRUE(FileDialogRun::settle());
    EXPECT_EQ(run->items(FDID_FILES), (Names{"a.tex", "b.tex", "notes.txt"}));
    WinSendMsg(run->item(FDID_TYPE), LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
    ASSERT_TRUE(FileDialogRun::settle());
    EXPECT_EQ(run->items(FDID_FILES), (Names{"notes.txt"}));
    // Enter in the directory list enters the directory under the cursor.
    ASSERT_TRUE(run->key(VK_TAB));
    ASSERT_TRUE(run->key(VK_TAB));
    ASSERT_EQ(run->focusId(), FDID_DIRECTORIES);
    // Two Downs put the cursor on sub before Enter.
    ASSERT_TRUE(run->key(VK_DOWN));
    ASSERT_TRUE(run->key(VK_DOWN));
    ASSERT_TRUE(run->key(VK_NEWLINE, '\r'));
    EXPECT_EQ(run->text(FDID_DIRECTORY), dir / "sub");
    EXPECT_EQ(run->items(FDID_FILES), Names{});  // still "*.txt"
    EXPECT_EQ(run->focusId(), FDID_DIRECTORIES);
    // Row 0, "<All files>", drops the filter, and sub's files reappear.
    WinSendMsg(run->item(FDID_TYPE), LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
    ASSERT_TRUE(FileDialogRun::settle());
    EXPECT_EQ(run->items(FDID_FILES), (Names{"c.tex", "d.log"}));
    // Enter in the file list chooses the file under the cursor.
    ASSERT_TRUE(run->key(VK_TAB));
    ASSERT_EQ(run->focusId(), FDID_FILES);
    ASSERT_TRUE(run->key(VK_DOWN));
    ASSERT_TRUE(run->key(VK_NEWLINE, '\r'));
    ASSERT_TRUE(run->finish());
    EXPECT_EQ(r.lReturn, DID_OK);
    EXPECT_STREQ(r.szFullFile, (dir / "sub/c.tex").c_str());
}

TEST_F(FileDlgTest, AMissingDirectoryIsToldAndTheDialogStays)
{
    FILEDLG r = record(dir / "*");
    auto run = show(r);
    // The directory part does not exist, so a message box takes the activation away from the
    // dialog.
    ASSERT_TRUE(run->type("nowhere/x.tex\r"));
    HWND box = WinQueryActiveWindow(HWND_DESKTOP);
    EXPECT_NE(box, run->dialog);
    EXPECT_NE(AutoFindWindow(box, AUTO_ANYID, nullptr), 0u);
    ASSERT_TRUE(run->key(VK_NEWLINE, '\r'));  // the box's OK
    EXPECT_FALSE(run->done());
    EXPECT_EQ(run->focusId(), FDID_NAME);
    // The modal dialog serves sends from other threads meanwhile.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(run->item(FDID_NAME), EM_QUERYTEXTLIMIT, nullptr, nullptr)), CCHMAXPATH - 1);
    ASSERT_TRUE(run->key(VK_ESC));
    ASSERT_TRUE(run->finish());
    EXPECT_EQ(r.lReturn, DID_CANCEL);
}

TEST_F(FileDlgTest, PicturesInEnglishAndGerman)
{
    struct Case {
        ULONG language;
        const char* file;
        const char* title;
        const char* cancel;
    } cases[] = {
        {FDLANG_ENGLISH, "english", "Open", "Cancel"},
        {FDLANG_GERMAN, "german", "\x99" "ffnen", "Abbrechen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WinSetFileDlgLanguage(c.language);
        FILEDLG r = record(dir / "*.tex");
        auto run = show(r);
        char title[64] = "";
        WinQueryWindowText(run->dialog, sizeof title, title);
        EXPECT_STREQ(title, c.title);
        EXPECT_EQ(run->text(DID_CANCEL), c.cancel);
        // Each language's picture is written under the build directory and must exist afterwards.
        const std::string png = std::string(ZL_BUILD_DIR "/filedlg-") + c.file + ".png";
        EXPECT_TRUE(AutoWritePng(run->dialog, png.c_str()));
        EXPECT_TRUE(exists(png));
        ASSERT_TRUE(run->key(VK_ESC));
        EXPECT_TRUE(run->finish());
    }
}

TEST_F(FileDlgTest, RecordsThatCannotRun)
{
    FILEDLG r = record(dir / "*");
    // A cbSize other than sizeof r is refused with FDS_ERR_BAD_RECORD before anything else is
    // checked.
    r.cbSize = 328;
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, 0, &r), 0u);
    EXPECT_EQ(r.lSRC, FDS_ERR_BAD_RECORD);
    r.cbSize = sizeof r;
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, 0, &r), 0u);  // this thread has no queue
    EXPECT_EQ(r.lSRC, FDS_ERR_NO_QUEUE);
    // A null record returns 0.
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, 0, nullptr), 0u);
}

TEST(FileDlgLanguageTest, FromTheLocaleUnlessSet)
{
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        ULONG expected;
    } cases[] = {
        {"de_DE.UTF-8", nullptr, nullptr, FDLANG_GERMAN},
        {nullptr, "de_AT", "en_GB", FDLANG_GERMAN},
        {"", "", "de_CH.UTF-8", FDLANG_GERMAN},
        {"C", nullptr, "de_DE", FDLANG_ENGLISH},
        {nullptr, nullptr, "fr_FR", FDLANG_ENGLISH},
        {nullptr, nullptr, nullptr, FDLANG_ENGLISH},
    };
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = getenv(name))
            saved.emplace_back(name, v);
    for (const Case& c : cases) {
        auto set = [](const char* name, const char* value) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        set("LC_ALL", c.all);
        set("LC_MESSAGES", c.messages);
        set("LANG", c.lang);
        EXPECT_EQ(WinQueryFileDlgLanguage(), c.expected);
        // A set language overrides the environment until FDLANG_LOCALE hands the choice back to
        // it.
        EXPECT_TRUE(WinSetFileDlgLanguage(c.expected == FDLANG_GERMAN ? FDLANG_ENGLISH : FDLANG_GERMAN));
        EXPECT_NE(WinQueryFileDlgLanguage(), c.expected);
        EXPECT_TRUE(WinSetFileDlgLanguage(FDLANG_LOCALE));
    }
    // 33 is not a known language and is refused.
    EXPECT_FALSE(WinSetFileDlgLanguage(33));
    // All three variables are cleared and then only those that were set are put back, so a
    // variable that was unset before stays unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        unsetenv(name);
    for (auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
}

TEST(FileDlgModelTest, PathsAndTypedNames)
{
    // Paths are resolved against the base: "." and empty parts drop out and "b/.." cancels, so
    // "a/./b//../c/" gives "/x/a/c". ".." at the root stays at "/", and an empty path gives the
    // base.
    EXPECT_EQ(filedlg::normalPath("a/./b//../c/", "/x"), "/x/a/c");
    EXPECT_EQ(filedlg::normalPath("/../..", "/x"), "/");
    EXPECT_EQ(filedlg::normalPath("", "/x/y"), "/x/y");

    ScratchDir dir;
    std::filesystem::create_directories(dir / "sub");
    dir.file("a.tex");
    using Outcome = filedlg::Model::Outcome;
    struct Case {
        std::string typed;
        Outcome outcome;
        std::string directory;
        std::string chosen;
    } cases[] = {
        {"", Outcome::Nothing, dir.path, ""},
        {"sub", Outcome::EnteredDirectory, dir / "sub", ""},
        {"sub/", Outcome::EnteredDirectory, dir / "sub", ""},
        {"..", Outcome::EnteredDirectory, std::filesystem::path(dir.path).parent_path().string(), ""},
        {"sub/*.log", Outcome::NewFilter, dir / "sub", ""},
        {"a.tex", Outcome::Chosen, dir.path, dir / "a.tex"},
        {"sub/../new file", Outcome::Chosen, dir.path, dir / "new file"},
        {dir / "sub/x", Outcome::Chosen, dir.path, dir / "sub/x"},
        {"missing/x", Outcome::NoDirectory, dir.path, ""},
        {"missing/*.tex", Outcome::NoDirectory, dir.path, ""},
        {"a.tex/", Outcome::NoDirectory, dir.path, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        filedlg::Model model;
        model.start(dir / "*");
        std::string chosen;
        EXPECT_EQ(model.take(c.typed, chosen), c.outcome);
        EXPECT_EQ(model.directory(), c.directory);
        EXPECT_EQ(chosen, c.chosen);
    }
    std::string chosen;
    filedlg::Model model;
    // Missing parts are walked up to the nearest existing directory, sub, and the last part is
    // kept as the start name.
    model.start(dir / "sub/gone/deeper/x.tex");  // the nearest directory there is
    EXPECT_EQ(model.directory(), dir / "sub");
    EXPECT_EQ(model.startName(), "x.tex");
    // A name of CCHMAXPATH characters has no room for a terminator and is refused as TooLong.
    EXPECT_EQ(model.take(std::string(CCHMAXPATH, 'n'), chosen), Outcome::TooLong);
}

} // namespace
