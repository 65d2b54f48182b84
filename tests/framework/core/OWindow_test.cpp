/*
 * Exercises how an OWindow object binds to its window through window word 0, subclasses the class
 * procedure, wraps handles it did not create, and tracks parents, owners and children. The FwTest
 * fixture supplies a fresh application and the recording classes for each test. The recording
 * procedure's shared log and the spy together show what reached the class procedure. The remaining
 * tests cover class-name checks, child enumeration, child-object deletion, the positioning rule,
 * title shortening, restoring saved window states, and switching events off and on for a whole
 * handler chain.
 */
#include "fwtest.h"

#include "framework/core/OClientEventHandler.h"
#include "platform/api/automation.h"
#include "platform/window/wm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fwtest;

namespace {

// The same script of messages, sent to a window; returns the replies.
std::vector<MRESULT> sendScript(HWND hwnd)
{
    // The recording procedure answers WM_USER and WM_COMMAND with recordedReply(msg), whatever the
    // parameters, so the pointer to this local only has to arrive; the spy comparison checks that
    // it arrives intact.
    int local = 0;
    std::vector<MRESULT> replies;
    replies.push_back(WinSendMsg(hwnd, WM_USER + 7, MPFROMP(&local), MPFROM2SHORT(0xFFFF, 3)));
    replies.push_back(WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(101), MPFROM2SHORT(CMDSRC_MENU, 0)));
    // Boolean and length results are folded into MRESULTs so all five outcomes compare as one
    // vector.
    replies.push_back(MRFROMLONG(WinSetWindowText(hwnd, "title")));
    char text[16];
    replies.push_back(MRFROMLONG(static_cast<ULONG>(WinQueryWindowText(hwnd, sizeof text, text))));
    replies.push_back(WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(1), nullptr));
    return replies;
}

// Sets the window's position by the positioning rule.
class Placed : public TestWindow {
public:
    using TestWindow::TestWindow;
    // Counts setRect calls, so a test can tell whether mSetWindowPos moved the window or found it
    // already in place.
    int setRectCalls = 0;
    BOOL setRect(const ORect& rect) override
    {
        ++setRectCalls;
        return TestWindow::setRect(rect);
    }
};

// Increments the caller's counter when destroyed, which shows whether a parent deleted this child
// object; the counter must outlive the object.
class Counted : public TestWindow {
public:
    Counted(OWindow* parent, ULONG id, int* deleted) : TestWindow(kPlainClass, parent, id), deleted(deleted) {}
    ~Counted() override { ++*deleted; }
    int* deleted;
};

} // namespace

using OWindowTest = FwTest;

