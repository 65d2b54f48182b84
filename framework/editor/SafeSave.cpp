#include "framework/editor/SafeSave.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace safesave {

namespace {

std::atomic<unsigned> fileCounter{0};

// For calls whose failure changes nothing.
void bestEffort(long) {}

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const char* data, size_t n)
{
    while (n > 0) {
        ssize_t written = ::write(fd, data, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        n -= static_cast<size_t>(written);
    }
    return true;
}

// Everything from `from` (from its start) into `to`, which ends where the
// copy ends and is synced.
bool copyContents(int from, int to)
{
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0)
        return false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!writeAll(to, buffer.data(), static_cast<size_t>(n)))
            return false;
    }
    off_t end = ::lseek(to, 0, SEEK_CUR);
    return end >= 0 && ::ftruncate(to, end) == 0 && ::fsync(to) == 0;
}

// A new file under a short name of its own in `directory`: a name built from
// the file's own would not fit when that is near the system's limit.
int createUniqueFile(const std::string& directory, mode_t mode, std::string& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = directory + "/.~" + std::to_string(::getpid()) + "-" + std::to_string(fileCounter.fetch_add(1)) +
               ".sav";
        int fd = openRetrying(path.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

std::vector<char> attributeValue(ssize_t (*get)(const char*, const char*, void*, size_t), const char* file,
                                 const char* name, bool* ok)
{
    std::vector<char> value;
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t size = get(file, name, nullptr, 0);
        if (size < 0)
            break;
        value.resize(static_cast<size_t>(size));
        ssize_t got = get(file, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            *ok = true;
            return value;
        }
        if (errno != ERANGE)
            break;  // grew between the two calls: ask again
    }
    *ok = false;
    return value;
}

// The extended attributes of `original` (ACLs among them) on the new file
// `fd`. Those the new file already has with the same value are left alone.
bool copyAttributes(const std::string& original, int fd)
{
    ssize_t size = ::listxattr(original.c_str(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;  // a file system without attributes: nothing to keep
    std::vector<char> names(static_cast<size_t>(size));
    size = ::listxattr(original.c_str(), names.data(), names.size());
    if (size < 0)
        return false;
    for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        bool ok;
        std::vector<char> value = attributeValue(::getxattr, original.c_str(), name, &ok);
        if (!ok)
            return false;
        std::vector<char> present(value.size() + 1);
        ssize_t had = ::fgetxattr(fd, name, present.data(), present.size());
        if (had == static_cast<ssize_t>(value.size()) && std::memcmp(present.data(), value.data(), value.size()) == 0)
            continue;
        if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Owner, group, mode, ACLs and attributes of `original` on the new file.
bool takeOverIdentity(const std::string& original, const struct stat& st, int fd)
{
    // Giving a file away is for the privileged; that it did not happen shows
    // in the check below.
    bestEffort(::fchown(fd, st.st_uid, st.st_gid));
    struct stat now;
    if (::fstat(fd, &now) != 0 || now.st_uid != st.st_uid || now.st_gid != st.st_gid)
        return false;
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd, st.st_mode & 07777) != 0)
        return false;
    return copyAttributes(original, fd);
}

void syncDirectory(const std::string& directory)
{
    int fd = openRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        // The rename is done; a directory that cannot be synced changes nothing.
        bestEffort(::fsync(fd));
        ::close(fd);
    }
}

// A complete copy of `file` as the backup "file~", made anew.
bool makeNamedBackup(const std::string& file, int fileFd, mode_t mode)
{
    std::string backup = file + "~";
    ::unlink(backup.c_str());
    int fd = openRetrying(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode & 0777);
    if (fd < 0)
        return false;
    bool ok = copyContents(fileFd, fd);
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(backup.c_str());
    return ok;
}

// A private copy of the file, beside it when the directory takes one, else
// in the temporary directory; only its owner may read it.
int makePrivateBackup(const std::string& directory, int fileFd, std::string& path)
{
    const char* tmp = std::getenv("TMPDIR");
    for (const std::string& place : {directory, std::string(tmp && *tmp ? tmp : "/tmp")}) {
        int fd = createUniqueFile(place, 0600, path);
        if (fd < 0)
            continue;
        if (copyContents(fileFd, fd))
            return fd;
        ::close(fd);
        ::unlink(path.c_str());
    }
    return -1;
}

// Overwrites the file itself, so that every link, its owner and everything
// else about it stay as they are. The old contents are copied first; if the
// new ones cannot be written, they are put back.
Outcome saveInPlace(const std::string& target, const struct stat& st, const std::function<bool(int)>& write,
                    bool backup)
{
    int fd = openRetrying(target.c_str(), O_RDWR);
    if (fd < 0)
        return Outcome::CannotOpen;
    std::string copyPath;
    int copyFd = -1;
    bool copied = backup ? makeNamedBackup(target, fd, st.st_mode)
                         : (copyFd = makePrivateBackup(directoryOf(target), fd, copyPath)) >= 0;
    if (!copied) {
        ::close(fd);
        return Outcome::WriteFault;
    }
    bool ok = ::lseek(fd, 0, SEEK_SET) == 0 && write(fd);
    off_t end = ok ? ::lseek(fd, 0, SEEK_CUR) : -1;
    ok = ok && end >= 0 && ::ftruncate(fd, end) == 0 && ::fsync(fd) == 0;
    if (!ok) {
        // Put the old contents back. Should even that fail, the copy stays
        // where it is: it is then the only whole version of the file.
        int from = copyFd >= 0 ? copyFd : openRetrying((target + "~").c_str(), O_RDONLY);
        bool restored = from >= 0 && copyContents(from, fd);
        if (from >= 0 && from != copyFd)
            ::close(from);
        if (!restored)
            copyPath.clear();
    }
    ok = ::close(fd) == 0 && ok;
    if (copyFd >= 0) {
        ::close(copyFd);
        if (!copyPath.empty())
            ::unlink(copyPath.c_str());
    }
    return ok ? Outcome::Saved : Outcome::WriteFault;
}

} // namespace

