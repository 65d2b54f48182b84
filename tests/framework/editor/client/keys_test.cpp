// The view's keyboard: the key table, the marking that follows Shift, typed
// characters, dead keys, the state-line fields and merged movement keys.
#include "viewtest.h"

#include "framework/controls/OStatic.h"
#include "platform/api/ctl.h"

using namespace viewtest;

namespace {

class ViewKeysTest : public ViewTest {
protected:
    // Sends a key press to the view as its queue would deliver it.
    void key(USHORT vk, USHORT ch = 0, USHORT shifts = 0, USHORT extra = 0)
    {
        USHORT flags = shifts | extra | (vk ? KC_VIRTUALKEY : 0) | (ch ? KC_CHAR : 0);
        WinSendMsg(view->handle(), WM_CHAR, MPFROMSH2CH(flags, 1, 0), MPFROM2SHORT(ch, vk));
    }
    std::string fieldText(OWindow& field) const
    {
        char text[64] = {};
        field.queryText(sizeof text, text);
        return text;
    }
    void markBetween(LONG x0, LONG y0, LONG x1, LONG y1)
    {
        view->edSetCursorPos(static_cast<ULONG>(x0), static_cast<ULONG>(y0));
        view->edSetStartMark();
        view->edSetCursorPos(static_cast<ULONG>(x1), static_cast<ULONG>(y1));
        view->edSetEndMark();
    }
};

} // namespace

// Keys typed through the input queue reach the document: characters, Enter,
// Backspace and Tab; capitals with Shift.
TEST_F(ViewKeysTest, TypingThroughTheInputQueue)
{
    open(300, 200);
    ASSERT_TRUE(AutoTypeText("Hallo\rWelt\bd\tx"));
    idle();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Hallo", "Weld    x"}));
    EXPECT_EQ(cursorPos().x, 9);
    EXPECT_EQ(cursorPos().y, 1);
    EXPECT_EQ(inkColour(0, 0, {rgb(OColor::BLACK)}), rgb(OColor::BLACK));
}

// Movement keys with and without Shift: the marking follows the cursor with
// Shift held and collapses at the cursor without; modifier keys alone leave
// it as it is.
TEST_F(ViewKeysTest, MarkingFollowsShift)
{
    open(300, 200, "abcdef\r\nghijkl\r\nmnopqr");
    key(VK_RIGHT, 0, KC_SHIFT);
    key(VK_RIGHT, 0, KC_SHIFT);
    key(VK_DOWN, 0, KC_SHIFT);
    EXPECT_TRUE(view->edIsMarked());
    key(VK_CTRL, 0, KC_CTRL);
    key(VK_ALT, 0, KC_ALT);
    key(VK_SHIFT, 0, KC_SHIFT);
    EXPECT_TRUE(view->edIsMarked());
    key(VK_F1 + 11);  // F12: block mode keeps the marking, in another shape
    EXPECT_TRUE(view->edIsMarked());
    EXPECT_EQ(view->edQueryBlockMode(), 1u);
    key(VK_LEFT);
    EXPECT_FALSE(view->edIsMarked());
    EXPECT_EQ(cursorPos().x, 1);
    EXPECT_EQ(cursorPos().y, 1);
}

