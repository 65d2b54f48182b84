// The help window on the window manager: what HM_ messages bring up, links,
// Back, Contents and Esc by mouse and keyboard messages, scrolling, the
// labels from the library, and a picture of the format dialog's panel.
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/shell.h"
#include "platform/api/spy.h"
#include "platform/api/win.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/graphics/toplevelsurfaces.h"
#include "platform/shell/helpwindow.h"
#include "tests/platform/shell/helpfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using help::HelpWindow;
using Button = HelpWindow::Button;

constexpr PCSZ kAppClass = "HelpWindowTestApp";

MRESULT appProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A library whose panel 1 is taller than any window: 80 paragraphs, then a
// link to panel 2.
std::vector<BYTE> longLibraryBytes()
{
    using help::Block;
    using help::Run;
    help::LibraryData lib;
    help::Panel tall{1, "", "Tall", {}};
    for (int i = 0; i < 80; ++i)
        tall.blocks.push_back({Block::Kind::Paragraph, {{Run::Kind::Text, 0, "Paragraph " + std::to_string(i)}}});
    tall.blocks.push_back({Block::Kind::Paragraph, {{Run::Kind::Link, 2, "to the end"}}});
    lib.panels = {tall, {2, "", "End", {}}};
    lib.contents = {{1, 0}, {2, 0}};
    std::vector<BYTE> bytes;
    EXPECT_TRUE(help::encodeLibrary(lib, bytes));
    return bytes;
}

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, 0u);
        ASSERT_TRUE(WinRegisterClass(hab, kAppClass, appProc, 0, 8));
        help::installHelpWindow();
        app = WinCreateWindow(HWND_DESKTOP, kAppClass, "App", WS_VISIBLE, 50, 300, 300, 200, 0, HWND_TOP, 1,
                              nullptr, nullptr);
        ASSERT_NE(app, 0u);
    }
    void TearDown() override
    {
        SpyStop(0);
        SpyClear();
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    HWND create(const char* library, const char* title = "Help")
    {
        HELPINIT init{};
        init.cb = HELPINIT_CB;
        init.pszHelpWindowTitle = const_cast<PSZ>(title);
        init.pszHelpLibraryName = const_cast<PSZ>(library);
        return WinCreateHelpInstance(hab, &init);
    }

    static ULONG send(HWND hwnd, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID)
    {
        return LONGFROMMR(WinSendMsg(hwnd, msg, mp1, mp2));
    }

    // Shows the panel for the application window, as a program's help
    // button does.
    HelpWindow* display(HWND instance, USHORT panel)
    {
        EXPECT_EQ(send(instance, HM_SET_ACTIVE_WINDOW, MPFROMHWND(app), MPFROMHWND(app)), 0u);
        EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMLONG(HM_RESOURCEID)), 0u);
        return HelpWindow::of(instance);
    }

    // An instance of the sample library showing the panel.
    HelpWindow* showSample(USHORT panel)
    {
        instance = create(sample.path().c_str());
        return display(instance, panel);
    }

    // Dispatches what is queued (posted closes, paints).
    void drain()
    {
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &qmsg);
    }

    static USHORT shownPanel(const HelpWindow* w)
    {
        const help::Panel* p = w && w->navigator() ? w->navigator()->panel() : nullptr;
        return p ? p->id : 0;
    }

    static std::string title(HWND frame)
    {
        char text[256] = {};
        WinQueryWindowText(frame, sizeof text, text);
        return text;
    }

    static void click(HWND hwnd, POINTL p)
    {
        WinSendMsg(hwnd, WM_BUTTON1DOWN, MPFROM2SHORT(USHORT(p.x), USHORT(p.y)), MPVOID);
        WinSendMsg(hwnd, WM_BUTTON1UP, MPFROM2SHORT(USHORT(p.x), USHORT(p.y)), MPVOID);
    }

    static void clickLink(HelpWindow* w, size_t link)
    {
        POINTL p{};
        ASSERT_TRUE(w->linkPoint(link, p)) << link;
        click(w->view(), p);
    }

    static void clickButton(HelpWindow* w, Button b)
    {
        RECTL r = w->buttonRect(b);
        click(w->client(), POINTL{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2});
    }

    static bool key(HWND hwnd, USHORT vkey, USHORT flags = 0, USHORT ch = 0)
    {
        USHORT fl = flags | (vkey != 0 ? KC_VIRTUALKEY : KC_CHAR);
        return LONGFROMMR(WinSendMsg(hwnd, WM_CHAR, MPFROMSHORT(fl), MPFROM2SHORT(ch, vkey))) != 0;
    }

    HAB hab = 0;
    HMQ hmq = 0;
    HWND app = 0;
    HWND instance = 0;
    helptest::TempFile sample{"window.hlp", helptest::sampleBytes()};
};

} // namespace

