// Fonts: faces found through fontconfig, rendered by FreeType with
// anti-aliasing. A Font is one face at one size with the glyphs of all 256
// code-page bytes rendered when it is made; after that it never changes, so
// any thread may draw with it without a lock.
#pragma once

#include "platform/api/base.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Glyph {
    int left = 0;     // from the pen to the first column of the bitmap
    int top = 0;      // from the baseline up to the top row (rows above it: top > 0)
    int width = 0;
    int rows = 0;
    int advance = 0;  // whole pels
    std::vector<uint8_t> alpha;  // rows * width coverage bytes, top row first
};

struct FontRequest {
    std::string face = "System Proportional";  // the name the program asked for
    LONG em64 = 0;       // em size in 1/64 pel; 0: the default size
    bool bold = false;
    bool italic = false;

    // At `dpi` dots per inch: 96 on the screen, the resolution on a printer.
    static LONG em64FromPoints(LONG points, LONG dpi = 96) { return (points * 64 * dpi + 36) / 72; }
};

// "8.Helv", "10.System Proportional", "12.Courier.Bold": point size, a full
// stop and the face name, optionally followed by ".Bold" and/or ".Italic".
// False for anything else. The size is taken at `dpi` dots per inch.
bool parseFontNameSize(std::string_view text, FontRequest& out, LONG dpi = 96);

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& glyph(unsigned char byte) const { return glyphs_[byte]; }
    LONG textWidth(const char* text, size_t n) const;

    const std::string& faceName() const { return faceName_; }      // as requested
    const std::string& familyName() const { return familyName_; }  // of the face found
    const std::string& file() const { return file_; }              // empty without a face
    int faceIndex() const { return faceIndex_; }                   // of the face in its file
    LONG em64() const { return em64_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int lineGap() const { return lineGap_; }  // external leading
    int averageWidth() const { return averageWidth_; }
    int maxAdvance() const { return maxAdvance_; }
    int xHeight() const { return xHeight_; }
    int underlinePosition() const { return underlinePosition_; }  // pels below the baseline, >= 1
    int underlineThickness() const { return underlineThickness_; }
    bool fixedPitch() const { return fixedPitch_; }
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    bool hasFace() const { return face_ != nullptr; }

    // The glyph of any Unicode character, rendered like the cached ones.
    bool renderCodePoint(char32_t ch, Glyph& out) const;

private:
    friend class FontCatalog;
    Font() = default;

    std::string faceName_;
    std::string familyName_;
    std::string file_;
    int faceIndex_ = 0;
    LONG em64_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
    int averageWidth_ = 0;
    int maxAdvance_ = 0;
    int xHeight_ = 0;
    int underlinePosition_ = 1;
    int underlineThickness_ = 1;
    bool fixedPitch_ = false;
    bool bold_ = false;
    bool italic_ = false;
    void* face_ = nullptr;  // FT_Face, kept for renderCodePoint
    Glyph glyphs_[256];
};

using FontRef = std::shared_ptr<const Font>;

// The fonts of the process. Fonts are made on first use and kept.
class FontCatalog {
public:
    static FontCatalog& instance();
    // Never null: without any usable face the font has metrics but no glyphs.
    FontRef find(const FontRequest& request);
    FontRef defaultFont();
    static LONG defaultEm64();

private:
    FontCatalog() = default;
    struct Impl;
    static Impl* impl();
};

} // namespace plat
