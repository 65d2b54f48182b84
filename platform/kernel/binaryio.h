// Little-endian records of the layer's binary files (resource modules, help
// libraries): a writer that notes when a value does not fit its field, a
// reader whose every read is bounded, and the CRC-32 both files carry.
#pragma once

#include "platform/api/base.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace binio {

// Texts carry a 16-bit length and hold no zero byte.
constexpr size_t kMaxTextLength = 0xFFFF;

inline USHORT readLE16(const BYTE* p)
{
    return static_cast<USHORT>(p[0] | (p[1] << 8));
}

inline ULONG readLE32(const BYTE* p)
{
    return ULONG(p[0]) | (ULONG(p[1]) << 8) | (ULONG(p[2]) << 16) | (ULONG(p[3]) << 24);
}

// CRC-32 (IEEE, as in zlib) carried on over more bytes: start with crc 0.
ULONG crc32(ULONG crc, const BYTE* data, size_t size);
// CRC-32 (IEEE, as in zlib) of a file whose own 4-byte checksum field at
// `fieldOffset` is taken as zero.
ULONG checksum(const BYTE* data, size_t size, size_t fieldOffset);
// Computes the checksum and stores it in the field.
void storeChecksum(BYTE* data, size_t size, size_t fieldOffset);

struct ByteWriter {
    std::vector<BYTE>& bytes;
    bool ok = true;  // false once a value did not fit its field

    void u8(size_t v)
    {
        if (v > 0xFF)
            ok = false;
        bytes.push_back(static_cast<BYTE>(v));
    }
    void u16(size_t v)
    {
        if (v > 0xFFFF)
            ok = false;
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    void i16(LONG v)
    {
        if (v < std::numeric_limits<SHORT>::min() || v > std::numeric_limits<SHORT>::max())
            ok = false;
        u16(static_cast<USHORT>(v));
    }
    void u32(ULONG v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<BYTE>(v >> shift));
    }
    void raw(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // Text bytes alone (a payload that is one text) or with their length.
    void textBytes(const std::string& s)
    {
        if (s.size() > kMaxTextLength || s.find('\0') != std::string::npos)
            ok = false;
        raw(s.data(), s.size());
    }
    void text(const std::string& s)
    {
        u16(s.size());
        textBytes(s);
    }
    void patch32(size_t at, ULONG v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
    }
};

// Every read is bounded; a failed read makes the reader fail for good, so
// callers check once at the end of a record.
class ByteReader {
public:
    ByteReader(const BYTE* p, size_t n) : pos_(p), end_(p + n) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && pos_ == end_; }
    size_t remaining() const { return ok_ ? size_t(end_ - pos_) : 0; }
    void fail() { ok_ = false; }

    BYTE u8()
    {
        if (!take(1))
            return 0;
        return pos_[-1];
    }
    USHORT u16()
    {
        if (!take(2))
            return 0;
        return readLE16(pos_ - 2);
    }
    SHORT i16() { return static_cast<SHORT>(u16()); }
    ULONG u32()
    {
        if (!take(4))
            return 0;
        return readLE32(pos_ - 4);
    }
    // A text with its 16-bit length; zero bytes are not allowed inside.
    std::string text()
    {
        USHORT n = u16();
        if (!take(n))
            return {};
        std::string s(reinterpret_cast<const char*>(pos_ - n), n);
        if (s.find('\0') != std::string::npos)
            fail();
        return s;
    }
    std::vector<BYTE> bytes(size_t n)
    {
        if (!take(n))
            return {};
        return std::vector<BYTE>(pos_ - n, pos_);
    }
    // A 16-bit count of records that each take at least `minRecord` bytes: a
    // count the remaining bytes cannot hold is refused before anything is
    // reserved.
    size_t count(size_t minRecord)
    {
        size_t n = u16();
        if (n * minRecord > remaining())
            fail();
        return ok_ ? n : 0;
    }

private:
    bool take(size_t n)
    {
        if (!ok_ || size_t(end_ - pos_) < n) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    const BYTE* pos_;
    const BYTE* end_;
    bool ok_ = true;
};

} // namespace binio
