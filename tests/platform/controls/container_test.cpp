// The container "#37" message by message: record and column sizes,
// insertion, removal and freeing with their refusals, selection and its
// notifications by mouse and keyboard in the three selection kinds, the
// views and where they place records, scrolling through many records, the
// detail view's columns, and an owner that changes the container while it
// is being told something.
#include "cnrfixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace cnrtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shorthands for the emphasis masks the notes carry.
constexpr ULONG SEL = CRA_SELECTED;
constexpr ULONG CUR = CRA_CURSORED;

class ContainerTest : public CnrTest {};

TEST_F(ContainerTest, RecordAndColumnSizes)
{
    // One container of each record size, each given 24 caller bytes per record.
    HWND plain = make();
    HWND mini = make(CCS_MINIRECORDCORE);
    constexpr ULONG kExtra = 24;
    auto* r = static_cast<RECORDCORE*>(WinSendMsg(plain, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(1)));
    auto* m = static_cast<MINIRECORDCORE*>(WinSendMsg(mini, CM_ALLOCRECORD, MPFROMLONG(kExtra), MPFROMSHORT(1)));
    auto* f = static_cast<FIELDINFO*>(WinSendMsg(plain, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(1), nullptr));
    ASSERT_TRUE(r && m && f);
    // The caller's bytes follow the core, zeroed, all of them writable.
    auto* extra = reinterpret_cast<unsigned char*>(r) + sizeof(RECORDCORE);
    // The first and last extra bytes are read as zero; the memsets below then write every one of
    // them.
    EXPECT_EQ(extra[0] | extra[kExtra - 1], 0);
    std::memset(extra, 0xAB, kExtra);
    std::memset(reinterpret_cast<unsigned char*>(m) + sizeof(MINIRECORDCORE), 0xAB, kExtra);

    CNRINFO full{};
    // The answer is the number of bytes copied.
    ULONG copied = LONGFROMMR(WinSendMsg(plain, CM_QUERYCNRINFO, &full, MPFROMSHORT(sizeof full)));
    // A short buffer gets as much as it holds and no more.
    unsigned char shortBuffer[12 + 4];
    std::memset(shortBuffer, 0xEE, sizeof shortBuffer);
    ULONG shortCopied = LONGFROMMR(WinSendMsg(plain, CM_QUERYCNRINFO, shortBuffer, MPFROMSHORT(12)));
    CNRINFO tooSmall{};
    // Any cb other than sizeof(CNRINFO) is refused.
    tooSmall.cb = 92;  // a size from elsewhere is not ours
    tooSmall.flWindowAttr = CV_ICON;
    // An insertion record with cb 16 instead of its real size; the container answers 0 and r stays
    // out.
    RECORDINSERT shortInsert{16, nullptr, nullptr, TRUE, CMA_TOP, 1};

    struct Case {
        const char* what;
        size_t got, want;
    } cases[] = {
        {"record core", r->cb, sizeof(RECORDCORE)},
        {"small record core", m->cb, sizeof(MINIRECORDCORE)},
        {"field record", f->cb, sizeof(FIELDINFO)},
        {"information record", full.cb, sizeof(CNRINFO)},
        {"information copied", copied, sizeof(CNRINFO)},
        {"short buffer copied", shortCopied, 12},
        {"byte after the short buffer", shortBuffer[12], 0xEE},
        {"information of a foreign size refused",
         LONGFROMMR(WinSendMsg(plain, CM_SETCNRINFO, &tooSmall, MPFROMLONG(CMA_FLWINDOWATTR))), FALSE},
        {"insertion record of a foreign size refused",
         LONGFROMMR(WinSendMsg(plain, CM_INSERTRECORD, r, &shortInsert)), 0},
        {"no records for a count of 0",
         reinterpret_cast<uintptr_t>(WinSendMsg(plain, CM_ALLOCRECORD, MPFROMLONG(0), MPFROMSHORT(0))), 0},
    };
    // Every row is checked, so one failure does not hide the others.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    // Destroying the container frees what it still holds.
}

