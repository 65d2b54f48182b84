#include "framework/core/fwtest.h"

#include "framework/controls/OMenu.h"
#include "platform/api/automation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fwtest;

namespace {

class Counted : public TestWindow {
public:
    explicit Counted(int* deleted) : deleted(deleted) {}
    ~Counted() override { ++*deleted; }
    int* deleted;
};

using OMenuTest = FwTest;

} // namespace

// A menu object without a menu window holds the desktop handle, which is
// never written, destroyed or walked for child objects.
TEST_F(OMenuTest, UnboundMenuLeavesTheDesktopAlone)
{
    int deleted = 0;
    auto* topLevel = new Counted(&deleted);
    {
        OMenu menu;
        EXPECT_EQ(menu.handle(), HWND_DESKTOP);
        menu.setDeleteChildren(1);
        menu.setCheck(5, 1).enableItem(5, 0).removeItem(5).setItemText(5, "x");
        EXPECT_EQ(menu.queryCheck(5), 0u);
        EXPECT_FALSE(menu.subclassMainWindowProc());
        EXPECT_FALSE(menu.destroy());
    }
    {
        OMenu menu;
        menu.setDeleteChildren(1);
        OSubMenu none(5, menu);  // no such item: no window, an empty item
        EXPECT_EQ(none.handle(), HWND_DESKTOP);
        EXPECT_EQ(none.queryItem().afStyle, 0);
        EXPECT_EQ(none.queryItem().hwndSubMenu, 0u);
    }
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(WinIsWindow(app->handle(), topLevel->handle()));
    EXPECT_EQ(WinQueryWindowPtr(HWND_DESKTOP, QWL_USER), nullptr);
    delete topLevel;
    EXPECT_EQ(deleted, 1);
}

// A menu template that is not in the module beeps once and leaves handle 0;
// the frame stays bound to its own object.
TEST_F(OMenuTest, MissingTemplateBeeps)
{
    ModuleFile file(resmod::ModuleContents{});
    OModule module(file.path.c_str());
    TestWindow frame;
    AutoClearBeeps();
    OMenu menu(FID_MENU, &frame, 77, module);
    EXPECT_EQ(menu.handle(), 0u);
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{2000, 75}}));
    EXPECT_EQ(OWindow::windowFromWindowHandle(frame), &frame);
}
