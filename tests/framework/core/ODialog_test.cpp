#include "fwtest.h"

#include "framework/core/ODialog.h"
#include "platform/api/automation.h"
#include "platform/api/ctl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace fwtest;

namespace {

using ODialogTest = FwTest;

} // namespace

// A template that is not in the module leaves an object without window;
// only the form with parent and owner apart says so, with two beeps.
TEST_F(ODialogTest, MissingTemplate)
{
    ModuleFile file(resmod::ModuleContents{});
    OModule module(file.path.c_str());
    ASSERT_NE(module.handle(), 0u);
    TestWindow owner;

    AutoClearBeeps();
    ODialog quiet(100, &owner, module);
    EXPECT_EQ(quiet.handle(), 0u);
    EXPECT_TRUE(AutoQueryBeeps().empty());

    ODialog loud(100, nullptr, &owner, module);
    EXPECT_EQ(loud.handle(), 0u);
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{880, 75}, {880, 75}}));
}

namespace {

// A module with dialog 100: a frame with an OK button.
resmod::ModuleContents dialogModule()
{
    resmod::ModuleContents c;
    resmod::DialogTemplate& d = c.dialogs[100];
    d.frame.className = "#1";
    d.frame.text = "Test";
    d.frame.frameFlags = FCF_DLGBORDER;
    d.frame.id = 100;
    d.frame.cx = 120;
    d.frame.cy = 60;
    resmod::WindowTemplate ok;
    ok.className = "#3";
    ok.text = "OK";
    ok.style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT;
    ok.id = DID_OK;
    ok.x = 10;
    ok.y = 10;
    ok.cx = 40;
    ok.cy = 14;
    d.controls.push_back(ok);
    return c;
}

// Runs an action when a user message reaches the window it serves.
class OnUser : public OEventHandler {
public:
    explicit OnUser(std::function<void()> action) : action_(std::move(action)) {}
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override
    {
        if (msg.msg() == WM_USER) {
            action_();
            return OMsgResult();
        }
        return chainWithSource(index, source, msg);
    }

private:
    std::function<void()> action_;
};

class ODialogRunTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        loadModule(dialogModule());
    }
};

} // namespace

// Modeless: shown and activated at once. Modal: the run ends with the
// dismissal result, and a second run of the same dialog works as well.
TEST_F(ODialogRunTest, ModelessAndModalRunsTwice)
{
    TestWindow owner;
    ODialog dialog(100, nullptr, &owner, module());
    ASSERT_NE(dialog.handle(), 0u);
    EXPECT_FALSE(WinIsWindowVisible(dialog.handle()));

    EXPECT_EQ(dialog.displayDialog(0), 0);
    EXPECT_TRUE(WinIsWindowVisible(dialog.handle()));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog.handle());
    EXPECT_EQ(dialog.queryShown(), 1u);
    EXPECT_EQ(dialog.queryModal(), 0u);

    for (USHORT result : {DID_OK, USHORT(7)}) {
        ULONG modalSeen = 0;
        OnUser probe([&] {
            modalSeen = dialog.queryModal();
            WinPostMsg(dialog.handle(), WM_COMMAND, MPFROMSHORT(result), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        });
        probe.handleEventsFor(&owner);
        WinPostMsg(owner.handle(), WM_USER, nullptr, nullptr);
        EXPECT_EQ(dialog.displayDialog(1), static_cast<SHORT>(result));
        probe.stopHandlingEventsFor(&owner);
        EXPECT_EQ(modalSeen, 1u);
        EXPECT_EQ(dialog.queryModal(), 0u);
        EXPECT_TRUE(WinIsWindow(app->handle(), dialog.handle()));
    }
}

// Deleting the dialog while its modal run is under way ends the run; the
// run touches the object no more (the sanitizers watch the freed object).
TEST_F(ODialogRunTest, DeletedDuringItsModalRun)
{
    TestWindow owner;
    auto* dialog = new ODialog(100, nullptr, &owner, module());
    HWND hwnd = dialog->handle();
    ASSERT_NE(hwnd, 0u);
    OnUser killer([&] { delete dialog; });
    killer.handleEventsFor(&owner);
    WinPostMsg(owner.handle(), WM_USER, nullptr, nullptr);
    EXPECT_EQ(dialog->displayDialog(1), 0);
    killer.stopHandlingEventsFor(&owner);
    EXPECT_FALSE(WinIsWindow(app->handle(), hwnd));
}
