/*
 * Tests the entry-field control by building one field per case, driving it with scripted keys,
 * clipboard calls and mouse messages, and checking its text, selection and the notifications its
 * owner receives. Tests that check notifications call heard() before acting, so the later heard()
 * or codes() check covers only what the steps under test produced. The helpers send or query the
 * field directly, and each read is taken as soon as the input has been given.
 */
#include "listsfixture.h"

#include "platform/api/clipboard.h"

namespace {

using namespace liststest;

class EntryTest : public ListsTest {
protected:
    // Uses id 416, the id the owner's EN_* notifications are checked against. EXPECT_NE rather
    // than ASSERT_NE, because gtest's ASSERT macros can only be used in functions returning void.
    HWND makeEntry(ULONG style = ES_MARGIN | ES_AUTOSCROLL, PCSZ text = "", LONG cx = 200)
    {
        HWND e = make(WC_ENTRYFIELD, style, 10, 10, cx, 24, 416, text);
        EXPECT_NE(e, 0u);
        return e;
    }
    static std::string text(HWND e)
    {
        // Text longer than 255 characters comes back cut to fit this buffer.
        char buf[256];
        WinQueryWindowText(e, sizeof buf, buf);
        return buf;
    }
    static std::pair<USHORT, USHORT> sel(HWND e)
    {
        // EM_QUERYSEL packs the start in the low 16 bits and the end in the high 16 bits, so a
        // selection of {1, 3} arrives as 0x00030001.
        MRESULT r = WinSendMsg(e, EM_QUERYSEL, nullptr, nullptr);
        return {SHORT1FROMMR(r), static_cast<USHORT>(LONGFROMMR(r) >> 16)};
    }
    // The process's clipboard, as any other part of the program sees it.
    void putOnClipboard(const char* text)
    {
        // A failure here ends only this helper, not the calling test, which then goes on with
        // whatever the clipboard held before.
        ASSERT_TRUE(WinOpenClipbrd(hab));
        WinEmptyClipbrd(hab);
        EXPECT_TRUE(WinSetClipbrdData(hab, reinterpret_cast<ULONG_PTR>(text), CF_TEXT, CFI_POINTER));
        WinCloseClipbrd(hab);
    }
    std::string clipboardText()
    {
        EXPECT_TRUE(WinOpenClipbrd(hab));
        const char* clip = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
        std::string text = clip ? clip : "<none>";
        WinCloseClipbrd(hab);
        return text;
    }
};

// One keystroke of a script: a character, or a virtual key with shift flags.
struct Key {
    // A nonzero ch makes the key a typed character, and vk and kc are then ignored.
    char ch = 0;
    USHORT vk = 0;
    USHORT kc = 0;
};
Key ch(char c) { return Key{c, 0, 0}; }
Key vk(USHORT v, USHORT kc = 0) { return Key{0, v, kc}; }

TEST_F(EntryTest, EditingKeys)
{
    // Each case gives the starting text, the keys, and the expected text and selection as {start,
    // end}. For example, Ctrl+Right twice from the start of "one two  three" stops at 4 and then
    // at 9, skipping both spaces after "two".
    struct Case {
        const char* start;
        std::vector<Key> keys;
        const char* text;
        std::pair<USHORT, USHORT> sel;
    } cases[] = {
        {"", {ch('a'), ch('b'), ch('c')}, "abc", {3, 3}},
        {"abc", {vk(VK_HOME), ch('x')}, "xabc", {1, 1}},
        {"abc", {vk(VK_END), vk(VK_BACKSPACE)}, "ab", {2, 2}},
        {"abc", {vk(VK_HOME), vk(VK_DELETE)}, "bc", {0, 0}},
        {"abc", {vk(VK_HOME), vk(VK_BACKSPACE), vk(VK_LEFT)}, "abc", {0, 0}},  // nothing before the start
        {"abcd", {vk(VK_HOME), vk(VK_RIGHT), vk(VK_RIGHT, KC_SHIFT), vk(VK_RIGHT, KC_SHIFT)}, "abcd", {1, 3}},
        {"abcd", {vk(VK_END), vk(VK_LEFT, KC_SHIFT), vk(VK_LEFT, KC_SHIFT), ch('X')}, "abX", {3, 3}},
        {"abcd", {vk(VK_HOME), vk(VK_END, KC_SHIFT), vk(VK_DELETE)}, "", {0, 0}},
        {"abcd", {vk(VK_HOME), vk(VK_END, KC_SHIFT), vk(VK_LEFT)}, "abcd", {0, 0}},  // collapses to the start
        {"abcd", {vk(VK_HOME), vk(VK_INSERT), ch('x'), ch('y')}, "xycd", {2, 2}},     // overwrite
        {"ab", {vk(VK_END), vk(VK_INSERT), ch('x'), ch('y')}, "abxy", {4, 4}},        // overwriting at the end appends
        {"one two  three", {vk(VK_HOME), vk(VK_RIGHT, KC_CTRL), vk(VK_RIGHT, KC_CTRL)}, "one two  three", {9, 9}},
        {"one two", {vk(VK_END), vk(VK_LEFT, KC_CTRL | KC_SHIFT), ch('2')}, "one 2", {5, 5}},
    };
    for (const Case& c : cases) {
        // A fresh field for each case, without ES_AUTOSCROLL, so no case sees another's text or
        // selection.
        HWND e = makeEntry(ES_MARGIN, c.start);
        for (const Key& k : c.keys)
            k.ch ? typeChar(e, k.ch) : vkey(e, k.vk, k.kc);
        EXPECT_EQ(text(e), c.text) << "start \"" << c.start << "\"";
        EXPECT_EQ(sel(e), c.sel) << "start \"" << c.start << "\"";
        WinDestroyWindow(e);
    }
}

// Exactly four EN_CHANGE are expected: typing 'c', Backspace, the first Delete and
// WinSetWindowText. The cursor move and the Delete with nothing to remove send none.
TEST_F(EntryTest, EachEditTellsTheOwnerOnce)
{
    HWND e = makeEntry(ES_MARGIN, "ab");
    heard();
    typeChar(e, 'c');
    vkey(e, VK_LEFT);  // moving changes nothing
    vkey(e, VK_BACKSPACE);
    vkey(e, VK_DELETE);
    vkey(e, VK_DELETE);  // nothing left to delete
    WinSetWindowText(e, "latex");
    EXPECT_EQ(heard(), (std::vector<Heard>{{WM_CONTROL, EN_CHANGE, 416},
                                           {WM_CONTROL, EN_CHANGE, 416},
                                           {WM_CONTROL, EN_CHANGE, 416},
                                           {WM_CONTROL, EN_CHANGE, 416}}));
    EXPECT_EQ(text(e), "latex");
    // EM_QUERYCHANGED answers TRUE once after edits and FALSE on the next query, so the query
    // itself clears the flag.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_QUERYCHANGED, nullptr, nullptr)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(e, EM_QUERYCHANGED, nullptr, nullptr)));
    WinSetFocus(HWND_DESKTOP, e);
    WinSetFocus(HWND_DESKTOP, owner);
    EXPECT_EQ(codes(), (std::vector<USHORT>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST_F(EntryTest, TextLimitRefusesAndTellsTheOwner)
{
    HWND e = makeEntry();
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(e, EM_QUERYTEXTLIMIT, nullptr, nullptr)), EF_DEFAULTTEXTLIMIT);
    WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr);
    heard();
    // With a limit of 3, 'a' to 'c' each send EN_CHANGE, and 'd' is refused with EN_OVERFLOW and
    // no change.
    type(e, "abcd");
    EXPECT_EQ(text(e), "abc");
    EXPECT_EQ(codes(), (std::vector<USHORT>{EN_CHANGE, EN_CHANGE, EN_CHANGE, EN_OVERFLOW}));
    // Replacing a selection that keeps the length fits.
    WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(0, 1), nullptr);
    typeChar(e, 'X');
    EXPECT_EQ(text(e), "Xbc");
    // A program's text is never cut: the limit grows instead.
    WinSetWindowText(e, "a longer text");
    EXPECT_EQ(text(e), "a longer text");
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(0), nullptr)));
}

