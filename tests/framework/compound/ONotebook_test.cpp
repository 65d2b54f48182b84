// ONotebook, ONotebookPage and ONotebookEventHandler on the real notebook
// control: inserting dialog pages (tab text from the title, the title bar
// taken away, the largest sizes kept), the page walks, an insertion the
// notebook refuses, the font that does not fit, and the notifications
// turned into calls: a turn the owner redirects or refuses, a deleted
// page's object, and notifications of other controls passed on.
#include "framework/compound/ONotebook.h"
#include "framework/compound/ONotebookEventHandler.h"
#include "framework/core/fwtest.h"
#include "platform/api/ctl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fwtest;

namespace {

// Dialogs 100 ("First", with a title bar) and 101 ("Second", without).
resmod::ModuleContents pageModule()
{
    resmod::ModuleContents c;
    auto add = [&](ULONG id, const char* text, ULONG flags, LONG cx, LONG cy) {
        resmod::DialogTemplate& d = c.dialogs[id];
        d.frame.className = "#1";
        d.frame.text = text;
        d.frame.frameFlags = flags;
        d.frame.id = id;
        d.frame.cx = cx;
        d.frame.cy = cy;
    };
    add(100, "First", FCF_TITLEBAR | FCF_DLGBORDER, 120, 60);
    add(101, "Second", FCF_DLGBORDER, 200, 40);
    return c;
}

// Counts the calls insertPage makes through the virtual slots.
class CountingNotebook : public ONotebook {
public:
    using ONotebook::ONotebook;
    ULONG setPageWindowHandle(ULONG pageId, OWindow* window) override
    {
        ++windowsSet;
        return ONotebook::setPageWindowHandle(pageId, window);
    }
    ULONG setTabText(ULONG pageId, char* text) override
    {
        ++textsSet;
        return ONotebook::setTabText(pageId, text);
    }
    int windowsSet = 0;
    int textsSet = 0;
};

class NotebookTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        loadModule(pageModule());
        owner = std::make_unique<TestWindow>(kPlainClass, nullptr, 1, ORect(0, 0, 500, 400), WS_VISIBLE);
        notebook = std::make_unique<CountingNotebook>(7, owner.get(), ONotebook::majorTabRight | OStyle(WS_VISIBLE));
        notebook->setRect(ORect(0, 0, 500, 400));
    }
    void TearDown() override
    {
        pages.clear();
        notebook.reset();
        owner.reset();
        FwTest::TearDown();
    }

    ONotebookPage* addPage(ULONG dialog)
    {
        pages.push_back(std::make_unique<ONotebookPage>(dialog, notebook.get(), module()));
        return pages.back().get();
    }
    std::string tabText(ULONG id)
    {
        char text[64] = "";
        BOOKTEXT bt{text, sizeof text};
        WinSendMsg(notebook->handle(), BKM_QUERYTABTEXT, MPFROMLONG(id), &bt);
        return text;
    }

    std::unique_ptr<TestWindow> owner;
    std::unique_ptr<CountingNotebook> notebook;
    std::vector<std::unique_ptr<ONotebookPage>> pages;
};

TEST_F(NotebookTest, InsertedPagesGetTheirTitlesAsTabsAndLoseTheTitleBar)
{
    ONotebookPage* first = addPage(100);
    ONotebookPage* second = addPage(101);
    ASSERT_NE(first->handle(), 0u);
    HWND bar = WinWindowFromID(first->handle(), FID_TITLEBAR);
    ASSERT_NE(bar, 0u);
    RECTL barRect{};
    WinQueryWindowRect(bar, &barRect);
    OSize before;
    first->querySize(before);

    const ULONG id1 = notebook->insertPage(first);
    const ULONG id2 = notebook->insertPage(second);
    ASSERT_NE(id1, 0u);
    ASSERT_NE(id2, 0u);
    EXPECT_NE(id1, id2);
    EXPECT_EQ(first->queryPageId(), id1);
    EXPECT_EQ(second->queryPageId(), id2);
    EXPECT_EQ(notebook->windowsSet, 2);  // through the virtual slots
    EXPECT_EQ(notebook->textsSet, 2);
    EXPECT_EQ(tabText(id1), "First");
    EXPECT_EQ(tabText(id2), "Second");
    EXPECT_EQ(WinWindowFromID(first->handle(), FID_TITLEBAR), 0u);
    // The page without a title bar counts as no size at all.
    EXPECT_EQ(notebook->queryMaxPageSize().cx, before.cx);
    EXPECT_EQ(notebook->queryMaxPageSize().cy, before.cy - barRect.yTop);
    OSize tab;
    notebook->queryMaxTabTextSize(tab);
    EXPECT_GT(tab.cx, 0);
    EXPECT_GT(tab.cy, 0);

    OSize size;
    ASSERT_EQ(notebook->calcNotebookSize(size), 1u);
    EXPECT_GT(size.cx, notebook->queryMaxPageSize().cx);
    EXPECT_GT(size.cy, notebook->queryMaxPageSize().cy);
    ORect page(0, 0, 100, 80);
    ASSERT_EQ(notebook->calcNotebookRectFromPage(page), 1u);
    ASSERT_EQ(notebook->calcPageRectFromNotebook(page), 1u);
    EXPECT_TRUE(sameRect(page, ORect(0, 0, 100, 80))) << str(page);

    EXPECT_EQ(notebook->queryPageFromId(id2), second);
    EXPECT_EQ(notebook->queryPageTopId(), id1);
    EXPECT_EQ(notebook->turnToPage(id2), 1u);
    EXPECT_EQ(notebook->queryPageTopId(), id2);
    EXPECT_TRUE(WinIsWindowVisible(second->handle()));
    EXPECT_FALSE(WinIsWindowVisible(first->handle()));
}

