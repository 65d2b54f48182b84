// Saving keeps what the file was: links followed to their file, owner, mode,
// ACLs and extended attributes carried over, and files that a rename would
// change written in place after a complete copy. Parts need root (a file of
// another user) and skip cleanly without it.
#include "editor_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t OTHER_USER = 4242;
constexpr gid_t OTHER_GROUP = 4243;

struct stat statOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string attribute(const std::string& path, const char* name)
{
    char value[256];
    ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

// An access ACL in the kernel's attribute form: the owner may read and
// write, user OTHER_USER and the group may read, others nothing.
std::string aclReadableBy(uint32_t user)
{
    std::string acl;
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const uint32_t none = 0xFFFFFFFF;
    const uint32_t entries[][3] = {{0x01, 6, none}, {0x02, 4, user}, {0x04, 4, none}, {0x10, 4, none}, {0x20, 0, none}};
    put(2, 4);  // version
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return acl;
}

// Loads the file, puts a character in front and saves.
ULONG editAndSave(const std::string& path, bool backup = false)
{
    RecordingEditor doc;
    doc.edLoad(path.c_str());
    doc.edSetBackupOnSave(backup ? 1 : 0);
    doc.edInsertChar('+');
    return doc.edStore();
}

// Runs `body` in a child process as an unprivileged user; true when it
// returned true there.
bool asOtherUser(const std::function<bool()>& body)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        bool ok = ::setgroups(0, nullptr) == 0 && ::setresgid(OTHER_GROUP, OTHER_GROUP, OTHER_GROUP) == 0 &&
                  ::setresuid(OTHER_USER, OTHER_USER, OTHER_USER) == 0 && body();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// Through a relative link into another directory, and through a link whose
// file does not exist yet: the link stays, its file is written. The file's
// mode, ACL and attributes survive its replacement.
TEST(EditorSave, ThroughLinksKeepingModeAclsAndAttributes)
{
    std::string dir = makeTempDir("savelinks");
    fs::create_directories(dir + "/real");
    fs::create_directories(dir + "/links");
    std::string file = dir + "/real/a.tex";
    writeFile(file, "text\n");
    ::chmod(file.c_str(), 0640);
    std::string acl = aclReadableBy(OTHER_USER);
    bool attributes = ::setxattr(file.c_str(), "user.zl.note", "kept", 4, 0) == 0 &&
                      ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    if (!attributes) {
        EXPECT_EQ(errno, ENOTSUP) << "only a file system without attributes may refuse them";
    }
    std::string aclBefore = attribute(file, "system.posix_acl_access");
    ino_t inodeBefore = statOf(file).st_ino;
    fs::create_symlink("../real/a.tex", dir + "/links/a.tex");
    fs::create_symlink("../real/new.tex", dir + "/links/new.tex");

    EXPECT_EQ(editAndSave(dir + "/links/a.tex"), OEditor::EDSTORE_OK);
    EXPECT_TRUE(fs::is_symlink(dir + "/links/a.tex"));
    EXPECT_EQ(readFile(file), "+text\n");
    EXPECT_NE(statOf(file).st_ino, inodeBefore) << "replaced by rename";
    EXPECT_EQ(statOf(file).st_mode & 07777, 0640u);
    if (attributes) {
        EXPECT_EQ(attribute(file, "user.zl.note"), "kept");
        EXPECT_EQ(attribute(file, "system.posix_acl_access"), aclBefore);
    }

    RecordingEditor doc;
    doc.edInsertText("new");
    doc.names = {dir + "/links/new.tex"};
    doc.answers = {0, 0};
    EXPECT_EQ(doc.edSaveAs(), OEditor::EDSTORE_OK);
    EXPECT_TRUE(fs::is_symlink(dir + "/links/new.tex"));
    EXPECT_EQ(readFile(dir + "/real/new.tex"), "new");
    EXPECT_EQ(filesIn(dir + "/real"), (std::vector<std::string>{"a.tex", "new.tex"}));
    fs::remove_all(dir);
}

// A file with a second link, or another user's file, is written in place:
// the same file gets the new contents, every name shows them, the owner
// stays. A backup is a copy, and the private copy is gone afterwards.
TEST(EditorSave, FilesARenameWouldChangeAreWrittenInPlace)
{
    struct Case {
        const char* name;
        bool needsRoot;
        bool backup;
    } cases[] = {{"two links", false, false}, {"two links, backup", false, true}, {"another user's", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            std::printf("[ SKIPPED  ] %s: needs root to give a file away\n", c.name);
            continue;
        }
        std::string dir = makeTempDir("inplace");
        std::string file = dir + "/a.tex";
        writeFile(file, "text\n");
        std::vector<std::string> names = {"a.tex"};
        if (c.needsRoot)
            ASSERT_EQ(::chown(file.c_str(), OTHER_USER, OTHER_GROUP), 0);
        else
            fs::create_hard_link(file, dir + "/b.tex"), names.push_back("b.tex");
        struct stat before = statOf(file);

        EXPECT_EQ(editAndSave(file, c.backup), OEditor::EDSTORE_OK);
        struct stat after = statOf(file);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        for (const std::string& name : names)
            EXPECT_EQ(readFile(dir + "/" + name), "+text\n") << name;
        if (c.backup) {
            names.push_back("a.tex~");
            EXPECT_EQ(readFile(file + "~"), "text\n");
            EXPECT_NE(statOf(file + "~").st_ino, before.st_ino);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(filesIn(dir), names) << "no copy left behind";
        fs::remove_all(dir);
    }
}

// A directory that takes no new file: the file is written in place, its
// private copy goes to the temporary directory and is removed; a new file
// there cannot be saved at all. As root the directory is closed to another
// user, who saves in a child process.
TEST(EditorSave, ADirectoryThatTakesNoNewFile)
{
    std::string dir = makeTempDir("closeddir");
    std::string spare = makeTempDir("spare");
    std::string file = dir + "/a.tex";
    writeFile(file, "text\n");
    ::chmod(spare.c_str(), 01777);
    ino_t inode = statOf(file).st_ino;
    const char* tmp = std::getenv("TMPDIR");
    std::string oldTmp = tmp ? tmp : "";
    auto save = [&] {
        ::setenv("TMPDIR", spare.c_str(), 1);
        bool ok = editAndSave(file) == OEditor::EDSTORE_OK;
        RecordingEditor fresh;
        fresh.edInsertChar('x');
        fresh.names = {dir + "/new.tex"};
        fresh.answers = {0, 0, OEditor::EDFILE_ANSWER_CANCEL};
        ok = fresh.edSaveAs() == 1 && fresh.fileCodes == std::vector<ULONG>{1, 3, 1} && ok;
        if (tmp)
            ::setenv("TMPDIR", oldTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        return ok;
    };
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), OTHER_USER, OTHER_GROUP), 0);
        EXPECT_TRUE(asOtherUser(save));
    } else {
        ::chmod(dir.c_str(), 0555);
        EXPECT_TRUE(save());
        ::chmod(dir.c_str(), 0755);
    }
    EXPECT_EQ(readFile(file), "+text\n");
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"a.tex"}));
    EXPECT_TRUE(filesIn(spare).empty());
    fs::remove_all(dir);
    fs::remove_all(spare);
}

