// Finding directory entries (DosFindFirst, DosFindNext, DosFindClose) and
// the current directory.
#include "platform/api/dosfile.h"

#include "platform/kernel/findmatch.h"
#include "platform/kernel/hostfile.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace {

// One open search: the directory stream and its descriptor for fstatat, the name pattern, the
// attribute mask and info level, and the identity taken at the start for read-only checks.
struct Search {
    Search(DIR* d, const std::string& pattern, ULONG attr, ULONG lvl)
        : dir(d), fd(dirfd(d)), names(pattern), attributes(attr), level(lvl), us(findfile::Identity::current())
    {
    }
    ~Search() { closeDir(); }
    void closeDir()
    {
        if (dir)
            closedir(dir);
        dir = nullptr;
    }

    // Serializes fill calls on one search when DosFindNext runs on several threads.
    std::mutex mutex;
    DIR* dir;
    int fd;
    findfile::NamePattern names;
    ULONG attributes;
    ULONG level;
    findfile::Identity us;
    // An entry found that did not fit the caller's buffer: given next time.
    std::optional<FILEFINDBUF3L> pending;
};

struct SearchTable {
    std::mutex mutex;
    std::unordered_map<HDIR, std::shared_ptr<Search>> searches;
    HDIR next = 0x100;
};

SearchTable& table()
{
    // Allocated once and never deleted, so the table stays usable during static destruction.
    static SearchTable* t = new SearchTable;
    return *t;
}

// Returns a shared copy, so the search stays alive while in use even if DosFindClose removes it
// meanwhile.
std::shared_ptr<Search> searchOf(HDIR hdir)
{
    SearchTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto it = t.searches.find(hdir);
    return it == t.searches.end() ? nullptr : it->second;
}

std::shared_ptr<Search> removeSearch(HDIR hdir)
{
    SearchTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto it = t.searches.find(hdir);
    if (it == t.searches.end())
        return nullptr;
    // The search is destroyed, which closes its directory, when the last holder drops this
    // pointer.
    std::shared_ptr<Search> s = std::move(it->second);
    t.searches.erase(it);
    return s;
}

constexpr size_t kName3 = offsetof(FILEFINDBUF3, achName);
constexpr size_t kName3L = offsetof(FILEFINDBUF3L, achName);

// The record header up to the name, plus the name and its terminating zero. A 5-character name
// takes kName3 + 6 bytes at FIL_STANDARD.
size_t entrySize(ULONG level, size_t nameLength)
{
    return (level == FIL_STANDARD ? kName3 : kName3L) + nameLength + 1;
}

// Each entry starts where its record may stand: 4 bytes, 8 with 64-bit sizes.
size_t aligned(size_t n, ULONG level)
{
    // Rounds up to the alignment, a power of two. With an alignment of 4, 13 becomes 16 and 16
    // stays 16.
    const size_t a = level == FIL_STANDARD ? alignof(FILEFINDBUF3) : alignof(FILEFINDBUF3L);
    return (n + a - 1) & ~(a - 1);
}

