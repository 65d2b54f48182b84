// The parts of a file search that need no directory: the name pattern, the
// attribute rule and the packed dates. Used by DosFindFirst and tested on
// their own.
#pragma once

#include "platform/api/dosfile.h"

#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace findfile {

// A name pattern: '*' and '?' are wildcards, every other byte stands for
// itself; a pattern ending in ".*" also matches names without a dot.
class NamePattern {
public:
    explicit NamePattern(const std::string& pattern);
    bool matches(const char* name) const;

private:
    enum class Kind { All, Exact, Wild };
    Kind kind_;
    std::string exact_;
    std::string glob_;    // for fnmatch, brackets and backslashes escaped
    std::string noDot_;   // glob_ without its ".*", for names without a dot
};

// Who asks: the permission class of an entry depends on it.
struct Identity {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    static Identity current();
};

// The attributes of an entry from its name and its status.
ULONG attributesOf(const char* name, const struct stat& st, const Identity& us);
// Whether an entry with these attributes is found by a search with this
// attribute word (may-have bits low, must-have bits high).
bool attributesWanted(ULONG entry, ULONG search);

// Local time packed; times outside 1980..2107 are held at the ends.
void packTime(time_t t, FDATE& date, FTIME& time);

} // namespace findfile
