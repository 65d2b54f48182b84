/*
 * Turns font requests into rendered fonts. A face name is sorted into one of three families,
 * fontconfig (or a fixed file path when it fails) picks a file for the family and style, and
 * FreeType opens it at the requested size and pre-renders a glyph for each printable byte, mapped
 * through code page 850, while the metrics are computed. FontCatalog::find caches both the file
 * lookups and the finished fonts under one mutex and starts FreeType on its first call. A font
 * whose face cannot be opened gets estimated metrics and empty glyphs.
 */
#include "platform/graphics/font.h"

#include "platform/kernel/codepage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace plat {

namespace {

enum class Family { Sans, Mono, Serif };

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// The old face names map onto three kinds of face.
Family familyOf(std::string_view face)
{
    // Mono is tested first; "Tms Rmn" gives Serif, "Sans Serif" gives Sans because "serif" counts
    // only without "sans", and an unknown name such as "Helv" gives Sans.
    std::string f = lower(face);
    auto has = [&](const char* s) { return f.find(s) != std::string::npos; };
    if (has("courier") || has("vio") || has("mono") || has("fixed"))
        return Family::Mono;
    if (has("tms rmn") || has("times") || has("roman") || (has("serif") && !has("sans")))
        return Family::Serif;
    return Family::Sans;
}

// Each list ends in nullptr, which ends the loop that adds the names to the fontconfig pattern.
const char* const* familyNames(Family f)
{
    // Preferred faces first, so pictures look the same on every machine
    // that has them; the generic names are the fallback.
    static const char* const sans[] = {"DejaVu Sans", "sans-serif", nullptr};
    static const char* const mono[] = {"DejaVu Sans Mono", "monospace", nullptr};
    static const char* const serif[] = {"DejaVu Serif", "serif", nullptr};
    switch (f) {
    case Family::Mono:
        return mono;
    case Family::Serif:
        return serif;
    default:
        return sans;
    }
}

// Index 1 serves the mono family and index 0 every other, so serif faces fall back to the sans
// file.
const char* const kFallbackFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
};

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// The glyph is reset first, so a failed load or render leaves an empty glyph. The advance is
// rounded from 26.6 fixed point: 600 gives (600 + 32) >> 6 = 9 pels.
bool renderInto(FT_Face face, char32_t ch, Glyph& g)
{
    g = Glyph{};
    FT_UInt index = FT_Get_Char_Index(face, ch);
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0)
        return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // A glyph with no grey bitmap, such as a space, keeps only its advance and offsets.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0)
        return true;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.alpha.resize(static_cast<size_t>(g.width) * g.rows);
    for (int r = 0; r < g.rows; ++r) {
        // The FreeType pitch can be wider than the bitmap, so rows are copied one by one into the
        // tightly packed alpha array.
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        std::copy(src, src + g.width, g.alpha.begin() + static_cast<ptrdiff_t>(r) * g.width);
    }
    return true;
}

} // namespace

// "12.Courier.Bold" gives 12 points, then the loop strips "Bold" and leaves the face "Courier". A
// leading or missing dot, a size that is not all digits, or a size outside 1 to 1000 is refused.
bool parseFontNameSize(std::string_view text, FontRequest& out, LONG dpi)
{
    size_t dot = text.find('.');
    if (dot == 0 || dot == std::string_view::npos)
        return false;
    LONG points = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + dot, points);
    if (ec != std::errc() || end != text.data() + dot || points <= 0 || points > 1000)
        return false;
    std::string_view rest = text.substr(dot + 1);
    FontRequest r;
    // 12 points at 96 dpi is (12 * 64 * 96 + 36) / 72 = 1024, an em of 16 pels.
    r.em64 = FontRequest::em64FromPoints(points, dpi);
    // Trailing ".Bold" / ".Italic" attributes.
    for (;;) {
        size_t last = rest.rfind('.');
        if (last == std::string_view::npos)
            break;
        // Stripping stops at the first suffix that is neither attribute, so "10.System
        // Proportional" keeps its whole name.
        std::string attr = lower(rest.substr(last + 1));
        if (attr == "bold")
            r.bold = true;
        else if (attr == "italic")
            r.italic = true;
        else
            break;
        rest = rest.substr(0, last);
    }
    // "8..Bold" leaves nothing once "Bold" is stripped and is refused.
    if (rest.empty())
        return false;
    r.face = std::string(rest);
    out = r;
    return true;
}