// The walks: index 0 is the first page, the index just past the last gives
// 0, further ones all bits set; id 0 counts the pages.
TEST_F(NotebookTest, PageWalks)
{
    const ULONG id1 = notebook->insertPage(addPage(100));
    const ULONG id2 = notebook->insertPage(addPage(101));
    struct {
        ULONG index, id;
    } byIndex[] = {{0, id1}, {1, id2}, {2, 0}, {3, ONotebook::PAGE_NONE}, {100, ONotebook::PAGE_NONE}};
    for (const auto& c : byIndex)
        EXPECT_EQ(notebook->queryPageIdFromIndex(c.index), c.id) << c.index;
    struct {
        ULONG id, index;
    } byId[] = {{id1, 0}, {id2, 1}, {0, 2}, {id2 + 100, ONotebook::PAGE_NONE}};
    for (const auto& c : byId)
        EXPECT_EQ(notebook->queryPageIndexFromId(c.id), c.index) << c.id;

    EXPECT_EQ(notebook->deleteSinglePage(id1), 1u);
    EXPECT_EQ(notebook->queryPageIndexFromId(0), 1u);
    EXPECT_EQ(notebook->deleteSinglePage(id1), 0u);
    EXPECT_EQ(notebook->deleteAllPages(), 1u);
    EXPECT_EQ(notebook->queryPageIdFromIndex(0), 0u);
    // The pages' windows are left to their objects.
    EXPECT_TRUE(WinIsWindow(0, pages[0]->handle()));
}

// A page without a window is refused with all bits set; an insertion the
// window refuses (here: not a notebook at all) returns 0 and sets neither
// a window nor a text on a page that is not there.
TEST_F(NotebookTest, RefusedPagesSetNothing)
{
    ONotebookPage missing(999, notebook.get(), module());
    ASSERT_EQ(missing.handle(), 0u);
    EXPECT_EQ(notebook->insertPage(&missing), ONotebook::PAGE_NONE);

    TestWindow plain(kPlainClass, owner.get(), 8);
    CountingNotebook notANotebook{OWindowHandle(plain.handle())};
    ONotebookPage* page = addPage(101);
    EXPECT_EQ(notANotebook.insertPage(page), 0u);
    EXPECT_EQ(notANotebook.windowsSet, 0);
    EXPECT_EQ(notANotebook.textsSet, 0);
    EXPECT_EQ(page->queryPageId(), 0u);
}

// A font name too long for the field leaves the notebook without one
// instead of cutting the name.
TEST_F(NotebookTest, AFontThatDoesNotFitIsLeftOut)
{
    struct {
        const char* font;
        bool kept;
    } cases[] = {{"8.Helv", true}, {"10.A font name much longer than it may be", false}};
    for (const auto& c : cases) {
        ONotebook book(20, owner.get(), c.font, OStyle(0));
        ASSERT_NE(book.handle(), 0u) << c.font;
        char font[64] = "";
        ULONG got = WinQueryPresParam(book.handle(), PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, QPF_NOINHERIT);
        EXPECT_EQ(got != 0, c.kept) << c.font;
        if (c.kept) {
            EXPECT_STREQ(font, c.font);
        }
    }
}

// ---------------------------------------------------------------------------
// Notifications.

class Hooks : public ONotebookEventHandler {
public:
    ULONG evBKPageSelectedPending(ONotebook* book, ULONG top, ULONG* next) override
    {
        log.push_back("pending " + std::to_string(top) + "->" + std::to_string(*next));
        notebookSeen = book;
        if (redirect != ULONG(-1))
            *next = redirect;
        return 1;
    }
    ULONG evBKPageSelected(ONotebook*, ULONG oldId, ULONG newId) override
    {
        log.push_back("selected " + std::to_string(oldId) + "->" + std::to_string(newId));
        return answer;
    }
    ULONG evBKPageDeleted(ONotebook*, ONotebookPage* page) override
    {
        log.push_back(std::string("deleted ") + (page ? std::to_string(page->queryPageId()) : "none"));
        return 1;
    }
    std::vector<std::string> log;
    ONotebook* notebookSeen = nullptr;
    ULONG redirect = ULONG(-1);  // -1: leave the choice alone
    ULONG answer = 1;
};