TEST_F(ContainerTest, InsertRemoveAndFree)
{
    HWND c = make();
    RECORDCORE* a = record(c, "a");
    RECORDCORE* b = record(c, "b");
    RECORDCORE* x = record(c, "x");
    // a appends to give a; b at CMA_FIRST gives b a; x after b gives b x a. The answers 1, 2, 3
    // are the record counts.
    EXPECT_EQ(insert(c, a), 1);
    EXPECT_EQ(insert(c, b, nullptr, reinterpret_cast<RECORDCORE*>(CMA_FIRST)), 2);
    EXPECT_EQ(insert(c, x, nullptr, b), 3);
    EXPECT_THAT(order(c), ElementsAre("b", "x", "a"));
    EXPECT_EQ(insert(c, x), 0) << "inserted already";

    // Removing keeps the record: it can go back in.
    EXPECT_EQ(remove(c, {x}), 2);
    EXPECT_EQ(remove(c, {x}), -1) << "not inserted";
    // a is inserted and x is not, so nothing is removed and a stays.
    EXPECT_EQ(remove(c, {a, x}), -1) << "all or nothing";
    EXPECT_THAT(order(c), ElementsAre("b", "a"));
    EXPECT_FALSE(freeRecords(c, {a})) << "still inserted";
    EXPECT_EQ(insert(c, x), 3);
    EXPECT_THAT(order(c), ElementsAre("b", "a", "x"));

    // CMA_FREE gives the storage back at once.
    EXPECT_EQ(remove(c, {a}, CMA_FREE | CMA_INVALIDATE), 2);
    EXPECT_FALSE(freeRecords(c, {a})) << "freed already";
    // The empty vector sends a count of 0, which removes and frees b and x, leaving 0 records. b
    // is then gone, so freeing it fails.
    EXPECT_EQ(remove(c, {}, CMA_FREE), 0) << "a count of 0 takes out everything";
    EXPECT_THAT(order(c), IsEmpty());
    EXPECT_EQ(info(c).cRecords, 0u);
    EXPECT_FALSE(freeRecords(c, {b}));

    // Records of another container are not this one's.
    HWND other = make();
    RECORDCORE* foreign = record(other, "foreign");
    EXPECT_EQ(insert(c, foreign), 0);
    EXPECT_FALSE(freeRecords(c, {foreign}));
}

TEST_F(ContainerTest, SortingAndSortedInsertion)
{
    HWND c = make();
    fill(c, {"pear", "apple", "fig"});
    // The direction comes through the data pointer: -1 reverses strcmp. The unary + turns the
    // captureless lambda into the function pointer the message carries.
    auto byText = [](PRECORDCORE p, PRECORDCORE q, PVOID data) -> SHORT {
        int sign = *static_cast<int*>(data);
        return static_cast<SHORT>(sign * std::strcmp(p->pszText, q->pszText));
    };
    int down = -1;
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(c, CM_SORTRECORD, reinterpret_cast<MPARAM>(+byText), &down)));
    EXPECT_THAT(order(c), ElementsAre("pear", "fig", "apple"));

    CNRINFO i{};
    i.cb = sizeof i;
    i.pSortRecord = [](PRECORDCORE p, PRECORDCORE q, PVOID) -> SHORT {
        return static_cast<SHORT>(std::strcmp(p->pszText, q->pszText));
    };
    // With pSortRecord set, every later insertion goes where the comparison puts it.
    WinSendMsg(c, CM_SETCNRINFO, &i, MPFROMLONG(CMA_PSORTRECORD));
    int up = 1;
    // Sorts ascending first, so the inserts below are checked against an ascending list.
    WinSendMsg(c, CM_SORTRECORD, reinterpret_cast<MPARAM>(+byText), &up);
    insert(c, record(c, "grape"), nullptr, reinterpret_cast<RECORDCORE*>(CMA_FIRST));
    insert(c, record(c, "banana"));
    insert(c, record(c, "zucchini"));
    EXPECT_THAT(order(c), ElementsAre("apple", "banana", "fig", "grape", "pear", "zucchini"))
        << "each goes where it sorts, whatever the order asked for";
}

