/*
 * Turns forms given in hundredths of a millimetre into page geometry: the paper size in points,
 * and a hardcopy-caps record in whole millimetres whose clip edges lie inside the margins.
 * geometryOf builds on hardcopyInfo and pelsOf, so the printable area's origin and size come from
 * the same rounded millimetres a program reads from the record. A media name that ends in a size
 * gives a form of its own.
 */
#include "platform/print/forms.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat::print {

namespace {

// Whole millimetres from hundredths, rounded towards the inside of the form
// (margins up, far edges down).
LONG mmUp(LONG hundredths) { return static_cast<LONG>(std::ceil(hundredths / 100.0)); }
LONG mmDown(LONG hundredths) { return static_cast<LONG>(std::floor(hundredths / 100.0)); }
LONG mmNearest(LONG hundredths) { return static_cast<LONG>(std::lround(hundredths / 100.0)); }

} // namespace

std::vector<Form> fallbackForms()
{
    return {Form{"iso_a4_210x297mm", 21000, 29700, 0, 0, 0, 0}, Form{"na_letter_8.5x11in", 21590, 27940, 0, 0, 0, 0}};
}

bool formFromMediaName(const std::string& name, Form& out)
{
    // class_name_WxHunit: the size and its unit after the last underscore.
    const size_t cut = name.rfind('_');
    if (cut == std::string::npos || cut + 1 >= name.size())
        return false;
    const std::string size = name.substr(cut + 1);
    double w = 0, h = 0;
    char unit[3] = "";
    int used = 0;
    // The size must be the whole text. For "148x210mm", sscanf reads 148, 210 and "mm", and %n
    // gives 9. For "148x210mmx", the tail is left over and the name is refused.
    if (std::sscanf(size.c_str(), "%lfx%lf%2[a-z]%n", &w, &h, unit, &used) != 3 ||
        static_cast<size_t>(used) != size.size() || w <= 0 || h <= 0 || w > 10000 || h > 10000)
        return false;
    double toHundredths = 0;
    // For inches, "8.5x11in" gives 8.5 * 2540 = 21590 by 11 * 2540 = 27940 hundredths.
    if (std::strcmp(unit, "mm") == 0)
        toHundredths = 100;
    else if (std::strcmp(unit, "in") == 0)
        toHundredths = 2540;
    else
        return false;
    out = Form{name, static_cast<LONG>(std::lround(w * toHundredths)), static_cast<LONG>(std::lround(h * toHundredths)),
               0, 0, 0, 0};
    return true;
}

Form turned(const Form& f)
{
    return Form{f.name, f.length, f.width, f.top, f.left, f.bottom, f.right};
}

LONG pelsOf(LONG millimetres, LONG dpi)
{
    return static_cast<LONG>(millimetres / 25.4 * dpi);
}

HCINFO hardcopyInfo(const Form& form, LONG dpiX, LONG dpiY)
{
    HCINFO info{};
    if (form.name.size() < sizeof info.szFormname)
        std::memcpy(info.szFormname, form.name.c_str(), form.name.size() + 1);
    info.cx = mmNearest(form.width);
    info.cy = mmNearest(form.length);
    info.xLeftClip = mmUp(form.left);
    info.yBottomClip = mmUp(form.bottom);
    info.xRightClip = mmDown(form.width - form.right);
    info.yTopClip = mmDown(form.length - form.top);
    // Margins wider than the form would put the far edge below the near one; clamping keeps the
    // pel counts at zero or more.
    if (info.xRightClip < info.xLeftClip)
        info.xRightClip = info.xLeftClip;
    if (info.yTopClip < info.yBottomClip)
        info.yTopClip = info.yBottomClip;
    // Both edges are truncated before subtracting. A4 with 4.23 mm margins at 300 dpi clips to
    // 5..205 mm, which is 59..2421 pels, so xPels is 2362.
    info.xPels = pelsOf(info.xRightClip, dpiX) - pelsOf(info.xLeftClip, dpiX);
    info.yPels = pelsOf(info.yTopClip, dpiY) - pelsOf(info.yBottomClip, dpiY);
    info.flAttributes = HCAPS_SELECTABLE;
    return info;
}

Geometry geometryOf(const Form& form, LONG dpiX, LONG dpiY)
{
    Geometry g;
    g.dpiX = dpiX;
    g.dpiY = dpiY;
    g.pageWidth = form.width / 2540.0 * 72.0;
    g.pageHeight = form.length / 2540.0 * 72.0;
    g.info = hardcopyInfo(form, dpiX, dpiY);
    g.origin = POINTL{pelsOf(g.info.xLeftClip, dpiX), pelsOf(g.info.yBottomClip, dpiY)};
    g.pels = SIZEL{g.info.xPels, g.info.yPels};
    return g;
}

} // namespace plat::print
