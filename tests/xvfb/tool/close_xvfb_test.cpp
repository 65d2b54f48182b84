// Closing the format tool on the native display, over and over: each round
// starts the tool from a demo tree with the fake engine, clicks Start,
// answers the question whether to replace the format with Enter when the
// format is there, and clicks Close at a random moment of the build (or
// after it). The windows come and go while the worker fills the output list
// and the main thread paints it; every round must end with exit code 0 and
// in good time. Skips when no X server can be started.
//
// And once more with the X server ending in the middle of a build, as when
// the user's session ends: the tool closes its windows and ends with code 0.
//
// ZL_CLOSE_ROUNDS sets the number of rounds, ZL_CLOSE_SEED the random seed
// (each failure reports the seed it ran with).
#include "support/files.h"
#include "xvfb/tool/toolonx.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

namespace {

using testing_support::runProgram;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer build starts and ends the tool several times slower: fewer
// rounds there keep the suite's time in bounds; the plain build runs more.
constexpr int DEFAULT_ROUNDS = 12;
#else
constexpr int DEFAULT_ROUNDS = 40;
#endif
// A build of the fake engine's lines below takes about a second on the
// native display; the close comes anywhere in it or shortly after.
constexpr int CLOSE_WITHIN_MS = 1500;
constexpr int ENGINE_LINES = 10000;
constexpr auto END_LIMIT = std::chrono::seconds(30);

unsigned numberFromEnvironment(const char* name, unsigned fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : fallback;
}

class CloseOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.start(1024, 768))
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        bin_ = dir_ / "r/vordax/bin";
        ASSERT_TRUE(toolonx::makeTree(dir_ / "r", true, dir_ / "lsan.supp"));
        // The engine writes enough lines to keep the list box and its
        // painting busy, then its format.
        std::string script;
        for (int i = 1; i <= ENGINE_LINES; ++i)
            script += "line This is line " + std::to_string(i) + " of the engine's output\n";
        script += "fmt\nexit 0\n";
        writeFile(bin_ + "/fakeengine.script", script);
        ASSERT_TRUE(toolonx::measure(bin_, at_)) << "the tool did not come up headless";
    }

    void TearDown() override { server_.stop(); }

    // Starts the tool, waits until it is ready and clicks Start; (x, y) is
    // where its main window is.
    void startBuild(testing_support::RunningProgram& tool, int& x, int& y)
    {
        ASSERT_TRUE(tool.start(bin_ + "/zelmar", {"-044"},
                               toolonx::nativeEnvironment(server_.display(), dir_ / "lsan.supp")));
        const std::string window = toolonx::waitForWindow(toolonx::TITLE);
        ASSERT_FALSE(window.empty()) << "no main window";
        ASSERT_TRUE(toolonx::originOf(window, x, y));
        ASSERT_TRUE(tool.waitForLine("End of output list.", std::chrono::seconds(60))) << "the lists were not read";
        ASSERT_EQ(toolonx::click(x, y, at_.start), 0);
    }

    // One round; the failure says what went wrong in it.
    void round(bool question, int closeAfterMs)
    {
        const std::string format = bin_ + "/latex.fmt";
        if (question)
            writeFile(format, "an older format\n");
        else
            std::remove(format.c_str());

        testing_support::RunningProgram tool;
        int x = 0, y = 0;
        startBuild(tool, x, y);
        if (HasFatalFailure())
            return;
        if (question) {
            ASSERT_FALSE(toolonx::waitForWindow("^Warning$").empty()) << "no question";
            ASSERT_EQ(runProgram("xdotool", {"key", "Return"}), 0);
        }
        // Not a wait for anything: the moment of the close is the test's
        // random choice.
        std::this_thread::sleep_for(std::chrono::milliseconds(closeAfterMs));
        ASSERT_EQ(toolonx::click(x, y, at_.close), 0);
        EXPECT_EQ(tool.wait(END_LIMIT), 0) << "the tool died or hung at close";
    }

    testing_support::XServer server_;
    ScratchDir dir_;
    std::string bin_;
    toolonx::Layout at_;
};

TEST_F(CloseOnX, EveryCloseDuringABuildEndsTheProgramWithCodeZero)
{
    const unsigned rounds = numberFromEnvironment("ZL_CLOSE_ROUNDS", DEFAULT_ROUNDS);
    const unsigned seed = numberFromEnvironment("ZL_CLOSE_SEED", std::random_device{}());
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, CLOSE_WITHIN_MS);
    for (unsigned i = 0; i < rounds; ++i) {
        // Two rounds in three ask the question: the message box is the
        // window that comes and goes while the build starts.
        const bool question = i % 3 != 2;
        const int closeAfterMs = moment(random);
        SCOPED_TRACE("round " + std::to_string(i + 1) + " of " + std::to_string(rounds) +
                     (question ? ", with the question" : "") + ", close after " + std::to_string(closeAfterMs) +
                     " ms, ZL_CLOSE_SEED=" + std::to_string(seed));
        round(question, closeAfterMs);
        if (HasFailure())
            break;
    }
}

TEST_F(CloseOnX, LosingTheXServerDuringABuildEndsTheProgramWithCodeZero)
{
    testing_support::RunningProgram tool;
    int x = 0, y = 0;
    startBuild(tool, x, y);
    if (HasFatalFailure())
        return;
    server_.stop();
    EXPECT_EQ(tool.wait(END_LIMIT), 0) << "the tool died or hung when the X server ended";
}

} // namespace
