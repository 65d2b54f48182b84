/*
 * Tests the help library's binary format and the Library built on it. encodeLibrary turns a
 * LibraryData into bytes and refuses data the loader would reject; decodeLibrary parses and checks
 * bytes. The fixture's sample library is either edited before encoding or encoded and then patched
 * byte by byte, and storeLibraryChecksum is rerun after each patch so that only the structure
 * checks can reject it. Byte offsets are read back from the header with binio rather than
 * hard-coded, so patches land where the encoder actually put each field. The last tests load
 * Library objects from files and memory, then look panels up by id, by name and in title order.
 */
#include "platform/kernel/binaryio.h"
#include "platform/kernel/hostfile.h"
#include "platform/shell/helpfile.h"
#include "platform/shell/helplibrary.h"
#include "tests/platform/shell/helpfixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using helptest::sampleBytes;
using helptest::sampleLibrary;
using helptest::TempFile;

// Reports only whether decoding succeeded; the decoded data is thrown away.
bool decodes(const std::vector<BYTE>& bytes)
{
    help::LibraryData out;
    return help::decodeLibrary(bytes.data(), bytes.size(), out);
}

// Little-endian, low byte first: 0x1234 at 4 gives b[4] = 0x34 and b[5] = 0x12. There is no bounds
// check, so at + 1 must lie inside b.
void put16(std::vector<BYTE>& b, size_t at, USHORT v)
{
    b[at] = BYTE(v);
    b[at + 1] = BYTE(v >> 8);
}

// Writes the four bytes low first, so 0x01020304 becomes 04 03 02 01. Overwrites b[at] to b[at +
// 3], which must already exist.
void put32(std::vector<BYTE>& b, size_t at, ULONG v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = BYTE(v >> (8 * i));
}

} // namespace