// A window whose object handles nothing behaves exactly like its class: the
// class procedure receives what the window manager delivers, unchanged, and
// its replies come back unchanged. Checked for a private and a predefined
// class against a plain window of the same class.
TEST_F(OWindowTest, ObjectWithoutHandlersIsTransparent)
{
    for (const char* cls : {kRecordClass, kRecordSystemClass}) {
        SCOPED_TRACE(cls);
        // A window made straight through the window manager, with no object bound, serves as the
        // reference for the same class.
        HWND plain = WinCreateWindow(HWND_DESKTOP, cls, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
        TestWindow wrapped(cls);
        ASSERT_NE(plain, 0u);
        ASSERT_NE(wrapped.handle(), 0u);
        // windowFromWindowHandle reads this word, so the plain window, whose word holds no object,
        // gives null on the next lines.
        EXPECT_EQ(WinQueryWindowPtr(wrapped.handle(), 0), &wrapped) << "bound in window word 0";
        EXPECT_EQ(OWindow::windowFromWindowHandle(wrapped), &wrapped);
        EXPECT_EQ(OWindow::windowFromWindowHandle(OWindowHandle(plain)), nullptr);

        // The spy runs only around the two scripts, so creation messages are absent from its log.
        SpyStart(0);
        EXPECT_EQ(sendScript(wrapped.handle()), sendScript(plain));
        SpyStop(0);

        // What the spy saw delivered reaches the class procedure unchanged.
        std::vector<SPYMSG> spied(SpyQueryMsgs(wrapped.handle(), nullptr, 0));
        // The first call, with no buffer, returned the count used to size the vector; this call
        // fills it.
        SpyQueryMsgs(wrapped.handle(), spied.data(), static_cast<ULONG>(spied.size()));
        // The recording log also holds WM_CREATE and WM_SIZE from creation, which the spy never
        // saw, so they are dropped before the one-for-one comparison.
        std::vector<Received> afterCreation;
        for (const Received& r : received(wrapped.handle()))
            if (r.msg != WM_CREATE && r.msg != WM_SIZE)
                afterCreation.push_back(r);
        ASSERT_EQ(afterCreation.size(), spied.size());
        for (size_t i = 0; i < spied.size(); ++i)
            EXPECT_EQ(afterCreation[i], (Received{spied[i].hwnd, spied[i].msg, spied[i].mp1, spied[i].mp2})) << i;
        // The complete message sequences, creation included, must match between the bound window
        // and the plain one.
        EXPECT_EQ(receivedMsgs(wrapped.handle()), receivedMsgs(plain));
        SpyClear();
        WinDestroyWindow(plain);
    }
}

TEST_F(OWindowTest, DestroyClearsTheHandleAndPassesTheChain)
{
    TestWindow w(kRecordClass);
    HWND hwnd = w.handle();

    // Passes every message on through chain(), so WM_DESTROY still reaches the class procedure
    // after the probe sees it.
    class DestroyProbe : public OEventHandler {
    public:
        bool sawDestroy = false;
        OMsgResult event(LONG index, OWindow*, const OMsg& msg) override
        {
            sawDestroy |= msg.msg() == WM_DESTROY;
            return chain(index, msg);
        }
    } probe;
    probe.handleEventsFor(&w);

    EXPECT_TRUE(WinDestroyWindow(hwnd));
    EXPECT_EQ(w.handle(), 0u);
    EXPECT_TRUE(probe.sawDestroy);
    EXPECT_EQ(receivedMsgs(hwnd).back(), WM_DESTROY) << "the class procedure still sees it";
    // destroy() fails once the handle has been cleared by WM_DESTROY.
    EXPECT_FALSE(w.destroy()) << "a no-op once the window is gone";
    probe.stopHandlingEventsFor(&w);
}

TEST_F(OWindowTest, CreationFailureLeavesNoWindow)
{
    // The class is never registered, so creation fails and the handle stays 0.
    OWindow unknown(1, nullptr, nullptr, "NoSuchClass");
    EXPECT_FALSE(unknown.create(1, "", OStyle(0), nullptr, nullptr));
    EXPECT_EQ(unknown.handle(), 0u);

    // The name is exactly CLASS_NAME_SIZE characters. The application registers it, but the object
    // refuses to create a window with it rather than truncating it.
    std::string tooLong(OWindow::CLASS_NAME_SIZE, 'x');
    ASSERT_TRUE(app->registerClass(tooLong.c_str(), OStyle(0)));
    OWindow cut(1, nullptr, nullptr, tooLong.c_str());
    EXPECT_FALSE(cut.create(1, "", OStyle(0), nullptr, nullptr)) << "a name that does not fit is not cut";

    // A class without room for the object is created but not subclassed.
    ASSERT_TRUE(app->registerClass("FwTestNoWords", OStyle(0), 4));
    TestWindow small("FwTestNoWords");
    ASSERT_NE(small.handle(), 0u);
    EXPECT_FALSE(small.subclassMainWindowProc());
    // The window keeps the class's default procedure because subclassing was refused.
    EXPECT_EQ(WinQueryWindowPtr(small.handle(), QWP_PFNWP), reinterpret_cast<PVOID>(WinDefWindowProc));
}

TEST_F(OWindowTest, SubclassingTwiceDoesNotLoopAndDesubclassingUnbinds)
{
    TestWindow w(kRecordClass);
    EXPECT_TRUE(w.subclassMainWindowProc());
    // The call returns the recording reply, so the message reached the class procedure once,
    // without the doubled subclass calling itself.
    EXPECT_EQ(WinSendMsg(w.handle(), WM_USER + 1, nullptr, nullptr), recordedReply(WM_USER + 1));

    // A second object on the same handle finds the first object already bound, refuses to
    // subclass, and leaves word 0 pointing at w.
    OWindow other{OWindowHandle(w.handle())};  // finds the window bound already
    EXPECT_FALSE(other.subclassMainWindowProc());
    EXPECT_EQ(WinQueryWindowPtr(w.handle(), 0), &w);

    // After desubclassing, word 0 is cleared and messages go straight to the class procedure
    // again.
    w.deSubclassMainWindowProc();
    EXPECT_EQ(WinQueryWindowPtr(w.handle(), 0), nullptr);
    EXPECT_EQ(OWindow::windowFromWindowHandle(w), nullptr);
    EXPECT_EQ(WinSendMsg(w.handle(), WM_USER + 2, nullptr, nullptr), recordedReply(WM_USER + 2));
}

TEST_F(OWindowTest, WrappingAHandle)
{
    AutoClearBeeps();
    // Wrapping handle 0 produces exactly one beep with these parameters and no window.
    OWindow none{OWindowHandle(0)};
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{440, 250}}));

    TestWindow parent;
    // The child has an id of 9 and the parent as owner, but no object.
    HWND child = WinCreateWindow(parent.handle(), kPlainClass, "", 0, 0, 0, 5, 5, parent.handle(), HWND_TOP, 9,
                                 nullptr, nullptr);
    // Wrapping binds the new object into the child's window word, so the lookups below find it.
    OWindow wrapper{OWindowHandle(child)};
    EXPECT_EQ(wrapper.handle(), child);
    EXPECT_EQ(wrapper.queryParent(), &parent);
    EXPECT_EQ(wrapper.queryOwner(), &parent);
    EXPECT_EQ(OWindow::windowFromWindowHandle(OWindowHandle(child)), &wrapper);
    EXPECT_EQ(parent.windowFromID(9), &wrapper);
}