TEST_F(HelpWindowTest, DisplayingAPanelBringsUpTheWindowBesideTheProgram)
{
    HelpWindow* w = showSample(2000);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shownPanel(w), 2000);
    ASSERT_NE(w->frame(), 0u);
    EXPECT_TRUE(WinIsWindowVisible(w->frame()));
    EXPECT_EQ(WinQueryWindow(w->frame(), QW_PARENT), HWND_DESKTOP);
    EXPECT_EQ(title(w->frame()), "Help - Gamma");
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), w->frame());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), w->view());
    // Focus given to the frame ends up in the page too.
    WinSetFocus(HWND_DESKTOP, w->frame());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), w->view());
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(w->frame(), &swp));
    EXPECT_EQ(swp.x, 50 + 300 + 8);

    // The page: its title and the one link of panel 2000.
    EXPECT_EQ(w->text().title, "Gamma");
    ASSERT_EQ(w->layout().links.size(), 1u);
    EXPECT_EQ(w->layout().links[0].target, 2);
    EXPECT_FALSE(w->isButtonEnabled(Button::Back));

    // Settings follow while the window is up.
    send(instance, HM_SET_SHOW_PANEL_ID, MPFROMLONG(HM_PANELID_SHOW));
    EXPECT_EQ(title(w->frame()), "Help - 2000  Gamma");
    send(instance, HM_SET_HELP_WINDOW_TITLE, MPFROMP("Zelmar"));
    EXPECT_EQ(title(w->frame()), "Zelmar - 2000  Gamma");
    RECTL cover{100, 120, 500, 420};
    send(instance, HM_SET_COVERPAGE_SIZE, MPFROMP(&cover));
    ASSERT_TRUE(WinQueryWindowPos(w->frame(), &swp));
    EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{100, 120, 400, 300}));

    // Another request while it is up shows the other page in the same window.
    HWND frame = w->frame();
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMP("second"), MPFROMLONG(HM_PANELNAME)), 0u);
    EXPECT_EQ(w->frame(), frame);
    EXPECT_EQ(shownPanel(w), 2);
    drain();
}

TEST_F(HelpWindowTest, MissingFileOrPanelShowsNothing)
{
    HWND none = create("/no/such/zlm044.hlp");
    ASSERT_NE(none, 0u);
    EXPECT_EQ(send(none, HM_DISPLAY_HELP, MPFROMSHORT(2000)), HMERR_NO_LIBRARY);
    EXPECT_EQ(HelpWindow::of(none), nullptr);

    instance = create(sample.path().c_str());
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMSHORT(4)), HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(HelpWindow::of(instance), nullptr);
    HelpWindow* w = display(instance, 2000);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMSHORT(4)), HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(shownPanel(w), 2000);
    EXPECT_TRUE(WinIsWindowVisible(w->frame()));

    // A library that goes missing closes the window and shows nothing more.
    EXPECT_EQ(send(instance, HM_SET_HELP_LIBRARY_NAME, MPFROMP("/no/such.hlp")), HMERR_NO_LIBRARY);
    EXPECT_EQ(w->frame(), 0u);
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMSHORT(2000)), HMERR_NO_LIBRARY);
    EXPECT_EQ(w->frame(), 0u);
    drain();
}

