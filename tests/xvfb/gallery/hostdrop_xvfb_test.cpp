// Files dropped on the gallery's drag windows by another X client, the way a
// file manager drops them (xdndsource plays the drag's side of the X
// drag-and-drop protocol). The window under the drop point takes them and
// the gallery prints their names. The pointer stays away from the windows
// throughout: the drop goes where the drag says it is, as a drag over us
// has the pointer there anyway. Skips when no X server can be started.
#include "support/xserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Geometry;
using testing_support::geometryOf;
using testing_support::runProgram;

class HostDropOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.start(1024, 768))
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        ASSERT_TRUE(gallery_.start(ZL_BIN_DIR "/gallery", {"--drag"},
                                   {"ZL_DISPLAY=native", "DISPLAY=" + server_.display()}));
        ASSERT_TRUE(find("^Drag: left$", left_));
        ASSERT_TRUE(find("^Drag: right$", right_));
        ASSERT_EQ(runProgram("xdotool", {"mousemove", "--sync", "1000", "740"}), 0);
    }

    void TearDown() override
    {
        if (HasFailure())
            gallery_.showLines("gallery");
        gallery_.stop();
        server_.stop();
    }

    static bool find(const std::string& title, Geometry& placed)
    {
        std::string found;
        if (runProgram("timeout", {"60", "xdotool", "search", "--sync", "--onlyvisible", "--name", title}, &found) != 0)
            return false;
        return geometryOf(found.substr(0, found.find('\n')), placed);
    }

    // Drops the URIs at the middle of a window (its list); the drag
    // source's exit code, its steps in `steps`.
    static int drop(const Geometry& on, const std::vector<std::string>& uris, std::string& steps)
    {
        std::vector<std::string> args{std::to_string(on.x + on.width / 2), std::to_string(on.y + on.height / 2)};
        args.insert(args.end(), uris.begin(), uris.end());
        return runProgram(ZL_BIN_DIR "/xdndsource", args, &steps);
    }

    testing_support::XServer server_;
    testing_support::RunningProgram gallery_;
    Geometry left_, right_;
};

TEST_F(HostDropOnX, FilesDroppedByAnotherProgramArriveInTheWindowUnderThePoint)
{
    // Two files on the right window: the URIs decoded to the host's names,
    // blanks and UTF-8 bytes as they are.
    std::string steps;
    ASSERT_EQ(drop(right_, {"file:///tmp/zl%20drop/paper.tex", "file:///tmp/Gr%C3%BC%C3%9Fe.png"}, steps), 0)
        << steps;
    EXPECT_NE(steps.find("finished taken=1"), std::string::npos) << steps;
    EXPECT_TRUE(gallery_.waitForLine("DRAG right DM_DROP op=copy items=paper.tex,Gr\u00fc\u00dfe.png"));

    // One on the left window.
    ASSERT_EQ(drop(left_, {"file:///home/u/letter.tex"}, steps), 0) << steps;
    EXPECT_TRUE(gallery_.waitForLine("DRAG left DM_DROP op=copy items=letter.tex"));

    // Each drop reached its own window only.
    for (const std::string& line : gallery_.lines()) {
        EXPECT_FALSE(line.find("DRAG left DM_DROP") != std::string::npos && line.find("paper.tex") != std::string::npos)
            << line;
        EXPECT_FALSE(line.find("DRAG right DM_DROP") != std::string::npos &&
                     line.find("letter.tex") != std::string::npos)
            << line;
    }
}

} // namespace
