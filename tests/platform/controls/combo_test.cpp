#include "listsfixture.h"

namespace {

using namespace liststest;

class ComboTest : public ListsTest {
protected:
    HWND makeCombo(ULONG style, LONG cy = 120)
    {
        HWND c = make(WC_COMBOBOX, style, 10, 100, 150, cy, 30, "");
        EXPECT_NE(c, 0u);
        for (const char* t : {"english", "german", "french"})
            WinSendMsg(c, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(t));
        heard();
        return c;
    }
    static std::string text(HWND c)
    {
        char buf[64];
        WinQueryWindowText(c, sizeof buf, buf);
        return buf;
    }
    static bool showing(HWND c) { return LONGFROMMR(WinSendMsg(c, CBM_ISLISTSHOWING, nullptr, nullptr)) != 0; }
};

TEST(ComboStyle, LowestKindBitWins)
{
    struct Case {
        ULONG style, kind;
    } cases[] = {
        {0, CBS_SIMPLE},
        {CBS_SIMPLE, CBS_SIMPLE},
        {CBS_DROPDOWN, CBS_DROPDOWN},
        {CBS_DROPDOWNLIST, CBS_DROPDOWNLIST},
        {CBS_SIMPLE | CBS_DROPDOWNLIST, CBS_SIMPLE},  // a simple box with the list box's 0x4 added
        {CBS_DROPDOWN | CBS_DROPDOWNLIST, CBS_DROPDOWN},
        {CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST | WS_VISIBLE, CBS_SIMPLE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comboKind(c.style), c.kind) << std::hex << c.style;
}

TEST_F(ComboTest, KindDecidesWhereTheListLives)
{
    HWND simple = makeCombo(CBS_SIMPLE | CBS_DROPDOWNLIST);
    HWND list = WinWindowFromID(simple, CBID_LIST);
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(WinIsWindowVisible(list));
    EXPECT_TRUE(showing(simple));

    HWND drop = makeCombo(CBS_DROPDOWN, 120);
    EXPECT_EQ(WinWindowFromID(drop, CBID_LIST), 0u);  // a pop-up, not a child
    SWP swp;
    WinQueryWindowPos(drop, &swp);
    EXPECT_LT(swp.cy, 120);           // the box keeps the field's height
    EXPECT_EQ(swp.y + swp.cy, 220);   // with its top edge in place
    EXPECT_FALSE(showing(drop));
}

TEST_F(ComboTest, ListSelectionFillsTheFieldAndNotifies)
{
    HWND c = makeCombo(CBS_SIMPLE);
    WinSendMsg(c, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    EXPECT_EQ(text(c), "german");
    EXPECT_EQ(heard(), (std::vector<Heard>{{WM_CONTROL, CBN_EFCHANGE, 30}, {WM_CONTROL, CBN_LBSELECT, 30}}));
    // Arrow keys in the field move through the list.
    HWND entry = WinWindowFromID(c, CBID_EDIT);
    vkey(entry, VK_DOWN);
    EXPECT_EQ(text(c), "french");
    EXPECT_EQ(codes(), (std::vector<USHORT>{CBN_EFCHANGE, CBN_LBSELECT}));
    // Typing is the field's: only CBN_EFCHANGE.
    typeChar(entry, 's');
    EXPECT_EQ(text(c), "s");  // the selected text was replaced
    EXPECT_EQ(codes(), (std::vector<USHORT>{CBN_EFCHANGE}));
    // Enter or a double click in the list.
    HWND list = WinWindowFromID(c, CBID_LIST);
    vkey(list, VK_NEWLINE);
    EXPECT_EQ(codes(), (std::vector<USHORT>{CBN_ENTER}));
    // EM_ messages reach the field.
    WinSendMsg(c, EM_SETTEXTLIMIT, MPFROMSHORT(5), nullptr);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(entry, EM_QUERYTEXTLIMIT, nullptr, nullptr)), 5);
}

TEST_F(ComboTest, DropDownOpensWithAltDownAndClosesWithEsc)
{
    HWND c = makeCombo(CBS_DROPDOWN);
    HWND entry = WinWindowFromID(c, CBID_EDIT);
    WinSetFocus(HWND_DESKTOP, c);  // the box hands the focus to its field
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entry);
    heard();
    vkey(entry, VK_DOWN, KC_ALT);
    EXPECT_TRUE(showing(c));
    EXPECT_EQ(codes(), (std::vector<USHORT>{CBN_SHOWLIST}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entry);  // the focus stays in the field
    vkey(entry, VK_DOWN);
    EXPECT_EQ(text(c), "english");
    vkey(entry, VK_ESC);
    EXPECT_FALSE(showing(c));
    // Esc with the list closed is the owner's (a dialog's Cancel).
    SpyClear();
    vkey(entry, VK_ESC);
    std::vector<SPYMSG> log(SpyQueryMsgs(owner, nullptr, 0));
    log.resize(SpyQueryMsgs(owner, log.data(), static_cast<ULONG>(log.size())));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().msg, WM_CHAR);
}

TEST_F(ComboTest, DropDownListPicksByMouseAndClosesOnRelease)
{
    HWND c = makeCombo(CBS_DROPDOWNLIST);
    HWND entry = WinWindowFromID(c, CBID_EDIT);
    click(entry, 5, 5);  // a click on the read-only field opens the list
    ASSERT_TRUE(showing(c));
    // The pop-up list is the top-level window the box owns.
    HWND list = 0;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND w; (w = WinGetNextWindow(henum));)
        if (WinQueryWindow(w, QW_OWNER) == c)
            list = w;
    WinEndEnumWindows(henum);
    ASSERT_NE(list, 0u);
    heard();
    RECTL r;
    WinQueryWindowRect(list, &r);
    LONG row = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHEIGHT, nullptr, nullptr));
    WinSetFocus(HWND_DESKTOP, list);  // as when the click activates the pop-up
    click(list, 20, r.yTop - 2 - row - row / 2);  // the second row
    EXPECT_FALSE(showing(c));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entry);  // the focus is back in the field
    EXPECT_EQ(text(c), "german");
    EXPECT_EQ(codes(), (std::vector<USHORT>{CBN_EFCHANGE, CBN_LBSELECT}));
    // Letters pick items in a drop-down list's read-only field.
    typeChar(entry, 'f');
    EXPECT_EQ(text(c), "french");
    WinDestroyWindow(c);
    EXPECT_FALSE(WinIsWindow(hab, list));  // the pop-up goes with its box
}

} // namespace
