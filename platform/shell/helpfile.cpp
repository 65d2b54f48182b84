/*
 * Converts a help library between its in-memory form and a single binary file, and refuses any
 * file whose offsets, sizes, counts, texts or cross-references do not hold. `encodeLibrary`
 * serialises the library record and each panel separately, then lays out a 32-byte header, the
 * record, a directory of 12-byte entries and the panel payloads, patches the size and stores the
 * checksum. It then decodes its own output and keeps it only if decoding succeeds and reproduces
 * the input exactly. `decodeLibrary` checks the header and checksum, parses the record and every
 * panel through bounded readers, and runs `checkReferences` last, once every panel is known.
 */
#include "platform/shell/helpfile.h"

#include "platform/kernel/binaryio.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace help {

namespace {

using binio::ByteReader;
using binio::ByteWriter;

// Smallest records, to refuse counts the remaining bytes cannot hold.
constexpr size_t kMinRun = 3;           // kind, text length
// A block is its kind byte plus a 16-bit run count, so three bytes even before its runs.
constexpr size_t kMinBlock = 3;         // kind, run count
constexpr size_t kContentsEntrySize = 4;
// A label is its 16-bit key plus a text length; the length's two bytes are implied by kMinLabel
// being 4.
constexpr size_t kMinLabel = 4;         // key, text length

char lowerAscii(char c)
{
    // Only ASCII A to Z are folded; code page 850 letters above 0x7F are compared as they stand.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// ---------------------------------------------------------------------------
// Writing.

void writePanel(ByteWriter& w, const Panel& panel)
{
    // Panel layout: name, title, block count, then per block its kind, run count and runs; a link
    // run alone carries a 16-bit target before its text.
    w.text(panel.name);
    w.text(panel.title);
    w.u16(panel.blocks.size());
    for (const Block& block : panel.blocks) {
        w.u8(static_cast<BYTE>(block.kind));
        w.u16(block.runs.size());
        for (const Run& run : block.runs) {
            w.u8(static_cast<BYTE>(run.kind));
            if (run.kind == Run::Kind::Link)
                w.u16(run.target);
            w.text(run.text);
        }
    }
}

// Record layout: title, contents count, four bytes per contents line, then label count and
// key/text pairs. A version 1 record ends after the contents.
void writeLibraryRecord(ByteWriter& w, const LibraryData& library)
{
    w.text(library.title);
    w.u16(library.contents.size());
    for (const ContentsEntry& entry : library.contents) {
        w.u16(entry.panel);
        w.u16(entry.level);
    }
    w.u16(library.labels.size());
    for (const Label& label : library.labels) {
        w.u16(static_cast<USHORT>(label.key));
        w.text(label.text);
    }
}

// ---------------------------------------------------------------------------
// Reading.

bool validTitle(const std::string& title, bool mayBeEmpty)
{
    // Library titles may be empty (mayBeEmpty true); panel titles and label texts may not. All are
    // at most kMaxTitleLength bytes and free of control characters.
    return (mayBeEmpty || !title.empty()) && title.size() <= kMaxTitleLength && isPrintableText(title);
}

bool readRun(ByteReader& r, Run& run)
{
    BYTE kind = r.u8();
    // Kinds outside 1 to 3 (Text to Link) are refused rather than clamped.
    if (kind < BYTE(Run::Kind::Text) || kind > BYTE(Run::Kind::Link))
        return false;
    run.kind = static_cast<Run::Kind>(kind);
    if (run.kind == Run::Kind::Link)
        run.target = r.u16();
    // A non-link run keeps the target it already held; panels read by decodeLibrary are freshly
    // resized, so that is 0.
    run.text = r.text();
    // Link targets are checked once every panel is known.
    return r.ok() && !run.text.empty() && isPrintableText(run.text);
}

bool readPanel(ByteReader& r, Panel& panel)
{
    panel.name = r.text();
    panel.title = r.text();
    // The name is checked only when present; an empty name means the panel has no name.
    if (!r.ok() || !validTitle(panel.title, false) || (!panel.name.empty() && !isValidPanelName(panel.name)))
        return false;
    // count is given the smallest block size so that a count the remaining bytes cannot hold is
    // refused before any allocation grows.
    panel.blocks.resize(r.count(kMinBlock));
    for (Block& block : panel.blocks) {
        BYTE kind = r.u8();
        if (kind < BYTE(Block::Kind::Paragraph) || kind > BYTE(Block::Kind::ListItem))
            return false;
        block.kind = static_cast<Block::Kind>(kind);
        block.runs.resize(r.count(kMinRun));
        // A block with no runs is refused, so every decoded block has visible text.
        if (!r.ok() || block.runs.empty())
            return false;
        for (Run& run : block.runs)
            if (!readRun(r, run))
                return false;
    }
    // The payload must be consumed exactly; trailing bytes after the last block make the panel
    // invalid.
    return r.atEnd();
}

bool validLabelKey(USHORT key)
{
    return key >= 1 && key <= kLabelKeyCount;
}

// The labels follow the contents from version 2 on; each known key at most
// once, each text like a title.
bool readLabels(ByteReader& r, std::vector<Label>& labels)
{
    // The bit of each key already seen is set in `seen`; keys run 1 to 4, so bits 1 to 4 of the
    // 16-bit mask are used.
    labels.resize(r.count(kMinLabel));
    USHORT seen = 0;
    for (Label& label : labels) {
        USHORT key = r.u16();
        label.text = r.text();
        // For example keys 2, 4, 2: the second 2 finds bit 2 already set and the whole record is
        // refused.
        if (!r.ok() || !validLabelKey(key) || (seen & (1u << key)) != 0 || !validTitle(label.text, false))
            return false;
        seen |= static_cast<USHORT>(1u << key);
        label.key = static_cast<Label::Key>(key);
    }
    return r.ok();
}

bool readLibraryRecord(ByteReader& r, USHORT version, LibraryData& library)
{
    library.title = r.text();
    if (!r.ok() || !validTitle(library.title, true))
        return false;
    // Contents entries are read here without checks; panel existence, duplicates and levels are
    // checked by checkReferences.
    size_t n = r.count(kContentsEntrySize);
    library.contents.resize(n);
    for (ContentsEntry& entry : library.contents) {
        entry.panel = r.u16();
        entry.level = r.u16();
    }
    // Version 1 files leave `labels` empty.
    if (version >= 2 && !readLabels(r, library.labels))
        return false;
    return r.atEnd();
}

// The references between panels: names unique without case, every link and
// every contents line pointing at a panel, contents levels that nest one
// step at a time, each panel in the contents at most once.
bool checkReferences(const LibraryData& library)
{
    // Names are stored lowercased, so "Intro" and "INTRO" collide, the same comparison
    // samePanelName makes.
    std::set<std::string> names;
    for (const Panel& panel : library.panels) {
        if (panel.name.empty())
            continue;
        std::string key;
        for (char c : panel.name)
            key += lowerAscii(c);
        if (!names.insert(key).second)
            return false;
    }
    for (const Panel& panel : library.panels)
        for (const Block& block : panel.blocks)
            for (const Run& run : block.runs)
                if (run.kind == Run::Kind::Link ? findPanel(library.panels, run.target) == nullptr : run.target != 0)
                    return false;
    std::set<USHORT> listed;
    USHORT previousLevel = 0;
    for (size_t i = 0; i < library.contents.size(); ++i) {
        const ContentsEntry& entry = library.contents[i];
        if (findPanel(library.panels, entry.panel) == nullptr || !listed.insert(entry.panel).second)
            return false;
        // The first line must be level 0, and each later line may go at most one level deeper than
        // the one before; going back up by any amount is allowed. Levels 0, 1, 2, 0 pass; 0, 2
        // fails.
        if (entry.level > kMaxContentsLevel || entry.level > (i == 0 ? 0 : previousLevel + 1))
            return false;
        previousLevel = entry.level;
    }
    return true;
}

} // namespace

namespace {

// Source names and English defaults of the labels, by key.
struct LabelText {
    const char* name;
    const char* english;
};
// Indexed by key minus one, so the order must follow Label::Key: Contents, Back, Close, Index.
constexpr LabelText kLabelTexts[kLabelKeyCount] = {
    {"contents", "Contents"}, {"back", "Back"}, {"close", "Close"}, {"index", "Index"}};

const LabelText* labelText(Label::Key key)
{
    USHORT k = static_cast<USHORT>(key);
    // Keys outside 1 to kLabelKeyCount yield null, and the callers below then return an empty
    // string.
    return validLabelKey(k) ? &kLabelTexts[k - 1] : nullptr;
}

} // namespace

const char* defaultLabel(Label::Key key)
{
    const LabelText* t = labelText(key);
    return t != nullptr ? t->english : "";
}

const char* labelName(Label::Key key)
{
    const LabelText* t = labelText(key);
    return t != nullptr ? t->name : "";
}

const Panel* findPanel(const std::vector<Panel>& panels, USHORT id)
{
    // Binary search; correct only because panels are kept sorted by id, which decodeLibrary
    // enforces.
    auto it = std::lower_bound(panels.begin(), panels.end(), id,
                               [](const Panel& p, USHORT value) { return p.id < value; });
    return (it != panels.end() && it->id == id) ? &*it : nullptr;
}

bool isPrintableText(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        unsigned char b = static_cast<unsigned char>(c);
        // Bytes at 0x80 and above pass, so code page 850 characters are accepted.
        return b < 0x20 || b == 0x7F;
    });
}

