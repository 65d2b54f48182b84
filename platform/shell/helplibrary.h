// A loaded help library: its panels by id and by name, its table of
// contents and an index of panel titles. Immutable once loaded, so one
// library can be shared by every help instance that shows it.
#pragma once

#include "platform/shell/helpfile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace help {

class Library {
public:
    // Loads a help file. A name with a '/' is a path, a bare file name is
    // looked up next to the program. A missing, unreadable, damaged or
    // truncated file gives null: no library.
    static std::shared_ptr<const Library> load(const char* name);
    // The same from the bytes of a help file (tests and the fuzz target).
    static std::shared_ptr<const Library> fromMemory(const void* data, size_t size, std::string path = {});

    const std::string& path() const { return path_; }
    const std::string& title() const { return data_.title; }
    const std::vector<Panel>& panels() const { return data_.panels; }
    const std::vector<ContentsEntry>& contents() const { return data_.contents; }
    // The help window's text for the key: the library's, else the English
    // default.
    const char* label(Label::Key key) const;

    // Null when there is no such panel (id 0 never exists).
    const Panel* panel(USHORT id) const;
    // Names are compared without case (ASCII letters).
    const Panel* panel(std::string_view name) const;

    // Every panel, ordered by title (code page bytes, without case for ASCII
    // letters), then by id.
    const std::vector<const Panel*>& index() const { return index_; }

private:
    Library(LibraryData data, std::string path);

    LibraryData data_;
    std::string path_;
    std::vector<const Panel*> index_;
};

using LibraryPtr = std::shared_ptr<const Library>;

} // namespace help
