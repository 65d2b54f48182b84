/*
 * Keeps a profile as a journal: a header followed by records of changes, parsed into contents_ and
 * appended to as changes are written. A .lock file beside it, held with flock, orders catching up
 * and writing across processes, and mutex_ orders writes within one. Before the contents are used,
 * catchUp compares the file's device, inode and size with what was last seen: records added at the
 * end are parsed from end_, while a replaced, shrunk or damaged file is read whole by reload.
 * Damage is mended by keeping the bad file aside and writing the good entries afresh through
 * replaceFile's rename, and a journal much larger than its entries is rewritten the same way.
 */
#include "platform/shell/profilefile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace profile {

namespace {

// Larger files are never read: catchUp and reload fail rather than allocate that much.
constexpr off_t kMaxFileSize = 256 * 1024 * 1024;
// A journal is written afresh once it is this large and four times what its
// entries need.
constexpr off_t kCompactFrom = 64 * 1024;

// O_CLOEXEC is always added, so descriptors are not inherited across exec.
int openRetry(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The whole of n bytes through pread or pwrite, however many calls it takes.
template <class Transfer, class Bytes>
bool whole(Transfer transfer, int fd, Bytes* p, size_t n, off_t at)
{
    // A short transfer continues from the advanced pointer and offset; a return of 0, as pread
    // gives past the end, counts as failure, so a file that shrinks under the read fails instead
    // of looping forever.
    while (n > 0) {
        ssize_t done = transfer(fd, p, n, at);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        p += done;
        n -= static_cast<size_t>(done);
        at += done;
    }
    return true;
}

bool readAt(int fd, BYTE* p, size_t n, off_t at)
{
    return whole(::pread, fd, p, n, at);
}

bool writeAt(int fd, const BYTE* p, size_t n, off_t at)
{
    return whole(::pwrite, fd, p, n, at);
}

bool syncData(int fd)
{
    int r;
    do
        r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "/a/b" gives "/a", and "/b" gives "/".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Syncing the directory makes a rename done in it durable.
bool syncDirectory(const std::string& path)
{
    int fd = openRetry(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Each damaged file is reported once in the life of the process, however
// many handles find it.
bool firstReport(const std::string& path)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(mutex);
    // insert reports true only for a path not seen before.
    return reported.insert(path).second;
}

// Keeps the damaged file under a name of its own beside it: a second link
// where the file system has them, else a copy.
std::string keepAside(const std::string& path, int fd, off_t size)
{
    // Tries .damaged, then .damaged.2 up to .damaged.100; a name already taken moves on to the
    // next, and any other failure gives up with an empty result.
    for (int n = 1; n <= 100; ++n) {
        std::string aside = path + ".damaged" + (n > 1 ? "." + std::to_string(n) : "");
        if (::link(path.c_str(), aside.c_str()) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        // The link failed for another reason, so the first size bytes are copied into a new file
        // made exclusively; a failed copy is removed.
        int out = openRetry(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (out < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        std::vector<BYTE> bytes(static_cast<size_t>(size));
        bool ok = readAt(fd, bytes.data(), bytes.size(), 0) && writeAt(out, bytes.data(), bytes.size(), 0) &&
                  ::fsync(out) == 0;
        ::close(out);
        if (ok)
            return aside;
        ::unlink(aside.c_str());
        return {};
    }
    return {};
}

} // namespace

std::unique_ptr<ProfileFile> ProfileFile::open(const std::string& path)
{
    // Nothing is made beside a path that names something else.
    struct stat st{};
    // A missing path is allowed, so a profile can start out empty.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return nullptr;
    std::unique_ptr<ProfileFile> file(new ProfileFile(path));
    std::string lockPath = path + ".lock";
    // Falls back to opening an existing lock file read-only when it cannot be opened for writing;
    // flock works on either.
    file->lockFd_ = openRetry(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (file->lockFd_ < 0)
        file->lockFd_ = openRetry(lockPath.c_str(), O_RDONLY | O_NOFOLLOW);
    if (file->lockFd_ < 0 || !file->lockFile())
        return nullptr;
    // The first read is made under the lock, which is released at once; open fails when the
    // contents cannot be read.
    bool ok = file->catchUp();
    file->unlockFile();
    return ok ? std::move(file) : nullptr;
}

ProfileFile::~ProfileFile()
{
    closeData();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

// seenSize_ of -1 never equals a real size and dataFd_ of -1 forces reload, so the next catchUp
// reads the file afresh.
void ProfileFile::closeData()
{
    if (dataFd_ >= 0)
        ::close(dataFd_);
    dataFd_ = -1;
    writable_ = false;
    dev_ = 0;
    ino_ = 0;
    end_ = 0;
    seenSize_ = -1;
    damaged_ = false;
}

bool ProfileFile::lockFile()
{
    int r;
    do
        r = ::flock(lockFd_, LOCK_EX);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

void ProfileFile::unlockFile()
{
    ::flock(lockFd_, LOCK_UN);
}

// A stat without the lock decides whether anything changed; a file still missing with no data open
// counts as unchanged. Only a difference takes the lock, and a failure to lock leaves the old
// contents.
void ProfileFile::refresh()
{
    struct stat st{};
    bool same;
    if (::stat(path_.c_str(), &st) != 0)
        same = errno == ENOENT && dataFd_ < 0;
    else
        same = dataFd_ >= 0 && st.st_dev == dev_ && st.st_ino == ino_ && st.st_size == seenSize_;
    if (same || !lockFile())
        return;
    catchUp();
    unlockFile();
}

bool ProfileFile::catchUp()
{
    struct stat st{};
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        closeData();
        contents_.clear();
        return true;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileSize)
        return false;
    // Read whole when nothing is open, when the path now names another file, or when it shrank
    // below what was parsed: a file cut from 900 to 600 bytes with end_ at 800 is reloaded.
    if (dataFd_ < 0 || st.st_dev != dev_ || st.st_ino != ino_ || st.st_size < end_)
        return reload();
    if (st.st_size == seenSize_)
        return true;
    // Only records were added since: read them.
    if (end_ == 0 || damaged_)
        return reload();
    std::vector<BYTE> tail(static_cast<size_t>(st.st_size - end_));
    if (!readAt(dataFd_, tail.data(), tail.size(), end_))
        return false;
    ParseResult r = applyRecords(tail.data(), tail.size(), contents_);
    // end_ moves only over the records that parsed; a problem in the tail sends the whole file
    // through reload, which repairs it.
    end_ += static_cast<off_t>(r.goodEnd);
    seenSize_ = st.st_size;
    if (r.problem != Problem::None)
        return reload();
    return true;
}

bool ProfileFile::reload()
{
    // On a permission error or a read-only file system the file is opened read-only, and writable_
    // stays false so write refuses to append; a file removed since the stat goes back through
    // catchUp.
    int fd = openRetry(path_.c_str(), O_RDWR | O_NOFOLLOW);
    bool writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = openRetry(path_.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? catchUp() : false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
        ::close(fd);
        return false;
    }
    std::vector<BYTE> bytes(static_cast<size_t>(st.st_size));
    if (!readAt(fd, bytes.data(), bytes.size(), 0)) {
        ::close(fd);
        return false;
    }
    // The old state is dropped only after the new file is read in full, so a failed read leaves it
    // as it was.
    closeData();
    dataFd_ = fd;
    writable_ = writable;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    seenSize_ = st.st_size;
    ParseResult r = parseFile(bytes.data(), bytes.size(), contents_);
    end_ = static_cast<off_t>(r.goodEnd);
    if (r.problem != Problem::None)
        repair(r.problem, r.goodEnd);
    return true;
}

void ProfileFile::repair(Problem problem, size_t goodEnd)
{
    // Mending needs a writable file, a copy kept aside and a successful rewrite; short of that,
    // damaged_ makes write refuse and catchUp read the file whole again on any later change.
    const bool report = firstReport(path_);
    std::string aside;
    if (writable_)
        aside = keepAside(path_, dataFd_, seenSize_);
    if (!aside.empty() && replaceFile(encodeFile(contents_))) {
        if (report)
            std::fprintf(stderr,
                         "zelmar: profile %s was %s at byte %zu; it is kept as %s, and the %zu entries read "
                         "before that stay in the profile\n",
                         path_.c_str(), describe(problem), goodEnd, aside.c_str(), contents_.entryCount());
        return;
    }
    if (!aside.empty())
        ::unlink(aside.c_str());
    // Left as it is: the entries before the damage are read, nothing is
    // written to it.
    damaged_ = true;
    if (report)
        std::fprintf(stderr,
                     "zelmar: profile %s was %s at byte %zu and cannot be mended; the %zu entries read before "
                     "that are used, and no change is written to it\n",
                     path_.c_str(), describe(problem), goodEnd, contents_.entryCount());
}

bool ProfileFile::replaceFile(const std::vector<BYTE>& bytes)
{
    // Written to path.new, synced and renamed over the profile, so the profile is only ever
    // replaced by a complete file; on failure the temporary file is removed.
    const std::string temp = path_ + ".new";
    int fd = openRetry(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct stat st{};
    if (!writeAt(fd, bytes.data(), bytes.size(), 0) || ::fsync(fd) != 0 || ::fstat(fd, &st) != 0 ||
        ::rename(temp.c_str(), path_.c_str()) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is done: the new file is the profile now, whether or not
    // the directory's sync succeeds.
    bool synced = syncDirectory(path_);
    closeData();
    // The temporary file's descriptor now names the profile; end_ and seenSize_ both equal the
    // bytes written, so the next catchUp sees nothing new.
    dataFd_ = fd;
    writable_ = true;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    end_ = seenSize_ = static_cast<off_t>(bytes.size());
    return synced;
}

bool ProfileFile::append(const std::vector<BYTE>& bytes)
{
    // Records go at end_, the end of the last good record; end_ and seenSize_ move only after the
    // data is synced.
    if (!writeAt(dataFd_, bytes.data(), bytes.size(), end_) || !syncData(dataFd_)) {
        // Nothing half-written stays behind.
        if (::ftruncate(dataFd_, end_) == 0)
            syncData(dataFd_);
        return false;
    }
    end_ += static_cast<off_t>(bytes.size());
    seenSize_ = end_;
    return true;
}

bool ProfileFile::write(const Change& change)
{
    // The mutex is taken before the file lock; catchUp runs first so the change applies to the
    // latest contents and end_ is the file's real end.
    std::lock_guard<std::mutex> guard(mutex_);
    if (!lockFile())
        return false;
    bool ok = catchUp() && !damaged_;
    if (ok) {
        // A change that changes nothing writes nothing.
        const std::vector<BYTE>* old = change.op == Op::DeleteApp ? nullptr : contents_.find(change.app, change.key);
        // Setting the same bytes again, deleting a missing key or deleting a missing application
        // writes nothing and succeeds.
        bool noChange = change.op == Op::Set
                            ? old && old->size() == change.size &&
                                  std::equal(old->begin(), old->end(), change.value)
                            : change.op == Op::DeleteKey ? !old : contents_.apps.find(change.app) == contents_.apps.end();
        if (!noChange) {
            std::vector<BYTE> bytes;
            // A missing or empty file gets the header first; with no file open the bytes become a
            // new file through replaceFile, otherwise they are appended, which a read-only file
            // refuses.
            if (dataFd_ < 0 || end_ == 0)
                appendHeader(bytes);
            appendRecord(bytes, change);
            if (dataFd_ < 0)
                ok = replaceFile(bytes);
            else
                ok = writable_ && append(bytes);
            if (ok) {
                // contents_ changes only after the bytes are on disk, so memory never holds a
                // change the file lacks.
                switch (change.op) {
                case Op::Set: contents_.set(change.app, change.key, change.value, change.size); break;
                case Op::DeleteKey: contents_.eraseKey(change.app, change.key); break;
                case Op::DeleteApp: contents_.eraseApp(change.app); break;
                }
                compactIfWorthIt();
            }
        }
    }
    unlockFile();
    return ok;
}

void ProfileFile::compactIfWorthIt()
{
    // With end_ at 100000 bytes and compactSize 20000, 25000 > 20000 and the journal is rewritten;
    // with compactSize 30000 it is left as it is.
    if (end_ >= kCompactFrom && static_cast<size_t>(end_) / 4 > contents_.compactSize)
        replaceFile(encodeFile(contents_));  // on failure the journal stays as it is
}

} // namespace profile