TEST_F(HelpWindowTest, MouseFollowsLinksAndButtonsGoBackAndToTheContents)
{
    HelpWindow* w = showSample(2000);
    ASSERT_NE(w, nullptr);

    clickLink(w, 0);  // "second"
    EXPECT_EQ(shownPanel(w), 2);
    EXPECT_EQ(title(w->frame()), "Help - beta");
    EXPECT_TRUE(w->isButtonEnabled(Button::Back));
    clickLink(w, 0);  // "three"
    EXPECT_EQ(shownPanel(w), 3);

    // Pressed on a link, released beside it: nothing happens.
    POINTL p{};
    ASSERT_TRUE(w->linkPoint(0, p));
    WinSendMsg(w->view(), WM_BUTTON1DOWN, MPFROM2SHORT(USHORT(p.x), USHORT(p.y)), MPVOID);
    WinSendMsg(w->view(), WM_BUTTON1UP, MPFROM2SHORT(1, 1), MPVOID);
    EXPECT_EQ(shownPanel(w), 3);

    clickButton(w, Button::Back);
    EXPECT_EQ(shownPanel(w), 2);
    clickButton(w, Button::Back);
    EXPECT_EQ(shownPanel(w), 2000);
    EXPECT_FALSE(w->isButtonEnabled(Button::Back));
    clickButton(w, Button::Back);  // disabled: nothing
    EXPECT_EQ(shownPanel(w), 2000);

    // The contents list the panels, nested as the library says.
    clickButton(w, Button::Contents);
    ASSERT_EQ(w->navigator()->page(), help::Navigator::Page::Contents);
    EXPECT_EQ(title(w->frame()), "Help - Contents");
    ASSERT_EQ(w->layout().links.size(), 3u);
    const auto& layout = w->layout();
    EXPECT_GT(layout.fragments[layout.links[1].fragments[0]].x, layout.fragments[layout.links[0].fragments[0]].x);
    clickLink(w, 2);
    EXPECT_EQ(shownPanel(w), 3);

    // Close: the window goes once the queue is served, and the instance
    // forgets the page.
    clickButton(w, Button::Close);
    drain();
    EXPECT_EQ(w->frame(), 0u);
    EXPECT_EQ(w->navigator()->page(), help::Navigator::Page::None);
}

TEST_F(HelpWindowTest, KeyboardMovesAmongLinksGoesBackAndEscCloses)
{
    HelpWindow* w = showSample(2000);
    ASSERT_NE(w, nullptr);
    HWND view = w->view();

    // Tab marks the links in turn and wraps; Shift+Tab goes the other way.
    send(instance, HM_HELP_CONTENTS);
    EXPECT_EQ(w->focusedLink(), -1);
    struct Step {
        USHORT vkey, flags;
        int focused;
    } steps[] = {{VK_TAB, 0, 0},     {VK_TAB, 0, 1},       {VK_TAB, 0, 2},       {VK_TAB, 0, 0},
                 {VK_BACKTAB, 0, 2}, {VK_TAB, KC_SHIFT, 1}, {VK_BACKTAB, 0, 0}};
    for (const Step& s : steps) {
        EXPECT_TRUE(key(view, s.vkey, s.flags));
        EXPECT_EQ(w->focusedLink(), s.focused) << s.vkey;
    }
    EXPECT_TRUE(key(view, VK_NEWLINE));  // Enter follows the marked link
    EXPECT_EQ(shownPanel(w), 2000);
    EXPECT_EQ(w->focusedLink(), -1);
    EXPECT_TRUE(key(view, VK_TAB));
    EXPECT_TRUE(key(view, VK_ENTER));
    EXPECT_EQ(shownPanel(w), 2);

    EXPECT_TRUE(key(view, VK_BACKSPACE));
    EXPECT_EQ(shownPanel(w), 2000);
    EXPECT_TRUE(key(view, VK_LEFT, KC_ALT));
    EXPECT_EQ(w->navigator()->page(), help::Navigator::Page::Contents);
    EXPECT_TRUE(key(view, VK_LEFT, KC_ALT));
    EXPECT_EQ(shownPanel(w), 2000);
    EXPECT_TRUE(key(view, VK_HOME, KC_ALT));  // Alt+Home: the contents
    EXPECT_EQ(w->navigator()->page(), help::Navigator::Page::Contents);

    // Keys the window does not use stay in it: the program hears nothing.
    ASSERT_TRUE(SpyStart(app));
    EXPECT_FALSE(key(view, 0, 0, 'x'));
    EXPECT_FALSE(key(view, VK_F1));
    SpyStop(app);
    EXPECT_EQ(SpyQueryMsgs(app, nullptr, 0), 0u);

    // Esc closes the window; another request brings up a new one.
    HWND frame = w->frame();
    EXPECT_TRUE(key(view, VK_ESC));
    drain();
    EXPECT_FALSE(WinIsWindow(hab, frame));
    EXPECT_EQ(w->frame(), 0u);
    EXPECT_EQ(w->navigator()->page(), help::Navigator::Page::None);
    EXPECT_FALSE(w->navigator()->canGoBack());
    EXPECT_EQ(display(instance, 3), w);
    EXPECT_NE(w->frame(), 0u);
    EXPECT_EQ(shownPanel(w), 3);
    drain();
}