TEST_F(OWindowTest, RelationsAndLookup)
{
    TestWindow parent;
    TestWindow other;
    TestWindow child(kPlainClass, &parent, 7);
    EXPECT_EQ(child.queryParent(), &parent);
    EXPECT_EQ(parent.windowFromID(7), &child);
    EXPECT_EQ(parent.windowHandleFromID(7).handle(), child.handle());
    EXPECT_EQ(parent.windowFromID(8), nullptr);
    EXPECT_EQ(parent.windowHandleFromID(8).handle(), 0u);
    EXPECT_EQ(OWindow::windowFromWindowHandle(OWindowHandle::desktop), nullptr);

    EXPECT_TRUE(child.setParent(other));
    EXPECT_EQ(child.queryParent(), &other);
    EXPECT_EQ(other.windowFromID(7), &child);
    EXPECT_TRUE(child.setOwner(parent));
    EXPECT_EQ(child.queryOwner(), &parent);
    // The object reports no parent for the desktop, while the window manager reports HWND_DESKTOP.
    EXPECT_TRUE(child.setParentDesktop());
    EXPECT_EQ(child.queryParent(), nullptr);
    EXPECT_EQ(WinQueryWindow(child.handle(), QW_PARENT), HWND_DESKTOP);
    EXPECT_TRUE(child.setOwnerDesktop());
    EXPECT_EQ(child.queryOwner(), nullptr);

    // An object with no window cannot be reparented.
    OWindow noWindow;
    EXPECT_FALSE(noWindow.setParent(parent));
    EXPECT_EQ(noWindow.queryParent(), nullptr);
}

