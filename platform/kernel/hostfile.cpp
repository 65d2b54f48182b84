/*
 * Reads host files whole and finds them next to the running program, turning host errno values
 * into the system's error codes. readWholeFile holds the descriptor in a small owner, so every
 * early return closes it. It then checks that the path is a regular file within the size limit and
 * reads until end of file. resolveProgramFile and absolutePath build on executablePath to turn a
 * bare module name into a canonical path beside the executable.
 */
#include "platform/kernel/hostfile.h"

#include "platform/api/dos.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostfile {

namespace {

// Owns one descriptor and closes it when destroyed. Copying is deleted, so the descriptor is
// closed exactly once, and a negative value from a failed open is never closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

APIRET errorFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        // Any errno not listed above, EIO for example, is reported as file not found.
        return ERROR_FILE_NOT_FOUND;
    }
}

APIRET readWholeFile(const std::string& path, size_t maxSize, std::vector<BYTE>& bytes)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errorFromErrno(errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return errorFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return ERROR_ACCESS_DENIED;
    // The negative check comes before the cast, so a bad size cannot wrap to a huge size_t; a file
    // of exactly maxSize bytes passes.
    if (st.st_size < 0 || size_t(st.st_size) > maxSize)
        return ERROR_BAD_FORMAT;
    // One byte more than the size, so that a file growing meanwhile shows.
    bytes.resize(size_t(st.st_size) + 1);
    size_t used = 0;
    while (used < bytes.size()) {
        ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno);
        }
        if (n == 0)
            break;
        used += size_t(n);
    }
    // Trims the buffer when the file shrank or stayed the same. A file that grew meanwhile comes
    // back with st_size + 1 bytes and never more, because the loop stops once the buffer is full.
    bytes.resize(used);
    return NO_ERROR;
}

std::string executablePath()
{
    char buf[PATH_MAX];
    // readlink does not terminate the text, so its returned length builds the string; n <= 0
    // covers both failure and an empty result.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, size_t(n));
}

std::string resolveProgramFile(const char* name)
{
    if (std::strchr(name, '/') != nullptr)
        return name;
    std::string exe = executablePath();
    // With exe "/x/bin/zelmar", the name "a.res" becomes "/x/bin/a.res". With an empty exe, rfind
    // gives npos, npos + 1 wraps to 0, and the bare name comes back unchanged.
    return exe.substr(0, exe.rfind('/') + 1) + name;
}

std::string absolutePath(const std::string& path)
{
    // With a null buffer, realpath allocates the result with malloc, hence the free below. It
    // fails for a path that does not exist, which keeps the path as given.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string result(real);
    std::free(real);
    return result;
}

} // namespace hostfile
