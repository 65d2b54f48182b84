/*
 * Encodes and decodes the bytes of a profile file: a 16-byte header (eight magic bytes, the
 * version and a CRC of those twelve bytes), then records, each a 4-byte little-endian payload
 * length, a 4-byte CRC over the length and the payload, and the payload. Contents keeps
 * compactSize, the byte count encodeFile would produce, in step with every set and erase.
 * parseFile clears the contents, checks the header and passes the rest to applyRecords, which
 * replays records in order and stops at the first one that is cut short or fails its checksum or
 * decoding.
 */
#include "platform/shell/profileformat.h"

#include "platform/api/profile.h"
#include "platform/kernel/binaryio.h"

#include <cstring>

namespace profile {

namespace {

constexpr BYTE kMagic[8] = {'z', 'l', 'p', 'r', 'o', 'f', 'i', 'l'};
constexpr ULONG kVersion = 1;
// The largest payload a valid change can have: op byte, two length-prefixed names of at most
// PRF_MAXNAME and a value of at most PRF_MAXDATA.
constexpr size_t kMaxPayload = 1 + 2 + PRF_MAXNAME + 2 + PRF_MAXNAME + PRF_MAXDATA;

// Low byte first; bits above the low 16 are dropped.
void put16(std::vector<BYTE>& out, size_t v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

void put32(std::vector<BYTE>& out, ULONG v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<BYTE>(v >> shift));
}

void putBytes(std::vector<BYTE>& out, const void* p, size_t n)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    out.insert(out.end(), b, b + n);
}

// Follows appendRecord's layout. For a Set with app "a", key "bc" and 4 value bytes: 1+2+1+2+2+4 =
// 12.
size_t payloadSize(const Change& c)
{
    size_t n = 1 + 2 + c.app.size();
    if (c.op != Op::DeleteApp)
        n += 2 + c.key.size();
    if (c.op == Op::Set)
        n += c.size;
    return n;
}

// The bytes one Set record takes in a compacted file, head included; the example above gives 8+12
// = 20.
size_t entrySize(std::string_view app, std::string_view key, size_t size)
{
    return kRecordHead + 1 + 2 + app.size() + 2 + key.size() + size;
}

// One payload taken apart; false when it does not hold a valid change.
bool decodePayload(const BYTE* p, size_t n, Change& c)
{
    size_t pos = 0;
    // Each check compares against the bytes left, and pos never passes n, so n - pos cannot wrap.
    auto name = [&](std::string_view& out) {
        if (n - pos < 2)
            return false;
        const size_t len = binio::readLE16(p + pos);
        pos += 2;
        if (n - pos < len)
            return false;
        out = std::string_view(reinterpret_cast<const char*>(p + pos), len);
        pos += len;
        return validName(out);
    };
    // The op byte is range-checked before the cast, so an unknown op makes the record bad.
    if (n < 1 || p[0] < BYTE(Op::Set) || p[0] > BYTE(Op::DeleteApp))
        return false;
    c.op = static_cast<Op>(p[pos++]);
    // Clears what an earlier use of c left, so a delete carries no stale key or value.
    c.key = {};
    c.value = nullptr;
    c.size = 0;
    if (!name(c.app) || (c.op != Op::DeleteApp && !name(c.key)))
        return false;
    if (c.op == Op::Set) {
        // The value points into the payload, so c is only usable while those bytes live.
        c.value = p + pos;
        c.size = n - pos;
        return c.size <= PRF_MAXDATA;
    }
    // A delete must use the payload exactly; trailing bytes make it bad.
    return pos == n;
}

void apply(Contents& contents, const Change& c)
{
    switch (c.op) {
    case Op::Set: contents.set(c.app, c.key, c.value, c.size); break;
    case Op::DeleteKey: contents.eraseKey(c.app, c.key); break;
    case Op::DeleteApp: contents.eraseApp(c.app); break;
    }
}

} // namespace

bool validName(std::string_view name)
{
    return !name.empty() && name.size() <= PRF_MAXNAME && name.find('\0') == std::string_view::npos;
}

void Contents::set(std::string_view app, std::string_view key, const BYTE* value, size_t size)
{
    auto a = apps.find(app);
    if (a == apps.end())
        a = apps.emplace(std::string(app), Keys{}).first;
    auto k = a->second.find(key);
    if (k == a->second.end()) {
        k = a->second.emplace(std::string(key), std::vector<BYTE>{}).first;
    } else {
        // The old entry's size is taken off before the new one is added, so compactSize stays the
        // header plus one entrySize per entry.
        compactSize -= entrySize(app, key, k->second.size());
    }
    k->second.assign(value, value + size);
    compactSize += entrySize(app, key, size);
}

void Contents::eraseKey(std::string_view app, std::string_view key)
{
    auto a = apps.find(app);
    if (a == apps.end())
        return;
    auto k = a->second.find(key);
    if (k == a->second.end())
        return;
    compactSize -= entrySize(app, key, k->second.size());
    a->second.erase(k);
    // An application with no keys left is dropped, so apps never holds an empty key map.
    if (a->second.empty())
        apps.erase(a);
}

