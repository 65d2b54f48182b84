// One open profile file: its entries in memory, kept in step with the file
// that other handles and processes change.
//
// Every change is made under an exclusive lock on "<file>.lock", a file of
// its own that is never replaced (a lock on the data file would be lost
// when a compaction renames a new file over it): the changes made by others
// are read first, then the one change is appended to the journal as one
// record and made durable with one fdatasync. When the journal has grown to
// several times what its entries need, it is written afresh into
// "<file>.new", synced, renamed over the file and the directory synced.
// A query answers from memory when the file has neither been replaced nor
// grown since it was last read; otherwise it reads the news under the lock.
#pragma once

#include "platform/shell/profileformat.h"

#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace profile {

class ProfileFile {
public:
    // Null when the lock file cannot be opened or made, or the file exists
    // but is no regular file we may read.
    static std::unique_ptr<ProfileFile> open(const std::string& path);
    ~ProfileFile();

    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    // Runs f on the entries, brought up to date first.
    template <class F>
    auto read(F&& f)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        refresh();
        return f(static_cast<const Contents&>(contents_));
    }
    // Carries out one change durably; false when it could not be (the file
    // is then as it was).
    bool write(const Change& change);

    const std::string& path() const { return path_; }

private:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    bool lockFile();
    void unlockFile();
    // Compares the file with what was read last and reads the news (under
    // the lock) when it has changed.
    void refresh();
    // Under the lock: brings the entries up to date with the file.
    bool catchUp();
    bool reload();
    // Under the lock: moves a damaged file aside and puts its readable
    // entries in its place.
    void repair(Problem problem, size_t goodEnd);
    // Under the lock: writes `bytes` as the new file (temporary file, sync,
    // rename, sync of the directory) and makes it the open one.
    bool replaceFile(const std::vector<BYTE>& bytes);
    bool append(const std::vector<BYTE>& bytes);
    void compactIfWorthIt();
    void closeData();

    const std::string path_;
    std::mutex mutex_;
    int lockFd_ = -1;
    int dataFd_ = -1;       // the file as last read; -1 when there is none
    bool writable_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    off_t end_ = 0;         // the end of the sound records
    off_t seenSize_ = -1;   // the file's size when last read; -1: no file
    bool damaged_ = false;  // damaged and not repaired: writes are refused
    Contents contents_;
};

} // namespace profile