bool isValidPanelName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxTitleLength)
        return false;
    // A name such as "_intro.2" is valid; "2intro" or "-x" is not, since the first character must
    // be a letter or '_'.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!letter(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [&](char c) { return letter(c) || digit(c) || c == '-' || c == '.'; });
}

bool samePanelName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

ULONG libraryChecksum(const BYTE* data, size_t size)
{
    return binio::checksum(data, size, kChecksumOffset);
}

void storeLibraryChecksum(BYTE* data, size_t size)
{
    // Buffers shorter than the header have no checksum field and are left untouched.
    if (size >= kHeaderSize)
        binio::storeChecksum(data, size, kChecksumOffset);
}

bool encodeLibrary(const LibraryData& library, std::vector<BYTE>& out)
{
    std::vector<BYTE> record;
    ByteWriter rw{record};
    // The record and each panel are serialised into their own buffers first, because the header
    // and directory need their sizes before anything is written.
    writeLibraryRecord(rw, library);
    std::vector<std::vector<BYTE>> payloads(library.panels.size());
    bool ok = rw.ok;
    for (size_t i = 0; i < library.panels.size(); ++i) {
        ByteWriter pw{payloads[i]};
        writePanel(pw, library.panels[i]);
        ok = ok && pw.ok;
    }
    if (!ok)
        return false;

    std::vector<BYTE> bytes;
    ByteWriter w{bytes};
    // The record sits right after the header and the directory right after the record. With a
    // 20-byte record and two panels the directory starts at 52 and the first payload at 52 + 2 *
    // 12 = 76.
    size_t directory = kHeaderSize + record.size();
    w.raw(kMagic, sizeof kMagic);
    w.u16(kVersion);
    w.u16(kHeaderSize);
    w.u32(0);  // file size, patched below
    w.u32(static_cast<ULONG>(library.panels.size()));
    w.u32(static_cast<ULONG>(directory));
    w.u32(static_cast<ULONG>(kHeaderSize));
    w.u32(static_cast<ULONG>(record.size()));
    w.u32(0);  // checksum
    w.raw(record.data(), record.size());
    size_t offset = directory + library.panels.size() * kEntrySize;
    for (size_t i = 0; i < library.panels.size(); ++i) {
        w.u16(library.panels[i].id);
        // The two bytes after the id are always 0; decodeLibrary refuses any other value.
        w.u16(0);
        w.u32(static_cast<ULONG>(offset));
        w.u32(static_cast<ULONG>(payloads[i].size()));
        offset += payloads[i].size();
    }
    for (const std::vector<BYTE>& payload : payloads)
        w.raw(payload.data(), payload.size());
    if (!w.ok || bytes.size() > kMaxFileSize)
        return false;
    // The size field sits at byte 8; the checksum is stored after it so that it covers the final
    // size.
    w.patch32(8, static_cast<ULONG>(bytes.size()));
    storeLibraryChecksum(bytes.data(), bytes.size());

    // The loader's checks are the one statement of the rules: what it would
    // refuse, or read back otherwise, is never written.
    LibraryData check;
    if (!decodeLibrary(bytes.data(), bytes.size(), check) || !(check == library))
        return false;
    out = std::move(bytes);
    return true;
}

