/*
 * Decides which directory entries a search returns. NamePattern matches names against a wildcard
 * pattern. attributesOf derives attribute bits from a stat result and the caller's Identity, and
 * attributesWanted tests those bits against the search's attribute mask. packTime converts host
 * timestamps into packed date and time fields.
 */
#include "platform/kernel/findmatch.h"

#include <algorithm>
#include <cstring>
#include <fnmatch.h>
#include <unistd.h>

namespace findfile {

namespace {

// Escapes brackets and backslashes so that fnmatch treats only * and ? as wildcards: "a[1]*"
// becomes "a\[1\]*".
std::string escaped(const std::string& pattern)
{
    std::string out;
    out.reserve(pattern.size());
    for (char c : pattern) {
        if (c == '[' || c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// The write bit of the permission class that applies to us.
bool writableForUs(const struct stat& st, const Identity& us)
{
    // Only the first class that applies counts: an owner without write permission is read-only
    // even if others may write.
    if (st.st_uid == us.uid)
        return st.st_mode & S_IWUSR;
    if (st.st_gid == us.gid || std::find(us.groups.begin(), us.groups.end(), st.st_gid) != us.groups.end())
        return st.st_mode & S_IWGRP;
    return st.st_mode & S_IWOTH;
}

} // namespace

NamePattern::NamePattern(const std::string& pattern)
{
    if (pattern == "*" || pattern == "*.*") {
        kind_ = Kind::All;
    } else if (pattern.find_first_of("*?") == std::string::npos) {
        kind_ = Kind::Exact;
        exact_ = pattern;
    } else {
        kind_ = Kind::Wild;
        glob_ = escaped(pattern);
        // A pattern ending in ".*" also matches, by its stem, names that have no dot: "foo.*"
        // matches both "foo.c" and "foo".
        if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
            noDot_ = escaped(pattern.substr(0, pattern.size() - 2));
    }
}

bool NamePattern::matches(const char* name) const
{
    switch (kind_) {
    case Kind::All: return true;
    case Kind::Exact: return exact_ == name;
    case Kind::Wild: break;
    }
    if (fnmatch(glob_.c_str(), name, 0) == 0)
        return true;
    return !noDot_.empty() && std::strchr(name, '.') == nullptr && fnmatch(noDot_.c_str(), name, 0) == 0;
}

Identity Identity::current()
{
    Identity us;
    us.uid = geteuid();
    us.gid = getegid();
    // The first call asks for the count and the second fills the list. The list is then trimmed to
    // what the second call returned, or emptied if it failed.
    int n = getgroups(0, nullptr);
    if (n > 0) {
        us.groups.resize(static_cast<size_t>(n));
        n = getgroups(n, us.groups.data());
        us.groups.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    return us;
}

ULONG attributesOf(const char* name, const struct stat& st, const Identity& us)
{
    ULONG attr = FILE_NORMAL;
    if (S_ISDIR(st.st_mode))
        attr |= FILE_DIRECTORY;
    else if (!S_ISREG(st.st_mode))
        attr |= FILE_SYSTEM;
    if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
        attr |= FILE_HIDDEN;
    if (!writableForUs(st, us))
        attr |= FILE_READONLY;
    return attr;
}

bool attributesWanted(ULONG entry, ULONG search)
{
    const ULONG special = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;
    // The low byte lists the special attributes an entry may have, and the next byte those it must
    // have. Read-only and archived bits never exclude an entry by being present.
    const ULONG mayHave = (search & 0xFF) | FILE_READONLY | FILE_ARCHIVED;
    const ULONG mustHave = (search >> 8) & 0xFF;
    return (entry & special & ~mayHave) == 0 && (entry & mustHave) == mustHave;
}

void packTime(time_t t, FDATE& date, FTIME& time)
{
    tm local{};
    // tm_year counts from 1900. Years before 1980 become 1980-01-01, and below, years after 2107
    // become the last representable moment.
    if (!localtime_r(&t, &local) || local.tm_year < 80) {
        date = FDATE{1, 1, 0};
        time = FTIME{0, 0, 0};
        return;
    }
    if (local.tm_year > 207) {
        date = FDATE{31, 12, 127};
        time = FTIME{29, 59, 23};
        return;
    }
    date.day = static_cast<USHORT>(local.tm_mday);
    date.month = static_cast<USHORT>(local.tm_mon + 1);
    date.year = static_cast<USHORT>(local.tm_year - 80);
    // Seconds are stored in two-second units; a leap second (tm_sec 60) is clamped to 59.
    time.twosecs = static_cast<USHORT>(std::min(local.tm_sec, 59) / 2);
    time.minutes = static_cast<USHORT>(local.tm_min);
    time.hours = static_cast<USHORT>(local.tm_hour);
}

} // namespace findfile
