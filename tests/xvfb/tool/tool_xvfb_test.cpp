// The format tool as a user runs it: the program from a demo tree's bin, on
// the native display of an X server of the test's own, the real engine
// behind it. xdotool picks German as the second language and clicks Start
// and Close; the format lands in the tree and a LaTeX document compiles
// with it, hyphenating either language its own way. Where to click comes from the same
// tool run headless in this process. Skips when no X server can be started.
#include "app/compiledocument.h"
#include "support/files.h"
#include "support/wait.h"
#include "xvfb/tool/toolonx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing_support::runProgram;
using toolonx::Layout;
using toolonx::Offset;

constexpr auto BUILD_LIMIT = std::chrono::minutes(5);

class ToolOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.start(1024, 768))
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        root_ = dir_ / "r";
        bin_ = root_ + "/vordax/bin";
        ASSERT_TRUE(toolonx::makeTree(root_, false, dir_ / "lsan.supp"));
    }

    void TearDown() override
    {
        if (HasFailure())
            tool_.showLines("zelmar");
        tool_.stop();
        server_.stop();
    }

    int click(const Offset& o) { return toolonx::click(x_, y_, o); }

    // The output list the tool printed when its last job ended.
    std::vector<std::string> printedList()
    {
        std::vector<std::string> list;
        for (const std::string& line : tool_.lines()) {
            if (line == "Output list:")
                list.clear();
            else if (line.rfind("  ", 0) == 0)
                list.push_back(line.substr(2));
        }
        return list;
    }

    testing_support::XServer server_;
    testing_support::RunningProgram tool_;
    ScratchDir dir_;
    std::string root_, bin_;
    int x_ = 0, y_ = 0;
};

TEST_F(ToolOnX, ClickingStartInstallsARealFormatAndCloseEndsTheProgram)
{
    Layout at;
    ASSERT_TRUE(toolonx::measure(bin_, at)) << "the tool did not come up headless";

    ASSERT_TRUE(
        tool_.start(bin_ + "/zelmar", {"-044"}, toolonx::nativeEnvironment(server_.display(), dir_ / "lsan.supp")));
    const std::string window = toolonx::waitForWindow(toolonx::TITLE);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(toolonx::originOf(window, x_, y_));
    // The first job, reading zelmar.cfg into the lists, has ended: Start is enabled.
    ASSERT_TRUE(tool_.waitForLine("End of output list.", std::chrono::seconds(60)));

    const std::string format = bin_ + "/latex.fmt";
    ASSERT_FALSE(exists(format));
    // English stays the default; German comes second, so the document
    // below can switch to it.
    ASSERT_EQ(click(at.german), 0);
    ASSERT_EQ(click(at.start), 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return exists(format); }, BUILD_LIMIT))
        << "no format was installed";
    ASSERT_TRUE(tool_.waitForLine("End of output list.", BUILD_LIMIT));

    const std::string shot = std::string(ZL_BUILD_DIR) + "/tests/xvfb-zelmar.png";
    EXPECT_EQ(runProgram(ZL_BIN_DIR "/xshot", {shot}), 0);

    ASSERT_EQ(click(at.close), 0);
    EXPECT_EQ(tool_.wait(std::chrono::seconds(60)), 0);

    // The list as the user saw it ends with the installed format.
    const std::vector<std::string> list = printedList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back(), format);

    compileWithFormat(root_, "latex");
}

} // namespace
