/*
 * Exercises OApplication: how it derives the startup directory from a program path, its argc and
 * argv queries, which application counts as current, the message loop, shutdown requests, class
 * registration, and loading strings through OModule. The startup cases call deriveStartupPath
 * directly through startupDirectoryOf, so each expected result is a single string. The TEST_F
 * cases use FwTest's app and record-class windows, where spied messages show what reached the
 * window procedure. Expected paths come from /proc/self/exe and the current directory, so the
 * cases hold wherever the suite runs.
 */
#include "fwtest.h"

#include "framework/core/OModule.h"
#include "platform/api/dos.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

using namespace fwtest;

namespace {

// Turns a refusal into "refused, " followed by the buffer's contents. The buffer starts as
// "untouched", so a case can show that a refused derivation wrote nothing into it.
std::string startupDirectoryOf(const char* program)
{
    char out[OApplication::STARTUP_PATH_SIZE] = "untouched";
    if (!OApplication::deriveStartupPath(program, out, sizeof out))
        return "refused, " + std::string(out);
    return out;
}

// An absolute directory path of exactly `length` characters, in names of at
// most 100 characters.
std::string deepDirectory(size_t length)
{
    // Each pass adds a slash and a name of min(100, remaining - 1), so the slash and the name land
    // exactly on the length. For 103 the passes give 101 and then 103 characters. If only one
    // character remains, the name would be empty, so one 'd' is added instead. resize then cuts
    // the overshoot back to `length`.
    std::string dir;
    while (dir.size() < length) {
        size_t name = std::min<size_t>(100, length - dir.size() - 1);
        dir += "/" + std::string(name ? name : 1, 'd');
    }
    dir.resize(length);
    return dir;
}

} // namespace

