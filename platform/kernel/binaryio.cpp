/*
 * Computes the CRC-32 of the binary files from a 256-entry lookup table built at compile time,
 * with one entry per low byte of the running value. Both crc32 and checksum invert the value
 * before and after, so crc32 can be fed its own result to carry on over more bytes. storeChecksum
 * writes checksum's result little-endian into the file's own field.
 */
#include "platform/kernel/binaryio.h"

#include <array>

namespace binio {

namespace {

constexpr std::array<ULONG, 256> makeCrcTable()
{
    std::array<ULONG, 256> table{};
    for (ULONG i = 0; i < 256; ++i) {
        ULONG c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<ULONG, 256> kCrcTable = makeCrcTable();

} // namespace

ULONG crc32(ULONG crc, const BYTE* data, size_t size)
{
    crc ^= 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

ULONG checksum(const BYTE* data, size_t size, size_t fieldOffset)
{
    ULONG crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        BYTE b = (i >= fieldOffset && i < fieldOffset + 4) ? 0 : data[i];
        crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void storeChecksum(BYTE* data, size_t size, size_t fieldOffset)
{
    // A field that does not lie wholly inside the data is left alone.
    if (size < fieldOffset + 4)
        return;
    ULONG crc = checksum(data, size, fieldOffset);
    for (int i = 0; i < 4; ++i)
        data[fieldOffset + i] = static_cast<BYTE>(crc >> (8 * i));
}

} // namespace binio
