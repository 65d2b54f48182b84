// The bitmap plane: a drawing plane that shows one picture, a device bitmap
// or raw bits in the format of an OBitmapInfo, optionally placed as a frame
// inside a larger plane. The user may draw one mark on a picture.
//
// The plane never owns what it shows: the caller keeps the bitmap, the bits
// and the palette alive while they are shown. The bits' format is copied.
#pragma once

#include "framework/core/OClientEventHandler.h"
#include "framework/graphics/OBitmap.h"
#include "framework/graphics/OBitmapInfo.h"
#include "framework/graphics/OPalette.h"
#include "framework/graphics/OPlane.h"

class OPlaneBmp : public OPlane {
public:
    OPlaneBmp(ULONG id, OWindow* parent);
    ~OPlaneBmp() override;

    // Copies the part of the picture that `source` names to `target`.
    void mDraw(OPaintPS& ps, ORect& target, ORect& source) override;

    // Each shows the picture (null empties the plane), sized to the picture
    // or, with a plane size and a position, as a frame inside the plane.
    void setBitmap(OBitmap* bitmap, const OAttr& attr);
    void setBitmap(OBitmap* bitmap, OPalette* palette, const OAttr& attr);
    void setBitmap(OBitmap* bitmap, OSize size, OPoint position, const OAttr& attr);
    void setBitmap(OBitmap* bitmap, OSize size, OPoint position, OPalette* palette, const OAttr& attr);
    void setBitmap(OBitmapInfo& info, char* bits, const OAttr& attr);
    void setBitmap(OBitmapInfo& info, char* bits, OSize size, OPoint position, const OAttr& attr);

    // Paints the whole client anew; 0.
    ULONG realizePalette();

    OBitmap* queryBitmap() const { return bitmap_; }
    char* queryBits() const { return bits_; }
    OBitmapInfo& queryBitmapInfo() { return info_; }

private:
    // Realises the client's palette when its frame becomes active.
    class Activation : public OClientEventHandler {
    public:
        explicit Activation(OPlaneBmp& plane) : plane_(plane) {}
        ULONG evActivate(ULONG active) override;

    private:
        OPlaneBmp& plane_;
    };

    void copyInfo(const OBitmapInfo& info);
    void selectPalette(OPalette* palette);
    // Sizes the plane to the picture, or frames it; or clears the plane.
    void place(OSize pictureSize, const OSize* size, OPoint position, const OAttr& attr);

    OBitmap* bitmap_ = nullptr;
    OBitmapInfo info_;
    char* bits_ = nullptr;
    ULONG paletteManager_ = 0;
    Activation activation_;
};