// Relies on LibraryData's operator== to compare every field, so any field the encoder drops or
// changes fails here.
TEST(HelpFile, RoundTripKeepsEverything)
{
    std::vector<BYTE> bytes;
    ASSERT_TRUE(help::encodeLibrary(sampleLibrary(), bytes));
    help::LibraryData back;
    ASSERT_TRUE(help::decodeLibrary(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back, sampleLibrary());
}

// The writer refuses what the loader would refuse or read back otherwise.
TEST(HelpFile, WriterRefusesBrokenReferencesAndTexts)
{
    using Edit = std::function<void(help::LibraryData&)>;
    // what labels the failure message; edit breaks exactly one rule on a fresh copy of the sample.
    struct Case {
        const char* what;
        Edit edit;
    } cases[] = {
        {"link to a missing panel", [](auto& l) { l.panels[0].blocks[0].runs[1].target = 4; }},
        {"target on a text run", [](auto& l) { l.panels[0].blocks[0].runs[0].target = 3; }},
        {"panels out of order", [](auto& l) { std::swap(l.panels[0], l.panels[1]); }},
        {"duplicate id", [](auto& l) { l.panels[1].id = 2; }},
        {"panel id 0", [](auto& l) { l.panels[0].id = 0; }},
        {"names equal without case", [](auto& l) { l.panels[0].name = "DIALOG"; }},
        {"invalid name", [](auto& l) { l.panels[0].name = "two words"; }},
        {"empty title", [](auto& l) { l.panels[0].title.clear(); }},
        {"title too long", [](auto& l) { l.panels[0].title.assign(256, 'x'); }},
        {"library title too long", [](auto& l) { l.title.assign(256, 'x'); }},
        {"control character", [](auto& l) { l.panels[0].blocks[0].runs[0].text = "a\nb"; }},
        {"empty run", [](auto& l) { l.panels[0].blocks[0].runs[0].text.clear(); }},
        {"block without runs", [](auto& l) { l.panels[0].blocks[0].runs.clear(); }},
        {"text longer than 65535 bytes", [](auto& l) { l.panels[0].blocks[0].runs[0].text.assign(65536, 'x'); }},
        {"contents: missing panel", [](auto& l) { l.contents[1].panel = 5; }},
        {"contents: panel twice", [](auto& l) { l.contents[2].panel = 2; }},
        {"contents: first line nested", [](auto& l) { l.contents[0].level = 1; }},
        {"contents: level jump", [](auto& l) { l.contents[2].level = 3; }},
        {"label key unknown", [](auto& l) { l.labels[0].key = help::Label::Key(9); }},
        {"label twice", [](auto& l) { l.labels.push_back({help::Label::Key::Back, "Back"}); }},
        {"label empty", [](auto& l) { l.labels[0].text.clear(); }},
        {"label with a tab", [](auto& l) { l.labels[0].text = "a\tb"; }},
    };
    // Each case starts again from the sample so that only its own edit can be the reason for
    // refusal.
    for (const Case& c : cases) {
        help::LibraryData lib = sampleLibrary();
        c.edit(lib);
        // Three bytes are already in the output, so the size check below shows that a refused
        // encode leaves the vector untouched rather than cleared or half written.
        std::vector<BYTE> bytes{1, 2, 3};
        EXPECT_FALSE(help::encodeLibrary(lib, bytes)) << c.what;
        EXPECT_EQ(bytes.size(), 3u) << c.what << ": the output is only written on success";
    }
}

TEST(HelpFile, TruncatedOrFlippedFilesAreRefused)
{
    std::vector<BYTE> good = sampleBytes();
    ASSERT_TRUE(decodes(good));
    // Every proper prefix, from 0 bytes up to size - 1, must be refused; no cut point may leave a
    // file that still decodes.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(decodes(std::vector<BYTE>(good.begin(), good.begin() + n))) << n;
    for (size_t i = 0; i < good.size(); ++i) {
        std::vector<BYTE> bad = good;
        // XOR 0x20 flips one bit; here the checksum is not recomputed, so a change to any single
        // byte of the file must be refused.
        bad[i] ^= 0x20;
        EXPECT_FALSE(decodes(bad)) << i;
    }
    help::LibraryData out;
    // A null buffer with size 0 must fail cleanly rather than decode as an empty library.
    EXPECT_FALSE(help::decodeLibrary(nullptr, 0, out));
}

// Faults behind a correct checksum: the structure checks must catch them.
TEST(HelpFile, StructureIsCheckedBehindTheChecksum)
{
    const std::vector<BYTE> good = sampleBytes();
    const size_t size = good.size();
    // The header's 32-bit field at 16 is the directory offset. Each directory entry has a 16-bit
    // id, a reserved 16-bit word at +2, the payload offset at +4 and the payload size at +8, and
    // the next entry starts at +12.
    const size_t dir = binio::readLE32(&good[16]);   // entries: 2, 3, 2000
    const size_t first = binio::readLE32(&good[dir + 4]);  // payload of panel 2
    // Panel 2's payload: name "second" (0), title "beta" (8), block count
    // (14), block kind (16), run count (17), run "To " (19), link run (25)
    // with its target at 26. The library record: title "Sample" (32), contents
    // count (40), lines of panel and level from 42, label count (54), the
    // label's key (56) and text (58).
    ASSERT_EQ(good[first + 25], BYTE(help::Run::Kind::Link));
    // These two asserts pin the payload layout described above. If the encoder ever changes it,
    // they fail first, instead of the patches below quietly hitting other bytes.
    ASSERT_EQ(binio::readLE16(&good[first + 26]), 3);

    using Patch = std::function<void(std::vector<BYTE>&)>;
    // loads is the expected decode result after the patch and a fresh checksum. Only "unchanged"
    // and "label key another" must load, the latter because key 1 is a known key other than the
    // one stored.
    struct Case {
        const char* what;
        Patch patch;
        bool loads;
    } cases[] = {
        {"unchanged", [](auto&) {}, true},
        {"version 0", [](auto& b) { put16(b, 4, 0); }, false},
        {"version from the future", [](auto& b) { put16(b, 4, help::kVersion + 1); }, false},
        {"header size", [](auto& b) { put16(b, 6, 33); }, false},
        {"file size", [&](auto& b) { put32(b, 8, ULONG(size + 1)); }, false},
        {"panel count one more", [](auto& b) { put32(b, 12, 4); }, false},
        {"panel count huge", [](auto& b) { put32(b, 12, 0xFFFFFFFF); }, false},
        {"directory in the header", [](auto& b) { put32(b, 16, 8); }, false},
        {"directory past the end", [&](auto& b) { put32(b, 16, ULONG(size)); }, false},
        {"record past the end", [&](auto& b) { put32(b, 20, ULONG(size - 1)); }, false},
        {"record size huge", [](auto& b) { put32(b, 24, 0xFFFFFFFF); }, false},
        {"record over the directory", [&](auto& b) { put32(b, 20, ULONG(dir)); }, false},
        {"reserved word", [&](auto& b) { put16(b, dir + 2, 1); }, false},
        {"payload in the directory", [&](auto& b) { put32(b, dir + 4, ULONG(dir)); }, false},
        {"payload past the end", [&](auto& b) { put32(b, dir + 8, ULONG(size)); }, false},
        {"payload cut short", [&](auto& b) { put32(b, dir + 8, binio::readLE32(&b[dir + 8]) - 1); }, false},
        {"payload not used up", [&](auto& b) { put32(b, dir + 8, binio::readLE32(&b[dir + 8]) + 1); }, false},
        {"ids out of order", [&](auto& b) { put16(b, dir + 12, 1); }, false},
        {"id twice", [&](auto& b) { put16(b, dir + 12, 2); }, false},
        {"name with a blank", [&](auto& b) { b[first + 3] = ' '; }, false},
        {"title with a line feed", [&](auto& b) { b[first + 10] = '\n'; }, false},
        {"block count too large", [&](auto& b) { put16(b, first + 14, 200); }, false},
        {"unknown block kind", [&](auto& b) { b[first + 16] = 4; }, false},
        {"unknown run kind", [&](auto& b) { b[first + 19] = 0; }, false},
        {"link to a missing panel", [&](auto& b) { put16(b, first + 26, 4); }, false},
        {"contents level jump", [](auto& b) { put16(b, 48, 2); }, false},
        {"contents of a missing panel", [](auto& b) { put16(b, 46, 9); }, false},
        {"label count too large", [](auto& b) { put16(b, 54, 2); }, false},
        {"label key unknown", [](auto& b) { put16(b, 56, 5); }, false},
        {"label key 0", [](auto& b) { put16(b, 56, 0); }, false},
        {"label key another", [](auto& b) { put16(b, 56, 1); }, true},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        c.patch(bytes);
        // Recomputing the checksum is what makes this test meaningful: without it every patch
        // would fail on the checksum, and no structure check would be exercised.
        help::storeLibraryChecksum(bytes.data(), bytes.size());
        EXPECT_EQ(decodes(bytes), c.loads) << c.what;
    }
}

// Files of the first version have no labels after the contents; they load,
// and the window then speaks English.
TEST(HelpFile, FirstVersionWithoutLabelsStillLoads)
{
    // With no labels, the version-2 library record ends with a label count of 0, which is what a
    // first-version file leaves out.
    help::LibraryData lib = sampleLibrary();
    lib.labels.clear();
    std::vector<BYTE> bytes;
    ASSERT_TRUE(help::encodeLibrary(lib, bytes));
    // Take out the label count (the record's last two bytes) and move what
    // follows it.
    const size_t recordEnd = binio::readLE32(&bytes[20]) + binio::readLE32(&bytes[24]);
    // Confirms that the two bytes about to be erased really are that zero count.
    ASSERT_EQ(binio::readLE16(&bytes[recordEnd - 2]), 0);
    // Erasing shifts every later byte down by 2; the header and directory fields that point past
    // the record are corrected below.
    bytes.erase(bytes.begin() + recordEnd - 2, bytes.begin() + recordEnd);
    // The directory lies after the library record, so its new offset is the old one minus 2.
    const size_t dir = binio::readLE32(&bytes[16]) - 2;
    // Version field at byte 4 set to 1, the version without labels.
    put16(bytes, 4, 1);
    // The file-size field at 8 must match the shortened length, or the decoder refuses the file.
    put32(bytes, 8, ULONG(bytes.size()));
    put32(bytes, 16, ULONG(dir));
    // The record-size field at 24 shrinks by the two erased bytes.
    put32(bytes, 24, binio::readLE32(&bytes[24]) - 2);
    // Panel payloads also follow the record, so each entry's payload offset at +4 moves down by 2.
    for (size_t i = 0; i < lib.panels.size(); ++i)
        put32(bytes, dir + i * help::kEntrySize + 4, binio::readLE32(&bytes[dir + i * help::kEntrySize + 4]) - 2);
    // The checksum is stored last because it must cover every header field changed above.
    help::storeLibraryChecksum(bytes.data(), bytes.size());

    help::LibraryData back;
    ASSERT_TRUE(help::decodeLibrary(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back, lib);
    put16(bytes, 4, 2);  // the same bytes as version 2 lack the label count
    help::storeLibraryChecksum(bytes.data(), bytes.size());
    // Read as version 2, the record is two bytes short of the label count it expects, so the file
    // is refused.
    EXPECT_FALSE(decodes(bytes));

    const std::vector<BYTE> withLabel = sampleBytes();
    // The sample stores a label only for Back.
    auto library = help::Library::fromMemory(withLabel.data(), withLabel.size());
    ASSERT_NE(library, nullptr);
    // The Back label comes back exactly as stored in the file.
    EXPECT_STREQ(library->label(help::Label::Key::Back), "Zur\x81" "ck");
    // Contents has no label in the file, so label() falls back to the built-in English text.
    EXPECT_STREQ(library->label(help::Label::Key::Contents), "Contents");
}

TEST(HelpLibrary, MissingOrDamagedFilesAreNoLibrary)
{
    std::vector<BYTE> damaged = sampleBytes();
    // Flipping the low bit of the last byte breaks the checksum, so the file must not load.
    damaged.back() ^= 1;
    TempFile bad("damaged.hlp", damaged);
    TempFile good("good.hlp", sampleBytes());
    EXPECT_EQ(help::Library::load(nullptr), nullptr);
    EXPECT_EQ(help::Library::load(""), nullptr);
    EXPECT_EQ(help::Library::load("/no/such/dir/file.hlp"), nullptr);
    // A directory path opens as a path but is no library and must give nullptr.
    EXPECT_EQ(help::Library::load(::testing::TempDir().c_str()), nullptr);  // a directory
    EXPECT_EQ(help::Library::load(bad.path().c_str()), nullptr);
    auto lib = help::Library::load(good.path().c_str());
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->title(), "Sample");
    // path() holds the absolute form of the path that was loaded.
    EXPECT_EQ(lib->path(), hostfile::absolutePath(good.path()));
}

TEST(HelpLibrary, BareNameIsLookedUpNextToTheProgram)
{
    std::string exe = hostfile::executablePath();
    // The process id keeps two runs at the same time from sharing one file next to the executable.
    std::string name = "zl_help_" + std::to_string(::getpid()) + ".hlp";
    // Keeps exe up to and including its last '/', i.e. the program's directory. The path contains
    // '/', so TempFile uses it as given.
    TempFile file(exe.substr(0, exe.rfind('/') + 1) + name, sampleBytes());
    // A bare name with no '/' is looked up in the program's directory and found there.
    auto lib = help::Library::load(name.c_str());
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->path(), hostfile::absolutePath(file.path()));
}

