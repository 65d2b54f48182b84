// What the control wrappers send: each operation one message with the
// parameters the controls expect.
#include "framework/core/fwtest.h"

#include "framework/controls/OButton.h"
#include "framework/controls/OEntryField.h"
#include "framework/controls/OSlider.h"
#include "framework/controls/OSpin.h"
#include "platform/api/ctl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace fwtest;

namespace {

// One row of a check table: a label for the trace, a call that makes the wrapper send, and the
// message with both parameters the window must get first. The parameters are compared as MPARAM
// values, so a pointer parameter must be the very address the call was given, such as &upper.
struct Expected {
    const char* what;
    std::function<void()> call;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

class MessagesTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        // Each test creates children of these classes: "#32" for OSpin, "#38" for OSlider, "#3"
        // for OButton, "#6" for OEntryField.
        for (const char* cls : {"#3", "#6", "#32", "#38"})
            ensureSystemClass(cls);
        // owner is both parent and owner of every child made by child().
        owner = std::make_unique<TestWindow>(kPlainClass, nullptr, 1, ORect(0, 0, 300, 300));
    }
    void TearDown() override
    {
        owner.reset();
        FwTest::TearDown();
    }

    // Every child gets id 7, so ids repeat across children; the tests reach the windows only by
    // handle.
    HWND child(const char* cls)
    {
        return WinCreateWindow(owner->handle(), cls, "", 0, 0, 0, 50, 20, owner->handle(), HWND_TOP, 7, nullptr,
                               nullptr);
    }

    // Runs each call and compares the one message the window received.
    void check(HWND hwnd, const std::vector<Expected>& table)
    {
        // Spying starts once for the window, and each row clears the log, so only the messages
        // caused by its own call are left.
        SpyStart(hwnd);
        for (const Expected& e : table) {
            SCOPED_TRACE(e.what);
            SpyClear();
            e.call();
            // A real control may go on to send itself more; the first is ours.
            SPYMSG m[1];
            // ASSERT_GE leaves check at once when a call sent nothing, because m[0] would hold no
            // message to compare.
            ASSERT_GE(SpyQueryMsgs(hwnd, m, 1), 1u);
            EXPECT_EQ(m[0].msg, e.msg);
            EXPECT_EQ(m[0].mp1, e.mp1);
            EXPECT_EQ(m[0].mp2, e.mp2);
        }
        SpyStop(hwnd);
    }

    std::unique_ptr<TestWindow> owner;
};

// The LONG goes through ULONG first, so a negative limit keeps the bit pattern the wrapper sends:
// lp(-5) and the wrapper's -5 give the same MPARAM.
MPARAM lp(LONG v)
{
    return MPFROMLONG(static_cast<ULONG>(v));
}

} // namespace

// spinDown sends the system's spin-up message and spinUp its spin-down
// message; limits, values and arrays travel as they are given.
TEST_F(MessagesTest, SpinButton)
{
    // A second spin button gives setMaster another window's handle to send.
    OSpin spin{OWindowHandle(child("#32"))};
    OSpin master{OWindowHandle(child("#32"))};
    // These addresses, and buffer's, are what the query calls must pass unchanged as mp1 and mp2.
    LONG upper = 0, lower = 0, value = 0;
    char buffer[12];
    char one[] = "one";
    char* array[] = {one};
    // For queryValue the size 12 travels in the low 16 bits of mp2 and 0 in the high ones;
    // spinDown and spinUp without a count send 1.
    check(spin.handle(),
          {
              {"overrideSetLimits", [&] { spin.overrideSetLimits(10, -5); }, SPBM_OVERRIDESETLIMITS, lp(10), lp(-5)},
              {"queryLimits", [&] { spin.queryLimits(&upper, &lower); }, SPBM_QUERYLIMITS, &upper, &lower},
              {"setTextLimit", [&] { spin.setTextLimit(8); }, SPBM_SETTEXTLIMIT, lp(8), nullptr},
              {"spinDown()", [&] { spin.spinDown(); }, SPBM_SPINUP, lp(1), nullptr},
              {"spinDown(3)", [&] { spin.spinDown(3); }, SPBM_SPINUP, lp(3), nullptr},
              {"spinUp()", [&] { spin.spinUp(); }, SPBM_SPINDOWN, lp(1), nullptr},
              {"spinUp(4)", [&] { spin.spinUp(4); }, SPBM_SPINDOWN, lp(4), nullptr},
              {"queryValue", [&] { spin.queryValue(sizeof buffer, buffer); }, SPBM_QUERYVALUE, buffer,
               MPFROM2SHORT(sizeof buffer, 0)},
              {"querySelection", [&] { spin.querySelection(&value); }, SPBM_QUERYVALUE, &value, nullptr},
              {"setArray", [&] { spin.setArray(1, array); }, SPBM_SETARRAY, array, MPFROMSHORT(1)},
              {"setLimits", [&] { spin.setLimits(100, 1); }, SPBM_SETLIMITS, lp(100), lp(1)},
              {"setCurrentValue", [&] { spin.setCurrentValue(-2); }, SPBM_SETCURRENTVALUE, lp(-2), nullptr},
              {"setMaster", [&] { spin.setMaster(master); }, SPBM_SETMASTER, MPFROMHWND(master.handle()), nullptr},
          });
}

