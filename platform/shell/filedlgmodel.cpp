/*
 * Keeps the file dialog's state as a directory, a filter and a start name, and answers its
 * questions with absolute '/'-separated paths that normalPath produces. start has to run first: it
 * splits the record's text and climbs to the nearest directory that exists. directories and files
 * search the current directory with DosFindFirst and DosFindNext and sort the names with
 * listOrder. enter and take are the only calls that move the directory, and take may also replace
 * the filter.
 */
#include "platform/shell/filedlgmodel.h"

#include "platform/api/dosfile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace filedlg {

namespace {

// When the query fails, the root "/" serves as the current directory.
std::string currentDirectory()
{
    char cwd[CCHMAXPATH];
    ULONG size = sizeof cwd;
    if (DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(cwd), &size) != NO_ERROR)
        return "/";
    return cwd;
}

// Treats the root on its own so that no "//" appears, for example "/" + "a" gives "/a".
std::string joined(const std::string& directory, const std::string& name)
{
    return directory == "/" ? "/" + name : directory + "/" + name;
}

// "/a/b" gives "/a", while "/a" and a path with no slash both give "/", so the root is its own
// parent.
std::string parentOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Gives a strict ordering: ".." comes before everything else, then ASCII letters compare without
// case, a shorter common prefix comes first, and a tie is broken by bytes, so "Abc" sorts before
// "abc" and both before "abcd".
bool listOrder(const std::string& a, const std::string& b)
{
    if (a == "..")
        return b != "..";
    if (b == "..")
        return false;
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = lowerAscii(a[i]), y = lowerAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// The entries of one search, many per call.
std::vector<std::string> find(const std::string& spec, ULONG attributes)
{
    // Each search fills a 64 KB buffer with at most 256 variable-length records, and
    // oNextEntryOffset steps from one record to the next.
    std::vector<std::string> names;
    std::vector<BYTE> buffer(64 * 1024);
    HDIR hdir = HDIR_CREATE;
    ULONG count = 256;
    APIRET rc = DosFindFirst(spec.c_str(), &hdir, attributes, buffer.data(), static_cast<ULONG>(buffer.size()),
                             &count, FIL_STANDARD);
    // Any code other than NO_ERROR, including "no more files", ends the loop, so a failed search
    // just returns fewer names.
    while (rc == NO_ERROR) {
        const BYTE* p = buffer.data();
        for (ULONG i = 0; i < count; ++i) {
            const auto* entry = reinterpret_cast<const FILEFINDBUF3*>(p);
            names.emplace_back(entry->achName, entry->cchName);
            p += entry->oNextEntryOffset;
        }
        count = 256;
        rc = DosFindNext(hdir, buffer.data(), static_cast<ULONG>(buffer.size()), &count);
    }
    // The handle is closed only when DosFindFirst replaced HDIR_CREATE with a real handle.
    if (hdir != HDIR_CREATE)
        DosFindClose(hdir);
    return names;
}

} // namespace

std::string normalPath(const std::string& path, const std::string& base)
{
    // With base "/x/y", the path "../b//./c" becomes "/x/y/../b//./c" and then "/x/b/c". A ".." at
    // the root is dropped, so the path never goes above "/".
    std::string full = !path.empty() && path[0] == '/' ? path : base + "/" + path;
    std::vector<std::string> parts;
    size_t pos = 0;
    // The test uses <= so that the part after the last slash is still read, and it ends when pos
    // passes the end.
    while (pos <= full.size()) {
        size_t slash = full.find('/', pos);
        if (slash == std::string::npos)
            slash = full.size();
        std::string part = full.substr(pos, slash - pos);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

bool hasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

bool isDirectory(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void Model::start(const std::string& fullFile)
{
    const std::string cwd = currentDirectory();
    const size_t slash = fullFile.rfind('/');
    std::string dir = slash == std::string::npos ? cwd : normalPath(fullFile.substr(0, slash + 1), cwd);
    std::string name = slash == std::string::npos ? fullFile : fullFile.substr(slash + 1);
    // A missing directory is replaced by its parent, repeatedly, and this stops at "/".
    while (dir != "/" && !isDirectory(dir))
        dir = parentOf(dir);
    directory_ = dir;
    startName_ = name;
    filter_ = hasWildcard(name) ? name : "*";
}

std::vector<std::string> Model::directories() const
{
    std::vector<std::string> names = find(joined(directory_, "*"), FILE_DIRECTORY | MUST_HAVE_DIRECTORY);
    // "." is always removed, and ".." is removed only at the root.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& n) { return n == "." || (n == ".." && directory_ == "/"); }),
                names.end());
    // Adds ".." when the search did not return it, so the parent can always be reached outside the
    // root.
    if (directory_ != "/" && std::find(names.begin(), names.end(), "..") == names.end())
        names.push_back("..");
    std::sort(names.begin(), names.end(), listOrder);
    return names;
}

std::vector<std::string> Model::files() const
{
    std::vector<std::string> names = find(joined(directory_, filter_), FILE_NORMAL);
    std::sort(names.begin(), names.end(), listOrder);
    return names;
}

bool Model::enter(const std::string& name)
{
    // ".." goes through parentOf. Any other name is taken relative to the current directory, and
    // nothing changes unless the target is a directory.
    std::string target = name == ".." ? parentOf(directory_) : normalPath(name, directory_);
    if (!isDirectory(target))
        return false;
    directory_ = target;
    return true;
}

Model::Outcome Model::take(const std::string& typed, std::string& chosen)
{
    if (typed.empty())
        return Outcome::Nothing;
    const std::string path = normalPath(typed, directory_);
    // The limit applies to the normalized path, so a short relative name can still be too long
    // once it is joined with a deep directory.
    if (path.size() >= CCHMAXPATH)
        return Outcome::TooLong;
    const size_t slash = typed.rfind('/');
    const std::string last = slash == std::string::npos ? typed : typed.substr(slash + 1);
    if (hasWildcard(last)) {
        const std::string dir = parentOf(path);
        if (!isDirectory(dir))
            return Outcome::NoDirectory;
        directory_ = dir;
        filter_ = last;
        return Outcome::NewFilter;
    }
    // A typed name that is a directory wins over choosing it as a file. Typing ".." therefore
    // enters the parent here, never reaching the checks below.
    if (isDirectory(path)) {
        directory_ = path;
        return Outcome::EnteredDirectory;
    }
    // Reached only when the path is not a directory. A trailing '/', or a final "." or "..", or a
    // missing parent, is refused.
    if (last.empty() || last == "." || last == ".." || !isDirectory(parentOf(path)))
        return Outcome::NoDirectory;
    chosen = path;
    return Outcome::Chosen;
}

} // namespace filedlg
