/*
 * Checks that DosBeep logs each accepted tone where AutoQueryBeeps can read it and refuses
 * frequencies outside its range. It also checks that a sink set with kernel::setBeepSink gets each
 * tone until the sink is reset to null.
 */
#include "platform/api/automation.h"
#include "platform/api/dos.h"
#include "platform/kernel/beep.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<AUTOBEEP> sunk;
void recordingSink(ULONG frequency, ULONG ms) { sunk.push_back({frequency, ms}); }

} // namespace

TEST(KernelBeep, BeepsAreRecordedAndHandedToTheSink)
{
    AutoClearBeeps();
    // A minute-long tone must not hold up a headless caller.
    EXPECT_EQ(DosBeep(440, 60000), NO_ERROR);
    EXPECT_EQ(DosBeep(880, 50), NO_ERROR);
    EXPECT_EQ(DosBeep(36, 10), ERROR_INVALID_FREQUENCY);
    EXPECT_EQ(DosBeep(32768, 10), ERROR_INVALID_FREQUENCY);
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{440, 60000}, {880, 50}}));

    kernel::setBeepSink(recordingSink);
    EXPECT_EQ(DosBeep(2000, 25), NO_ERROR);
    kernel::setBeepSink(nullptr);
    EXPECT_EQ(DosBeep(2000, 75), NO_ERROR);
    EXPECT_EQ(sunk, (std::vector<AUTOBEEP>{{2000, 25}}));
    // Both 2000 Hz tones are logged whether or not a sink is set, so the log holds two from before
    // plus two from here.
    EXPECT_EQ(AutoQueryBeeps().size(), 4u);

    AutoClearBeeps();
    EXPECT_TRUE(AutoQueryBeeps().empty());
}
