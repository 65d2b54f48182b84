/*
 * Converts ModuleContents to and from the module file format. encodeModule first encodes each
 * resource into its own payload. It then writes the header, a directory of (kind, id, offset,
 * length) entries and the payloads, and at the end patches in the file size and checksum.
 * decodeModule checks the header, size and checksum, then the order and bounds of each directory
 * entry. It parses each payload with a reader limited to exactly that payload's bytes; any failure
 * rejects the whole file and leaves `out` unchanged. Writers report a bad structure through their
 * ok flag, not by return, so writing continues and the result is rejected at the end.
 */
#include "platform/kernel/modulefile.h"

#include "platform/kernel/binaryio.h"

#include <cstring>
#include <tuple>

namespace resmod {

namespace {

using Writer = binio::ByteWriter;
using Reader = binio::ByteReader;

// ---------------------------------------------------------------------------
// Writing.

void writeMenuItems(Writer& w, const std::vector<MenuItem>& items, int depth)
{
    // The top level is depth 1, so at most kMaxMenuDepth levels are accepted, the same limit
    // readMenuItems enforces.
    if (depth > kMaxMenuDepth)
        w.ok = false;
    w.u16(items.size());
    for (const MenuItem& item : items) {
        w.u16(item.style);
        w.u16(item.attribute);
        w.u16(item.id);
        w.text(item.text);
        // Only submenu items carry a nested list; the reader reads no items for any other item, so
        // items on a plain item are refused rather than silently dropped.
        if (item.style & kSubmenuStyle)
            writeMenuItems(w, item.items, depth + 1);
        else if (!item.items.empty())
            w.ok = false;
    }
}

void writeWindow(Writer& w, const WindowTemplate& win)
{
    // An empty class name is refused here just as readWindow refuses it.
    if (win.className.empty())
        w.ok = false;
    w.text(win.className);
    w.text(win.text);
    w.u32(win.style);
    w.u32(win.frameFlags);
    w.u16(win.id);
    w.i16(win.x);
    w.i16(win.y);
    w.i16(win.cx);
    w.i16(win.cy);
    w.u16(win.presParams.size());
    for (const PresParam& pp : win.presParams) {
        w.u32(pp.id);
        w.u16(pp.value.size());
        w.raw(pp.value.data(), pp.value.size());
    }
}

void writeImage(Writer& w, const Image& image, bool pointer)
{
    // The same limits readImage checks; pels must hold exactly cx * cy entries.
    if (image.cx == 0 || image.cy == 0 || image.cx > kMaxImageSide || image.cy > kMaxImageSide ||
        image.pels.size() != size_t(image.cx) * image.cy)
        w.ok = false;
    w.u16(image.cx);
    w.u16(image.cy);
    if (pointer) {
        // The hotspot must lie inside the image, counted from the lower left.
        if (image.xHotspot < 0 || image.yHotspot < 0 || ULONG(image.xHotspot) >= image.cx ||
            ULONG(image.yHotspot) >= image.cy)
            w.ok = false;
        w.u16(static_cast<USHORT>(image.xHotspot));
        w.u16(static_cast<USHORT>(image.yHotspot));
    }
    for (ULONG pel : image.pels)
        w.u32(pel);
}

// A resource encoded ahead of the directory, so its length is known when the offsets are computed.
struct PendingEntry {
    Kind kind;
    USHORT id;
    std::vector<BYTE> payload;
};

template <typename Map, typename Fn>
void collect(std::vector<PendingEntry>& entries, Kind kind, const Map& map, bool& ok, Fn write)
{
    for (const auto& [id, value] : map) {
        PendingEntry e{kind, id, {}};
        Writer w{e.payload};
        write(w, value);
        // One failing resource fails the whole encode, but the rest are still collected.
        ok = ok && w.ok;
        entries.push_back(std::move(e));
    }
}

// ---------------------------------------------------------------------------
// Reading.

constexpr size_t kMinMenuItem = 8;   // style, attribute, id, text length
constexpr size_t kMinWindow = 26;    // two text lengths, words and counts
// A presentation parameter's 4-byte id plus its 2-byte value length.
constexpr size_t kMinPresParam = 6;

bool readMenuItems(Reader& r, std::vector<MenuItem>& items, int depth)
{
    if (depth > kMaxMenuDepth)
        return false;
    size_t n = r.count(kMinMenuItem);
    items.reserve(n);
    // Stops as soon as the reader fails; r.ok() below then reports the failure.
    for (size_t i = 0; i < n && r.ok(); ++i) {
        MenuItem item;
        item.style = r.u16();
        item.attribute = r.u16();
        item.id = r.u16();
        item.text = r.text();
        // Only submenu items read nested items, and the depth check above bounds the recursion.
        if ((item.style & kSubmenuStyle) && !readMenuItems(r, item.items, depth + 1))
            return false;
        items.push_back(std::move(item));
    }
    return r.ok();
}

bool readWindow(Reader& r, WindowTemplate& win)
{
    win.className = r.text();
    win.text = r.text();
    win.style = r.u32();
    win.frameFlags = r.u32();
    win.id = r.u16();
    win.x = r.i16();
    win.y = r.i16();
    win.cx = r.i16();
    win.cy = r.i16();
    size_t n = r.count(kMinPresParam);
    win.presParams.reserve(n);
    for (size_t i = 0; i < n && r.ok(); ++i) {
        PresParam pp;
        pp.id = r.u32();
        // The 2-byte length is read first, then that many value bytes.
        pp.value = r.bytes(r.u16());
        win.presParams.push_back(std::move(pp));
    }
    return r.ok() && !win.className.empty();
}

bool readImage(Reader& r, Image& image, bool pointer)
{
    image.cx = r.u16();
    image.cy = r.u16();
    if (pointer) {
        // Read as unsigned 16-bit values, so a hotspot is never negative here.
        image.xHotspot = r.u16();
        image.yHotspot = r.u16();
    }
    if (!r.ok() || image.cx == 0 || image.cy == 0 || image.cx > kMaxImageSide || image.cy > kMaxImageSide)
        return false;
    if (pointer && (ULONG(image.xHotspot) >= image.cx || ULONG(image.yHotspot) >= image.cy))
        return false;
    size_t count = size_t(image.cx) * image.cy;
    // The pels must fill the rest of the payload exactly: a 2 x 3 image needs exactly 24 bytes
    // left, with nothing after them.
    if (r.remaining() != count * 4)
        return false;
    image.pels.resize(count);
    for (ULONG& pel : image.pels)
        pel = r.u32();
    return r.ok();
}

bool readPayload(Kind kind, USHORT id, Reader& r, ModuleContents& out)
{
    switch (kind) {
    case Kind::String:
    case Kind::Message: {
        // A text payload has no length prefix; it is every remaining byte. Longer texts and
        // embedded zero bytes are refused.
        std::vector<BYTE> raw = r.bytes(r.remaining());
        std::string s(raw.begin(), raw.end());
        if (s.size() > kMaxTextLength || s.find('\0') != std::string::npos)
            return false;
        (kind == Kind::String ? out.strings : out.messages)[id] = std::move(s);
        return true;
    }
    case Kind::Menu: {
        MenuTemplate menu;
        // atEnd refuses trailing bytes after the last item.
        if (!readMenuItems(r, menu.items, 1) || !r.atEnd())
            return false;
        out.menus[id] = std::move(menu);
        return true;
    }
    case Kind::Dialog: {
        DialogTemplate dialog;
        if (!readWindow(r, dialog.frame))
            return false;
        // The frame is followed by a control count and that many windows.
        size_t n = r.count(kMinWindow);
        dialog.controls.resize(n);
        for (WindowTemplate& control : dialog.controls)
            if (!readWindow(r, control))
                return false;
        if (!r.atEnd())
            return false;
        out.dialogs[id] = std::move(dialog);
        return true;
    }
    case Kind::Bitmap:
    case Kind::Pointer: {
        bool pointer = kind == Kind::Pointer;
        Image image;
        if (!readImage(r, image, pointer) || !r.atEnd())
            return false;
        (pointer ? out.pointers : out.bitmaps)[id] = std::move(image);
        return true;
    }
    }
    // Not reached for the kinds decodeModule accepts, since it checks the range first.
    return false;
}

} // namespace

ULONG moduleChecksum(const BYTE* data, size_t size)
{
    return binio::checksum(data, size, kChecksumOffset);
}

void storeModuleChecksum(BYTE* data, size_t size)
{
    // A buffer shorter than the header is left without a checksum.
    if (size >= kHeaderSize)
        binio::storeChecksum(data, size, kChecksumOffset);
}

bool encodeModule(const ModuleContents& contents, std::vector<BYTE>& out)
{
    std::vector<PendingEntry> entries;
    bool ok = true;
    auto text = [](Writer& w, const std::string& s) { w.textBytes(s); };
    collect(entries, Kind::String, contents.strings, ok, text);
    collect(entries, Kind::Message, contents.messages, ok, text);
    collect(entries, Kind::Menu, contents.menus, ok,
            [](Writer& w, const MenuTemplate& m) { writeMenuItems(w, m.items, 1); });
    collect(entries, Kind::Dialog, contents.dialogs, ok, [](Writer& w, const DialogTemplate& d) {
        writeWindow(w, d.frame);
        w.u16(d.controls.size());
        for (const WindowTemplate& c : d.controls)
            writeWindow(w, c);
    });
    collect(entries, Kind::Bitmap, contents.bitmaps, ok,
            [](Writer& w, const Image& i) { writeImage(w, i, false); });
    collect(entries, Kind::Pointer, contents.pointers, ok,
            [](Writer& w, const Image& i) { writeImage(w, i, true); });
    // On failure nothing is written to out.
    if (!ok)
        return false;

    std::vector<BYTE> bytes;
    Writer w{bytes};
    w.raw(kMagic, sizeof kMagic);
    w.u16(kVersion);
    w.u16(kHeaderSize);
    // The total size is unknown until every payload is written; it is patched at offset 8 below.
    w.u32(0);  // file size, patched below
    w.u32(static_cast<ULONG>(entries.size()));
    // The directory starts right after the header.
    w.u32(static_cast<ULONG>(kHeaderSize));
    w.u32(0);  // checksum
    // Payloads start right after the directory: with 3 entries, the first payload is at
    // kHeaderSize + 3 * kEntrySize, and each later one follows the one before it.
    size_t offset = kHeaderSize + entries.size() * kEntrySize;
    for (const PendingEntry& e : entries) {
        w.u16(static_cast<USHORT>(e.kind));
        w.u16(e.id);
        w.u32(static_cast<ULONG>(offset));
        w.u32(static_cast<ULONG>(e.payload.size()));
        offset += e.payload.size();
    }
    for (const PendingEntry& e : entries)
        w.raw(e.payload.data(), e.payload.size());
    // A module above kMaxModuleSize is refused here, since decodeModule would refuse it too.
    if (!w.ok || bytes.size() > kMaxModuleSize)
        return false;
    w.patch32(8, static_cast<ULONG>(bytes.size()));
    storeModuleChecksum(bytes.data(), bytes.size());
    out = std::move(bytes);
    return true;
}

bool decodeModule(const BYTE* data, size_t size, ModuleContents& out)
{
    if (data == nullptr || size < kHeaderSize || size > kMaxModuleSize)
        return false;
    // The header fields are read at fixed offsets: version at 4, header size at 6, and the file
    // size at 8, which must equal the real size.
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0 || binio::readLE16(data + 4) != kVersion ||
        binio::readLE16(data + 6) != kHeaderSize || binio::readLE32(data + 8) != size)
        return false;
    if (binio::readLE32(data + kChecksumOffset) != moduleChecksum(data, size))
        return false;