TEST_F(OWindowTest, IsClass)
{
    struct Case {
        const char* systemClass;
        const char* asked;
        BOOL expected;
    } cases[] = {
        {"#3", OWindow::CLASS_BUTTON, TRUE},      {"#3", OWindow::CLASS_LISTBOX, FALSE},
        {"#6", OWindow::CLASS_ENTRYFIELD, TRUE},  {"#2", OWindow::CLASS_COMBOBOX, TRUE},
        {"#5", OWindow::CLASS_STATIC, TRUE},      {"#32", OWindow::CLASS_SPINBUTTON, TRUE},
        {"#241", OWindow::CLASS_LISTBOX, FALSE},  {"#241", "", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.systemClass) + " as " + c.asked);
        CLASSINFO info;
        // A predefined class missing from the layer is registered with the default procedure and
        // no window words. A class that already exists is used as it is.
        if (!WinQueryClassInfo(app->handle(), c.systemClass, &info)) {
            ASSERT_TRUE(plat::wm::registerSystemClass(c.systemClass, WinDefWindowProc, 0, 0));
        }
        HWND hwnd = WinCreateWindow(HWND_DESKTOP, c.systemClass, "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(hwnd, 0u);
        // This object has no class name of its own, so isClass compares against the wrapped
        // window's class.
        OWindow wrapped{OWindowHandle(hwnd)};
        EXPECT_EQ(wrapped.isClass(c.asked), c.expected);
        // Each case's window is destroyed before the next case creates its own.
        wrapped.destroy();
    }
    // With a class name of its own the object compares that.
    TestWindow own;
    EXPECT_TRUE(own.isClass(kPlainClass));
    EXPECT_FALSE(own.isClass(OWindow::CLASS_CLIENT));
    EXPECT_FALSE(own.isClass(nullptr));
}

TEST_F(OWindowTest, EnumeratorYieldsBoundChildrenOnly)
{
    // An enumerator over a null handle pointer yields nothing on the first call.
    EXPECT_EQ(OWindowEnumerator(static_cast<const OWindowHandle*>(nullptr)).getNextWindow(), nullptr);

    TestWindow parent;
    TestWindow first(kPlainClass, &parent, 1);
    // This child has no object and must be skipped.
    WinCreateWindow(parent.handle(), kPlainClass, "", 0, 0, 0, 5, 5, 0, HWND_TOP, 2, nullptr, nullptr);
    TestWindow last(kPlainClass, &parent, 3);

    std::vector<OWindow*> found;
    OWindowEnumerator children(parent);
    while (OWindow* w = children.getNextWindow())
        found.push_back(w);
    // The most recently created child is at the top of the z-order, so it comes first.
    EXPECT_EQ(found, (std::vector<OWindow*>{&last, &first})) << "top of the z-order first";
    // Once exhausted, the enumerator keeps returning null.
    EXPECT_EQ(children.getNextWindow(), nullptr);
}

TEST_F(OWindowTest, DestructorDeletesChildObjectsOnlyWhenAsked)
{
    for (ULONG flag : {0u, 1u}) {
        SCOPED_TRACE(flag);
        int deleted = 0;
        auto* parent = new TestWindow();
        auto* a = new Counted(parent, 1, &deleted);
        auto* b = new Counted(parent, 2, &deleted);
        HWND ha = a->handle(), hb = b->handle(), hp = parent->handle();
        parent->setDeleteChildren(flag);
        delete parent;
        // The parent's and children's windows are destroyed whatever the flag.
        EXPECT_FALSE(WinIsWindow(0, hp));
        EXPECT_FALSE(WinIsWindow(0, ha));
        EXPECT_FALSE(WinIsWindow(0, hb));
        if (flag) {
            EXPECT_EQ(deleted, 2);
        } else {
            EXPECT_EQ(deleted, 0);
            // The child objects survive, with their handles cleared by WM_DESTROY, and the test
            // must delete them itself.
            EXPECT_EQ(a->handle(), 0u) << "the children's objects outlive their windows";
            EXPECT_EQ(b->handle(), 0u);
            delete a;
            delete b;
        }
    }
}

