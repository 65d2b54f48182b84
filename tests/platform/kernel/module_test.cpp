/*
 * Tests the resource-module format and its loader. resmod::encodeModule and decodeModule must
 * round-trip every kind of resource, and the loader must refuse each truncation, each damaged byte
 * and structural damage behind a valid checksum, leaving the handle 0 each time. forgeModule
 * writes the header and directory by hand so tests can build payloads the encoder would refuse.
 * The later tests cover lookups by kind and id, handle lifetimes, loading from files and from
 * beside the program, module 0 as the program's .res file, and use from several threads at once.
 */
#include "platform/api/dos.h"
#include "platform/kernel/module.h"
#include "platform/kernel/modulefile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using resmod::Kind;

// One resource of each kind. The menu has a pull-down with style 0x10 that holds nested items,
// while the other top item has none. The last writer fault relies on that difference.
resmod::ModuleContents sampleContents()
{
    resmod::ModuleContents c;
    c.strings[1] = "Formate f\x81r Vordax";
    c.messages[3] = "Warnung";
    resmod::MenuItem pull{0x10, 0, 100, "~Datei", {{0x1, 0, 101, "~Ende", {}}, {0x4, 0, 0, "", {}}}};
    c.menus[1].items = {pull, {0x1, 0x4000, 131, "~Info", {}}};
    resmod::DialogTemplate& d = c.dialogs[100];
    d.frame = {"#1", "Format", 0x80000010, 0x3, 100, 10, 20, 300, 180, {{15, {'8', '.', 'H', 'e', 'l', 'v', 0}}}};
    d.controls.push_back({"#3", "~Start", 0x80020000, 0, 404, -5, 5, 50, 14, {}});
    d.controls.push_back({"MyClass", "", 0, 0, 7, 0, 0, 1, 1, {{4, {0xFE, 0xFF, 0xFF, 0xFF}}}});
    c.bitmaps[10] = {2, 1, 0, 0, {0xFFFF0000, 0x00000000}};
    c.pointers[20] = {1, 2, 0, 1, {0xFF000000, 0xFFFFFFFF}};
    return c;
}

std::vector<BYTE> sampleBytes()
{
    std::vector<BYTE> bytes;
    // An encoder failure is reported here, but the bytes are still returned.
    EXPECT_TRUE(resmod::encodeModule(sampleContents(), bytes));
    return bytes;
}

APIRET loadBytes(const std::vector<BYTE>& bytes, HMODULE& h)
{
    return resmod::loadModuleFromMemory(bytes.data(), bytes.size(), "test", &h);
}

// A module file with the given directory entries and payloads, built by hand
// so that the payloads can be malformed in ways the writer never produces.
struct RawEntry {
    Kind kind;
    USHORT id;
    std::vector<BYTE> payload;
};

// Little-endian, low byte first: 0x1234 appends 34 then 12.
void put16(std::vector<BYTE>& b, unsigned v)
{
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}

