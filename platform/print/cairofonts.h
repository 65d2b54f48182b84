// The faces of our fonts for cairo: the same font files through FreeType
// (cairo-ft), so that text on a page is the outlines our layout measured.
#pragma once

#include <cairo.h>
#include <cstdint>

namespace plat {
class Font;
}

namespace plat::print {

struct CairoFace {
    cairo_font_face_t* face = nullptr;  // owned by the cache
    uint32_t glyphs[256] = {};          // glyph index of each code-page byte, 0: none
};

// The face of the font's file, made on first use and kept; null for a font
// without a face.
const CairoFace* cairoFaceOf(const Font& font);

} // namespace plat::print
