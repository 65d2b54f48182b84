// zelmar-drive as a script runs it: when the tool does not come up, it says
// so and ends with exit code 1, never with an abort.
#include "support/files.h"
#include "support/runtool.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

constexpr const char* DRIVE = ZL_BIN_DIR "/zelmar-drive";

} // namespace

TEST(ZelmarDrive, AToolThatDoesNotComeUpEndsTheRunWithAMessage)
{
    ScratchDir dir;
    std::string root = dir / "r";
    ASSERT_EQ(std::system(("'" ZL_BIN_DIR "/make-demo-tree' --fake '" + root + "' '" ZL_BIN_DIR "' >/dev/null").c_str()), 0);
    std::string bin = root + "/vordax/bin";
    std::remove((bin + "/zlm044.dll").c_str());  // the main window comes up without its dialog

    std::string unknown;  // no program directory can be this long
    while (unknown.size() <= PATH_MAX)
        unknown += "/" + std::string(100, 'u');

    struct Case {
        std::string programDir;
        std::string says;
    } cases[] = {
        {bin, "zelmar-drive: the tool did not come up\n"},
        {unknown, "zelmar-drive: the tool did not come up: Zelmar cannot determine its program directory"},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(testing_support::runTool(DRIVE, {"build", c.programDir}, dir.path + "/", errors), 1) << errors;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    }
}
