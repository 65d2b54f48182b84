// OFileDialog: the fields and their limits, and a dialog run that starts in
// the path, chooses a file and remembers its directory.
#include "framework/services/OFileDialog.h"
#include "tests/support/filedialogrun.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string lastPath(const OFileDialog& d)
{
    char buffer[OFileDialog::PATH_SIZE];
    return d.queryLastPath(sizeof buffer, buffer) ? buffer : "<none>";
}

TEST(OFileDialogTest, FieldsAndLimits)
{
    OFileDialog d(1, nullptr, nullptr);
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The starting path is the working directory with a '/' added. It is checked only when the two
    // fit the field.
    if (std::strlen(cwd) < OFileDialog::PATH_SIZE - 1) {
        EXPECT_EQ(lastPath(d), std::string(cwd) + "/");
    }

    std::string seventy(70, 't');
    EXPECT_TRUE(d.setTitle(seventy.data()));
    char name[] = "a-rather-long-document-name-for-the-filter.tex";
    EXPECT_TRUE(d.setFilter(name));

    // Each setPath result and the path stored after it. "" is stored as "/", and a path without a
    // final '/' gets one. 254 characters plus '/' fit, while 255 do not. A refused path leaves the
    // one stored before, so the last two cases still show the 254 'p' path.
    struct Case {
        std::string path;
        BOOL result;
        std::string stored;
    } cases[] = {
        {"/x/texts", 1, "/x/texts/"},
        {"/x/texts/", 1, "/x/texts/"},
        {"", 1, "/"},
        {std::string(254, 'p'), 1, std::string(254, 'p') + "/"},
        {std::string(254, 'p') + "/", 1, std::string(254, 'p') + "/"},
        {std::string(255, 'q'), 0, std::string(254, 'p') + "/"},  // no room for its '/'
        {std::string(300, 'q') + "/", 0, std::string(254, 'p') + "/"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.path.size());
        EXPECT_EQ(d.setPath(c.path.data()), c.result);
        EXPECT_EQ(lastPath(d), c.stored);
    }
    EXPECT_FALSE(d.setPath(nullptr));

    char small[4];
    // A stored path longer than 3 characters does not fit in small and gives 0, and so does a size
    // of -1.
    EXPECT_EQ(d.queryLastPath(sizeof small, small), 0u);
    EXPECT_EQ(d.queryLastPath(-1, small), 0u);
    EXPECT_EQ(d.queryFullFile(sizeof small, small), 0u);  // no dialog yet: empty, which fits
}

TEST(OFileDialogTest, ChoosingAFileRemembersItsDirectory)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir / "texts");
    dir.file("texts/a.tex");
    WinSetFileDlgLanguage(FDLANG_ENGLISH);

    OFileDialog d(1, nullptr, nullptr);
    char title[80];
    std::memset(title, 'T', sizeof title);
    // A 70-character title, which the dialog record holds cut to 59.
    title[70] = '\0';
    d.setTitle(title);
    char path[PATH_MAX];
    std::snprintf(path, sizeof path, "%s", dir.path.c_str());
    ASSERT_TRUE(d.setPath(path));
    char filter[] = "*.tex";
    d.setFilter(filter);
    char tex[] = "TeX", log[] = "*.log";
    // Nine entries come before the null end.
    char* types[] = {tex, log, tex, tex, tex, tex, tex, tex, tex, nullptr};
    d.setTypeList(types);

    ULONG chosen = 0;
    {
        FileDialogRun run([&] { chosen = d.displayDialog(); });
        ASSERT_NE(run.dialog, 0u);
        // The record as the dialog got it.
        const FILEDLG& r = d.queryFileDlg();
        EXPECT_EQ(r.cbSize, sizeof(FILEDLG));
        EXPECT_EQ(r.fl, 0x101u);
        EXPECT_EQ(std::string(r.pszTitle), std::string(59, 'T'));
        EXPECT_EQ(r.pszOKButton, nullptr);
        // The first dialog starts at the set path joined with "/" and the filter.
        EXPECT_STREQ(r.szFullFile, (dir.path + "/*.tex").c_str());
        EXPECT_EQ(run.items(FDID_TYPE).size(), 8u);  // "all files" and 7 types
        // Typing "texts" and Enter opens that directory; "a.tex" and Enter chooses the file and
        // ends the dialog.
        ASSERT_TRUE(run.type("texts\r"));
        ASSERT_TRUE(run.type("a.tex\r"));
        ASSERT_TRUE(run.finish());
    }
    EXPECT_EQ(chosen, 1u);
    EXPECT_EQ(lastPath(d), dir / "texts/");
    char full[PATH_MAX];
    // queryFullFile returns the length of the copied name.
    EXPECT_EQ(d.queryFullFile(sizeof full, full), (dir / "texts/a.tex").size());
    EXPECT_STREQ(full, (dir / "texts/a.tex").c_str());

    // The next dialog starts there; Cancel changes nothing.
    {
        FileDialogRun run([&] { chosen = d.displayDialog(); });
        EXPECT_STREQ(d.queryFileDlg().szFullFile, (dir / "texts/*.tex").c_str());
        EXPECT_EQ(run.items(FDID_FILES), std::vector<std::string>{"a.tex"});
        // Escape cancels: displayDialog returns 0, and the remembered directory stays.
        ASSERT_TRUE(run.key(VK_ESC));
        ASSERT_TRUE(run.finish());
    }
    EXPECT_EQ(chosen, 0u);
    EXPECT_EQ(lastPath(d), dir / "texts/");

    // A file chosen in a directory too long for the path field: the file
    // is there, the path stays.
    std::string deep = dir.path;
    // Six components of 51 characters each, counting the '/', make 306 characters past dir.path.
    for (int i = 0; i < 6; ++i)
        deep += "/" + std::string(50, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    {
        FileDialogRun run([&] { chosen = d.displayDialog(); });
        ASSERT_TRUE(run.type((deep + "/b.tex\r").c_str()));
        ASSERT_TRUE(run.finish());
    }
    EXPECT_EQ(chosen, 1u);
    EXPECT_EQ(lastPath(d), dir / "texts/");
    // The full name is deep plus "/b.tex", which is 6 more characters.
    EXPECT_EQ(d.queryFullFile(sizeof full, full), deep.size() + 6);
    // Restores the locale's language for the dialogs of later tests.
    WinSetFileDlgLanguage(FDLANG_LOCALE);
}

} // namespace
