/*
 * Builds a separate bitmap with the size, format, colour count and pels of an existing one;
 * lookup, copy and registration of the new handle all happen under the graphics lock.
 */
#include "platform/graphics/bitmapcopy.h"

#include "platform/graphics/graphicsstate.h"

namespace plat {

HBITMAP copyBitmap(HBITMAP source)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = lockGraphics();
    Bitmap* bm = st.bitmaps.find(source);
    if (!bm)
        return 0;
    const Surface& pels = bm->surface();
    auto copy = std::make_unique<Bitmap>(pels.width(), pels.height(), bm->bitCount(), bm->planes());
    copy->surface() = pels;
    copy->setColorsUsed(bm->colorsUsed());
    return st.bitmaps.add(std::move(copy));
}

} // namespace plat
