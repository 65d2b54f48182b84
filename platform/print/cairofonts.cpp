/*
 * Gives cairo a font face for a Font by opening the Font's own file and face index through a
 * FreeType library of its own, once for each (file, index) pair. Each CairoFace holds a glyph
 * index for every byte from 0x20 to 0xFF except 0x7F, found through the byte's Unicode value in
 * code page 850. All other bytes stay at 0. Faces live in one mutex-guarded, process-wide map and
 * are never erased. A pair that could not be opened is stored as null, so later calls return null
 * without trying again.
 */
#include "platform/print/cairofonts.h"

#include "platform/graphics/font.h"
#include "platform/kernel/codepage.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace plat::print {

namespace {

// Faces of their own, apart from the rasterizer's: cairo sets sizes and
// transforms on the faces it is given.
struct Cache {
    std::mutex lock;
    FT_Library library = nullptr;
    bool tried = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<CairoFace>> faces;
};

Cache& cache()
{
    static Cache* c = new Cache;  // kept for the process: pages may still be drawn at exit
    return *c;
}

const cairo_user_data_key_t kFaceKey{};

} // namespace

const CairoFace* cairoFaceOf(const Font& font)
{
    if (!font.hasFace() || font.file().empty())
        return nullptr;
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.lock);
    auto key = std::make_pair(font.file(), font.faceIndex());
    auto it = c.faces.find(key);
    if (it != c.faces.end())
        return it->second.get();
    // FreeType is set up only once. After a failure the library stays null, and every new pair is
    // cached as null.
    if (!c.tried) {
        c.tried = true;
        if (FT_Init_FreeType(&c.library) != 0)
            c.library = nullptr;
    }
    std::unique_ptr<CairoFace> made;
    FT_Face face = nullptr;
    if (c.library && FT_New_Face(c.library, font.file().c_str(), font.faceIndex(), &face) == 0) {
        made = std::make_unique<CairoFace>();
        for (int b = 0x20; b < 256; ++b)
            if (b != 0x7F)
                made->glyphs[b] = FT_Get_Char_Index(face, cp850::toUnicode(static_cast<unsigned char>(b)));
        made->face = cairo_ft_font_face_create_for_ft_face(face, 0);
        // The FreeType face goes with cairo's.
        if (cairo_font_face_set_user_data(made->face, &kFaceKey, face,
                                          [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
            CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(made->face);
            FT_Done_Face(face);
            made.reset();
        }
    }
    const CairoFace* result = made.get();
    c.faces.emplace(key, std::move(made));
    return result;
}

} // namespace plat::print