void Contents::eraseApp(std::string_view app)
{
    auto a = apps.find(app);
    if (a == apps.end())
        return;
    for (const auto& [key, value] : a->second)
        compactSize -= entrySize(app, key, value.size());
    apps.erase(a);
}

const std::vector<BYTE>* Contents::find(std::string_view app, std::string_view key) const
{
    auto a = apps.find(app);
    if (a == apps.end())
        return nullptr;
    auto k = a->second.find(key);
    return k == a->second.end() ? nullptr : &k->second;
}

size_t Contents::entryCount() const
{
    size_t n = 0;
    for (const auto& [app, keys] : apps)
        n += keys.size();
    return n;
}

void Contents::clear()
{
    apps.clear();
    // With no entries a rewritten file is the header alone.
    compactSize = kHeaderSize;
}

void appendHeader(std::vector<BYTE>& out)
{
    size_t at = out.size();
    putBytes(out, kMagic, sizeof kMagic);
    put32(out, kVersion);
    // The CRC is taken from `at`, so a header may follow bytes already in the buffer.
    put32(out, binio::crc32(0, out.data() + at, 12));
}

size_t recordSize(const Change& change)
{
    return kRecordHead + payloadSize(change);
}

void appendRecord(std::vector<BYTE>& out, const Change& c)
{
    size_t at = out.size();
    put32(out, static_cast<ULONG>(payloadSize(c)));
    // Placeholder, overwritten with the checksum once the payload is in.
    put32(out, 0);
    out.push_back(static_cast<BYTE>(c.op));
    put16(out, c.app.size());
    putBytes(out, c.app.data(), c.app.size());
    if (c.op != Op::DeleteApp) {
        put16(out, c.key.size());
        putBytes(out, c.key.data(), c.key.size());
    }
    if (c.op == Op::Set && c.size)
        putBytes(out, c.value, c.size);
    // The checksum covers the length and the payload.
    ULONG crc = binio::crc32(0, out.data() + at, 4);
    // Continues the length's CRC over the payload, skipping the checksum field; applyRecords
    // recomputes the same chain.
    crc = binio::crc32(crc, out.data() + at + kRecordHead, out.size() - at - kRecordHead);
    for (int i = 0; i < 4; ++i)
        out[at + 4 + i] = static_cast<BYTE>(crc >> (8 * i));
}

std::vector<BYTE> encodeFile(const Contents& contents)
{
    std::vector<BYTE> out;
    // Equals the final size while compactSize is in step.
    out.reserve(contents.compactSize);
    appendHeader(out);
    for (const auto& [app, keys] : contents.apps)
        for (const auto& [key, value] : keys)
            appendRecord(out, Change{Op::Set, app, key, value.data(), value.size()});
    return out;
}

bool headerValid(const BYTE* data, size_t size)
{
    return size >= kHeaderSize && std::memcmp(data, kMagic, sizeof kMagic) == 0 &&
           binio::readLE32(data + 8) == kVersion && binio::readLE32(data + 12) == binio::crc32(0, data, 12);
}

ParseResult applyRecords(const BYTE* data, size_t size, Contents& contents)
{
    ParseResult r;
    size_t pos = 0;
    while (pos < size) {
        if (size - pos < kRecordHead) {
            r.problem = Problem::Truncated;
            break;
        }
        const ULONG n = binio::readLE32(data + pos);
        const ULONG crc = binio::readLE32(data + pos + 4);
        // An oversized length counts as a bad record, not a cut-short one.
        if (n > kMaxPayload) {
            r.problem = Problem::BadRecord;
            break;
        }
        // size - pos is at least kRecordHead here, so the subtraction cannot wrap.
        if (size - pos - kRecordHead < n) {
            r.problem = Problem::Truncated;
            break;
        }
        const BYTE* payload = data + pos + kRecordHead;
        Change c;
        if (binio::crc32(binio::crc32(0, data + pos, 4), payload, n) != crc || !decodePayload(payload, n, c)) {
            r.problem = Problem::BadRecord;
            break;
        }
        // The change's views point into data; set copies the value into the contents.
        apply(contents, c);
        pos += kRecordHead + n;
        ++r.records;
    }
    // The end of the last sound record. With two 20-byte records and a 5-byte tail, this is 40;
    // parseFile then adds 16 for the header, giving 56.
    r.goodEnd = pos;
    return r;
}

ParseResult parseFile(const BYTE* data, size_t size, Contents& contents)
{
    contents.clear();
    // An empty file is an empty profile: no problem, goodEnd 0.
    if (size == 0)
        return {};
    if (!headerValid(data, size)) {
        ParseResult r;
        r.problem = Problem::BadHeader;
        return r;
    }
    ParseResult r = applyRecords(data + kHeaderSize, size - kHeaderSize, contents);
    r.goodEnd += kHeaderSize;
    return r;
}

const char* describe(Problem problem)
{
    switch (problem) {
    case Problem::None: return "sound";
    case Problem::BadHeader: return "not a profile file, or its header is damaged";
    case Problem::Truncated: return "cut short";
    case Problem::BadRecord: return "damaged";
    }
    // Reached only for a value outside the enum's cases.
    return "damaged";
}

} // namespace profile
