// Statics: sizes, what they draw, and their mnemonics.
#include "ctltest.h"

using namespace ctltest;

namespace {

// Adds nothing to CtlTest; make, owner and pelOf below are used through it.
class StaticTest : public CtlTest {};

// The columns of a window that hold a pel of the colour.
std::vector<LONG> inkColumns(HWND hwnd, uint32_t rgb)
{
    // Scans each column from the bottom and notes its x at the first pel of the colour, so the
    // columns come back in ascending order, each once, and the list is empty when no pel matches.
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    std::vector<LONG> cols;
    for (LONG x = 0; x < swp.cx; ++x)
        for (LONG y = 0; y < swp.cy; ++y)
            if (pelOf(hwnd, x, y) == rgb) {
                cols.push_back(x);
                break;
            }
    return cols;
}

TEST_F(StaticTest, TextAlignmentFollowsTheStyle)
{
    // The foreground is set to this colour below, so only the text's pels match it.
    const uint32_t ink = 0x000000;
    struct Case {
        ULONG align;
        LONG firstMin, lastMax;  // where the ink may start and end in 200 pels
    } cases[] = {
        {DT_LEFT, 0, 100},
        {DT_RIGHT, 100, 200},
        {DT_CENTER, 40, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        // A fresh 200 x 20 static for each alignment, destroyed at the end of the case so that the
        // next one paints alone.
        HWND s = make(WC_STATIC, WS_VISIBLE | SS_TEXT | c.align, "Label", 0, 10, 10, 200, 20);
        WinSetPresParam(s, PP_FOREGROUNDCOLOR, sizeof ink, const_cast<uint32_t*>(&ink));
        WinUpdateWindow(owner);
        std::vector<LONG> cols = inkColumns(s, ink);
        ASSERT_FALSE(cols.empty());
        // Left-aligned ink must stay in the first 100 pels, right-aligned ink in the last 100, and
        // centred ink between 40 and 160.
        EXPECT_GE(cols.front(), c.firstMin);
        EXPECT_LE(cols.back(), c.lastMax);
        WinDestroyWindow(s);
    }
}

TEST_F(StaticTest, WordBreakUsesSeveralLines)
{
    const uint32_t ink = 0x000000;
    const char* text = "one two three four five six seven eight nine ten";
    // The same text in two 80 x 80 statics side by side, the second with DT_WORDBREAK.
    HWND one = make(WC_STATIC, WS_VISIBLE | SS_TEXT, text, 0, 10, 10, 80, 80);
    HWND wrapped = make(WC_STATIC, WS_VISIBLE | SS_TEXT | DT_WORDBREAK, text, 0, 100, 10, 80, 80);
    for (HWND s : {one, wrapped})
        WinSetPresParam(s, PP_FOREGROUNDCOLOR, sizeof ink, const_cast<uint32_t*>(&ink));
    WinUpdateWindow(owner);
    auto inkRows = [&](HWND s) {
        LONG rows = 0;
        for (LONG y = 0; y < 80; ++y)
            for (LONG x = 0; x < 80; ++x)
                if (pelOf(s, x, y) == ink) {
                    ++rows;
                    break;
                }
        return rows;
    };
    // Counts the rows holding any ink: the wrapped text spreads over more lines, so it must cover
    // more than twice the rows of the single line.
    EXPECT_GT(inkRows(wrapped), 2 * inkRows(one));
}

TEST_F(StaticTest, AutosizeFitsTheTextAndMnemonicsNeedTheStyle)
{
    // With SS_AUTOSIZE the -1 sizes are replaced by a size that fits the text.
    HWND s = make(WC_STATIC, WS_VISIBLE | SS_TEXT | SS_AUTOSIZE | DT_MNEMONIC, "~Format name:", 0, 0, 0, -1, -1);
    SWP swp{};
    WinQueryWindowPos(s, &swp);
    EXPECT_GT(swp.cx, 40);
    EXPECT_GT(swp.cy, 8);
    // With DT_MNEMONIC the '~' marks 'F', so 'f' matches it.
    EXPECT_TRUE(WinSendMsg(s, WM_MATCHMNEMONIC, MPFROMSHORT('f'), nullptr));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(s, WM_QUERYDLGCODE, nullptr, nullptr)), DLGC_STATIC);
    HWND plain = make(WC_STATIC, WS_VISIBLE | SS_TEXT, "~Format name:", 0);
    EXPECT_FALSE(WinSendMsg(plain, WM_MATCHMNEMONIC, MPFROMSHORT('f'), nullptr));  // "~" is only a tilde here
}

TEST_F(StaticTest, GroupBoxAndIcon)
{
    HWND box = make(WC_STATIC, WS_VISIBLE | SS_GROUPBOX, "Languages", 0, 10, 10, 150, 80);
    HWND icon = make(WC_STATIC, WS_VISIBLE | SS_ICON, nullptr, 0, 200, 10, 32, 32);
    HPOINTER info = WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONINFORMATION, FALSE);
    // Setting the handle replies 0; querying it then gives back the pointer just set.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(icon, SM_SETHANDLE, MPFROMLONG(info), nullptr)), 0u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(icon, SM_QUERYHANDLE, nullptr, nullptr)), info);
    WinUpdateWindow(owner);
    const uint32_t dark = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
    // Column 0 at height 40 crosses the group box's left edge, drawn in the button-dark colour.
    EXPECT_EQ(pelOf(box, 0, 40), dark);  // the frame's left edge
    EXPECT_EQ(pelOf(icon, 16, 4), 0x1E5AC8u);  // the information icon's disc
}

} // namespace
