/*
 * Builds a Library from the bytes of a help file and answers lookups on it. load resolves and
 * reads the file, then fromMemory decodes the bytes; only a successful decode reaches the private
 * constructor, which keeps the data and sorts pointers to its panels into the title index. Those
 * pointers point into data_.panels, so that vector must stay unchanged once built.
 */
#include "platform/shell/helplibrary.h"

#include "platform/api/dos.h"
#include "platform/kernel/hostfile.h"

#include <algorithm>

namespace help {

namespace {

unsigned char foldAscii(char c)
{
    unsigned char b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

// Case-folded titles compare byte by byte; when one title is a prefix of the other the shorter
// comes first ("Set" before "Setup"); equal titles fall back to ascending id, which fixes the
// order even though std::sort is not stable.
bool titleBefore(const Panel* a, const Panel* b)
{
    size_t n = std::min(a->title.size(), b->title.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = foldAscii(a->title[i]);
        unsigned char y = foldAscii(b->title[i]);
        if (x != y)
            return x < y;
    }
    if (a->title.size() != b->title.size())
        return a->title.size() < b->title.size();
    return a->id < b->id;
}

} // namespace

Library::Library(LibraryData data, std::string path) : data_(std::move(data)), path_(std::move(path))
{
    for (const Panel& p : data_.panels)
        index_.push_back(&p);
    std::sort(index_.begin(), index_.end(), titleBefore);
}

std::shared_ptr<const Library> Library::load(const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    std::string path = hostfile::resolveProgramFile(name);
    std::vector<BYTE> bytes;
    if (hostfile::readWholeFile(path, kMaxFileSize, bytes) != NO_ERROR)
        return nullptr;
    // The library keeps the absolute form of the resolved path, not the name it was given.
    return fromMemory(bytes.data(), bytes.size(), hostfile::absolutePath(path));
}

std::shared_ptr<const Library> Library::fromMemory(const void* data, size_t size, std::string path)
{
    LibraryData contents;
    if (!decodeLibrary(static_cast<const BYTE*>(data), size, contents))
        return nullptr;
    return std::shared_ptr<const Library>(new Library(std::move(contents), std::move(path)));
}

const char* Library::label(Label::Key key) const
{
    for (const Label& label : data_.labels)
        if (label.key == key)
            return label.text.c_str();
    return defaultLabel(key);
}

const Panel* Library::panel(USHORT id) const
{
    return findPanel(data_.panels, id);
}

const Panel* Library::panel(std::string_view name) const
{
    // An empty name matches nothing, not even a panel whose name is empty.
    if (name.empty())
        return nullptr;
    std::string wanted(name);
    for (const Panel& p : data_.panels)
        if (samePanelName(p.name, wanted))
            return &p;
    return nullptr;
}

} // namespace help