// What a click does in each kind of selection, as the owner hears it: the
// records that lose emphasis first, then the one clicked.
TEST_F(ContainerTest, SelectionByClickInEachKind)
{
    // A click on record `record` with the key flags `kc`.
    struct Click {
        int record;
        USHORT kc;
    };
    struct Case {
        const char* what;
        ULONG style;
        std::vector<Click> clicks;
        // Each pair is a record and the emphasis bits that changed, in the order the notes came.
        // "extended ranges with Shift": r3 is cursored, Shift on r1 takes the cursor from r3, then
        // selects r2, then r1 with the cursor.
        std::vector<std::pair<int, ULONG>> last;  // the notes of the last click
        std::vector<int> selected;
    } cases[] = {
        {"single", CCS_SINGLESEL, {{0, 0}, {2, 0}}, {{0, SEL | CUR}, {2, SEL | CUR}}, {2}},
        {"single without a style", 0, {{1, 0}, {1, 0}}, {}, {1}},
        {"multiple toggles", CCS_MULTIPLESEL, {{0, 0}, {2, 0}, {0, 0}}, {{2, CUR}, {0, SEL | CUR}}, {2}},
        {"extended replaces", CCS_EXTENDSEL, {{0, 0}, {1, KC_CTRL}, {3, 0}}, {{0, SEL}, {1, SEL | CUR}, {3, SEL | CUR}}, {3}},
        {"extended adds with Ctrl", CCS_EXTENDSEL, {{0, 0}, {2, KC_CTRL}}, {{0, CUR}, {2, SEL | CUR}}, {0, 2}},
        {"extended ranges with Shift",
         CCS_EXTENDSEL,
         {{3, 0}, {1, KC_SHIFT}},
         {{3, CUR}, {2, SEL}, {1, SEL | CUR}},
         {1, 2, 3}},
        {"extended range replaces the last range",
         CCS_EXTENDSEL,
         {{1, 0}, {3, KC_SHIFT}, {0, KC_SHIFT}},
         {{2, SEL}, {3, SEL | CUR}, {0, SEL | CUR}},
         {0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        HWND c = make(k.style);
        auto rs = fill(c, {"r0", "r1", "r2", "r3"});
        for (const Click& cl : k.clicks) {
            // Notes are dropped before each click, so only the last click's notes remain to check.
            take();
            clickOn(c, rs[static_cast<size_t>(cl.record)], cl.kc);
        }
        std::vector<Note> want;
        for (const auto& [i, mask] : k.last)
            want.push_back(Note{CN_EMPHASIS, rs[static_cast<size_t>(i)], mask});
        EXPECT_EQ(take(CN_EMPHASIS), want);
        std::vector<RECORDCORE*> sel;
        for (int i : k.selected)
            sel.push_back(rs[static_cast<size_t>(i)]);
        EXPECT_EQ(withEmphasis(c, SEL), sel);
        // Each case's container is destroyed before the next one is made.
        WinDestroyWindow(c);
    }
}

TEST_F(ContainerTest, KeyboardSelectionAndEnter)
{
    HWND c = make(CCS_EXTENDSEL);
    auto rs = fill(c, {"r0", "r1", "r2", "r3", "r4"});
    WinSetFocus(HWND_DESKTOP, c);
    // With no cursor yet, Down puts it on r0.
    vkey(c, VK_DOWN);  // no cursor yet: the first record
    EXPECT_EQ(withEmphasis(c, CUR), std::vector<RECORDCORE*>{rs[0]});
    // Shift+Down extends the selection from r0, so two presses select r0 to r2.
    vkey(c, VK_DOWN, KC_SHIFT);
    vkey(c, VK_DOWN, KC_SHIFT);
    EXPECT_EQ(withEmphasis(c, SEL), (std::vector<RECORDCORE*>{rs[0], rs[1], rs[2]}));
    // Ctrl+Down moves only the cursor; the selection stays r0 to r2.
    vkey(c, VK_DOWN, KC_CTRL);  // the cursor alone
    EXPECT_EQ(withEmphasis(c, CUR), std::vector<RECORDCORE*>{rs[3]});
    take();
    // Ctrl+Space selects r3, and its note carries SEL alone since the cursor was already there.
    vkey(c, VK_SPACE, KC_CTRL);
    EXPECT_THAT(take(CN_EMPHASIS), ElementsAre(Note{CN_EMPHASIS, rs[3], SEL}));
    // End moves the cursor and replaces the selection with r4.
    vkey(c, VK_END);
    EXPECT_EQ(withEmphasis(c, SEL), std::vector<RECORDCORE*>{rs[4]});
    charKey(c, '/', KC_CTRL);
    EXPECT_EQ(withEmphasis(c, SEL).size(), 5u);
    charKey(c, '\\', KC_CTRL);
    EXPECT_THAT(withEmphasis(c, SEL), IsEmpty());
    take();
    vkey(c, VK_NEWLINE);
    // Enter on the cursored record reports fKey TRUE; a double click reports FALSE.
    EXPECT_THAT(take(CN_ENTER), ElementsAre(Note{CN_ENTER, rs[4], TRUE}));
    RECTL r;
    ASSERT_TRUE(rectOf(c, rs[1], r));
    // Sent directly to the container, with the click point at the centre of r1.
    WinSendMsg(c, WM_BUTTON1DBLCLK, liststest::mouseAt(centre(r).x, centre(r).y), nullptr);
    EXPECT_THAT(take(CN_ENTER), ElementsAre(Note{CN_ENTER, rs[1], FALSE}));

    // In a multiple selection the arrows move the cursor only; Space picks.
    HWND multi = make(CCS_MULTIPLESEL);
    auto ms = fill(multi, {"m0", "m1"});
    // The first Down cursors m0 and the second m1; neither selects, then Space selects m1.
    vkey(multi, VK_DOWN);
    vkey(multi, VK_DOWN);
    EXPECT_THAT(withEmphasis(multi, SEL), IsEmpty());
    vkey(multi, VK_SPACE);
    EXPECT_EQ(withEmphasis(multi, SEL), std::vector<RECORDCORE*>{ms[1]});
}

TEST_F(ContainerTest, SetEmphasisKeepsOneCursorAndOneSingleSelection)
{
    // With no selection style the container keeps one selected record.
    HWND c = make();
    auto rs = fill(c, {"a", "b"});
    auto set = [&](RECORDCORE* r, ULONG bits, bool on = true) {
        return LONGFROMMR(WinSendMsg(c, CM_SETRECORDEMPHASIS, r, MPFROM2SHORT(on, static_cast<USHORT>(bits))));
    };
    EXPECT_TRUE(set(rs[0], SEL | CUR));
    take();
    EXPECT_TRUE(set(rs[1], SEL | CUR));
    // Taking both bits to b takes a's cursor, then a's selection, then gives b both.
    EXPECT_THAT(take(CN_EMPHASIS), ElementsAre(Note{CN_EMPHASIS, rs[0], CUR}, Note{CN_EMPHASIS, rs[0], SEL},
                                               Note{CN_EMPHASIS, rs[1], SEL | CUR}));
    // Setting bits a record already has still answers TRUE and sends no note.
    EXPECT_TRUE(set(rs[1], SEL | CUR)) << "no change";
    EXPECT_THAT(take(), IsEmpty());
    // CRA_INUSE is accepted as an emphasis and leaves the selection alone.
    EXPECT_TRUE(set(rs[0], CRA_INUSE));
    EXPECT_EQ(withEmphasis(c, CRA_INUSE), std::vector<RECORDCORE*>{rs[0]});
    RECORDCORE* loose = record(c, "loose");
    EXPECT_FALSE(set(loose, SEL)) << "not inserted";
    // CRA_EXPANDED is not an emphasis, so it is refused.
    EXPECT_FALSE(set(rs[0], CRA_EXPANDED)) << "not an emphasis";
}

// The same records in every view: where they stand, and the tree's branches.
TEST_F(ContainerTest, ViewsPlaceTheRecords)
{
    HWND c = make(0, CV_TEXT, 300, 240);
    auto rs = fill(c, {"alpha", "beta", "gamma"});
    RECORDCORE* child = record(c, "child");
    // child goes below alpha, so it is not one of the rows compared below.
    insert(c, child, rs[0]);
    auto rectsOf = [&] {
        std::vector<RECTL> out;
        for (RECORDCORE* r : rs) {
            RECTL rr{};
            EXPECT_TRUE(rectOf(c, r, rr));
            out.push_back(rr);
        }
        return out;
    };
    // In these four views the rows touch, with no gap, and share one left edge.
    for (ULONG view : {CV_TEXT, CV_NAME, CV_DETAIL | CA_DETAILSVIEWTITLES, CV_TREE}) {
        SCOPED_TRACE(view);
        setView(c, view);
        auto r = rectsOf();
        EXPECT_EQ(r[0].xLeft, r[1].xLeft);
        EXPECT_EQ(r[0].yBottom, r[1].yTop) << "one below the other";
        EXPECT_EQ(r[1].yBottom, r[2].yTop);
    }
    // The icon view puts records side by side, edges touching.
    setView(c, CV_ICON);
    auto r = rectsOf();
    EXPECT_EQ(r[0].yTop, r[1].yTop) << "side by side";
    EXPECT_EQ(r[0].xRight, r[1].xLeft);

    // Children show in the tree view only, below an open parent.
    RECTL rr;
    // The text view does not show children.
    EXPECT_FALSE(rectOf(c, child, rr));
    setView(c, CV_TREE | CA_TREELINE);
    EXPECT_FALSE(rectOf(c, child, rr)) << "closed";
    WinSetFocus(HWND_DESKTOP, c);
    take();
    RECTL expander;
    // CMA_TREEICON asks for the expander's rectangle rather than the record's.
    ASSERT_TRUE(rectOf(c, rs[0], expander, CMA_TREEICON));
    liststest::click(c, centre(expander).x, centre(expander).y);
    // A click on the expander opens the branch and sends CN_EXPANDTREE, and nothing else.
    EXPECT_THAT(take(), ElementsAre(Note{CN_EXPANDTREE, rs[0], 0}));
    EXPECT_TRUE(rs[0]->flRecordAttr & CRA_EXPANDED);
    ASSERT_TRUE(rectOf(c, child, rr));
    RECTL below;
    ASSERT_TRUE(rectOf(c, rs[1], below));
    // The open branch pushes beta down: child's bottom edge is beta's top edge.
    EXPECT_EQ(rr.yBottom, below.yTop) << "the child stands between its parent and the next record";
    paintAll();

    // The cursor in a branch that closes comes up to its parent.
    clickOn(c, child);
    take();
    // The collapse sends CN_COLLAPSETREE first; the cursor then moves from child up to alpha.
    WinSendMsg(c, CM_COLLAPSETREE, rs[0], nullptr);
    auto heard = take();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), (Note{CN_COLLAPSETREE, rs[0], 0}));
    EXPECT_EQ(withEmphasis(c, CUR), std::vector<RECORDCORE*>{rs[0]});
    // Keys: "+" opens, Right goes down into the branch, Left back up.
    charKey(c, '+');
    EXPECT_TRUE(rs[0]->flRecordAttr & CRA_EXPANDED);
    vkey(c, VK_RIGHT);
    EXPECT_EQ(withEmphasis(c, CUR), std::vector<RECORDCORE*>{child});
    vkey(c, VK_LEFT);
    EXPECT_EQ(withEmphasis(c, CUR), std::vector<RECORDCORE*>{rs[0]});
    // Left on an open parent closes it.
    vkey(c, VK_LEFT);
    EXPECT_FALSE(rs[0]->flRecordAttr & CRA_EXPANDED);
    paintAll();
}

