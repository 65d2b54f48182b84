// The gallery's container page on a directory the test makes: the listing,
// the views the buttons switch to, sorting by size, and the selection line
// and notifications of clicks. Pictures of each view are written to the
// build directory as gallery-container-<view>.png for a person to look at:
//   ctest --test-dir build -R GalleryPicture
#include "tests/tools/gallery/galleryrun.h"
#include "tests/tools/gallery/listing.h"

#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "platform/api/gpi.h"
#include "support/files.h"
#include "tools/gallery/ContainerPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace gallery;
using ::testing::ElementsAre;

namespace {

// Each test gets a fresh scratch directory filled by writeListing, the gallery module loaded from
// the bin directory, and a ContainerWindow on that directory that logs what it receives to the
// file `log`.
class ContainerPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gallerytest::writeListing(dir);
        app = std::make_unique<OApplication>();
        module = std::make_unique<OModule>(ZL_BIN_DIR "/gallery.dll");
        // A failed assertion here only ends SetUp, so TearDown still runs and must cope with
        // members that were never made, such as a null `out`.
        ASSERT_NE(module->handle(), 0u);
        out = std::fopen(log.c_str(), "w");
        ASSERT_NE(out, nullptr);
        window = std::make_unique<ContainerWindow>(*module, dir.path, out);
        // Waits until the new window has finished its work before any test looks at the container.
        AutoWaitIdle(20000);
    }
    void TearDown() override
    {
        // The window goes first, while the log file it writes to is still open and the module it
        // was built from is still loaded.
        window.reset();
        if (out)
            std::fclose(out);
        module.reset();
        app.reset();
    }

    HWND cnr() { return window->page().container().handle(); }
    HWND dialog() { return window->dialog().handle(); }
    // With no parent, walks the top-level records in item order; with one, walks that record's
    // children, one level only.
    std::vector<std::string> names(PRECORDCORE parent = nullptr)
    {
        std::vector<std::string> out;
        auto* r = static_cast<PRECORDCORE>(
            parent ? WinSendMsg(cnr(), CM_QUERYRECORD, parent, MPFROM2SHORT(CMA_FIRSTCHILD, CMA_ITEMORDER))
                   : WinSendMsg(cnr(), CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
        for (; r; r = static_cast<PRECORDCORE>(WinSendMsg(cnr(), CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))))
            out.push_back(r->pszIcon);
        return out;
    }
    PRECORDCORE find(const std::string& name)
    {
        for (auto* r = static_cast<PRECORDCORE>(WinSendMsg(cnr(), CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
             r; r = static_cast<PRECORDCORE>(WinSendMsg(cnr(), CM_QUERYRECORD, r, MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))))
            if (name == r->pszIcon)
                return r;
        return nullptr;
    }
    // Sends the button messages straight to the container at 8 pels in from the record's left
    // edge, halfway up; `kc` carries key state, so KC_CTRL adds to the selection instead of
    // replacing it.
    void click(const std::string& name, USHORT kc = 0)
    {
        QUERYRECORDRECT q{sizeof q, find(name), FALSE, 0};
        RECTL r{};
        // Fails when the name has no record (find returns null) or the container reports no
        // rectangle for it.
        ASSERT_TRUE(LONGFROMMR(WinSendMsg(cnr(), CM_QUERYRECORDRECT, &r, &q))) << name;
        // Inside the record, near its left end where the name stands.
        auto at = MPFROM2SHORT(static_cast<USHORT>(r.xLeft + 8), static_cast<USHORT>((r.yBottom + r.yTop) / 2));
        WinSendMsg(cnr(), WM_BUTTON1DOWN, at, MPFROM2SHORT(0, kc));
        WinSendMsg(cnr(), WM_BUTTON1UP, at, MPFROM2SHORT(0, kc));
    }
    // Acts as if the push button was clicked, then waits for the dialog to finish handling it.
    void press(ULONG id)
    {
        WinSendMsg(dialog(), WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(id)), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
        AutoWaitIdle(20000);
    }
    std::string selectionLine()
    {
        char text[128] = "";
        WinQueryDlgItemText(dialog(), ID_SELECTION, sizeof text, text);
        return text;
    }
    // Flushes first, so lines the window wrote through `out` are on disk before a second stream
    // reads them.
    std::vector<std::string> printed()
    {
        std::fflush(out);
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    ScratchDir dir;
    // Relies on `dir` being declared above, so its path is set before this; the log sits beside
    // the scratch directory, not inside it.
    std::string log = dir.path + ".log";
    std::unique_ptr<OApplication> app;
    std::unique_ptr<OModule> module;
    std::FILE* out = nullptr;
    std::unique_ptr<ContainerWindow> window;
};

using GalleryPictureContainerTest = ContainerPageTest;

} // namespace

// ".hidden" must be left out, and a missing directory gives an empty list rather than an error.
TEST(ContainerListing, DirectoriesFirstThenByName)
{
    ScratchDir dir;
    for (const char* n : {"b.txt", "A.txt", ".hidden"})
        dir.file(n);
    std::filesystem::create_directory(dir / "zdir");
    std::filesystem::create_directory(dir / "adir");
    std::vector<std::string> got;
    for (const DirectoryEntry& e : listDirectory(dir.path))
        got.push_back(e.name + (e.directory ? "/" : ""));
    EXPECT_THAT(got, ElementsAre("adir/", "zdir/", "A.txt", "b.txt"));
    EXPECT_TRUE(listDirectory(dir / "missing").empty());
}

TEST_F(ContainerPageTest, ListsSortsAndSelects)
{
    EXPECT_THAT(names(), ElementsAre("fonts", "big.dat", "middle.tex", "small.txt"));
    EXPECT_THAT(names(find("fonts")), ElementsAre("a.tfm", "b.tfm"));
    EXPECT_EQ(selectionLine(), "Nothing selected");

    click("middle.tex");
    EXPECT_EQ(selectionLine(), "Selected: middle.tex (300 bytes)");
    // The click must also reach the log as an emphasis notification from container 401 naming the
    // record.
    EXPECT_THAT(printed(), ::testing::Contains("WM_CONTROL id=401 code=CN_EMPHASIS record=middle.tex mask=0x0005"));
    click("small.txt", KC_CTRL);
    EXPECT_EQ(selectionLine(), "2 selected");

    // After the sort button, the directory "fonts" moves from first to last and the files come in
    // the order big.dat, middle.tex, small.txt.
    press(ID_SORT);
    EXPECT_THAT(names(), ElementsAre("big.dat", "middle.tex", "small.txt", "fonts"));

    struct Case {
        ULONG button, view;
    } cases[] = {{ID_VIEW_NAME, CV_NAME}, {ID_VIEW_ICON, CV_ICON}, {ID_VIEW_TREE, CV_TREE}, {ID_VIEW_DETAIL, CV_DETAIL}};
    // Each view button must set its own view flag in the container's attributes and leave the
    // title as the directory path.
    for (const Case& c : cases) {
        press(c.button);
        CNRINFO info{};
        WinSendMsg(cnr(), CM_QUERYCNRINFO, &info, MPFROMSHORT(sizeof info));
        EXPECT_TRUE(info.flWindowAttr & c.view) << c.button;
        EXPECT_EQ(std::string(info.pszCnrTitle), dir.path);
    }
}

TEST_F(GalleryPictureContainerTest, EachView)
{
    click("middle.tex");
    // Expanding "fonts" makes the tree view show its children, so that picture differs from the
    // others.
    WinSendMsg(cnr(), CM_EXPANDTREE, find("fonts"), nullptr);
    struct View {
        ULONG button;
        const char* name;
    } views[] = {{ID_VIEW_DETAIL, "detail"}, {ID_VIEW_NAME, "name"}, {ID_VIEW_ICON, "icon"}, {ID_VIEW_TREE, "tree"}};
    std::vector<gallerytest::Picture> pictures;
    // Read from the system colours, so the count of marked pels follows whatever highlight colour
    // is in use.
    const auto highlight = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0));
    for (const View& v : views) {
        press(v.button);
        gallerytest::Picture p;
        ASSERT_TRUE(gallerytest::takePicture(window->handle(), std::string(ZL_BUILD_DIR "/gallery-container-") + v.name + ".png", p));
        EXPECT_GT(p.count(highlight), 50u) << v.name << ": the selected record is marked";
        EXPECT_GT(p.colours(), 20u) << v.name << ": icons and smooth text";
        // Every picture is compared with all earlier ones, so any two views that draw alike fail.
        for (const auto& before : pictures)
            EXPECT_FALSE(p == before) << v.name << " looks like another view";
        pictures.push_back(p);
    }
}