TEST_F(HelpWindowTest, LongPagesScrollAndTheMarkedLinkIsKeptInSight)
{
    helptest::TempFile file{"long.hlp", longLibraryBytes()};
    instance = create(file.path().c_str());
    HelpWindow* w = display(instance, 1);
    ASSERT_NE(w, nullptr);
    HWND view = w->view();
    const LONG max = w->maxScroll();
    ASSERT_GT(max, 0);
    POINTL p{};
    EXPECT_FALSE(w->linkPoint(0, p)) << "the link is below the window";

    struct Step {
        USHORT vkey;
        LONG scroll;  // -1: somewhere between the ends
    } steps[] = {{VK_DOWN, 20}, {VK_DOWN, 40}, {VK_UP, 20}, {VK_PAGEDOWN, -1}, {VK_END, max},
                 {VK_DOWN, max}, {VK_HOME, 0},  {VK_UP, 0}};
    for (const Step& s : steps) {
        EXPECT_TRUE(key(view, s.vkey));
        if (s.scroll >= 0)
            EXPECT_EQ(w->scrollPosition(), s.scroll) << s.vkey;
        else
            EXPECT_TRUE(w->scrollPosition() > 40 && w->scrollPosition() < max) << s.vkey;
    }

    // The scroll bar follows the page and drives it: an arrow, the shaft
    // and the thumb. The page keeps the keyboard.
    const HWND bar = w->scrollBar();
    ASSERT_NE(bar, 0u);
    auto barPosition = [bar] { return SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, MPVOID, MPVOID))); };
    EXPECT_TRUE(key(view, VK_END));
    EXPECT_EQ(barPosition(), max);
    EXPECT_TRUE(key(view, VK_HOME));
    EXPECT_EQ(barPosition(), 0);
    RECTL barRect{};
    WinQueryWindowRect(bar, &barRect);
    const LONG middle = barRect.xRight / 2;
    ASSERT_TRUE(AutoClickWindow(bar, 1, middle, 3));  // the down arrow
    ASSERT_TRUE(AutoWaitIdle(20000));
    EXPECT_EQ(w->scrollPosition(), 20);
    EXPECT_EQ(barPosition(), 20);
    ASSERT_TRUE(AutoClickWindow(bar, 1, middle, barRect.yTop / 3));  // the shaft below the thumb
    ASSERT_TRUE(AutoWaitIdle(20000));
    const LONG viewHeight = [&] { RECTL r{}; WinQueryWindowRect(view, &r); return r.yTop; }();
    EXPECT_EQ(w->scrollPosition(), 20 + viewHeight - 20);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), view);
    POINTL thumb{middle, barRect.yTop - 30}, end{middle, 1};  // just below the up arrow, then the bottom
    WinMapWindowPoints(bar, HWND_DESKTOP, &thumb, 1);
    WinMapWindowPoints(bar, HWND_DESKTOP, &end, 1);
    EXPECT_TRUE(key(view, VK_HOME));
    ASSERT_TRUE(AutoMouseButton(1, TRUE, thumb.x, thumb.y));
    ASSERT_TRUE(AutoMouseMove(end.x, end.y));
    ASSERT_TRUE(AutoMouseButton(1, FALSE, end.x, end.y));
    ASSERT_TRUE(AutoWaitIdle(20000));
    EXPECT_EQ(w->scrollPosition(), max);
    EXPECT_EQ(barPosition(), max);
    EXPECT_TRUE(key(view, VK_HOME));

    // Tab to the link far below scrolls it into sight, and it can be clicked.
    EXPECT_TRUE(key(view, VK_TAB));
    EXPECT_GT(w->scrollPosition(), 0);
    ASSERT_TRUE(w->linkPoint(0, p));
    click(view, p);
    EXPECT_EQ(shownPanel(w), 2);
    EXPECT_EQ(w->scrollPosition(), 0);

    // A narrower window lays the page out again.
    key(view, VK_BACKSPACE);
    const LONG height = w->layout().height;
    SWP swp{};
    WinQueryWindowPos(w->frame(), &swp);
    WinSetWindowPos(w->frame(), 0, 0, 0, 200, swp.cy, SWP_SIZE);
    EXPECT_LT(w->layout().width, 200);
    EXPECT_GE(w->layout().height, height);
    drain();
}