bool decodeLibrary(const BYTE* data, size_t size, LibraryData& out)
{
    using binio::readLE16;
    using binio::readLE32;
    if (data == nullptr || size < kHeaderSize || size > kMaxFileSize)
        return false;
    const USHORT version = readLE16(data + 4);
    // Header fields: magic at 0, version at 4, header size at 6, total file size at 8, which must
    // equal the buffer size.
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0 || version < kOldestVersion || version > kVersion ||
        readLE16(data + 6) != kHeaderSize || readLE32(data + 8) != size)
        return false;
    if (readLE32(data + kChecksumOffset) != libraryChecksum(data, size))
        return false;

    size_t count = readLE32(data + 12);
    size_t dirOffset = readLE32(data + 16);
    size_t recordOffset = readLE32(data + 20);
    size_t recordSize = readLE32(data + 24);
    // Bounding the count by the bytes left divided by the entry size keeps count * kEntrySize from
    // overflowing.
    if (dirOffset < kHeaderSize || dirOffset > size || count > (size - dirOffset) / kEntrySize)
        return false;
    size_t dirEnd = dirOffset + count * kEntrySize;
    if (recordOffset < kHeaderSize || recordOffset > size || recordSize > size - recordOffset)
        return false;
    // The library record must not overlap the directory.
    if (recordOffset < dirEnd && dirOffset < recordOffset + recordSize)
        return false;

    LibraryData library;
    ByteReader record(data + recordOffset, recordSize);
    if (!readLibraryRecord(record, version, library))
        return false;

    library.panels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const BYTE* entry = data + dirOffset + i * kEntrySize;
        Panel& panel = library.panels[i];
        panel.id = readLE16(entry);
        size_t offset = readLE32(entry + 4);
        size_t length = readLE32(entry + 8);
        // Ids are sorted, which also rules out duplicates; 0 is no panel.
        if (panel.id == 0 || readLE16(entry + 2) != 0 || (i > 0 && panel.id <= library.panels[i - 1].id))
            return false;
        // A payload may not start inside the header or the directory, and must lie wholly within
        // the file.
        if (offset < dirEnd || offset > size || length > size - offset)
            return false;
        ByteReader r(data + offset, length);
        if (!readPanel(r, panel))
            return false;
    }
    // References are checked only after every panel is read, since links may point forward.
    if (!checkReferences(library))
        return false;
    // `out` is assigned only here, so a failed decode leaves the caller's data unchanged.
    out = std::move(library);
    return true;
}

} // namespace help