TEST(OApplicationStartup, DirectoryOfTheProgram)
{
    // A bare name, an empty string and a null program are all expected to fall back to the running
    // executable's canonical directory.
    const std::string executableDir = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    const std::string cwd = std::filesystem::current_path().string();
    // The directory takes what the system allows for a path.
    const std::string fits = deepDirectory(PATH_MAX - 1);
    // At PATH_MAX characters plus "/zelmar" the path is over the limit, and the case expects a
    // refusal that leaves the buffer alone.
    const std::string oneTooMany = deepDirectory(PATH_MAX);
    // `null` passes nullptr instead of the empty string, so an empty program and a missing one are
    // both covered.
    struct Case {
        std::string program;
        bool null;
        std::string expected;
    } cases[] = {
        {"/x/vordax/bin/zelmar", false, "/x/vordax/bin"},
        {"/X/Vordax/Bin/ZELMAR", false, "/X/Vordax/Bin"},
        {"bin/zelmar", false, cwd + "/bin"},  // relative paths become absolute
        {"./zelmar", false, cwd},
        {"/x/vordax/bin/../bin/./zelmar", false, "/x/vordax/bin"},
        {"/zelmar", false, "/"},
        {"zelmar", false, executableDir},
        {"", false, executableDir},
        {"", true, executableDir},
        {fits + "/zelmar", false, fits},
        {oneTooMany + "/zelmar", false, "refused, untouched"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startupDirectoryOf(c.null ? nullptr : c.program.c_str()), c.expected) << c.program;
}

TEST(OApplicationStartup, LinksAreResolvedHoweverTheProgramWasStarted)
{
    // bin/zelmar is the program; links/zelmar links to it, and linked/ is a
    // link to bin/. A bare name resolves through /proc/self/exe, which is the
    // target already: a path must resolve to the target too.
    ScratchDir dir;
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "links");
    dir.file("bin/zelmar");
    std::filesystem::create_symlink(dir / "bin/zelmar", dir / "links/zelmar");
    std::filesystem::create_directory_symlink(dir / "bin", dir / "linked");
    // The expectation is canonicalised too, so a scratch directory that itself lies under a link
    // still compares equal.
    const std::string bin = std::filesystem::canonical(dir / "bin").string();
    // Two paths are tried: one through a link to the file, and one through a link to its
    // directory.
    for (const std::string& program : {dir / "links/zelmar", dir / "linked/zelmar"})
        EXPECT_EQ(startupDirectoryOf(program.c_str()), bin) << program;
    EXPECT_EQ(startupDirectoryOf("zelmar"), std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

TEST(OApplicationStartup, QueryKeepsCaseAndRefusesSmallBuffers)
{
    char program[] = "/X/Vordax/Bin/zelmar";
    char* argv[] = {program, nullptr};
    OApplication app(1, argv);
    EXPECT_EQ(app.queryArgc(), 1);
    // queryArgv is expected to return the very array passed in, not a copy of it.
    EXPECT_EQ(app.queryArgv(), argv);
    const std::string dir = "/X/Vordax/Bin";

    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    // queryStartupPath adds a trailing slash, so "/X/Vordax/Bin" (13 characters) needs 15 bytes:
    // the path, the slash and the NUL. With 14 it refuses, and the '#' fill shows nothing was
    // written.
    EXPECT_EQ(app.queryStartupPath(static_cast<LONG>(dir.size() + 1), buffer), 0u);
    EXPECT_EQ(buffer[0], '#') << "untouched";
    ASSERT_EQ(app.queryStartupPath(static_cast<LONG>(dir.size() + 2), buffer), 1u);
    EXPECT_STREQ(buffer, "/X/Vordax/Bin/");

    std::memset(buffer, '#', sizeof buffer);
    // queryStartupPath2 leaves out the slash, so 14 bytes are enough and 13 is refused.
    EXPECT_EQ(app.queryStartupPath2(static_cast<LONG>(dir.size()), buffer), 0u);
    EXPECT_EQ(buffer[0], '#');
    ASSERT_EQ(app.queryStartupPath2(static_cast<LONG>(dir.size() + 1), buffer), 1u);
    EXPECT_STREQ(buffer, "/X/Vordax/Bin") << "no lower-casing";
    // A size of zero, a negative size and a null buffer each return 0.
    EXPECT_EQ(app.queryStartupPath(0, buffer), 0u);
    EXPECT_EQ(app.queryStartupPath(-1, buffer), 0u) << "a negative size is no size";
    EXPECT_EQ(app.queryStartupPath(64, nullptr), 0u);
}

TEST(OApplicationStartup, RootAndUnknownDirectories)
{
    char buffer[16];
    {
        char program[] = "/zelmar";
        char* argv[] = {program, nullptr};
        OApplication app(1, argv);
        // For the root, both queries give "/" and no doubled slash.
        ASSERT_EQ(app.queryStartupPath(sizeof buffer, buffer), 1u);
        EXPECT_STREQ(buffer, "/");
        ASSERT_EQ(app.queryStartupPath2(sizeof buffer, buffer), 1u);
        EXPECT_STREQ(buffer, "/");
    }
    // Without a directory (a worker's application, or one too long to
    // keep) nothing is reported; the root would be a wrong answer.
    OApplication worker;
    EXPECT_EQ(worker.queryArgc(), 0);
    EXPECT_EQ(worker.queryArgv(), nullptr);
    EXPECT_EQ(worker.queryStartupPath(sizeof buffer, buffer), 0u);
    EXPECT_EQ(worker.queryStartupPath2(sizeof buffer, buffer), 0u);
}

TEST(OApplicationCurrent, FirstApplicationIsCurrentUntilDestroyed)
{
    // Before any application exists there is no current pointer, and the anchor block is 0.
    EXPECT_EQ(OApplication::getApplicationPtr(), nullptr);
    EXPECT_EQ(OApplication::applicationAnchorBlock(), 0u);
    {
        OApplication app;
        EXPECT_EQ(OApplication::getApplicationPtr(), &app);
        EXPECT_EQ(OApplication::getApplicationHandle(), &app);
        // The static anchor block is the handle of the current application.
        EXPECT_EQ(OApplication::applicationAnchorBlock(), app.handle());
    }
    EXPECT_EQ(OApplication::getApplicationPtr(), nullptr) << "never left pointing at a destroyed object";
}

using OApplicationTest = FwTest;

TEST_F(OApplicationTest, MessageLoopEndsAtQuit)
{
    TestWindow w(kRecordClass);
    ASSERT_TRUE(w.postMsg(OMsg(WM_USER + 1)));
    // WM_QUIT is queued between the two window messages. The loop should deliver only the first
    // one and then return 0, leaving WM_USER + 2 queued.
    ASSERT_TRUE(app->postQueueMsg(OMsg(WM_QUIT)));
    ASSERT_TRUE(w.postMsg(OMsg(WM_USER + 2)));
    SpyStart(w.handle());
    EXPECT_EQ(app->messageLoop(), 0);
    EXPECT_EQ(spiedMsgs(w.handle()), (std::vector<ULONG>{WM_USER + 1}));

    // OMsg(0) is an empty holder that peekMsg and getMsg fill in.
    OMsg waiting(0);
    ASSERT_TRUE(app->peekMsg(waiting));
    ASSERT_TRUE(app->peekMsg(waiting)) << "peeking leaves the message in the queue";
    EXPECT_EQ(waiting.msg(), WM_USER + 2u);
    EXPECT_EQ(spiedMsgs(w.handle()).size(), 1u);

    OMsg got(0);
    int payload = 0;
    ASSERT_TRUE(w.postMsg(OMsg(WM_USER + 3, MPFROMP(&payload), MPFROMLONG(9))));
    ASSERT_TRUE(app->getMsg(got));  // WM_USER + 2
    ASSERT_TRUE(app->getMsg(got));
    EXPECT_EQ(got.msg(), WM_USER + 3u);
    EXPECT_EQ(got.mp1(), &payload);
    EXPECT_EQ(LONGFROMMP(got.mp2()), 9u);
    EXPECT_EQ(got.hwnd(), 0u);
    // translateMsg and dispatchMsg act on the message most recently fetched by getMsg. The
    // dispatch returns the record class's reply for WM_USER + 3.
    EXPECT_FALSE(app->translateMsg());
    EXPECT_EQ(app->dispatchMsg(), recordedReply(WM_USER + 3));
    EXPECT_FALSE(app->peekMsg(waiting));
}

TEST_F(OApplicationTest, ShutdownRequests)
{
    // A nonzero cancelShutdown keeps shutdownSystem from posting WM_QUIT to this queue. Passing 0
    // lifts that, so the next getMsg sees WM_QUIT and returns false.
    ASSERT_TRUE(app->cancelShutdown(1));
    EXPECT_TRUE(app->shutdownSystem());
    OMsg waiting(0);
    EXPECT_FALSE(app->peekMsg(waiting)) << "a cancelled queue gets no WM_QUIT";
    ASSERT_TRUE(app->cancelShutdown(0));
    EXPECT_TRUE(app->shutdownSystem());
    EXPECT_FALSE(app->getMsg());
}

TEST_F(OApplicationTest, ClassRegistration)
{
    EXPECT_FALSE(app->isClassRegistered(nullptr));
    EXPECT_FALSE(app->isClassRegistered("FwTestNotRegistered"));
    // A default OAnchorBlockHandle answers through the first application.
    EXPECT_TRUE(OAnchorBlockHandle().isClassRegistered(kPlainClass)) << "asked through the first application";
    ASSERT_TRUE(app->registerClass("FwTestData", OWindow::CSTYLE_SIZEREDRAW));
    CLASSINFO info;
    ASSERT_TRUE(WinQueryClassInfo(app->handle(), "FwTestData", &info));
    // registerClass is expected to reserve 16 bytes of window data, map CSTYLE_SIZEREDRAW to
    // CS_SIZEREDRAW and install the default window procedure.
    EXPECT_EQ(info.cbWindowData, 16u);
    EXPECT_EQ(info.flClassStyle, CS_SIZEREDRAW);
    EXPECT_EQ(info.pfnWindowProc, WinDefWindowProc);
    TestWindow w;
    EXPECT_EQ(OAnchorBlockHandle(w).handle(), app->handle());
}

TEST_F(OApplicationTest, ModulesAndStrings)
{
    resmod::ModuleContents contents;
    contents.strings[10] = "latex";
    ModuleFile file(contents);
    // A name of NAME_SIZE + 1 characters is too long. That name, null, empty and a missing file
    // must all give handle 0.
    std::string tooLong = "/" + std::string(OModule::NAME_SIZE, 'm');
    for (const char* name : {static_cast<const char*>(nullptr), "", tooLong.c_str(), "/nonexistent/zlm044.dll"})
        EXPECT_EQ(OModule(name).handle(), 0u) << (name ? name : "null");

    HMODULE loaded;
    {
        OModule module(file.path.c_str());
        loaded = module.handle();
        ASSERT_NE(loaded, 0u);
        char text[32];
        // loadString returns the length without the NUL.
        EXPECT_EQ(module.loadString(10, sizeof text, text), 5u);
        EXPECT_STREQ(text, "latex");
        EXPECT_EQ(module.loadString(11, sizeof text, text), 0u);
        // With 3 bytes the string is cut to 2 characters plus the NUL.
        EXPECT_EQ(module.loadString(10, 3, text), 2u) << "the loader cuts to the buffer";
        EXPECT_EQ(OModuleHandle(0).loadString(10, sizeof text, text), 0u);
    }
    char name[256];
    // Once the OModule is destroyed the module name can no longer be queried, which shows the
    // destructor freed the module.
    EXPECT_NE(DosQueryModuleName(loaded, sizeof name, name), NO_ERROR) << "freed with the object";
}