// The movement and editing keys of the table, each from a fresh document.
TEST_F(ViewKeysTest, KeyTable)
{
    struct Case {
        const char* what;
        OPoint start;
        USHORT vk;
        USHORT ch;
        USHORT shifts;
        std::vector<std::string> text;
        OPoint cursor;
    };
    const std::vector<std::string> doc = {"abc def", "ghi", "jkl"};
    const Case cases[] = {
        {"End", OPoint(1, 0), VK_END, 0, 0, doc, OPoint(7, 0)},
        {"Home", OPoint(5, 1), VK_HOME, 0, 0, doc, OPoint(0, 1)},
        {"Ctrl+End: column 0 of the last line", OPoint(2, 0), VK_END, 0, KC_CTRL, doc, OPoint(0, 2)},
        {"Ctrl+Home", OPoint(2, 2), VK_HOME, 0, KC_CTRL, doc, OPoint(0, 0)},
        {"Ctrl+Right: next word", OPoint(0, 0), VK_RIGHT, 0, KC_CTRL, doc, OPoint(4, 0)},
        {"Ctrl+Left: previous word", OPoint(6, 0), VK_LEFT, 0, KC_CTRL, doc, OPoint(4, 0)},
        {"Alt+End does nothing", OPoint(1, 0), VK_END, 0, KC_ALT, doc, OPoint(1, 0)},
        {"Delete", OPoint(0, 1), VK_DELETE, 0, 0, {"abc def", "hi", "jkl"}, OPoint(0, 1)},
        {"Backspace at column 0 joins", OPoint(0, 1), VK_BACKSPACE, '\b', 0, {"abc defghi", "jkl"}, OPoint(7, 0)},
        {"Enter splits", OPoint(3, 0), VK_NEWLINE, '\r', 0, {"abc", " def", "ghi", "jkl"}, OPoint(0, 1)},
        {"Tab inside the text", OPoint(1, 2), VK_TAB, '\t', 0, {"abc def", "ghi", "j   kl"}, OPoint(4, 2)},
        {"Space", OPoint(3, 1), VK_SPACE, ' ', 0, {"abc def", "ghi ", "jkl"}, OPoint(4, 1)},
        {"Num Lock on: Tab is still the tab command", OPoint(1, 2), VK_TAB, '\t', KC_TOGGLE,
         {"abc def", "ghi", "j   kl"}, OPoint(4, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(300, 200, "abc def\r\nghi\r\njkl");
        if (c.shifts & KC_TOGGLE)
            key(VK_NUMLOCK, 0, 0, KC_TOGGLE);
        view->edSetCursorPos(static_cast<ULONG>(c.start.x), static_cast<ULONG>(c.start.y));
        key(c.vk, c.ch, c.shifts & ~KC_TOGGLE);
        EXPECT_EQ(lines(), c.text);
        EXPECT_EQ(cursorPos().x, c.cursor.x);
        EXPECT_EQ(cursorPos().y, c.cursor.y);
        if (c.shifts & KC_TOGGLE)
            key(VK_NUMLOCK);
        view.reset();
        frame.reset();
    }
}

// Editing keys with Shift held restart the marking at the cursor: the text
// just typed is never marked, so the next key cannot delete it.
TEST_F(ViewKeysTest, ShiftOnEditingKeysMarksNothing)
{
    open(300, 200, "abc");
    view->edSetCursorPos(3, 0);
    view->edSetStartMark();
    for (USHORT vk : {VK_SPACE, VK_NEWLINE, VK_TAB, VK_BACKSPACE}) {
        SCOPED_TRACE(vk);
        key(vk, vk == VK_SPACE ? ' ' : vk == VK_NEWLINE ? '\r' : vk == VK_TAB ? '\t' : '\b', KC_SHIFT);
        EXPECT_FALSE(view->edIsMarked());
    }
    key(0, 'X', KC_SHIFT);
    EXPECT_EQ(lines(), (std::vector<std::string>{"abc", "   X"}));
}

// A typed character replaces a marked block; Ctrl or Alt with a letter types
// nothing (Ctrl+C is the copy command for the owner); a character typed
// under AltGr (it carries no Alt) is typed.
TEST_F(ViewKeysTest, CharactersAndShortcuts)
{
    open(300, 200, "abcdef");
    markBetween(1, 0, 3, 0);
    key(0, 'X');
    EXPECT_EQ(line(0), "aXdef");
    EXPECT_FALSE(view->edIsMarked());
    key(0, 'c', KC_CTRL);
    key(0, 'q', KC_CTRL);
    key(0, 'f', KC_ALT);
    EXPECT_EQ(line(0), "aXdef");
    key(VK_ALTGRAF);
    key(0, '@');
    EXPECT_EQ(line(0), "aX@def");
}

// A dead key types its accent and waits on it: a composite replaces it, a
// space keeps it, an invalid composition keeps it and types the character.
TEST_F(ViewKeysTest, DeadKeys)
{
    const char circumflex = '^';
    const char eCircumflex = static_cast<char>(0x88);  // code page 850
    struct Case {
        const char* what;
        USHORT ch;
        USHORT flags;
        std::string text;
    } cases[] = {
        {"composite", static_cast<UCHAR>(eCircumflex), KC_COMPOSITE, std::string("x") + eCircumflex},
        {"space", ' ', KC_COMPOSITE, std::string("x") + circumflex},
        {"invalid composition", 'q', KC_INVALIDCOMP, std::string("x") + circumflex + "q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(300, 200, "x");
        view->edSetCursorPos(1, 0);
        key(0, static_cast<UCHAR>(circumflex), 0, KC_DEADKEY);
        EXPECT_TRUE(view->isDeadKeyPending());
        EXPECT_EQ(line(0), std::string("x") + circumflex);
        EXPECT_EQ(cursorPos().x, 1);
        key(VK_SHIFT, 0, KC_SHIFT);  // a modifier between keeps the dead key
        key(0, c.ch, 0, c.flags);
        EXPECT_FALSE(view->isDeadKeyPending());
        EXPECT_EQ(line(0), c.text);
        EXPECT_EQ(cursorPos().x, static_cast<LONG>(c.text.size()));
        view.reset();
        frame.reset();
    }
}

// Insert toggles override mode and F12 block mode; the state-line fields
// show the resource module's strings.
TEST_F(ViewKeysTest, StateLineFields)
{
    open(300, 200, "abc");
    OStaticText insert(4, frame.get(), ""), block(5, frame.get(), ""), modified(6, frame.get(), ""),
        position(2, frame.get(), "");
    globals.insertField = &insert;
    globals.blockField = &block;
    globals.modifiedField = &modified;
    globals.positionField = &position;
    key(VK_INSERT);
    EXPECT_EQ(fieldText(insert), "Override");
    key(0, 'X');
    EXPECT_EQ(line(0), "Xbc");
    EXPECT_EQ(fieldText(modified), " *");
    EXPECT_EQ(fieldText(position), "1:2");
    key(VK_INSERT);
    EXPECT_EQ(fieldText(insert), "Insert");
    key(VK_F1 + 11);
    EXPECT_EQ(fieldText(block), "Block");
    key(VK_F1 + 11);
    EXPECT_EQ(fieldText(block), "Stream");
    globals = EDITORGLOBALS{};
}

// Page Down presses that pile up in the queue move the view once; a key
// typed after them still arrives, after the movement.
TEST_F(ViewKeysTest, QueuedPageDownPressesMerge)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + (i < 99 ? "\r\n" : "");
    LONG lh = 0;
    {
        open(300, 100, "");
        lh = view->queryLineHeight();
        view.reset();
        frame.reset();
    }
    open(300, 20 * lh, text);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(AutoKey(VK_PAGEDOWN, 0, TRUE, i > 0));
        ASSERT_TRUE(AutoKey(VK_PAGEDOWN, 0, FALSE, FALSE));
    }
    ASSERT_TRUE(AutoTypeKey(0, 'x', 0));
    idle();
    EXPECT_EQ(view->queryFirstVisibleLine(), 20);
    EXPECT_EQ(cursorPos().y, 20);
    EXPECT_EQ(line(20), "xline 20");
    // One press alone moves one page: 20 lines in a 20-line window.
    ASSERT_TRUE(AutoTypeKey(VK_PAGEDOWN, 0, 0));
    idle();
    EXPECT_EQ(view->queryFirstVisibleLine(), 40);
    EXPECT_EQ(cursorPos().y, 40);
}
