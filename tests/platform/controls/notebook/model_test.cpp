// The notebook's page model and layout as plain data: where inserted pages
// go, which page comes on top when one is deleted, how tabs and sections
// are walked, and that the page area and the notebook convert both ways
// for every style.
#include "platform/api/ctl_notebook.h"
#include "platform/controls/notebook/layout.h"
#include "platform/controls/notebook/model.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plat::notebook;

namespace {

std::vector<ULONG> order(const Model& m)
{
    std::vector<ULONG> ids;
    for (const Page& p : m.pages())
        ids.push_back(p.id);
    return ids;
}

TEST(NotebookModel, InsertionPlacesPagesAndRefusesBadOrders)
{
    Model m;
    const ULONG a = m.insert(BKA_MAJOR, BKA_LAST, 0);
    const ULONG b = m.insert(BKA_MAJOR, BKA_FIRST, 0);
    const ULONG c = m.insert(0, BKA_NEXT, b);
    const ULONG d = m.insert(0, BKA_PREV, b);
    EXPECT_EQ(order(m), (std::vector<ULONG>{d, b, c, a}));
    EXPECT_EQ(m.top(), a) << "the first page comes on top and stays there";

    struct Refused {
        USHORT order;
        ULONG ref;
    } refused[] = {{0, 0}, {BKA_TOP, 0}, {BKA_NEXT | BKA_PREV, a}, {BKA_NEXT, 0}, {BKA_PREV, 999}, {BKA_LAST | BKA_FIRST, 0}};
    for (const Refused& r : refused)
        EXPECT_EQ(m.insert(BKA_MAJOR, r.order, r.ref), 0u) << r.order << " " << r.ref;
    EXPECT_EQ(m.count(), 4u);
}

TEST(NotebookModel, WalksAndQueries)
{
    Model m;
    EXPECT_EQ(m.query(0, BKA_FIRST), 0u);
    EXPECT_EQ(m.query(0, BKA_TOP), 0u);
    const ULONG a = m.insert(0, BKA_LAST, 0), b = m.insert(0, BKA_LAST, 0), c = m.insert(0, BKA_LAST, 0);
    struct Case {
        ULONG id;
        USHORT kind;
        ULONG expected;
    } cases[] = {
        {0, BKA_FIRST, a}, {0, BKA_LAST, c}, {0, BKA_TOP, a},   {a, BKA_NEXT, b}, {c, BKA_NEXT, 0},
        {c, BKA_PREV, b},  {a, BKA_PREV, 0}, {0, BKA_NEXT, 0},  {99, BKA_NEXT, 0}, {a, 0x40, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(m.query(k.id, k.kind), k.expected) << k.id << " " << k.kind;
    EXPECT_TRUE(m.setTop(c));
    EXPECT_FALSE(m.setTop(99));
    EXPECT_EQ(m.top(), c);
}

// The page after a deleted top page comes on top, else the one before;
// ids are never given twice, not even after their pages have gone.
TEST(NotebookModel, DeletingMovesTheTopAndNeverReusesIds)
{
    Model m;
    const ULONG a = m.insert(0, BKA_LAST, 0), b = m.insert(0, BKA_LAST, 0), c = m.insert(0, BKA_LAST, 0);
    m.setTop(b);
    Page gone;
    ASSERT_TRUE(m.remove(b, &gone));
    EXPECT_EQ(gone.id, b);
    EXPECT_EQ(m.top(), c);
    ASSERT_TRUE(m.remove(c, nullptr));
    EXPECT_EQ(m.top(), a);
    EXPECT_FALSE(m.remove(c, nullptr));
    EXPECT_FALSE(m.remove(0, nullptr));
    EXPECT_TRUE(m.remove(a, nullptr));
    EXPECT_EQ(m.top(), 0u);

    const ULONG d = m.insert(0, BKA_LAST, 0);
    EXPECT_GT(d, c);
    EXPECT_EQ(m.top(), d);
    EXPECT_EQ(m.removeAll().size(), 1u);
    EXPECT_EQ(m.top(), 0u);
}

// Pages without a tab belong to the section of the tab before them: the
// arrows on the tabs walk the sections.
TEST(NotebookModel, TabsWalkSections)
{
    Model m;
    const ULONG loose = m.insert(0, BKA_LAST, 0);  // before any tab: in no section
    const ULONG a = m.insert(BKA_MAJOR, BKA_LAST, 0);
    const ULONG a2 = m.insert(0, BKA_LAST, 0);
    const ULONG b = m.insert(BKA_MAJOR, BKA_LAST, 0);
    EXPECT_EQ(m.tabbedPages(), (std::vector<ULONG>{a, b}));
    EXPECT_EQ(m.tabOf(loose), 0u);
    EXPECT_EQ(m.tabOf(a2), a);
    EXPECT_EQ(m.tabOf(b), b);
    struct Case {
        ULONG from;
        int step;
        ULONG to;
    } cases[] = {
        {loose, 1, a}, {loose, -1, 0}, {a, 1, b}, {a, -1, 0}, {a2, 1, b}, {a2, -1, a}, {b, -1, a}, {b, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.nextTabbed(c.from, c.step), c.to) << c.from << " " << c.step;
}

bool within(const RECTL& inner, const RECTL& outer)
{
    return inner.xLeft >= outer.xLeft && inner.yBottom >= outer.yBottom && inner.xRight <= outer.xRight &&
           inner.yTop <= outer.yTop;
}

bool overlap(const RECTL& a, const RECTL& b)
{
    return a.xLeft < b.xRight && b.xLeft < a.xRight && a.yBottom < b.yTop && b.yBottom < a.yTop;
}

// For every side and corner the page area is the notebook less the same
// insets the page rectangle conversion uses, the tabs stand outside the
// sheet on the style's side, and nothing leaves the window.
TEST(NotebookLayout, PageAreaTabsAndInsetsAgreeForEveryStyle)
{
    const Metrics m{{70, 20}, {18, 18}, 14};
    const ULONG styles[] = {
        0,
        BKS_MAJORTABLEFT | BKS_BACKPAGESBL,
        BKS_MAJORTABTOP | BKS_BACKPAGESTR | BKS_SPIRALBIND,
        BKS_MAJORTABBOTTOM | BKS_BACKPAGESTL,
        BKS_MAJORTABRIGHT | BKS_BACKPAGESTR,
        BKS_TABBEDDIALOG,
        BKS_TABBEDDIALOG | BKS_MAJORTABBOTTOM,
    };
    for (ULONG style : styles) {
        SCOPED_TRACE(style);
        const LONG cx = 500, cy = 400;
        const Layout l = computeLayout(style, m, cx, cy, 3, 0, 0);
        const Insets in = pageInsets(style, m);
        EXPECT_EQ(l.page.xLeft, in.left);
        EXPECT_EQ(l.page.yBottom, in.bottom);
        EXPECT_EQ(l.page.xRight, cx - in.right);
        EXPECT_EQ(l.page.yTop, cy - in.top);
        EXPECT_TRUE(within(l.page, l.sheet));
        EXPECT_EQ(l.tabSide, tabSideOf(style));
        ASSERT_EQ(l.tabs.size(), 3u);
        for (const RECTL& t : l.tabs) {
            EXPECT_TRUE(within(t, RECTL{0, 0, cx, cy}));
            EXPECT_FALSE(overlap(t, l.sheet));
            const bool across = l.tabSide == Side::Top || l.tabSide == Side::Bottom;
            EXPECT_EQ(across ? t.xRight - t.xLeft : t.yTop - t.yBottom, across ? m.tab.cx : m.tab.cy);
        }
        EXPECT_FALSE(overlap(l.tabs[0], l.tabs[1]));
        if (!l.tabbedDialog) {
            EXPECT_TRUE(within(l.prevButton, l.status));
            EXPECT_TRUE(within(l.nextButton, l.status));
            EXPECT_FALSE(overlap(l.status, l.page));
        }
    }
    EXPECT_EQ(tabSideOf(BKS_TABBEDDIALOG), Side::Top);
    EXPECT_EQ(tabSideOf(0), Side::Right);
}

// More tabs than fit: the first one shown moves just far enough to show
// the selected tab, and back when fewer tabs need the room.
TEST(NotebookLayout, TabsScrollToTheSelectedOne)
{
    const Metrics m{{70, 20}, {18, 18}, 14};
    const Layout all = computeLayout(0, m, 300, 200, 100, 0, 0);
    const size_t room = all.tabRoom;
    ASSERT_GT(room, 2u);
    ASSERT_LT(room, 100u);
    EXPECT_EQ(all.tabs.size(), room);

    struct Case {
        size_t tabs, selected, firstBefore, firstAfter;
    } cases[] = {
        {100, 0, 0, 0},
        {100, room - 1, 0, 0},
        {100, room, 0, 1},
        {100, 99, 0, 100 - room},
        {100, 50, 90, 50},
        {100, 55, 50, 50},
        {room, 0, 5, 0},  // all fit: no scrolling left
        {100, 100, 99, 100 - room},  // none selected: the tail stays full
    };
    for (const Case& c : cases) {
        const Layout l = computeLayout(0, m, 300, 200, c.tabs, c.selected, c.firstBefore);
        EXPECT_EQ(l.firstTab, c.firstAfter) << c.selected << " from " << c.firstBefore;
        EXPECT_EQ(l.tabs.size(), std::min(room, c.tabs - l.firstTab));
    }
}

} // namespace
