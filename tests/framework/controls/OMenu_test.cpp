#include "framework/core/fwtest.h"

#include "framework/controls/OMenu.h"
#include "platform/api/automation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

// Separators all carry id 0; each one is inserted, while a second item with
// an id already in the menu is not.
TEST_F(OMenuTest, EverySeparatorIsInserted)
{
    OSubMenu menu(300, "Menu");
    ASSERT_NE(menu.handle(), 0u);
    menu << OMenu::Item(1, "One") << OMenu::Item::separator() << OMenu::Item(2, "Two") << OMenu::Item::separator()
         << OMenu::Item(1, "One again");
    EXPECT_EQ(menu.queryItemCount(), 4u);
}

// An object that only describes a menu window (a pull-down found in its
// parent, a wrapped menu, a popup object over an existing menu) leaves the
// window and its items when it goes; a menu the object made goes with it.
TEST_F(OMenuTest, OnlyAMenuTheObjectMadeIsDestroyed)
{
    OSubMenu pullDown(310, "File");
    pullDown << OMenu::Item(311, "Open") << OMenu::Item(312, "Save");
    HWND pullHwnd = pullDown.handle();
    auto bar = std::make_unique<OSubMenu>(300, "Bar");
    HWND barHwnd = bar->handle();
    bar->insertItem(0, pullDown.queryItem());
    ASSERT_EQ(bar->queryItemCount(), 1u);

    const std::function<void()> describers[] = {
        [&] { OSubMenu found(310, *bar); EXPECT_EQ(found.handle(), pullHwnd); },
        [&] { OMenu wrapped(bar.get()); EXPECT_EQ(wrapped.handle(), barHwnd); },
        [&] { OMenu wrapped(FID_MENU, bar.get()); },
        [&] { OPopupMenu popup(FID_MENU, bar.get()); },
    };
    for (const auto& describe : describers) {
        describe();
        EXPECT_TRUE(WinIsWindow(app->handle(), barHwnd));
        EXPECT_TRUE(WinIsWindow(app->handle(), pullHwnd));
        EXPECT_EQ(bar->queryItemCount(), 1u);
        EXPECT_EQ(pullDown.queryItemCount(), 2u);
        EXPECT_EQ(WinQueryWindowPtr(barHwnd, QWL_USER), nullptr) << "no pointer to the object left behind";
    }
    bar.reset();
    EXPECT_FALSE(WinIsWindow(app->handle(), barHwnd));
}