TEST_F(HelpWindowTest, TheWindowGoesWithTheInstanceOrOnItsOwn)
{
    HelpWindow* w = showSample(2000);
    ASSERT_NE(w, nullptr);
    HWND frame = w->frame();

    send(instance, HM_DISMISS_WINDOW);
    EXPECT_FALSE(WinIsWindow(hab, frame));
    EXPECT_EQ(w->frame(), 0u);

    // Destroyed from outside: the window forgets it and makes a new one.
    display(instance, 2000);
    frame = w->frame();
    EXPECT_TRUE(WinDestroyWindow(frame));
    EXPECT_EQ(w->frame(), 0u);
    display(instance, 2);
    EXPECT_NE(w->frame(), 0u);
    EXPECT_NE(w->frame(), frame);

    // The end of the instance closes it.
    frame = w->frame();
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    EXPECT_FALSE(WinIsWindow(hab, frame));
    EXPECT_EQ(HelpWindow::of(instance), nullptr);
    drain();
}

// A user at the display: clicks and keys take the input road (pointer,
// activation, focus) to the window.
TEST_F(HelpWindowTest, AUserFollowsLinksGoesBackAndClosesIt)
{
    HelpWindow* w = showSample(2000);
    ASSERT_NE(w, nullptr);
    auto settle = [] { ASSERT_TRUE(AutoWaitIdle(20000)); };
    auto clickAt = [&](HWND hwnd, const RECTL& r) {
        ASSERT_TRUE(AutoClickWindow(hwnd, 1, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2));
        settle();
    };
    auto type = [&](USHORT vkey, USHORT shift = 0) {
        ASSERT_TRUE(AutoTypeKey(vkey, 0, shift));
        settle();
    };
    settle();

    POINTL p{};
    ASSERT_TRUE(w->linkPoint(0, p));
    ASSERT_TRUE(AutoClickWindow(w->view(), 1, p.x, p.y));
    settle();
    EXPECT_EQ(shownPanel(w), 2);
    clickAt(w->client(), w->buttonRect(Button::Back));
    EXPECT_EQ(shownPanel(w), 2000);

    // Pressed on Contents, released beside it: nothing.
    RECTL contents = w->buttonRect(Button::Contents);
    POINTL down{contents.xLeft + 4, contents.yBottom + 4}, up{contents.xRight + 40, contents.yBottom + 4};
    WinMapWindowPoints(w->client(), HWND_DESKTOP, &down, 1);
    WinMapWindowPoints(w->client(), HWND_DESKTOP, &up, 1);
    ASSERT_TRUE(AutoMouseButton(1, TRUE, down.x, down.y));
    ASSERT_TRUE(AutoMouseButton(1, FALSE, up.x, up.y));
    settle();
    EXPECT_EQ(shownPanel(w), 2000);
    clickAt(w->client(), contents);
    EXPECT_EQ(w->navigator()->page(), help::Navigator::Page::Contents);

    // Tab, Tab, Tab, Shift+Tab: the second link; Enter follows it.
    for (USHORT shift : {USHORT(0), USHORT(0), USHORT(0), USHORT(KC_SHIFT)})
        type(VK_TAB, shift);
    EXPECT_EQ(w->focusedLink(), 1);
    ASSERT_TRUE(AutoTypeText("\r"));
    settle();
    EXPECT_EQ(shownPanel(w), 2);
    ASSERT_TRUE(AutoTypeText("\b"));
    settle();
    EXPECT_EQ(w->navigator()->page(), help::Navigator::Page::Contents);
    type(VK_LEFT, KC_ALT);
    EXPECT_EQ(shownPanel(w), 2000);

    // Back from the program by its title bar: the page has the keys again.
    ASSERT_TRUE(AutoClickWindow(app, 1, 20, 20));
    settle();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), app);
    RECTL titleBar{};
    WinQueryWindowRect(WinWindowFromID(w->frame(), FID_TITLEBAR), &titleBar);
    clickAt(WinWindowFromID(w->frame(), FID_TITLEBAR), titleBar);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), w->frame());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), w->view());
    // Focus given to the frame ends up in the page too.
    WinSetFocus(HWND_DESKTOP, w->frame());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), w->view());

    type(VK_ESC);
    EXPECT_EQ(w->frame(), 0u);
    EXPECT_EQ(w->navigator()->page(), help::Navigator::Page::None);

    // Alt+F4, as on any frame window.
    display(instance, 3);
    settle();
    ASSERT_NE(w->frame(), 0u);
    type(VK_F1 + 3, KC_ALT);
    EXPECT_EQ(w->frame(), 0u);
    EXPECT_EQ(w->navigator()->page(), help::Navigator::Page::None);
}