// Writing in place fails half-way: the old contents are put back.
TEST(EditorSave, AFailedWriteInPlacePutsTheFileBack)
{
    std::string dir = makeTempDir("inplacefail");
    std::string file = dir + "/a.tex";
    writeFile(file, "old contents\n");
    fs::create_hard_link(file, dir + "/b.tex");
    RecordingEditor doc;
    doc.edLoad(file.c_str());
    doc.edInsertText(std::string(100000, 'x').c_str());
    {
        FileSizeLimit limit(4096);
        EXPECT_EQ(doc.edStore(), OEditor::EDSTORE_WRITE_FAULT);
    }
    EXPECT_TRUE(doc.edQueryModified());
    EXPECT_EQ(readFile(dir + "/b.tex"), "old contents\n");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"a.tex", "b.tex"}));
    fs::remove_all(dir);
}

// File names up to the system's limit of 255 bytes save like any other:
// the temporary file has a short name of its own.
TEST(EditorSave, NamesAtTheLimit)
{
    std::string dir = makeTempDir("longname");
    std::string cwd = fs::current_path().string();
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    for (size_t length : {size_t(250), size_t(255)}) {
        SCOPED_TRACE(length);
        std::string name(length, 'n');
        writeFile(name, "text\n");
        ino_t inode = statOf(name).st_ino;
        EXPECT_EQ(editAndSave(name), OEditor::EDSTORE_OK);
        EXPECT_EQ(readFile(name), "+text\n");
        EXPECT_NE(statOf(name).st_ino, inode) << "replaced by rename, not written in place";
    }
    std::string name(254, 'b');
    writeFile(name, "text\n");
    EXPECT_EQ(editAndSave(name, true), OEditor::EDSTORE_OK);
    EXPECT_EQ(readFile(name + "~"), "text\n") << "the backup name takes the last byte";
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    fs::remove_all(dir);
}
