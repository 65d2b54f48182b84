/*
 * Tests the OWindow message box helpers. Each helper loads a caption and a text from the module's
 * message table by id and fills the first %s of the text when it is given an argument. It then
 * calls WinMessageBox with the desktop as parent, the window as owner, the caption id as the box
 * id and its own style, and it returns the box's answer. WinMessageBox is replaced here by a
 * recorder, so nothing is shown. formatMessageText is also tested on its own.
 */
#include "fwtest.h"

#include "platform/api/ctl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace fwtest;

namespace {

struct BoxShown {
    HWND parent;
    HWND owner;
    std::string text;
    std::string caption;
    ULONG id;
    ULONG style;
};
// Every box the replacement was asked to show, in call order; each test clears it first.
std::vector<BoxShown> g_boxes;
// Returned by the replacement for every box; the test sets it per case.
ULONG g_answer = MBID_YES;

} // namespace

// Takes the place of the layer's message box in this test program (the
// program's definition wins over the library's): records what would be
// shown and answers at once.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle)
{
    // A null text or caption is recorded as "(null)". Missing messages are expected as "", so the
    // helpers must pass empty strings and not null.
    g_boxes.push_back(BoxShown{hwndParent, hwndOwner, pszText ? pszText : "(null)",
                               pszCaption ? pszCaption : "(null)", idWindow, flStyle});
    return g_answer;
}

class MessageBoxTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        g_boxes.clear();
        resmod::ModuleContents contents;
        contents.messages[3] = "Warnung";
        // Message 5 has one %s among other percent sequences, which must stay untouched.
        contents.messages[5] = "Das Format %s existiert schon. 100% %d %s ersetzen?";
        loadModule(contents);
    }

};

TEST_F(MessageBoxTest, StylesTextsAndAnswers)
{
    TestWindow w;
    char name[] = "latex.fmt";
    // Without an argument the loaded text is shown as it is, %s included.
    const std::string loaded = "Das Format %s existiert schon. 100% %d %s ersetzen?";
    // With an argument only the first %s is replaced; 100%, %d and the second %s stay literal.
    const std::string filled = "Das Format latex.fmt existiert schon. 100% %d %s ersetzen?";
    using Box = std::function<ULONG(OWindow&, const OModuleHandle&)>;
    struct Case {
        const char* what;
        Box box;
        ULONG style;
        std::string text;
    } cases[] = {
        {"messageBoxOK", [](OWindow& o, const OModuleHandle& m) { return o.messageBoxOK(3, 5, m); }, 0x4000, loaded},
        {"messageBoxOKCancel", [](OWindow& o, const OModuleHandle& m) { return o.messageBoxOKCancel(3, 5, m); },
         0x4001, loaded},
        {"messageBoxOKCancel with argument",
         [&](OWindow& o, const OModuleHandle& m) { return o.messageBoxOKCancel(3, 5, name, m); }, 0x4001, filled},
        {"warningBoxOK", [](OWindow& o, const OModuleHandle& m) { return o.warningBoxOK(3, 5, m); }, 0x4020, loaded},
        {"warningBoxOK with argument",
         [&](OWindow& o, const OModuleHandle& m) { return o.warningBoxOK(3, 5, name, m); }, 0x4020, filled},
        {"warningBoxOKCancel", [](OWindow& o, const OModuleHandle& m) { return o.warningBoxOKCancel(3, 5, m); },
         0x4021, loaded},
        {"warningBoxOKCancel with argument",
         [&](OWindow& o, const OModuleHandle& m) { return o.warningBoxOKCancel(3, 5, name, m); }, 0x4021, filled},
        {"warningBoxYesNo", [](OWindow& o, const OModuleHandle& m) { return o.warningBoxYesNo(3, 5, m); }, 0x4024,
         loaded},
        {"warningBoxYesNo with argument",
         [&](OWindow& o, const OModuleHandle& m) { return o.warningBoxYesNo(3, 5, name, m); }, 0x4024, filled},
        {"informationBoxOK", [](OWindow& o, const OModuleHandle& m) { return o.informationBoxOK(3, 5, m); }, 0x4030,
         loaded},
        {"informationBoxYesNo", [](OWindow& o, const OModuleHandle& m) { return o.informationBoxYesNo(3, 5, m); },
         0x4034, loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_boxes.clear();
        // Yes/no styles answer MBID_NO and the others MBID_CANCEL, so the check proves that the
        // helper passes on the box's answer instead of returning a constant.
        g_answer = c.style & MB_YESNO ? MBID_NO : MBID_CANCEL;
        EXPECT_EQ(c.box(w, module()), g_answer);
        ASSERT_EQ(g_boxes.size(), 1u);
        const BoxShown& b = g_boxes[0];
        EXPECT_EQ(b.parent, HWND_DESKTOP);
        EXPECT_EQ(b.owner, w.handle());
        EXPECT_EQ(b.caption, "Warnung");
        EXPECT_EQ(b.text, c.text);
        // The box id is the caption's message id, 3, not the text id.
        EXPECT_EQ(b.id, 3u);
        EXPECT_EQ(b.style, c.style);
    }
}

TEST_F(MessageBoxTest, MissingMessagesShowEmptyTexts)
{
    TestWindow w;
    // Ids 30 and 50 are not in the module, and the second call also passes a null argument.
    w.warningBoxOK(30, 50, module());
    w.warningBoxYesNo(30, 50, nullptr, module());
    ASSERT_EQ(g_boxes.size(), 2u);
    for (const BoxShown& b : g_boxes) {
        EXPECT_EQ(b.caption, "");
        EXPECT_EQ(b.text, "");
    }
}

TEST(MessageText, OnlyTheFirstPlaceholderIsFilled)
{
    // 1000 characters checks that a long argument is inserted without being cut.
    const std::string longArg(1000, 'x');
    struct Case {
        const char* text;
        const char* arg;
        std::string expected;
    } cases[] = {
        {"Datei %s fehlt", "a.tex", "Datei a.tex fehlt"},
        {"%s und %s", "eins", "eins und %s"},
        {"100% fertig, %d Zeilen: %s", "ok", "100% fertig, %d Zeilen: ok"},
        {"%s", "%s %n %x", "%s %n %x"},
        {"ohne Platzhalter", "x", "ohne Platzhalter"},
        {"Wert: %s.", nullptr, "Wert: ."},
        {nullptr, "x", ""},
        {"<%s>", longArg.c_str(), "<" + longArg + ">"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OWindow::formatMessageText(c.text, c.arg), c.expected) << (c.text ? c.text : "null");
}