std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool resolveLinks(std::string& path)
{
    // As many links as the system itself follows.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::vector<char> target(PATH_MAX);
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return false;
        std::string next(target.data(), static_cast<size_t>(n));
        path = next[0] == '/' ? next : directoryOf(path) + "/" + next;
    }
    return false;
}

Outcome saveFile(const std::string& name, const std::function<bool(int)>& write, bool backup)
{
    std::string target = name;
    if (target.empty() || !resolveLinks(target))
        return Outcome::CannotOpen;
    struct stat st;
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return Outcome::CannotOpen;
    // A rename would break the links, or hand the file to us.
    if (exists && (st.st_nlink > 1 || st.st_uid != ::geteuid()))
        return saveInPlace(target, st, write, backup);

    std::string directory = directoryOf(target);
    std::string temp;
    int fd = createUniqueFile(directory, exists ? (st.st_mode & 0777) : 0666, temp);
    if (fd < 0)
        return exists ? saveInPlace(target, st, write, backup) : Outcome::CannotOpen;
    if (exists && !takeOverIdentity(target, st, fd)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return saveInPlace(target, st, write, backup);
    }
    bool ok = write(fd) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return Outcome::WriteFault;
    }

    // The backup is made only once the new file is complete. A second name
    // for the old file costs nothing; where there can be none, it moves.
    std::string backupName = target + "~";
    bool movedToBackup = false;
    if (backup && exists) {
        ::unlink(backupName.c_str());
        if (::link(target.c_str(), backupName.c_str()) != 0) {
            if (::rename(target.c_str(), backupName.c_str()) != 0) {
                ::unlink(temp.c_str());
                return Outcome::WriteFault;
            }
            movedToBackup = true;
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        if (movedToBackup)
            ::rename(backupName.c_str(), target.c_str());
        ::unlink(temp.c_str());
        return Outcome::WriteFault;
    }
    syncDirectory(directory);
    return Outcome::Saved;
}

} // namespace safesave