    size_t count = binio::readLE32(data + 12);
    size_t dirOffset = binio::readLE32(data + 16);
    // The count is checked by division so that count * kEntrySize cannot overflow; the directory
    // must fit in the file.
    if (dirOffset < kHeaderSize || dirOffset > size || count > (size - dirOffset) / kEntrySize)
        return false;
    size_t dirEnd = dirOffset + count * kEntrySize;

    ModuleContents contents;
    std::tuple<USHORT, USHORT> previous{0, 0};
    for (size_t i = 0; i < count; ++i) {
        const BYTE* entry = data + dirOffset + i * kEntrySize;
        USHORT kind = binio::readLE16(entry);
        USHORT id = binio::readLE16(entry + 2);
        size_t offset = binio::readLE32(entry + 4);
        size_t length = binio::readLE32(entry + 8);
        // Entries are sorted by kind and id, which also rules out duplicates.
        std::tuple<USHORT, USHORT> key{kind, id};
        // The (kind, id) keys must rise strictly, so an entry out of order or repeated fails the
        // whole file.
        if (kind < USHORT(Kind::String) || kind > USHORT(Kind::Pointer) || (i > 0 && !(previous < key)))
            return false;
        previous = key;
        // A payload must start after the directory and end inside the file; writing the test as
        // length > size - offset keeps offset + length from overflowing.
        if (offset < dirEnd || offset > size || length > size - offset)
            return false;
        // The reader sees only this payload's bytes, so a payload can never read into the one
        // after it.
        Reader r(data + offset, length);
        if (!readPayload(static_cast<Kind>(kind), id, r, contents))
            return false;
    }
    // out is assigned only after every entry has been parsed.
    out = std::move(contents);
    return true;
}

} // namespace resmod
