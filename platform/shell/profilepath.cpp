/*
 * Turns a profile name into a file path. A relative name must be a single component and lives in
 * the per-user configuration directory, which is made with mode 0700 and must be a real directory
 * owned by the effective user. An absolute path is taken as given. When the path's last part is a
 * symbolic link, realpath replaces it with the resolved target.
 */
#include "platform/shell/profilepath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace profile {

namespace {

constexpr const char* kOwnDirectory = "zelmar";

bool absolute(const char* p)
{
    return p && p[0] == '/';
}

std::string homeDirectory()
{
    // HOME is used only when absolute; otherwise the password database is asked.
    const char* home = std::getenv("HOME");
    if (absolute(home))
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, hence the 16384-byte fallback.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && absolute(found->pw_dir))
        return found->pw_dir;
    return {};
}

// One directory level: made when missing; an existing one must be a real
// directory.
bool makeLevel(const std::string& dir)
{
    // stat follows links, so an upper level that is a link to a directory is accepted.
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat st{};
        return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

} // namespace

std::string configDirectory()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (absolute(xdg)) {
        base = xdg;
    } else {
        std::string home = homeDirectory();
        if (home.empty())
            return {};
        // Avoids a doubled slash when the home directory ends in '/'.
        base = home + (home.back() == '/' ? "" : "/") + ".config";
    }
    // Trailing slashes are dropped, except when the base is only "/".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/" + kOwnDirectory;
}

bool ensurePrivateDirectory(const std::string& dir)
{
    if (dir.empty() || dir[0] != '/')
        return false;
    // The levels above: made when missing (0700, as the base directory of
    // user settings should be), otherwise left as they are.
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        if (!makeLevel(dir.substr(0, slash)))
            return false;
    // The final level is made separately because it gets the stricter checks below.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st{};
    // lstat does not follow links, so a link here is refused rather than followed.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // chmod runs only when group or other bits are set.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string resolveProfilePath(const char* name)
{
    if (!name || !*name)
        return {};
    std::string path;
    if (name[0] == '/') {
        path = name;
    } else {
        // Rejects names with a slash, "." and "..", so a relative name stays inside the directory.
        if (std::strchr(name, '/') || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            return {};
        std::string dir = configDirectory();
        if (dir.empty() || !ensurePrivateDirectory(dir))
            return {};
        path = dir + "/" + name;
    }
    if (path.size() >= PATH_MAX || path.back() == '/')
        return {};
    struct stat st{};
    // When lstat fails, as for a file not yet made, the path is kept; a link realpath cannot
    // resolve gives an empty result.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        if (!::realpath(path.c_str(), target))
            return {};
        path = target;
    }
    return path;
}

} // namespace profile