TEST_F(ContainerTest, ScrollsThroughAHundredThousandRecords)
{
    HWND c = make(0, CV_DETAIL);
    constexpr int kCount = 100000;
    // One allocation of many records, inserted one after the other.
    auto* first = static_cast<RECORDCORE*>(WinSendMsg(c, CM_ALLOCRECORD, MPFROMLONG(0), MPFROMSHORT(1)));
    ASSERT_NE(first, nullptr);
    insert(c, first);
    RECORDCORE* last = first;
    // insert() answers the running record count, i + 1.
    for (int i = 1; i < kCount; ++i) {
        last = static_cast<RECORDCORE*>(WinSendMsg(c, CM_ALLOCRECORD, MPFROMLONG(0), MPFROMSHORT(1)));
        ASSERT_EQ(insert(c, last), i + 1);
        // Dispatching every 5000 records keeps the message queue from growing.
        if (i % 5000 == 0)
            paintAll();
    }
    paintAll();
    EXPECT_EQ(info(c).cRecords, static_cast<ULONG>(kCount));
    WinSetFocus(HWND_DESKTOP, c);
    take();
    // End moves the cursor to the last record and scrolls it into sight, which sends exactly one
    // CN_SCROLL.
    vkey(c, VK_END);
    EXPECT_EQ(withEmphasis(c, CUR), std::vector<RECORDCORE*>{last});
    RECTL view, r;
    WinQueryWindowRect(c, &view);
    ASSERT_TRUE(rectOf(c, last, r));
    EXPECT_GT(r.yBottom, view.yBottom) << "the last record is in sight";
    LONG bottom = info(c).ptlOrigin.y;
    // An origin above 100000 × 10 = 1000000 means rows average more than 10 pels high.
    EXPECT_GT(bottom, kCount * 10);
    auto scrolls = take(CN_SCROLL);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(static_cast<LONG>(scrolls[0].value), bottom);
    paintAll();

    // The bar's page steps move by whole rows; the thumb goes to the top.
    WinSendMsg(c, WM_VSCROLL, MPFROMSHORT(1), MPFROM2SHORT(0, SB_PAGEUP));
    LONG paged = info(c).ptlOrigin.y;
    EXPECT_LT(paged, bottom);
    RECTL row;
    ASSERT_TRUE(rectOf(c, first, row));
    EXPECT_EQ(paged % (row.yTop - row.yBottom), 0);
    // A slider position of 0 moves the view to the top.
    WinSendMsg(c, WM_VSCROLL, MPFROMSHORT(1), MPFROM2SHORT(0, SB_SLIDERPOSITION));
    EXPECT_EQ(info(c).ptlOrigin.y, 0);
    // -5 from the top is held at 0.
    WinSendMsg(c, CM_SCROLLWINDOW, MPFROMLONG(CMA_VERTICAL), MPFROMLONG(static_cast<ULONG>(-5)));
    EXPECT_EQ(info(c).ptlOrigin.y, 0) << "never above the top";
    paintAll();
}