// The buttons and the pages of the window speak the library's language.
TEST_F(HelpWindowTest, LabelsComeFromTheLibrary)
{
    HelpWindow* w = showSample(2000);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->buttonLabel(Button::Back), "Zur\x81" "ck");  // given by the library
    EXPECT_STREQ(w->buttonLabel(Button::Contents), "Contents");  // the English default
    EXPECT_STREQ(w->buttonLabel(Button::Close), "Close");

    HWND german = create(ZL_BIN_DIR "/zlm049.hlp", "Hilfe");
    HelpWindow* de = display(german, 2000);
    ASSERT_NE(de, nullptr);
    EXPECT_STREQ(de->buttonLabel(Button::Contents), "Inhalt");
    EXPECT_STREQ(de->buttonLabel(Button::Close), "Schlie\xE1" "en");
    send(german, HM_HELP_INDEX);
    EXPECT_EQ(de->text().title, "Index");
    send(german, HM_HELP_CONTENTS);
    EXPECT_EQ(title(de->frame()), "Hilfe - Inhalt");
    // Longer labels make wider buttons, in the same row.
    RECTL a = de->buttonRect(Button::Back), b = de->buttonRect(Button::Close);
    EXPECT_LT(a.xRight, b.xLeft);
    EXPECT_EQ(a.yBottom, b.yBottom);
    drain();
}

// Panel 2000 of the English help as the reader sees it, written to
// build/helpwindow-panel2000.png: title bar, buttons, the page with its
// heading, bullets and links, the first link marked.
TEST_F(HelpWindowTest, PictureOfTheFormatDialogPanel)
{
    instance = create(ZL_BIN_DIR "/zlm044.hlp", "Zelmar Help");
    HelpWindow* w = display(instance, 2000);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(shownPanel(w), 2000);
    key(w->view(), VK_TAB);
    drain();

    auto& surfaces = plat::TopLevelSurfaces::instance();
    auto surface = surfaces.surfaceOf(w->frame());
    ASSERT_NE(surface, nullptr);
    {
        auto lock = plat::lockGraphics();
        // The active title bar's colour right of the title, the page's white
        // and the links' underlines.
        SWP swp{};
        WinQueryWindowPos(w->frame(), &swp);
        HWND titleBar = WinWindowFromID(w->frame(), FID_TITLEBAR);
        ASSERT_NE(titleBar, 0u);
        RECTL bar{};
        WinQueryWindowRect(titleBar, &bar);
        POINTL p{bar.xRight - 4, bar.yTop / 2};
        WinMapWindowPoints(titleBar, w->frame(), &p, 1);
        EXPECT_EQ(surface->pixel(p.x, p.y), uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0)));
        long white = 0, link = 0;
        for (LONG y = 0; y < surface->height(); ++y)
            for (LONG x = 0; x < surface->width(); ++x) {
                white += surface->pixel(x, y) == 0xFFFFFF;
                link += surface->pixel(x, y) == 0x0033AA;
            }
        EXPECT_GT(white, swp.cx * swp.cy / 3);
        EXPECT_GT(link, 20);
    }
    EXPECT_TRUE(surfaces.writePng(w->frame(), ZL_BUILD_DIR "/helpwindow-panel2000.png"));
}