// Attached before the hooks: sees what they pass on.
class PassedOn : public OEventHandler {
public:
    OMsgResult event(LONG index, OWindow*, const OMsg& msg) override
    {
        if (msg.msg() == WM_CONTROL)
            codes.push_back(SHORT2FROMMP(msg.mp1()));
        return chain(index, msg);
    }
    std::vector<USHORT> codes;
};

class NotebookEventTest : public NotebookTest {
protected:
    void SetUp() override
    {
        NotebookTest::SetUp();
        id1 = notebook->insertPage(addPage(100));
        id2 = notebook->insertPage(addPage(101));
        id3 = notebook->insertPage(addPage(101));
        passed.handleEventsFor(owner.get());
        hooks.handleEventsFor(owner.get());
    }
    void TearDown() override
    {
        hooks.stopHandlingEventsFor(owner.get());
        passed.stopHandlingEventsFor(owner.get());
        NotebookTest::TearDown();
    }
    std::string s(ULONG a, ULONG b) { return std::to_string(a) + "->" + std::to_string(b); }

    ULONG id1 = 0, id2 = 0, id3 = 0;
    Hooks hooks;
    PassedOn passed;
};

// The pending hook may let the turn be, choose another page or refuse it.
TEST_F(NotebookEventTest, TheOwnerMayRedirectOrRefuseATurn)
{
    struct Case {
        ULONG redirect;
        ULONG ask;
        ULONG result;
        ULONG top;
    } cases[] = {
        {ULONG(-1), 2, TRUE, 2},  // as asked
        {3, 1, TRUE, 3},          // another page instead
        {0, 1, FALSE, 3},         // refused: nothing changes
    };
    const ULONG ids[] = {0, id1, id2, id3};
    for (const Case& c : cases) {
        hooks.log.clear();
        const ULONG before = notebook->queryPageTopId();
        hooks.redirect = c.redirect == ULONG(-1) || c.redirect == 0 ? c.redirect : ids[c.redirect];
        EXPECT_EQ(notebook->turnToPage(ids[c.ask]), c.result) << c.ask;
        EXPECT_EQ(notebook->queryPageTopId(), ids[c.top]);
        std::vector<std::string> expected{"pending " + s(before, ids[c.ask])};
        if (c.result)
            expected.push_back("selected " + s(before, ids[c.top]));
        EXPECT_EQ(hooks.log, expected);
    }
    EXPECT_EQ(hooks.notebookSeen, notebook.get());
    // Hooks that answer 1 end the notification; one that answers 0 lets it
    // go on.
    EXPECT_TRUE(passed.codes.empty());
    hooks.redirect = ULONG(-1);
    hooks.answer = 0;
    notebook->turnToPage(id1);
    EXPECT_EQ(passed.codes, (std::vector<USHORT>{BKN_PAGESELECTED}));
}

// Deleting tells the hook the page's object; deleting the top page selects
// another without a pending notification to refuse.
TEST_F(NotebookEventTest, DeletedPagesReachTheHookWithTheirObjects)
{
    hooks.log.clear();
    EXPECT_EQ(notebook->deleteSinglePage(id1), 1u);
    ASSERT_FALSE(hooks.log.empty());
    EXPECT_EQ(hooks.log[0], "deleted " + std::to_string(id1));
    EXPECT_EQ(notebook->queryPageTopId(), id2);
    EXPECT_EQ(hooks.log.back(), "selected " + s(0, id2));
    hooks.log.clear();
    WinSendMsg(notebook->handle(), BKM_SETPAGEWINDOWHWND, MPFROMLONG(id3), nullptr);
    EXPECT_EQ(notebook->deleteAllPages(), 1u);
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"deleted " + std::to_string(id2), "deleted none"}));
}

// Notifications of other children, a private class among them, and
// notebook codes without a hook are not swallowed: the next handler of the
// same owner hears them.
TEST_F(NotebookEventTest, OtherNotificationsArePassedOn)
{
    TestWindow privateChild(kPlainClass, owner.get(), 30);
    WinSendMsg(owner->handle(), WM_CONTROL, MPFROM2SHORT(30, 5), nullptr);
    WinSendMsg(owner->handle(), WM_CONTROL, MPFROM2SHORT(99, 6), nullptr);  // nobody at that id
    WinSendMsg(owner->handle(), WM_CONTROL, MPFROM2SHORT(7, BKN_NEWPAGESIZE), MPFROMHWND(notebook->handle()));
    EXPECT_EQ(passed.codes, (std::vector<USHORT>{5, 6, BKN_NEWPAGESIZE}));
}

} // namespace