TEST_F(OWindowTest, DestroyPMHandlesDeletesChildObjects)
{
    int deleted = 0;
    TestWindow parent;
    new Counted(&parent, 1, &deleted);
    new Counted(&parent, 2, &deleted);
    // Deletes both child objects and leaves no child windows, while the parent keeps its own
    // window.
    parent.destroyPMHandles();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(WinQueryWindow(parent.handle(), QW_TOP), 0u);
    EXPECT_NE(parent.handle(), 0u);
}

TEST(OWindowLayout, RuleCases)
{
    using W = OWindow;
    // Percentages apply to the space between the margins. Left and bottom margins are offsets from
    // the origin, and negative right and top margins are offsets from the far edge. With params
    // (50,0,100,100) and margins (10,5,-10,-5) on a 200x100 parent, the width is 180, giving left
    // 90+10=100 and right 180+10=190, while the height is 90, giving bottom 5 and top 95. -1% and
    // 1% of 150 truncate to -1 and 1.
    struct Case {
        const char* what;
        ORect params;
        ORect margins;
        OBitFlag flags;
        OSize parent;
        ORect expected;
    } cases[] = {
        {"percentages", {10, 20, 90, 80}, {}, 0, {200, 100}, {20, 20, 180, 80}},
        {"percentages between margins", {50, 0, 100, 100}, {10, 5, -10, -5}, 0, {200, 100}, {100, 5, 190, 95}},
        {"percentage truncates towards zero", {-1, 0, 1, 0}, {}, 0, {150, 100}, {-1, 0, 1, 0}},
        {"all pixels", {5, 6, 50, 60}, {1, 2, 3, 4}, W::WPOS_ALLPIXEL, {200, 100}, {6, 8, 53, 64}},
        {"all pinned to the margins", {1, 2, 3, 4}, {4, 5, -6, -7}, W::WPOS_ALLADJUST, {200, 100}, {4, 5, 194, 93}},
        {"left pixel, right pinned", {10, 0, 30, 0}, {2, 0, -3, 0}, W::WPOS_XLEFTPIXEL | W::WPOS_XRIGHTADJUST,
         {200, 100}, {182, 0, 197, 0}},
        {"left pinned, right pixel", {10, 0, 40, 0}, {2, 0, 3, 0}, W::WPOS_XLEFTADJUST | W::WPOS_XRIGHTPIXEL,
         {200, 100}, {2, 0, 33, 0}},
        {"bottom pixel, top pinned", {0, 10, 0, 30}, {0, 2, 0, -3}, W::WPOS_YBOTTOMPIXEL | W::WPOS_YTOPADJUST,
         {200, 100}, {0, 82, 0, 97}},
        {"x pixels, y percentages", {5, 50, 25, 100}, {}, W::WPOS_XPIXEL, {200, 300}, {5, 150, 25, 300}},
    };
    for (const Case& c : cases) {
        // With all pixels, each edge is param plus margin: 5+1=6 and 50+3=53. With all pinned, the
        // params are ignored and edges sit on the margins: 4, 5, 200-6=194 and 100-7=93. For a
        // pinned right edge, 200-3 gives 197.
        ORect r = OWindow::layoutRect(c.params, c.margins, c.flags, c.parent);
        EXPECT_TRUE(sameRect(r, c.expected)) << c.what << ": got " << str(r) << ", expected " << str(c.expected);
    }
}

