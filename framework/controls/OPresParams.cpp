/*
 * Builds a presentation-parameter block: a 4-byte total, then for each entry its id, its byte
 * count and its value. append rewrites the total after every entry.
 */
#include "framework/controls/OPresParams.h"

#include "platform/api/win.h"

#include <cstring>

OPresParams& OPresParams::color(ULONG id, const OColor& color)
{
    ULONG value = color();
    append(id, &value, sizeof value);
    return *this;
}

OPresParams& OPresParams::font(const char* nameSize)
{
    if (!nameSize || std::strlen(nameSize) >= FONT_FIELD)
        return *this;
    char field[FONT_FIELD] = {};
    std::memcpy(field, nameSize, std::strlen(nameSize));
    append(PP_FONTNAMESIZE, field, sizeof field);
    return *this;
}

ULONG OPresParams::size() const
{
    return static_cast<ULONG>(block_.size() - 4);
}

void OPresParams::append(ULONG id, const void* value, ULONG cb)
{
    const size_t at = block_.size();
    block_.resize(at + 8 + cb);
    std::memcpy(&block_[at], &id, 4);
    std::memcpy(&block_[at + 4], &cb, 4);
    std::memcpy(&block_[at + 8], value, cb);
    ULONG total = size();
    // One colour gives a 16-byte block whose total reads 12, since the total excludes its own 4
    // bytes.
    std::memcpy(block_.data(), &total, 4);
}
