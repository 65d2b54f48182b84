/*
 * Lays the settings and position records out as little-endian bytes at fixed offsets, with
 * matching encoders and decoders. The decoders accept only data of the exact record size. Also
 * builds the profile keys, capped at MAX_KEY_LENGTH, and derives the viewer's file name and
 * argument string.
 */
#include "framework/editor/EditorRecords.h"

#include <cstring>
#include <strings.h>

namespace editorrecords {

namespace {

void put32(unsigned char* p, ULONG v)
{
    // The low byte comes first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void put16(unsigned char* p, USHORT v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

LONG get32(const unsigned char* p)
{
    return static_cast<LONG>(ULONG{p[0]} | ULONG{p[1]} << 8 | ULONG{p[2]} << 16 | ULONG{p[3]} << 24);
}

SHORT get16(const unsigned char* p)
{
    // Going through SHORT sign-extends the value, so bytes FF FF read as -1.
    return static_cast<SHORT>(static_cast<USHORT>(p[0] | p[1] << 8));
}

void putRect(unsigned char* p, const ORect& r)
{
    // The order is xLeft, yBottom, xRight, yTop, which is the order getRect passes to ORect.
    put32(p, static_cast<ULONG>(r.xLeft));
    put32(p + 4, static_cast<ULONG>(r.yBottom));
    put32(p + 8, static_cast<ULONG>(r.xRight));
    put32(p + 12, static_cast<ULONG>(r.yTop));
}

ORect getRect(const unsigned char* p)
{
    return ORect(get32(p), get32(p + 4), get32(p + 8), get32(p + 12));
}

bool boundedKey(const char* fileName, const char* suffix, std::string* key)
{
    if (!fileName || !*fileName)
        return false;
    // For "a.tex" with "_position" this gives "editor_a.tex_position".
    std::string k = std::string("editor_") + fileName + suffix;
    // The limit is checked after the suffix is added.
    if (k.size() > MAX_KEY_LENGTH)
        return false;
    *key = std::move(k);
    return true;
}

} // namespace

void encodeSettings(const Settings& s, unsigned char (&out)[SETTINGS_SIZE])
{
    // Zero-filling leaves bytes 24 to 63 and 72 to 359 as zeros.
    std::memset(out, 0, sizeof out);
    putRect(out, s.frame);
    put32(out + 16, s.wrapAtColumn);
    put32(out + 20, s.wrapAtEdge);
    put32(out + 64, static_cast<ULONG>(s.wrapColumn));
    put16(out + 68, static_cast<USHORT>(s.fontName));
    put16(out + 70, static_cast<USHORT>(s.fontSize));
}

bool decodeSettings(const void* data, ULONG size, Settings* s)
{
    if (!data || size != SETTINGS_SIZE || !s)
        return false;
    const auto* p = static_cast<const unsigned char*>(data);
    s->frame = getRect(p);
    s->wrapAtColumn = static_cast<ULONG>(get32(p + 16));
    s->wrapAtEdge = static_cast<ULONG>(get32(p + 20));
    s->wrapColumn = get32(p + 64);
    s->fontName = get16(p + 68);
    s->fontSize = get16(p + 70);
    return true;
}

void encodePosition(const ORestorePosition& pos, unsigned char (&out)[POSITION_SIZE])
{
    std::memset(out, 0, sizeof out);
    putRect(out, pos.queryRect());
    putRect(out + 16, pos.queryRestoreRect());
    put32(out + 32, static_cast<ULONG>(pos.queryMinimizePos().x));
    put32(out + 36, static_cast<ULONG>(pos.queryMinimizePos().y));
    put32(out + 40, pos.queryMinimize());
    put32(out + 44, pos.queryMaximize());
}

bool decodePosition(const void* data, ULONG size, ORestorePosition* pos)
{
    if (!data || size != POSITION_SIZE || !pos)
        return false;
    const auto* p = static_cast<const unsigned char*>(data);
    *pos = ORestorePosition(getRect(p), getRect(p + 16), OPoint(get32(p + 32), get32(p + 36)),
                            static_cast<ULONG>(get32(p + 40)), static_cast<ULONG>(get32(p + 44)));
    return true;
}

bool settingsKey(const char* fileName, std::string* key)
{
    return boundedKey(fileName, "", key);
}

bool positionKey(const char* fileName, std::string* key)
{
    return boundedKey(fileName, "_position", key);
}

bool dviName(const char* fileName, std::string* dvi)
{
    size_t n = fileName ? std::strlen(fileName) : 0;
    // The ending is matched in any case, so "x.TeX" becomes "x.dvi".
    if (n < 4 || strcasecmp(fileName + n - 4, ".tex") != 0)
        return false;
    *dvi = std::string(fileName, n - 4) + ".dvi";
    return true;
}

bool viewerArguments(const std::string& dvi, std::string* arguments)
{
    // A double quote or line end cannot be placed inside a quoted argument.
    if (dvi.empty() || dvi.find_first_of("\"\r\n") != std::string::npos)
        return false;
    *arguments = dvi.find_first_of(" \t") == std::string::npos ? dvi : "\"" + dvi + "\"";
    return true;
}

} // namespace editorrecords