// Caller data laid out right after the RECORDCORE in each record's extra bytes.
struct FileData {
    PSZ name;
    ULONG size;
    CDATE date;
    CTIME time;
};

TEST_F(ContainerTest, DetailColumnsReadTheirOffsets)
{
    HWND c = make(0, CV_DETAIL | CA_DETAILSVIEWTITLES, 480, 150);
    struct Col {
        ULONG flData;
        ULONG off;
        const char* title;
    } cols[] = {
        {CFA_STRING | CFA_LEFT | CFA_SEPARATOR, offsetof(FileData, name), "Name"},
        {CFA_ULONG | CFA_RIGHT | CFA_SEPARATOR, offsetof(FileData, size), "Size"},
        {CFA_DATE | CFA_CENTER, offsetof(FileData, date), "Date"},
        {CFA_TIME, offsetof(FileData, time), "Time"},
        {CFA_STRING, 4096, "Beyond"},  // past the end of every record: shows nothing
    };
    // Five columns as one chain, filled in order below.
    auto* f = static_cast<FIELDINFO*>(WinSendMsg(c, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(5), nullptr));
    FIELDINFO* each = f;
    for (const Col& col : cols) {
        each->flData = col.flData;
        each->flTitle = CFA_STRING | CFA_HORZSEPARATOR;
        each->pTitleData = const_cast<char*>(col.title);
        // Offsets count from the start of the record, so the core's size comes first.
        each->offStruct = sizeof(RECORDCORE) + col.off;
        each = each->pNextFieldInfo;
    }
    // Fields: size, order (null appends), invalidate, count. The answer is the number of columns,
    // 5.
    FIELDINFOINSERT fi{sizeof fi, nullptr, TRUE, 5};
    ASSERT_EQ(LONGFROMMR(WinSendMsg(c, CM_INSERTDETAILFIELDINFO, f, &fi)), 5u);
    auto add = [&](const char* name, ULONG size) {
        RECORDCORE* r = record(c, name, sizeof(FileData));
        // r + 1 is the first byte after the core, where the sizeof(FileData) extra bytes start.
        // The name points at the record's own text.
        auto* d = reinterpret_cast<FileData*>(r + 1);
        *d = FileData{r->pszText, size, CDATE{24, 12, 1999}, CTIME{23, 59, 58, 0}};
        insert(c, r);
        return r;
    };
    RECORDCORE* shortOne = add("a", 7);
    RECTL before;
    ASSERT_TRUE(rectOf(c, shortOne, before));
    // A longer name widens the name column for every row, so the first row's rectangle grows too.
    add("a longer name", 4000000000u);
    RECTL after;
    ASSERT_TRUE(rectOf(c, shortOne, after));
    EXPECT_GT(after.xRight - after.xLeft, before.xRight - before.xLeft) << "the name column grew to its widest";
    paintAll();

    // Text was drawn in the name column's first row; the column past the
    // records' end stayed empty.
    auto inkIn = [&](LONG x0, LONG x1, LONG y0, LONG y1) {
        // Counts pels that differ from the window background colour.
        uint32_t back = liststest::sysColor(SYSCLR_WINDOW);
        int ink = 0;
        for (LONG x = x0; x < x1; ++x)
            for (LONG y = y0; y < y1; ++y)
                ink += CnrTest::pelAt(owner, c, x, y) != back;
        return ink;
    };
    EXPECT_GT(inkIn(after.xLeft + 2, after.xLeft + 40, after.yBottom + 1, after.yTop - 1), 0);
    RECTL view;
    WinQueryWindowRect(c, &view);
    ASSERT_LT(after.xRight, view.xRight - 20) << "all columns in sight";
    // The strip just inside the row's right end lies in the last column, "Beyond".
    EXPECT_EQ(inkIn(after.xRight - 20, after.xRight - 2, after.yBottom + 1, after.yTop - 1), 0);

    // A view narrower than the columns scrolls sideways, titles along.
    WinSetWindowPos(c, 0, 0, 0, 200, 150, SWP_SIZE);
    take();
    WinSendMsg(c, WM_HSCROLL, MPFROMSHORT(2), MPFROM2SHORT(0, SB_PAGERIGHT));
    auto scrolls = take(CN_SCROLL);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(static_cast<LONG>(scrolls[0].value), info(c).ptlOrigin.x);
    EXPECT_GT(info(c).ptlOrigin.x, 0);
    paintAll();

    // Removing a column leaves it to the caller; freeing one still in refuses.
    FIELDINFO* second = f->pNextFieldInfo;
    FIELDINFO* third = second->pNextFieldInfo;
    // second is still inserted, so freeing it is refused.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(c, CM_FREEDETAILFIELDINFO, &second, MPFROMSHORT(1))));
    // The removal with CMA_FREE leaves 4 columns, and third now follows f.
    EXPECT_EQ(static_cast<LONG>(LONGFROMMR(
                  WinSendMsg(c, CM_REMOVEDETAILFIELDINFO, &second, MPFROM2SHORT(1, CMA_FREE | CMA_INVALIDATE)))),
              4);
    EXPECT_EQ(WinSendMsg(c, CM_QUERYDETAILFIELDINFO, f, MPFROMSHORT(CMA_NEXT)), third);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(c, CM_FREEDETAILFIELDINFO, &second, MPFROMSHORT(1)))) << "freed already";
    paintAll();
}

