#include "fwtest.h"

#include "framework/core/ODialog.h"
#include "platform/api/automation.h"

#include <gtest/gtest.h>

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
