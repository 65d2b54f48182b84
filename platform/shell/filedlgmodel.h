// What the file dialog shows and does, apart from its windows: the
// directory it is in, the filter, the lists of subdirectories and files,
// and what a typed name means.
#pragma once

#include <string>
#include <vector>

namespace filedlg {

// An absolute path with "." and ".." parts and repeated '/' taken out,
// without a trailing '/' (the root stays "/"). A relative path counts from
// `base`.
std::string normalPath(const std::string& path, const std::string& base);
bool hasWildcard(const std::string& text);
bool isDirectory(const std::string& path);

class Model {
public:
    // Starts from the record's text: a directory part (none: the current
    // directory; one that is missing: its nearest existing parent) and a
    // pattern or a file name. A pattern is the filter and the name field
    // shows it; a name is shown and every file is listed.
    void start(const std::string& fullFile);

    const std::string& directory() const { return directory_; }
    const std::string& filter() const { return filter_; }
    // The text for the name field at the start.
    const std::string& startName() const { return startName_; }

    // The subdirectories (".." first, except in the root) and the files
    // that match the filter, each list sorted (ASCII letters without
    // regard to case, then by bytes).
    std::vector<std::string> directories() const;
    std::vector<std::string> files() const;

    // A directory of the list, or "..": true when the dialog went there.
    bool enter(const std::string& name);
    void setFilter(const std::string& filter) { filter_ = filter; }

    enum class Outcome { Nothing, EnteredDirectory, NewFilter, Chosen, NoDirectory, TooLong };
    // What the text typed into the name field means; the dialog has moved
    // or refiltered when the outcome says so, and `chosen` holds the file
    // for Chosen.
    Outcome take(const std::string& typed, std::string& chosen);

private:
    std::string directory_ = "/";
    std::string filter_ = "*";
    std::string startName_;
};

} // namespace filedlg
