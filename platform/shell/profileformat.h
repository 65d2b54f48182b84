// The bytes of a profile file (docs/profiles.md): a header and a journal of
// changes, each record with its length and checksum. Plain logic over byte
// buffers; the file handling is in profilefile.h.
#pragma once

#include "platform/api/base.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

constexpr size_t kHeaderSize = 16;
constexpr size_t kRecordHead = 8;  // payload length, checksum

enum class Op : BYTE { Set = 1, DeleteKey = 2, DeleteApp = 3 };

// Keys of one application, and the applications; lookups by string_view.
using Keys = std::map<std::string, std::vector<BYTE>, std::less<>>;
using Apps = std::map<std::string, Keys, std::less<>>;

// The entries and the size they would take written afresh.
struct Contents {
    Apps apps;
    size_t compactSize = kHeaderSize;

    void set(std::string_view app, std::string_view key, const BYTE* value, size_t size);
    void eraseKey(std::string_view app, std::string_view key);
    void eraseApp(std::string_view app);
    const std::vector<BYTE>* find(std::string_view app, std::string_view key) const;
    size_t entryCount() const;
    void clear();
};

// One change, as a record says it.
struct Change {
    Op op = Op::Set;
    std::string_view app;
    std::string_view key;     // empty for DeleteApp
    const BYTE* value = nullptr;
    size_t size = 0;
};

// A name is usable when it is 1 to PRF_MAXNAME bytes without a zero byte.
bool validName(std::string_view name);

void appendHeader(std::vector<BYTE>& out);
// Appends the record of a change (the change must be valid).
void appendRecord(std::vector<BYTE>& out, const Change& change);
size_t recordSize(const Change& change);
// The whole file for these contents: header and one record per entry.
std::vector<BYTE> encodeFile(const Contents& contents);

enum class Problem {
    None,
    BadHeader,   // not a profile file, or its header is damaged
    Truncated,   // the last record ends beyond the end of the bytes
    BadRecord,   // a record whose checksum or content is wrong
};

struct ParseResult {
    Problem problem = Problem::None;
    size_t goodEnd = 0;      // the bytes up to here were read whole
    size_t records = 0;
};

bool headerValid(const BYTE* data, size_t size);
// Applies the records of data[0, size) (no header) to `contents`, in order,
// up to the first one that is not whole and sound; goodEnd counts from data.
ParseResult applyRecords(const BYTE* data, size_t size, Contents& contents);
// A whole file: the header, then the records. An empty file is an empty
// profile.
ParseResult parseFile(const BYTE* data, size_t size, Contents& contents);

const char* describe(Problem problem);

} // namespace profile