// The owner may remove and free records, or destroy the container, while
// it hears of a change; the container stops where it stands.
TEST_F(ContainerTest, OwnerChangesTheContainerWhileTold)
{
    HWND c = make(CCS_EXTENDSEL);
    auto rs = fill(c, {"a", "b", "c", "d"});
    charKey(c, '/', KC_CTRL);
    // The hook removes and frees every record at the first emphasis note. rs is cleared so it acts
    // once; remove() takes the vector by value before the clear.
    onNote() = [&](const Note& n) {
        if (n.code == CN_EMPHASIS && !rs.empty()) {
            remove(c, rs, CMA_FREE | CMA_INVALIDATE);
            rs.clear();
        }
    };
    // All four are selected by Ctrl+/, so the click deselects a first. The container must stop
    // sending notes about records freed under it.
    clickOn(c, rs[3]);  // deselects a, b and c first: the first note frees them all
    EXPECT_EQ(info(c).cRecords, 0u);
    paintAll();

    HWND doomed = make(CCS_SINGLESEL);
    auto ds = fill(doomed, {"x", "y"});
    // The container is destroyed from inside its own notification. TearDown clears the hook, so
    // this lambda, which captures doomed by reference, does not outlive the test.
    onNote() = [&](const Note& n) {
        if (n.code == CN_EMPHASIS)
            WinDestroyWindow(doomed);
    };
    clickOn(doomed, ds[0]);
    EXPECT_FALSE(WinIsWindow(hab, doomed));
}

} // namespace