TEST_F(OWindowTest, SetWindowPosMovesOnlyWhenNeeded)
{
    TestWindow parent(kPlainClass, nullptr, 1, ORect(0, 0, 200, 100));
    Placed child(kPlainClass, &parent, 2, ORect(0, 0, 10, 10));
    // On a 200x100 parent these percentages give (20,20,180,80). The second mSetWindowPos finds
    // the window already there and does not call setRect again.
    child.setPosParams(ORect(10, 20, 90, 80), ORect(), OBitFlag(0));
    child.mSetWindowPos();
    child.mSetWindowPos();
    EXPECT_EQ(str(windowRect(child.handle())), str(ORect(20, 20, 180, 80)));
    EXPECT_EQ(child.setRectCalls, 1);

    // A top-level window's parent is the desktop, which has no object.
    Placed top(kPlainClass, nullptr, 3, ORect(0, 0, 10, 10));
    RECTL desk;
    ASSERT_TRUE(WinQueryWindowRect(HWND_DESKTOP, &desk));
    // The desktop has no object, so its rectangle is used: 50% of its width and height.
    top.setPosParams(ORect(0, 0, 50, 50), ORect(), OBitFlag(0));
    top.mSetWindowPos();
    EXPECT_EQ(str(windowRect(top.handle())), str(ORect(0, 0, desk.xRight / 2, desk.yTop / 2)));
}

TEST(OWindowTitle, Shortening)
{
    const std::string dirs = "/x/vordax/texmf/tex/latex/base/documentation/examples/";  // 54 characters
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"/x/short.tex", "/x/short.tex"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {dirs + "sample-letter.tex", "/.../sample-letter.tex"},
        {std::string(70, 'b'), std::string(60, 'b')},
        {std::string(30, 'c') + "/" + std::string(39, 'd'),
         (std::string(30, 'c') + "/" + std::string(39, 'd')).substr(0, 60)},
        {"/x/" + std::string(60, 'e'), ("/x/" + std::string(60, 'e')).substr(0, 60)},
        {"/" + std::string(10, 'f') + "/" + std::string(52, 'g'), "/.../" + std::string(52, 'g')},
    };
    // The cases show that a title beyond 60 characters becomes "/.../" plus the last path
    // component when that fits in 60. A 70-character name whose only slash is in the middle, or
    // "/x/" plus 60 characters (whose shortened form would be 65), is instead cut to its first 60
    // characters.
    for (const Case& c : cases) {
        EXPECT_EQ(OWindow::shortenTitle(c.text), c.expected) << c.text;
        EXPECT_LE(OWindow::shortenTitle(c.text).size(), OWindow::TITLE_LENGTH);
    }
}

TEST_F(OWindowTest, TitlesFromFileNames)
{
    TestWindow w;
    char text[128];
    const std::string path = "/x/vordax/texmf/tex/latex/base/documentation/examples/sample.tex";
    EXPECT_TRUE(w.setWindowTitleFilename(path.c_str()));
    w.queryText(sizeof text, text);
    EXPECT_STREQ(text, "/.../sample.tex");
    // The prefix and the shortened path are joined by one space. A path that is already short is
    // kept whole.
    EXPECT_TRUE(w.setWindowTitleFilename("Editor", path.c_str()));
    w.queryText(sizeof text, text);
    EXPECT_STREQ(text, "Editor /.../sample.tex");
    EXPECT_TRUE(w.setWindowTitleFilename("Editor", "/x/a.tex"));
    w.queryText(sizeof text, text);
    EXPECT_STREQ(text, "Editor /x/a.tex");
}

