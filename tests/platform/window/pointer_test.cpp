// Pointers loaded from a module's pointer resources: what the display is
// told, what survives the module, and that no handle outlives its pointer.
#include "wmtest.h"

#include "platform/api/ctl_input.h"
#include "platform/api/dos.h"
#include "platform/kernel/module.h"
#include "platform/kernel/modulefile.h"
#include "platform/window/wm.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wmtest;

namespace {

std::vector<HPOINTER> g_shown;

class PointerTest : public WmTest {
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        resmod::ModuleContents c;
        // 3 x 2, rows from the bottom; hot spot at the top right.
        c.pointers[20] = {3, 2, 2, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000, 0x80FFFFFF, 0xFF123456}};
        std::vector<BYTE> bytes;
        ASSERT_TRUE(resmod::encodeModule(c, bytes));
        ASSERT_EQ(resmod::loadModuleFromMemory(bytes.data(), bytes.size(), "pointers", &module), NO_ERROR);
        static const plat::wm::DisplayHooks hooks{nullptr, nullptr, [](HPOINTER p) { g_shown.push_back(p); },
                                                  nullptr, nullptr, nullptr};
        saved = plat::wm::displayHooks();
        plat::wm::setDisplayHooks(&hooks);
        WinSetPointer(HWND_DESKTOP, arrow);
        g_shown.clear();
    }
    void TearDown() override
    {
        plat::wm::setDisplayHooks(saved);
        if (module)
            DosFreeModule(module);
        WmTest::TearDown();
    }

    HMODULE module = 0;
    const plat::wm::DisplayHooks* saved = nullptr;
    const HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
};

} // namespace

TEST_F(PointerTest, LoadedPointerShowsUntilItIsDestroyed)
{
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, module, 21), 0u);
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0xDEAD, 20), 0u);
    const HPOINTER hand = WinLoadPointer(HWND_DESKTOP, module, 20);
    const HPOINTER second = WinLoadPointer(HWND_DESKTOP, module, 20);
    ASSERT_NE(hand, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(hand, second);
    EXPECT_FALSE(plat::wm::isSystemPointer(hand));

    // The picture outlives the module it came from.
    DosFreeModule(module);
    module = 0;
    auto image = plat::wm::loadedPointerImage(hand);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->cx, 3u);
    EXPECT_EQ(image->cy, 2u);
    EXPECT_EQ(image->xHotspot, 2);
    EXPECT_EQ(image->yHotspot, 1);
    EXPECT_EQ(image->pels[5], 0xFF123456u);
    EXPECT_FALSE(plat::wm::loadedPointerImage(arrow));

    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, hand));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), hand);
    // Destroying another pointer changes nothing on the screen.
    EXPECT_TRUE(WinDestroyPointer(second));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), hand);
    // Destroying the one on show puts the arrow back, and tells the display.
    EXPECT_TRUE(WinDestroyPointer(hand));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), arrow);
    EXPECT_EQ(g_shown, (std::vector<HPOINTER>{hand, arrow}));
    EXPECT_FALSE(plat::wm::loadedPointerImage(hand));

    // A handle that names no pointer (any more) is refused and never shown;
    // system pointers are not destroyed.
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, hand));
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, 0x12345678));
    EXPECT_FALSE(WinDestroyPointer(hand));
    EXPECT_FALSE(WinDestroyPointer(arrow));
    EXPECT_FALSE(WinDestroyPointer(0));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), arrow);
    EXPECT_EQ(g_shown, (std::vector<HPOINTER>{hand, arrow}));
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, 0));  // hides it
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, arrow));
}