// Low half first, so the 32-bit value is little-endian as a whole.
void put32(std::vector<BYTE>& b, ULONG v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Writes the header in this order: magic, version, header size, total size (0 for now, patched at
// offset 8), entry count at 12, directory offset at 16 (the header size, so the directory follows
// at once), and a zero word. Each directory entry gives kind, id, payload offset and payload size.
// The payloads follow the directory in entry order.
std::vector<BYTE> forgeModule(const std::vector<RawEntry>& entries)
{
    std::vector<BYTE> b = {'Z', 'L', 'R', 'M'};
    put16(b, resmod::kVersion);
    put16(b, resmod::kHeaderSize);
    put32(b, 0);
    put32(b, ULONG(entries.size()));
    put32(b, resmod::kHeaderSize);
    put32(b, 0);
    // The first payload starts after the header and all entries. With two entries it is at
    // kHeaderSize + 2 * kEntrySize.
    size_t offset = resmod::kHeaderSize + entries.size() * resmod::kEntrySize;
    for (const RawEntry& e : entries) {
        put16(b, USHORT(e.kind));
        put16(b, e.id);
        put32(b, ULONG(offset));
        put32(b, ULONG(e.payload.size()));
        offset += e.payload.size();
    }
    for (const RawEntry& e : entries)
        b.insert(b.end(), e.payload.begin(), e.payload.end());
    ULONG size = ULONG(b.size());
    for (int i = 0; i < 4; ++i)
        b[8 + i] = BYTE(size >> (8 * i));
    // Done last so the checksum is taken over the final bytes, size field included. A checksum
    // that matches means only structural checks can refuse the module.
    resmod::storeModuleChecksum(b.data(), b.size());
    return b;
}

// Menu payload of `levels` menus: the top one and nested pull-downs below it.
std::vector<BYTE> nestedMenu(int levels)
{
    std::vector<BYTE> b;
    for (int i = 1; i < levels; ++i) {
        put16(b, 1);     // count
        put16(b, 0x10);  // style: submenu
        put16(b, 0);
        put16(b, USHORT(i + 1));
        put16(b, 0);     // empty text
    }
    put16(b, 0);  // the innermost pull-down is empty
    return b;
}

std::string tempPath(const std::string& name)
{
    // The process id keeps parallel runs from writing the same file.
    return ::testing::TempDir() + "zl_module_" + std::to_string(::getpid()) + "_" + name;
}

void writeFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the caller reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

TEST(ModuleFile, EncodeDecodeRoundTripsEveryKind)
{
    std::vector<BYTE> bytes = sampleBytes();
    resmod::ModuleContents back;
    ASSERT_TRUE(resmod::decodeModule(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back, sampleContents());
}

TEST(ModuleFile, WriterRefusesWhatTheFormatCannotHold)
{
    // Each lambda breaks one thing in an otherwise valid sample, so a refusal can be traced to
    // that one change.
    std::vector<std::function<void(resmod::ModuleContents&)>> faults = {
        [](auto& c) { c.strings[1] = std::string(70000, 'x'); },
        [](auto& c) { c.strings[1] = std::string("a\0b", 3); },
        [](auto& c) { c.dialogs[100].controls[0].x = 40000; },
        [](auto& c) { c.dialogs[100].controls[0].className.clear(); },
        [](auto& c) { c.bitmaps[10].pels.pop_back(); },
        [](auto& c) { c.pointers[20].yHotspot = 2; },
        [](auto& c) { c.menus[1].items[1].items.push_back({}); },  // items under a non-submenu
    };
    for (size_t i = 0; i < faults.size(); ++i) {
        resmod::ModuleContents c = sampleContents();
        faults[i](c);
        std::vector<BYTE> bytes;
        EXPECT_FALSE(resmod::encodeModule(c, bytes)) << "fault " << i;
    }
}

TEST(ModuleLoad, EveryTruncationAndEveryDamagedByteLoadsAsZero)
{
    std::vector<BYTE> bytes = sampleBytes();
    // Every prefix length, from 0 up to one byte short, must be refused.
    for (size_t n = 0; n < bytes.size(); ++n) {
        HMODULE h = 77;
        EXPECT_EQ(resmod::loadModuleFromMemory(bytes.data(), n, "cut", &h), ERROR_BAD_FORMAT) << n;
        // h starts at 77 so that failure visibly resets it to 0.
        EXPECT_EQ(h, 0u);
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<BYTE> damaged = bytes;
        // XOR with 0x5A changes four bits of one byte per pass. Each such change must be caught,
        // by the checksum or by the structure checks.
        damaged[i] ^= 0x5A;
        HMODULE h = 77;
        EXPECT_EQ(loadBytes(damaged, h), ERROR_BAD_FORMAT) << i;
        EXPECT_EQ(h, 0u);
    }
    // One byte too many is also refused, so the stored size must match the data length exactly.
    std::vector<BYTE> longer = bytes;
    longer.push_back(0);
    HMODULE h;
    EXPECT_EQ(loadBytes(longer, h), ERROR_BAD_FORMAT);
}

// Damage behind a valid checksum: the structure checks must catch it.
TEST(ModuleLoad, StructuralDamageIsRefused)
{
    // Each payload below is malformed in the way its case name says, which encodeModule would
    // never produce.
    auto text = [](const char* s) { return std::vector<BYTE>(s, s + std::strlen(s)); };
    std::vector<BYTE> menuCountTooLarge;
    put16(menuCountTooLarge, 500);
    std::vector<BYTE> bitmapShort;
    put16(bitmapShort, 2);
    put16(bitmapShort, 2);
    put32(bitmapShort, 0);
    std::vector<BYTE> pointerHotspotOutside;
    for (unsigned v : {1u, 1u, 1u, 0u})
        put16(pointerHotspotOutside, v);
    put32(pointerHotspotOutside, 0);
    std::vector<BYTE> menuTrailing = nestedMenu(2);
    menuTrailing.push_back(0);

    struct Case {
        const char* what;
        std::vector<RawEntry> entries;
    } cases[] = {
        {"zero byte inside a string", {{Kind::String, 1, {'a', 0, 'b'}}}},
        {"unknown kind", {{Kind(7), 1, text("x")}}},
        {"kind 0", {{Kind(0), 1, text("x")}}},
        {"duplicate id", {{Kind::String, 1, text("a")}, {Kind::String, 1, text("b")}}},
        {"unsorted directory", {{Kind::Message, 1, text("a")}, {Kind::String, 1, text("b")}}},
        {"menu count beyond its payload", {{Kind::Menu, 1, menuCountTooLarge}}},
        {"menu nested too deep", {{Kind::Menu, 1, nestedMenu(resmod::kMaxMenuDepth + 1)}}},
        {"bytes after a menu", {{Kind::Menu, 1, menuTrailing}}},
        {"bitmap shorter than its pels", {{Kind::Bitmap, 1, bitmapShort}}},
        {"hotspot outside the pointer", {{Kind::Pointer, 1, pointerHotspotOutside}}},
        {"empty dialog", {{Kind::Dialog, 1, {}}}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = forgeModule(c.entries);
        HMODULE h = 77;
        EXPECT_EQ(loadBytes(bytes, h), ERROR_BAD_FORMAT) << c.what;
        EXPECT_EQ(h, 0u) << c.what;
    }
    // The deepest allowed menu still loads.
    HMODULE h = 0;
    // kMaxMenuDepth levels still load, while one level more is refused above.
    EXPECT_EQ(loadBytes(forgeModule({{Kind::Menu, 1, nestedMenu(resmod::kMaxMenuDepth)}}), h), NO_ERROR);
    DosFreeModule(h);

    // Header and directory fields pointing outside the file.
    struct Patch {
        const char* what;
        size_t at;
        ULONG value;
    } patches[] = {
        {"version", 4, 2},
        {"entry count", 12, 0x10000000},
        {"directory offset", 16, 0xFFFFFFF0},
        {"directory inside the header", 16, 4},
        {"payload offset", resmod::kHeaderSize + 4, 0xFFFFFFFF},
        {"payload size", resmod::kHeaderSize + 8, 0xFFFFFFF0},
        {"payload inside the directory", resmod::kHeaderSize + 4, resmod::kHeaderSize},
    };
    // Each patch overwrites four little-endian bytes of a valid module and then restores the
    // checksum. Only the range checks on the header and directory can then refuse it.
    for (const Patch& p : patches) {
        std::vector<BYTE> bytes = sampleBytes();
        for (int i = 0; i < 4; ++i)
            bytes[p.at + i] = BYTE(p.value >> (8 * i));
        resmod::storeModuleChecksum(bytes.data(), bytes.size());
        HMODULE h = 77;
        EXPECT_EQ(loadBytes(bytes, h), ERROR_BAD_FORMAT) << p.what;
        EXPECT_EQ(h, 0u) << p.what;
    }
}

TEST(ModuleLoad, LookupsFindEachKindByIdOnly)
{
    HMODULE h = 0;
    ASSERT_EQ(loadBytes(sampleBytes(), h), NO_ERROR);
    resmod::ModuleContents c = sampleContents();
    EXPECT_EQ(*resmod::findString(h, 1), c.strings[1]);
    EXPECT_EQ(*resmod::findMessage(h, 3), c.messages[3]);
    EXPECT_EQ(*resmod::findMenu(h, 1), c.menus[1]);
    EXPECT_EQ(*resmod::findDialog(h, 100), c.dialogs[100]);
    EXPECT_EQ(*resmod::findBitmap(h, 10), c.bitmaps[10]);
    EXPECT_EQ(*resmod::findPointer(h, 20), c.pointers[20]);
    // Each kind has its own ids; ids beyond 16 bits do not wrap.
    EXPECT_EQ(resmod::findMessage(h, 1), nullptr);
    EXPECT_EQ(resmod::findString(h, 3), nullptr);
    // 0x10001 must not match id 1 by being cut to 16 bits.
    EXPECT_EQ(resmod::findString(h, 0x10001), nullptr);
    EXPECT_EQ(resmod::findBitmap(h, 20), nullptr);
    // An unknown handle finds nothing, without failing.
    EXPECT_EQ(resmod::findString(h + 1000, 1), nullptr);
    EXPECT_EQ(DosFreeModule(h), NO_ERROR);
}

TEST(ModuleLoad, HandlesAreNeverReusedAndResourcesOutliveTheModule)
{
    HMODULE first = 0, second = 0;
    ASSERT_EQ(loadBytes(sampleBytes(), first), NO_ERROR);
    // The returned dialog owns its data, and that still holds after the module is freed.
    auto dialog = resmod::findDialog(first, 100);
    EXPECT_EQ(DosFreeModule(first), NO_ERROR);
    EXPECT_EQ(DosFreeModule(first), ERROR_INVALID_HANDLE);
    EXPECT_EQ(resmod::findDialog(first, 100), nullptr);
    EXPECT_EQ(dialog->controls.at(0).text, "~Start");  // still readable

    ASSERT_EQ(loadBytes(sampleBytes(), second), NO_ERROR);
    // A new load gets a new handle even after the old one was freed, so a stale handle never
    // reaches another module.
    EXPECT_NE(second, first);
    EXPECT_EQ(resmod::findString(first, 1), nullptr);
    EXPECT_EQ(DosFreeModule(second), NO_ERROR);
    // Handle 0 cannot be freed.
    EXPECT_EQ(DosFreeModule(0), ERROR_INVALID_HANDLE);
}

TEST(ModuleLoad, LoadsFromFileAndReportsItsName)
{
    std::string path = tempPath("good.dll");
    writeFile(path, sampleBytes());
    HMODULE h = 0;
    char fail[64] = "untouched";
    ASSERT_EQ(DosLoadModule(fail, sizeof fail, path.c_str(), &h), NO_ERROR);
    EXPECT_NE(h, 0u);
    // On success the failure-name buffer is left alone.
    EXPECT_STREQ(fail, "untouched");

    char real[PATH_MAX];
    ASSERT_NE(::realpath(path.c_str(), real), nullptr);
    size_t len = std::strlen(real);
    std::vector<char> name(len + 1, 'x');
    // A buffer with no room for the terminator is refused without being written.
    EXPECT_EQ(DosQueryModuleName(h, ULONG(len), name.data()), ERROR_BAD_LENGTH);
    EXPECT_EQ(name[0], 'x');
    // The reported name is the resolved real path of the file, not the path given to
    // DosLoadModule.
    EXPECT_EQ(DosQueryModuleName(h, ULONG(len + 1), name.data()), NO_ERROR);
    EXPECT_STREQ(name.data(), real);
    EXPECT_EQ(DosQueryModuleName(h + 1000, ULONG(name.size()), name.data()), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFreeModule(h), NO_ERROR);
    std::remove(path.c_str());
}

TEST(ModuleLoad, FailuresLeaveHandleZeroAndNameTheModule)
{
    std::string damaged = tempPath("damaged.dll");
    std::vector<BYTE> bytes = sampleBytes();
    bytes.resize(bytes.size() / 2);
    writeFile(damaged, bytes);
    std::string missing = tempPath("missing.dll");

    struct Case {
        std::string name;
        APIRET rc;
    } cases[] = {
        {missing, ERROR_FILE_NOT_FOUND},
        {damaged, ERROR_BAD_FORMAT},
        {::testing::TempDir(), ERROR_ACCESS_DENIED},  // a directory
        {"", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        HMODULE h = 77;
        char fail[512] = "x";
        EXPECT_EQ(DosLoadModule(fail, sizeof fail, c.name.c_str(), &h), c.rc) << c.name;
        EXPECT_EQ(h, 0u);
        EXPECT_EQ(std::string(fail), c.name);
    }
    // A failing name that does not fit is not cut: the buffer gets an empty string.
    HMODULE h = 77;
    char small[4] = "abc";
    EXPECT_EQ(DosLoadModule(small, sizeof small, missing.c_str(), &h), ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(small, "");
    // A null name is refused as ERROR_INVALID_NAME, and a null handle pointer as
    // ERROR_INVALID_PARAMETER, even with no failure buffer.
    EXPECT_EQ(DosLoadModule(nullptr, 0, nullptr, &h), ERROR_INVALID_NAME);
    EXPECT_EQ(DosLoadModule(nullptr, 0, missing.c_str(), nullptr), ERROR_INVALID_PARAMETER);
    std::remove(damaged.c_str());
}

TEST(ModuleLoad, BareNameIsFoundNextToTheProgram)
{
    std::string bare = "zl_module_bare_" + std::to_string(::getpid()) + ".dll";
    std::string exe = resmod::programModulePath();
    // A name with no slash is looked for in the directory of the program module path.
    std::string path = exe.substr(0, exe.rfind('/') + 1) + bare;
    writeFile(path, sampleBytes());
    HMODULE h = 0;
    EXPECT_EQ(DosLoadModule(nullptr, 0, bare.c_str(), &h), NO_ERROR);
    EXPECT_NE(resmod::findString(h, 1), nullptr);
    DosFreeModule(h);
    std::remove(path.c_str());
}

// Module 0 is the program's own resource file, picked up once it exists.
TEST(ModuleLoad, ModuleZeroIsTheProgramsResourceFile)
{
    std::string path = resmod::programModulePath();
    // The program's resource file is the executable path plus ".res", as the last check below
    // confirms.
    ASSERT_EQ(path.substr(path.size() - 4), ".res");
    // Removes any leftover file first so the absent case is tested.
    std::remove(path.c_str());
    EXPECT_EQ(resmod::findString(0, 1), nullptr);

    writeFile(path, sampleBytes());
    // Module 0 sees the file once it exists, without any load call.
    auto title = resmod::findString(0, 1);
    // The file is removed before the assertions, so a failure leaves nothing behind.
    std::remove(path.c_str());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(*title, sampleContents().strings[1]);

    char exe[PATH_MAX];
    EXPECT_EQ(DosQueryModuleName(0, sizeof exe, exe), NO_ERROR);
    EXPECT_EQ(std::string(exe) + ".res", path);
}

TEST(ModuleThread, ConcurrentLoadsLookupsAndFreesAreSafe)
{
    std::vector<BYTE> bytes = sampleBytes();
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    // Each thread has its own set, so recording handles needs no lock. Only the failure count is
    // shared, which is why it is atomic.
    std::vector<std::set<HMODULE>> seen(kThreads);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                HMODULE h = 0;
                // Each round loads, looks up a menu and frees. A failure at any step counts once.
                if (loadBytes(bytes, h) != NO_ERROR || !resmod::findMenu(h, 1) || DosFreeModule(h) != NO_ERROR)
                    ++failures;
                seen[t].insert(h);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    std::set<HMODULE> all;
    for (const auto& s : seen)
        all.insert(s.begin(), s.end());
    // 4 threads times 200 rounds gives 800 handles. All must be distinct even though each was
    // freed before the next load.
    EXPECT_EQ(all.size(), size_t(kThreads * kRounds));  // no handle handed out twice
}
