// The format tool under repeated closes, with the real engine: build after
// build, each closed at a random point of its run or left to finish. After
// each one the installed format is the complete new one or the old one byte
// for byte, no engine process is left, and the work directory and the
// program directory hold nothing but what a build puts there.
//
// ZELMAR_SOAK_BUILDS sets the number of builds (20 by default),
// ZELMAR_SOAK_SEED the random seed (printed, so that a failure can be
// repeated). Every other build, where the machine has a second file system,
// the work directory lies on it.
#include "app/toolfixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

unsigned long fromEnvironment(const char* name, unsigned long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

std::set<std::string> namesIn(const std::string& dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        names.insert(entry.path().filename().string());
    return names;
}

// Processes that are children of this one, or work in the directory.
std::vector<std::string> processesOf(const std::string& work)
{
    std::vector<std::string> found;
    std::string workDir = std::filesystem::weakly_canonical(work).string();
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    while (dirent* e = readdir(proc)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        std::string pid = e->d_name;
        std::string stat;
        std::getline(std::ifstream("/proc/" + pid + "/stat"), stat);
        size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        long parent = 0;
        std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent);
        char cwd[PATH_MAX] = {};
        ssize_t n = readlink(("/proc/" + pid + "/cwd").c_str(), cwd, sizeof cwd - 1);
        bool inWork = n > 0 && workDir == std::string(cwd, static_cast<size_t>(n));
        if (parent == getpid() || inWork)
            found.push_back(pid + " " + stat.substr(0, close + 1) + " " + state);
    }
    closedir(proc);
    return found;
}

bool wholeCompressedFile(const std::string& path)
{
    return std::system(("gzip -t '" + path + "' 2>/dev/null").c_str()) == 0;
}

// The format is one that a whole build makes. The engine's formats are
// compressed: then gzip checks the stream's length and checksum, which a
// format cut short fails (the bytes differ a little from build to build,
// with the work directory's path). An engine that does not compress must
// give the bytes of the first build.
bool completeFormat(const std::string& path, const std::string& bytes, const std::string& reference, bool compressed)
{
    return bytes == reference || (compressed && wholeCompressedFile(path));
}

} // namespace

TEST_F(ToolTest, SoakClosingAtRandomMoments)
{
    const unsigned long builds = fromEnvironment("ZELMAR_SOAK_BUILDS", 20);
    const unsigned long seed = fromEnvironment("ZELMAR_SOAK_SEED", std::random_device{}());
    std::printf("soak: %lu builds, seed %lu\n", builds, seed);
    std::mt19937 rng(seed);

    makeTree(false);
    // The work directory is a link, moved between this file system and
    // another one (where there is one) from build to build.
    ScratchDir shm("/dev/shm");
    struct stat here, there;
    bool otherFs = !shm.path.empty() && stat(root.c_str(), &here) == 0 && stat(shm.path.c_str(), &there) == 0 &&
                   here.st_dev != there.st_dev;
    std::string workParents[2] = {root + "/vordax/work.local", otherFs ? shm.path : root + "/vordax/work.local"};
    std::filesystem::remove_all(root + "/vordax/work");
    for (const std::string& parent : workParents)
        std::filesystem::create_directories(parent);

    const std::string format = bin + "/soak.fmt";
    const std::set<std::string> binNames = [&] {
        std::set<std::string> names = namesIn(bin);
        names.insert("soak.fmt");
        return names;
    }();
    // What a build leaves in the work directory: the set-up, the answers,
    // and the engine's own files (log, auxiliary file, a dump that a stop
    // kept from being installed).
    const std::set<std::string> workNames = {"hyphen.cfg", "latex.ans", "latex.log", "texsys.aux", "latex.fmt"};

    std::string reference;  // the complete format, from the first build
    bool compressed = false;
    size_t referenceLines = 0;
    int closed = 0, kept = 0, replaced = 0;
    const auto begun = std::chrono::steady_clock::now();
    for (unsigned long i = 0; i < builds; ++i) {
        SCOPED_TRACE("build " + std::to_string(i));
        const std::string& parent = workParents[i % 2];
        std::filesystem::remove(root + "/vordax/work");
        std::filesystem::create_directory_symlink(parent, root + "/vordax/work");

        // An old format that no build makes, different each time.
        std::string old = "old format " + std::to_string(i) + "\n" + std::string(1000 + i, static_cast<char>('a' + i % 26));
        writeFile(format, old);

        start();
        typeName("soak");
        click(control(ID_START));
        ASSERT_TRUE(waitFor([] { return messageBox() != 0; }));
        click(WinWindowFromID(messageBox(), MBID_YES));

        // The first build and one in four run to the end; the others are
        // closed once a random number of output lines has appeared.
        bool finish = i == 0 || rng() % 4 == 0;
        size_t closeAt = referenceLines ? rng() % (referenceLines + 2) : 0;
        if (finish) {
            ASSERT_TRUE(waitFor([] { return !jobRunning(); }, 600000));
            settle();
            if (i == 0) {
                referenceLines = items(control(ID_OUTPUT_LIST)).size();
                ASSERT_EQ(items(control(ID_OUTPUT_LIST)).back(), format);
            }
        } else {
            waitFor([&] {
                return !jobRunning() ||
                       static_cast<size_t>(LONGFROMMR(WinSendMsg(control(ID_OUTPUT_LIST), LM_QUERYITEMCOUNT, nullptr,
                                                                 nullptr))) >= closeAt;
            }, 600000);
        }
        ASSERT_TRUE(close()) << "the tool did not end";

        std::string installed = readFile(format);
        if (i == 0) {
            reference = installed;
            compressed = wholeCompressedFile(format);
        }
        bool isNew = completeFormat(format, installed, reference, compressed);
        EXPECT_TRUE(isNew || installed == old) << "a format neither whole nor the old one, " << installed.size() << " bytes";
        if (finish) {
            EXPECT_TRUE(isNew) << "a build left to finish installs its format";
        }
        (finish ? kept : closed)++;
        replaced += isNew;

        EXPECT_TRUE(waitFor([&] { return processesOf(work).empty(); }, 20000))
            << "left running: " << (processesOf(work).empty() ? "" : processesOf(work).front());
        for (const std::string& name : namesIn(parent + "/zelmar"))
            EXPECT_TRUE(workNames.count(name)) << "in the work directory: " << name;
        EXPECT_EQ(namesIn(bin), binNames);
        std::printf("soak: build %lu %s%s: %s format\n", i, finish ? "finished" : "closed after ",
                    finish ? "" : (std::to_string(closeAt) + " lines").c_str(), isNew ? "new" : "old");
        if (HasFailure())
            break;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    std::printf("soak: %lu builds (%d left to finish, %d closed), %d installed a new format, %.0f s\n", builds, kept,
                closed, replaced, seconds);
}