TEST_F(OWindowTest, ShowRestoresSavedStates)
{
    // A class with frame words behind the object's word.
    ASSERT_TRUE(app->registerClass("FwTestFrame", OStyle(CS_FRAME), 24));
    TestWindow w("FwTestFrame", nullptr, 1, ORect(10, 20, 310, 220));
    ASSERT_TRUE(WinSetWindowPos(w.handle(), 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    // Captures the maximised flag and the restore rectangle, which is still the creation
    // rectangle.
    ORestorePosition maximised(w);
    EXPECT_TRUE(maximised.queryMaximize());
    EXPECT_FALSE(maximised.queryMinimize());
    EXPECT_EQ(str(maximised.queryRestoreRect()), str(ORect(10, 20, 310, 220)));

    WinSetWindowPos(w.handle(), 0, 0, 0, 0, 0, SWP_RESTORE | SWP_HIDE);
    // This gives a normal state at (50,60,120,140) while hidden.
    WinSetWindowPos(w.handle(), 0, 50, 60, 70, 80, SWP_MOVE | SWP_SIZE);
    ORestorePosition normal(w);
    EXPECT_FALSE(normal.queryMaximize());

    // Showing a saved maximised state maximises the window, makes it visible, and puts back the
    // saved restore rectangle.
    EXPECT_TRUE(w.show(maximised));
    EXPECT_TRUE(w.isWindowMaximized());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(str(ORestorePosition(w).queryRestoreRect()), str(ORect(10, 20, 310, 220)))
        << "the saved restore rectangle, not the one before showing";
    WinSetWindowPos(w.handle(), 0, 0, 0, 0, 0, SWP_RESTORE);
    EXPECT_EQ(str(windowRect(w.handle())), str(ORect(10, 20, 310, 220)));

    EXPECT_TRUE(w.show(normal));
    EXPECT_FALSE(w.isWindowMinimizedOrMaximized());
    EXPECT_EQ(str(windowRect(w.handle())), str(ORect(50, 60, 120, 140)));

    WinSetWindowPos(w.handle(), 0, 5, 6, 0, 0, SWP_MOVE | SWP_MINIMIZE);
    ORestorePosition minimised(w);
    WinSetWindowPos(w.handle(), 0, 0, 0, 0, 0, SWP_RESTORE);
    // After the minimised state was saved, the window is restored and moved elsewhere. show() must
    // bring back both the minimised position and the restore rectangle saved with it.
    WinSetWindowPos(w.handle(), 0, 100, 100, 30, 30, SWP_MOVE | SWP_SIZE);
    EXPECT_TRUE(w.show(minimised));
    EXPECT_TRUE(w.isWindowMinimized());
    EXPECT_EQ(windowRect(w.handle()).xLeft, 5);
    EXPECT_EQ(str(ORestorePosition(w).queryRestoreRect()), str(ORect(50, 60, 120, 140)));

    OWindow none;
    // A position taken from an object with no window is empty and not maximised.
    ORestorePosition empty(none);
    EXPECT_FALSE(empty.queryMaximize());
    EXPECT_EQ(str(empty.queryRect()), str(ORect()));
}

TEST_F(OWindowTest, EventsEnableAndDisableTheWholeChain)
{
    class Paint : public OClientEventHandler {
    public:
        int paints = 0;
        ULONG evPaint() override { return ++paints; }
    } a, b;
    TestWindow w(kRecordClass);
    a.handleEventsFor(&w);
    b.handleEventsFor(&w);
    // Returns 2 here, with two handlers attached.
    EXPECT_EQ(w.disableEvents(), 2u);
    WinSendMsg(w.handle(), WM_PAINT, nullptr, nullptr);
    EXPECT_EQ(a.paints + b.paints, 0);
    // While events are disabled, the message bypasses both handlers and still reaches the class
    // procedure.
    EXPECT_EQ(receivedMsgs(w.handle()).back(), WM_PAINT);
    EXPECT_EQ(w.enableEvents(), 2u);
    WinSendMsg(w.handle(), WM_PAINT, nullptr, nullptr);
    // b, attached last, runs first. Its non-zero reply consumes the paint, so a never sees it.
    EXPECT_EQ(b.paints, 1);
    EXPECT_EQ(a.paints, 0) << "the newest handler consumed it";
    b.stopHandlingEventsFor(&w);
    a.stopHandlingEventsFor(&w);
}