Font::~Font()
{
    // Fonts live as long as the catalog, which is never torn down while
    // other threads may still draw.
}

// The sum of the cached advances of each byte, without kerning; control bytes never get an
// advance, so they add 0.
LONG Font::textWidth(const char* text, size_t n) const
{
    LONG w = 0;
    for (size_t i = 0; i < n; ++i)
        w += glyphs_[static_cast<unsigned char>(text[i])].advance;
    return w;
}

bool Font::renderCodePoint(char32_t ch, Glyph& out) const
{
    if (!face_)
        return false;
    // One mutex shared by every Font, since rendering goes through the face's single glyph slot.
    static std::mutex faceLock;  // a face is not safe for two threads at once
    std::lock_guard<std::mutex> lock(faceLock);
    return renderInto(static_cast<FT_Face>(face_), ch, out);
}

// The lock guards every field. libraryTried makes FreeType start at most once even when it fails,
// and fontconfigDone, set by the exit handler, keeps fontconfig from being started again after it
// has been finished.
struct FontCatalog::Impl {
    std::mutex lock;
    FT_Library library = nullptr;
    bool libraryTried = false;
    bool fontconfigReady = false;
    bool fontconfigDone = false;
    // (family, bold, italic) -> file and face index
    std::map<std::tuple<int, bool, bool>, std::pair<std::string, int>> files;
    // (file, index, em64, face name) -> font
    std::map<std::tuple<std::string, int, LONG, std::string, bool, bool>, FontRef> fonts;
    FontRef fallback;

    std::pair<std::string, int> locate(Family family, bool bold, bool italic);
    FontRef build(const std::string& file, int index, const FontRequest& request);
};

FontCatalog& FontCatalog::instance()
{
    static FontCatalog* catalog = new FontCatalog;  // never destroyed: see Font::~Font
    return *catalog;
}

FontCatalog::Impl* FontCatalog::impl()
{
    static Impl* state = new Impl;
    return state;
}

// 10 points at 96 dpi is (10 * 64 * 96 + 36) / 72 = 853, about 13 pels.
LONG FontCatalog::defaultEm64()
{
    return FontRequest::em64FromPoints(10);
}

// Called by find with the lock held. Results are cached per family and style, not per face name,
// so every sans name shares one lookup.
std::pair<std::string, int> FontCatalog::Impl::locate(Family family, bool bold, bool italic)
{
    auto key = std::make_tuple(static_cast<int>(family), bold, italic);
    auto it = files.find(key);
    if (it != files.end())
        return it->second;
    std::pair<std::string, int> found{"", 0};
    if (!fontconfigReady && !fontconfigDone) {
        fontconfigReady = FcInit() == FcTrue;
        // Fontconfig keeps its configuration where leak checkers cannot see
        // it; give it back at exit. Fonts already made stay usable.
        if (fontconfigReady)
            std::atexit([] {
                // The handler takes the same lock as find before finishing fontconfig.
                Impl& s = *FontCatalog::impl();
                std::lock_guard<std::mutex> lock(s.lock);
                if (s.fontconfigReady)
                    FcFini();
                s.fontconfigReady = false;
                s.fontconfigDone = true;
            });
    }
    if (fontconfigReady) {
        FcPattern* pat = FcPatternCreate();
        // Preferred names come before generic ones, then weight, slant and scalability; the
        // configured and default substitutions run before the match.
        for (const char* const* name = familyNames(family); *name; ++name)
            FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(*name));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        if (match) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                found = {reinterpret_cast<const char*>(file), index};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    // The fixed path is used without checking that it exists; when it cannot be opened, build
    // takes its no-face branch.
    if (found.first.empty()) {
        const char* file = kFallbackFiles[family == Family::Mono ? 1 : 0];
        found = {file, 0};
    }
    // A fallback result is cached too, so fontconfig is not asked again for this family and style.
    files[key] = found;
    return found;
}

