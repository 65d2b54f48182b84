/*
 * Maps a system IPC name to a case-folded local part and to a fixed-length host name. localPart
 * compares the prefix ignoring ASCII case and lowers the rest. hashed runs one byte hash twice
 * with two seeds and prints both 64-bit results as 32 hex digits.
 */
#include "platform/kernel/ipcname.h"

#include <cstdint>
#include <cstdio>

namespace ipcname {

namespace {

char lower(char c)
{
    // Only ASCII A to Z are folded; bytes above 0x7F stay as they are.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

uint64_t fnv1a(std::string_view text, uint64_t seed)
{
    uint64_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

} // namespace

bool localPart(std::string_view name, std::string_view prefix, size_t maxLength, std::string& part)
{
    if (name.size() <= prefix.size() || name.size() >= maxLength)
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(name[i]) != lower(prefix[i]))
            return false;
    part.clear();
    for (char c : name.substr(prefix.size()))
        part += lower(c);
    return true;
}

std::string hashed(std::string_view part)
{
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(part, 0xcbf29ce484222325ULL)),
                  static_cast<unsigned long long>(fnv1a(part, 0x84222325cbf29ce4ULL)));
    return buf;
}

} // namespace ipcname