TEST_F(EntryTest, OwnerCanRaiseTheLimitOnOverflow)
{
    HWND e = makeEntry(ES_MARGIN, "", 200);
    WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(2), nullptr);
    // The lambda captures nothing, so it converts to a plain window procedure. Other messages fall
    // through to ownerProc.
    WinSubclassWindow(owner, [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        // Answering TRUE after raising the limit to 10 lets the refused character in, so all of
        // "abcd" stays although the limit started at 2.
        if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == EN_OVERFLOW) {
            WinSendMsg(HWNDFROMMP(mp2), EM_SETTEXTLIMIT, MPFROMSHORT(10), nullptr);
            return MRFROMLONG(TRUE);
        }
        return ownerProc(hwnd, msg, mp1, mp2);
    });
    type(e, "abcd");
    EXPECT_EQ(text(e), "abcd");
}

TEST_F(EntryTest, ClipboardAndReadOnly)
{
    // Cut, paste, a pasted line break and read-only mode are checked in turn on one field, each
    // step starting from the text the previous one left.
    HWND e = makeEntry(ES_MARGIN, "hello world");
    WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(0, 5), nullptr);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(e, EM_CUT, nullptr, nullptr)));
    EXPECT_EQ(text(e), " world");
    EXPECT_EQ(clipboardText(), "hello");  // the process's clipboard, not one of the field's own
    vkey(e, VK_END);
    vkey(e, VK_INSERT, KC_SHIFT);  // paste
    EXPECT_EQ(text(e), " worldhello");
    putOnClipboard("line one\nline two");
    WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(0, 99), nullptr);
    WinSendMsg(e, EM_PASTE, nullptr, nullptr);
    EXPECT_EQ(text(e), "line one");  // one line only

    WinSendMsg(e, EM_SETREADONLY, MPFROMSHORT(TRUE), nullptr);
    // Clears earlier notifications, so codes() at 165 covers only the refused input.
    heard();
    type(e, "zz");
    vkey(e, VK_BACKSPACE);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(e, EM_PASTE, nullptr, nullptr)));
    EXPECT_EQ(text(e), "line one");
    EXPECT_TRUE(codes().empty());
    // Copying is still allowed; an unreadable field never gives its text away.
    WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(0, 4), nullptr);
    WinSendMsg(e, EM_COPY, nullptr, nullptr);
    EXPECT_EQ(clipboardText(), "line");
    // Copying from an ES_UNREADABLE field must leave the clipboard at "line", the text copied
    // before.
    HWND secret = makeEntry(ES_MARGIN | ES_UNREADABLE, "password");
    WinSendMsg(secret, EM_SETSEL, MPFROM2SHORT(0, 8), nullptr);
    WinSendMsg(secret, EM_COPY, nullptr, nullptr);
    EXPECT_EQ(clipboardText(), "line");
}