// The next entry of the directory that the search wants; false at the end
// (the directory is then closed).
bool nextEntry(Search& s, FILEFINDBUF3L& out)
{
    while (s.dir) {
        errno = 0;
        dirent* d = readdir(s.dir);
        if (!d) {
            s.closeDir();
            return false;
        }
        const char* name = d->d_name;
        if (!s.names.matches(name))
            continue;
        // What the directory says already rules out some entries unseen.
        const bool hiddenName = name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
        // Entries of unknown type are not excluded here; they go on to fstatat and the full
        // attribute test below.
        if ((hiddenName && !(s.attributes & FILE_HIDDEN)) || (d->d_type == DT_DIR && !(s.attributes & FILE_DIRECTORY)))
            continue;
        struct stat st{};
        // Follows symbolic links first. A link whose target is gone is then examined as the link
        // itself.
        if (fstatat(s.fd, name, &st, 0) != 0 && fstatat(s.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile
        const ULONG attr = findfile::attributesOf(name, st, s.us);
        if (!findfile::attributesWanted(attr, s.attributes))
            continue;
        // Creation time is not tracked and is reported as zero.
        out.oNextEntryOffset = 0;
        out.fdateCreation = FDATE{0, 0, 0};
        out.ftimeCreation = FTIME{0, 0, 0};
        findfile::packTime(st.st_atim.tv_sec, out.fdateLastAccess, out.ftimeLastAccess);
        findfile::packTime(st.st_mtim.tv_sec, out.fdateLastWrite, out.ftimeLastWrite);
        out.cbFile = static_cast<uint64_t>(st.st_size);
        // st_blocks counts 512-byte units.
        out.cbFileAlloc = static_cast<uint64_t>(st.st_blocks) * 512;
        out.attrFile = attr;
        size_t len = std::strlen(name);  // at most 255 on Linux; longer names are skipped
        if (len >= CCHMAXPATHCOMP)
            continue;
        out.cchName = static_cast<UCHAR>(len);
        std::memcpy(out.achName, name, len + 1);
        return true;
    }
    return false;
}

void store(const FILEFINDBUF3L& e, ULONG level, BYTE* at)
{
    if (level == FIL_STANDARDL) {
        // The long record is copied as it is, up to and including the name's terminating zero.
        std::memcpy(at, &e, kName3L + e.cchName + 1);
        return;
    }
    FILEFINDBUF3 b;
    b.oNextEntryOffset = 0;
    b.fdateCreation = e.fdateCreation;
    b.ftimeCreation = e.ftimeCreation;
    b.fdateLastAccess = e.fdateLastAccess;
    b.ftimeLastAccess = e.ftimeLastAccess;
    b.fdateLastWrite = e.fdateLastWrite;
    b.ftimeLastWrite = e.ftimeLastWrite;
    // Sizes above 32 bits are clamped, so a 5 GiB file reports 0xFFFFFFFF.
    b.cbFile = e.cbFile > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<ULONG>(e.cbFile);
    b.cbFileAlloc = e.cbFileAlloc > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<ULONG>(e.cbFileAlloc);
    b.attrFile = e.attrFile;
    b.cchName = e.cchName;
    std::memcpy(at, &b, kName3);
    std::memcpy(at + kName3, e.achName, e.cchName + 1u);
}

// Fills the buffer with up to *pcFileNames entries.
APIRET fill(Search& s, PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames)
{
    // On entry, *pcFileNames is how many entries the caller wants; on return, how many were
    // stored.
    const ULONG wanted = *pcFileNames;
    *pcFileNames = 0;
    BYTE* buffer = static_cast<BYTE*>(pfindbuf);
    size_t used = 0;
    BYTE* previous = nullptr;
    ULONG count = 0;
    // The loop stops at the wanted count, at the end of the directory, or at the first entry that
    // does not fit.
    while (count < wanted) {
        FILEFINDBUF3L e;
        // An entry left over from the previous call comes first, so no entry is lost between
        // calls.
        if (s.pending) {
            e = *s.pending;
            s.pending.reset();
        } else if (!nextEntry(s, e)) {
            break;
        }
        size_t start = aligned(used, s.level);
        size_t size = entrySize(s.level, e.cchName);
        // An entry that does not fit is kept for the next call rather than dropped.
        if (start + size > cbBuf) {
            s.pending = e;
            break;
        }
        // Links the previous record to this one by their byte distance; the last record keeps
        // offset 0.
        if (previous) {
            ULONG offset = static_cast<ULONG>(buffer + start - previous);
            std::memcpy(previous, &offset, sizeof offset);
        }
        store(e, s.level, buffer + start);
        previous = buffer + start;
        used = start + size;
        ++count;
    }
    *pcFileNames = count;
    if (count > 0)
        return NO_ERROR;
    // With nothing stored, overflow means even the first entry was too large for the buffer;
    // otherwise the directory is exhausted.
    return s.pending ? ERROR_BUFFER_OVERFLOW : ERROR_NO_MORE_FILES;
}

} // namespace

APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf, ULONG cbBuf,
                    PULONG pcFileNames, ULONG ulInfoLevel)
{
    if (!pszFileSpec || !phdir || !pfindbuf || !pcFileNames || *pcFileNames == 0)
        return ERROR_INVALID_PARAMETER;
    if (ulInfoLevel != FIL_STANDARD && ulInfoLevel != FIL_STANDARDL)
        return ERROR_INVALID_LEVEL;
    const HDIR requested = *phdir;
    if (requested != HDIR_CREATE) {
        if (!removeSearch(requested))  // starting afresh ends the old search
            return ERROR_INVALID_HANDLE;
        *phdir = HDIR_CREATE;
    }
    const std::string spec = pszFileSpec;
    const size_t slash = spec.rfind('/');
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : spec.substr(0, slash);
    std::string pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
    // A spec ending in a slash names no entries.
    if (pattern.empty())
        return ERROR_NO_MORE_FILES;
    DIR* dir = opendir(directory.c_str());
    if (!dir) {
        APIRET rc = hostfile::errorFromErrno(errno);
        // A missing directory is reported as a missing path, not a missing file.
        return rc == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : rc;
    }
    auto search = std::make_shared<Search>(dir, pattern, flAttribute, ulInfoLevel);
    APIRET rc;
    {
        std::lock_guard<std::mutex> guard(search->mutex);
        rc = fill(*search, pfindbuf, cbBuf, pcFileNames);
    }
    if (rc != NO_ERROR)
        return rc;  // the search goes with its last reference: no handle is kept
    SearchTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    // A handle the caller chose is kept for the new search under the same id.
    if (requested != HDIR_CREATE) {
        t.searches.emplace(requested, std::move(search));
        *phdir = requested;
        return NO_ERROR;
    }
    if (t.next == HDIR_CREATE) {  // every handle has been given out once
        *pcFileNames = 0;
        return ERROR_NO_MORE_SEARCH_HANDLES;
    }
    *phdir = t.next++;
    t.searches.emplace(*phdir, std::move(search));
    return NO_ERROR;
}

APIRET DosFindNext(HDIR hdir, PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames)
{
    if (!pfindbuf || !pcFileNames || *pcFileNames == 0)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<Search> search = searchOf(hdir);
    if (!search)
        return ERROR_INVALID_HANDLE;
    // The search's own lock is held while reading, not the table's, so other searches can proceed.
    std::lock_guard<std::mutex> guard(search->mutex);
    return fill(*search, pfindbuf, cbBuf, pcFileNames);
}

APIRET DosFindClose(HDIR hdir)
{
    // Removal alone ends the search; its directory closes when the last reference is released.
    return removeSearch(hdir) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf)
{
    if (!pcbBuf)
        return ERROR_INVALID_PARAMETER;
    // Only the default drive, 0, is accepted.
    if (disknum != 0)
        return ERROR_INVALID_DRIVE;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return hostfile::errorFromErrno(errno);
    const ULONG needed = static_cast<ULONG>(std::strlen(cwd) + 1);
    // A null or short buffer gets back, in *pcbBuf, the size needed including the terminating
    // zero.
    if (!pBuf || *pcbBuf < needed) {
        *pcbBuf = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memcpy(pBuf, cwd, needed);
    *pcbBuf = needed;
    return NO_ERROR;
}