TEST_F(MessagesTest, Slider)
{
    OSlider slider{OWindowHandle(child("#38"))};
    const char* text = "mid";
    // setSliderInfo packs its two attributes into mp1 as the low and high words, here 3 and 1, and
    // the value 7 travels as mp2; querySliderInfo with both attributes at 0 sends a zero mp1 and
    // no mp2.
    check(slider.handle(),
          {
              {"setScaleText", [&] { slider.setScaleText(3, text); }, SLM_SETSCALETEXT, MPFROMSHORT(3), MPFROMP(text)},
              {"setSliderInfo",
               [&] { slider.setSliderInfo(OSlider::ATTR_ARMPOSITION, OSlider::ATTR_INCREMENTVALUE, 7); },
               SLM_SETSLIDERINFO, MPFROM2SHORT(3, 1), lp(7)},
              {"querySliderInfo",
               [&] { slider.querySliderInfo(OSlider::ATTR_SHAFTDIMENSIONS, OSlider::ATTR_RANGEVALUE); },
               SLM_QUERYSLIDERINFO, MPFROM2SHORT(0, 0), nullptr},
          });
}

TEST_F(MessagesTest, ButtonAndEntryField)
{
    OButton button{OWindowHandle(child("#3"))};
    OEntryField field{OWindowHandle(child("#6"))};
    // A zero argument, as in setHilite(0), is expected as nullptr, the same MPARAM as lp(0).
    check(button.handle(), {
                               {"click", [&] { button.click(1); }, BM_CLICK, lp(1), nullptr},
                               {"queryCheck", [&] { button.queryCheck(); }, BM_QUERYCHECK, nullptr, nullptr},
                               {"queryCheckIndex", [&] { button.queryCheckIndex(); }, BM_QUERYCHECKINDEX, nullptr,
                                nullptr},
                               {"queryHilite", [&] { button.queryHilite(); }, BM_QUERYHILITE, nullptr, nullptr},
                               {"setCheck", [&] { button.setCheck(2); }, BM_SETCHECK, lp(2), nullptr},
                               {"setDefault", [&] { button.setDefault(1); }, BM_SETDEFAULT, lp(1), nullptr},
                               {"setHilite", [&] { button.setHilite(0); }, BM_SETHILITE, nullptr, nullptr},
                           });
    check(field.handle(), {{"setTextLimit", [&] { field.setTextLimit(40); }, EM_SETTEXTLIMIT, MPFROMSHORT(40),
                            nullptr}});
}

// The spin button's size field has 16 bits and 0 asks for a number: larger
// buffers are offered as 0xFFFF bytes, and a negative size sends nothing.
TEST_F(MessagesTest, SpinValueBufferSizes)
{
    OSpin spin{OWindowHandle(child("#32"))};
    // The buffer holds 0x20000 bytes, so the largest size the wrapper ever offers, 0xFFFF, points
    // into real memory even when the caller claims 0x7FFFFFFF.
    std::vector<char> buffer(0x20000);
    // 0 passes through as 0, while 0x10000 would become 0 if it were only cut to 16 bits; the rows
    // show it is offered as 0xFFFF instead.
    check(spin.handle(),
          {
              {"0", [&] { spin.queryValue(0, buffer.data()); }, SPBM_QUERYVALUE, buffer.data(), MPFROM2SHORT(0, 0)},
              {"0xFFFF", [&] { spin.queryValue(0xFFFF, buffer.data()); }, SPBM_QUERYVALUE, buffer.data(),
               MPFROM2SHORT(0xFFFF, 0)},
              {"0x10000", [&] { spin.queryValue(0x10000, buffer.data()); }, SPBM_QUERYVALUE, buffer.data(),
               MPFROM2SHORT(0xFFFF, 0)},
              {"0x7FFFFFFF", [&] { spin.queryValue(0x7FFFFFFF, buffer.data()); }, SPBM_QUERYVALUE, buffer.data(),
               MPFROM2SHORT(0xFFFF, 0)},
          });
    // A negative size returns 0 before any message, so the spin log stays empty and the buffer
    // keeps "abc".
    char small[4] = "abc";
    SpyStart(spin.handle());
    SpyClear();
    EXPECT_EQ(spin.queryValue(-1, small), 0u);
    SPYMSG m[1];
    EXPECT_EQ(SpyQueryMsgs(spin.handle(), m, 1), 0u);
    SpyStop(spin.handle());
    EXPECT_STREQ(small, "abc");
}