FontRef FontCatalog::Impl::build(const std::string& file, int index, const FontRequest& request)
{
    std::shared_ptr<Font> font(new Font);
    font->faceName_ = request.face;
    font->em64_ = request.em64;
    font->bold_ = request.bold;
    font->italic_ = request.italic;

    FT_Face face = nullptr;
    // A character size of em64 at 72 dpi makes the em exactly em64 / 64 pels.
    if (library && !file.empty() && FT_New_Face(library, file.c_str(), index, &face) == 0 &&
        FT_Set_Char_Size(face, 0, request.em64, 72, 72) == 0) {
        const FT_Size_Metrics& m = face->size->metrics;
        font->face_ = face;
        font->file_ = file;
        font->faceIndex_ = index;
        font->familyName_ = face->family_name ? face->family_name : "";
        // Ascent and descent round up: an ascender of 760 (11.875 pels) gives 12.
        font->ascent_ = static_cast<int>((m.ascender + 63) >> 6);
        font->descent_ = static_cast<int>((-m.descender + 63) >> 6);
        font->lineGap_ = std::max(0, static_cast<int>((m.height + 32) >> 6) - font->ascent_ - font->descent_);
        font->fixedPitch_ = FT_IS_FIXED_WIDTH(face);
        if (face->units_per_EM) {
            // Font units are scaled to pels: at em64 1024 and 2048 units per em the scale is
            // 1/128, so an underline position of -130 becomes 1.
            double scale = request.em64 / 64.0 / face->units_per_EM;
            font->underlinePosition_ = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
            font->underlineThickness_ = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
        }
        for (int b = 0; b < 256; ++b) {
            // Control bytes have no picture.
            if (b < 0x20 || b == 0x7F)
                continue;
            // Each byte is rendered as its code page 850 character; control bytes keep empty
            // glyphs.
            renderInto(face, cp850::toUnicode(static_cast<unsigned char>(b)), font->glyphs_[b]);
        }
        const Glyph& x = font->glyphs_[static_cast<unsigned char>('x')];
        // The x-height is read from the top of the rendered 'x'.
        font->xHeight_ = x.top;
    } else {
        // A face opened but not sized is closed here before the estimates are made.
        if (face)
            FT_Done_Face(face);
        // No face at all: keep layouts sane with plausible metrics.
        int em = static_cast<int>((request.em64 + 32) >> 6);
        font->ascent_ = em * 4 / 5 + 1;
        font->descent_ = em / 5 + 1;
        font->xHeight_ = em / 2;
        for (int b = 0x20; b < 256; ++b)
            font->glyphs_[b].advance = std::max(1, em / 2);
    }
    // The average spans the 95 bytes 0x20 to 0x7E, so count is never zero.
    long total = 0;
    int count = 0;
    for (int b = 0x20; b < 0x7F; ++b) {
        total += font->glyphs_[b].advance;
        ++count;
    }
    font->averageWidth_ = static_cast<int>(total / count);
    for (const Glyph& g : font->glyphs_)
        font->maxAdvance_ = std::max(font->maxAdvance_, g.advance);
    return font;
}

// A size of zero or less takes the default, and sizes above 500 pels are capped. The lock is held
// through lookup and build, so each key gets one font.
FontRef FontCatalog::find(const FontRequest& request)
{
    Impl& s = *impl();
    FontRequest req = request;
    if (req.em64 <= 0)
        req.em64 = defaultEm64();
    req.em64 = std::min<LONG>(req.em64, 500 * 64);  // beyond any sensible text size
    std::lock_guard<std::mutex> lock(s.lock);
    if (!s.libraryTried) {
        s.libraryTried = true;
        // On failure library stays null, and build then makes only fonts with estimated metrics.
        if (FT_Init_FreeType(&s.library) != 0)
            s.library = nullptr;
    }
    auto [file, index] = s.locate(familyOf(req.face), req.bold, req.italic);
    auto key = std::make_tuple(file, index, req.em64, req.face, req.bold, req.italic);
    auto it = s.fonts.find(key);
    if (it != s.fonts.end())
        return it->second;
    FontRef font = s.build(file, index, req);
    s.fonts.emplace(key, font);
    return font;
}

// The default request is "System Proportional" at the default size, which falls in the sans
// family.
FontRef FontCatalog::defaultFont()
{
    return find(FontRequest{});
}

} // namespace plat