TEST(HelpLibrary, FindsPanelsByIdAndNameAndIndexesTitles)
{
    std::vector<BYTE> bytes = sampleBytes();
    auto lib = help::Library::fromMemory(bytes.data(), bytes.size());
    ASSERT_NE(lib, nullptr);
    struct Case {
        const help::Panel* found;
        // 0 can stand for not found, since the encoder refuses panel id 0.
        USHORT id;  // 0: not found
    } cases[] = {
        {lib->panel(USHORT(2000)), 2000},
        {lib->panel(USHORT(3)), 3},
        {lib->panel(USHORT(0)), 0},
        {lib->panel(USHORT(4)), 0},
        {lib->panel("dialog"), 2000},
        {lib->panel("SECOND"), 2},
        {lib->panel("second "), 0},
        {lib->panel(""), 0},  // panel 3 has no name
        {lib->panel("secon"), 0},
    };
    // Name lookup ignores case ("dialog" finds "Dialog") but needs the whole name: a trailing
    // blank or a prefix finds nothing, and "" does not match panel 3's empty name.
    for (const Case& c : cases)
        EXPECT_EQ(c.found ? c.found->id : 0, c.id);

    // By title without case for ASCII letters: Alpha, beta, Gamma.
    std::vector<USHORT> order;
    // index() sorts by title ignoring ASCII case. A case-sensitive sort would put "Gamma" before
    // "beta".
    for (const help::Panel* p : lib->index())
        order.push_back(p->id);
    EXPECT_EQ(order, (std::vector<USHORT>{3, 2, 2000}));
}