TEST_F(EntryTest, LongTextScrollsToKeepTheCursorInView)
{
    // A field only 60 wide cannot show the typed line, so typing has to move the first visible
    // character past 0 and report EN_SCROLL.
    HWND e = makeEntry(ES_MARGIN | ES_AUTOSCROLL, "", 60);
    heard();
    type(e, "a fairly long line of text that cannot fit");
    USHORT first = SHORT1FROMMR(WinSendMsg(e, EM_QUERYFIRSTCHAR, nullptr, nullptr));
    EXPECT_GT(first, 0);
    std::vector<USHORT> got = codes();
    EXPECT_NE(std::find(got.begin(), got.end(), EN_SCROLL), got.end());
    vkey(e, VK_HOME);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(e, EM_QUERYFIRSTCHAR, nullptr, nullptr)), 0);
}

TEST_F(EntryTest, AutoTabPassesTheFocusOnWhenFull)
{
    // With ES_AUTOTAB and a limit of 2, the second character fills the field.
    HWND e = makeEntry(ES_MARGIN | ES_AUTOTAB);
    WinSendMsg(e, EM_SETTEXTLIMIT, MPFROMSHORT(2), nullptr);
    SpyClear();
    type(e, "ab");
    // The first call with no buffer gives the count. The second fills the vector, and resize keeps
    // only what it wrote.
    std::vector<SPYMSG> log(SpyQueryMsgs(owner, nullptr, 0));
    log.resize(SpyQueryMsgs(owner, log.data(), static_cast<ULONG>(log.size())));
    int tabs = 0;
    for (const SPYMSG& m : log)
        tabs += m.msg == WM_CHAR && charVirtualKey(m.mp2) == VK_TAB;
    EXPECT_EQ(tabs, 1);
}

TEST_F(EntryTest, MouseSetsCursorAndSelects)
{
    HWND e = makeEntry(ES_MARGIN, "abcdef");
    // x = 2 falls inside the margin, before 'a', so the click focuses the field and puts the
    // cursor at 0.
    click(e, 2, 12);  // left of the first character
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), e);
    EXPECT_EQ(sel(e), (std::pair<USHORT, USHORT>{0, 0}));
    WinSendMsg(e, WM_BUTTON1DOWN, mouseAt(2, 12), mouseKeys());
    // x = 190 lies past the end of "abcdef", so the drag selects through position 6.
    WinSendMsg(e, WM_MOUSEMOVE, mouseAt(190, 12), mouseKeys());  // drag past the end
    WinSendMsg(e, WM_BUTTON1UP, mouseAt(190, 12), mouseKeys());
    EXPECT_EQ(sel(e), (std::pair<USHORT, USHORT>{0, 6}));
    click(e, 190, 12);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(e, EM_QUERYCURSOR, nullptr, nullptr)), 6);
}

TEST_F(EntryTest, AutoSizeGivesAFieldMadeWithoutSizeOneLine)
{
    // Sizes of -1 with ES_AUTOSIZE let the field size itself: wide enough for its text, one line
    // high.
    HWND e = make(WC_ENTRYFIELD, ES_AUTOSIZE, 0, 0, -1, -1, 416, "latex");
    SWP swp;
    WinQueryWindowPos(e, &swp);
    EXPECT_GT(swp.cx, 40);
    EXPECT_GT(swp.cy, 8);
    EXPECT_LT(swp.cy, 40);
    HWND sized = make(WC_ENTRYFIELD, ES_AUTOSIZE, 0, 0, 120, 30, 417, "latex");
    WinQueryWindowPos(sized, &swp);
    EXPECT_EQ(swp.cx, 120);  // a given size stands
    EXPECT_EQ(swp.cy, 30);
}

} // namespace
