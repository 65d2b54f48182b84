/*
 * Places the bar's child controls along it and paints its background and borders. addControl and
 * removeControl keep two parallel fixed arrays, controls_ and attributes_, of which count_ entries
 * are in use. Each attribute's low nibble is the distance before its control; other bits select
 * the frame. arrangeControls turns these into offsets from the bar's top-left corner and resizes
 * the bar across its length; the offsets take effect through mSetWindowPos, either at once or on
 * the next evSize. evPaint fills the background, then draws either an outer border or, for a state
 * line, the panels around fields.
 */
#include "framework/compound/OControlSpeedbar.h"

#include "framework/graphics/OBitmap.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/gpi.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Floor and ceiling of a / b for b > 0, also for negative a.
LONG floorDiv(LONG a, LONG b)
{
    // Rounds toward negative infinity, unlike C++ division: floorDiv(-5, 4) is -((5 + 3) / 4) =
    // -2, where -5 / 4 gives -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

LONG ceilDiv(LONG a, LONG b)
{
    // ceilDiv(5, 4) = -floorDiv(-5, 4) = 2, and ceilDiv(-5, 4) = -floorDiv(5, 4) = -1.
    return -floorDiv(-a, b);
}

// A line through the points, every end point included, in one colour.
void polyline(HPS hps, const OColor& color, std::initializer_list<POINTL> points)
{
    GpiSetColor(hps, static_cast<LONG>(color()));
    auto p = points.begin();
    // The first point is read without a check, so the list must not be empty. The pen moves there,
    // and a line joins each following point.
    POINTL start = *p;
    GpiMove(hps, &start);
    for (++p; p != points.end(); ++p) {
        POINTL next = *p;
        GpiLine(hps, &next);
    }
}

} // namespace

OControlSpeedbar::OControlSpeedbar(ULONG id, OWindow* parent, const OStyle& style)
    : OControlActionbar(id, parent, CLASS_SPEEDBAR), style_(style)
{
    handleEventsFor(this);
    setBackgroundColor(OColor::PALEGRAY);
    if (style_.contains(STYLE_STATELINE)) {
        // A state line gets wider units on screens wider than 800 pels (4 vertical and 6
        // horizontal, else 3 and 3). Other bars keep 2 and 2.
        const bool wide = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) > 800;
        unitV_ = wide ? 4 : 3;
        unitH_ = wide ? 6 : 3;
    }
}

OControlSpeedbar::~OControlSpeedbar()
{
    // Pairs with handleEventsFor in the constructor.
    stopHandlingEventsFor(this);
}

LONG OControlSpeedbar::addControl(OWindow* control, const OAttr& attr)
{
    // The arrays are fixed at MAX_CONTROLS and never grow.
    if (!control || count_ >= MAX_CONTROLS)
        return -1;
    control->setParent(*this);
    control->setOwner(*this);
    OAttr stored = attr;
    // A zero distance nibble means no distance was given. ATTR_DISTANCE1 stores 2, which
    // distance() reads as one unit.
    if ((stored & ATTR_DISTANCE)() == 0)
        stored |= ATTR_DISTANCE1;
    // Spin buttons are never framed by paintPanels.
    if (control->isClass(CLASS_SPINBUTTON))
        stored |= ATTR_NOBORDER;
    controls_[count_] = control;
    attributes_[count_] = stored;
    ++count_;
    return 0;
}

LONG OControlSpeedbar::addControl(OWindow* control)
{
    return addControl(control, ATTR_DISTANCE1);
}

ULONG OControlSpeedbar::removeControl(OWindow* control)
{
    OWindow** end = controls_ + count_;
    OWindow** found = std::find(controls_, end, control);
    // Only the count_ entries in use are searched; a null control gives 0.
    if (!control || found == end)
        return 0;
    const LONG i = static_cast<LONG>(found - controls_);
    // Later entries of both arrays move up one place, so the arrays stay parallel and packed, and
    // the freed last slot is cleared.
    std::copy(controls_ + i + 1, end, controls_ + i);
    std::copy(attributes_ + i + 1, attributes_ + count_, attributes_ + i);
    --count_;
    controls_[count_] = nullptr;
    attributes_[count_] = OAttr();
    return 1;
}

LONG OControlSpeedbar::distance(LONG i) const
{
    // ATTR_DISTANCE0 stores 1 and gives 0 units; ATTR_DISTANCE8 stores 9 and gives 8 units.
    // addControl never stores a zero nibble, which would give -1.
    return static_cast<LONG>((attributes_[i] & ATTR_DISTANCE)()) - 1;
}

void OControlSpeedbar::arrangeControls(ULONG apply)
{
    // First pass: each control's own size, the largest button width and height for the same-size
    // styles, and the largest size overall for the bar's cross dimension.
    OSize sizes[MAX_CONTROLS];
    bool buttons[MAX_CONTROLS] = {};
    LONG buttonWidth = 0, buttonHeight = 0, maxWidth = 0, maxHeight = 0;
    for (LONG i = 0; i < count_; ++i) {
        controls_[i]->querySize(sizes[i]);
        buttons[i] = controls_[i]->isClass(CLASS_BUTTON);
        if (buttons[i]) {
            buttonWidth = std::max(buttonWidth, sizes[i].cx);
            buttonHeight = std::max(buttonHeight, sizes[i].cy);
        }
        maxWidth = std::max(maxWidth, sizes[i].cx);
        maxHeight = std::max(maxHeight, sizes[i].cy);
    }

    // Each control hangs from the bar's top edge by q (q <= 0), p from its
    // left edge: the layout rule keeps it there when the bar is resized.
    const bool vertical = style_.contains(STYLE_VERTICAL);
    // Example for a row: with unitH 2 and controls 20 and 30 wide at distances 1 and 2, they start
    // at p = 2 and p = 2 + 20 + 2 * 2 = 26. A vertical bar keeps p at one unit and steps q down
    // instead.
    LONG p = vertical ? unitH_ : (count_ ? distance(0) * unitH_ : unitH_);
    LONG q = vertical ? (count_ ? -distance(0) * unitV_ : -unitV_) : -unitV_;
    for (LONG i = 0; i < count_; ++i) {
        OSize s = sizes[i];
        if (buttons[i] && style_.contains(STYLE_BUTTONSAMEWIDTH))
            s.cx = buttonWidth;
        if (buttons[i] && style_.contains(STYLE_BUTTONSAMEHEIGHT))
            s.cy = buttonHeight;
        LONG top = q;
        // Texts in a row are centred on the tallest control.
        if (!vertical && controls_[i]->isClass(CLASS_STATIC))
            top = -(unitV_ + (maxHeight - s.cy) / 2);
        controls_[i]->setPosParams(ORect(0, 0, s.cx, s.cy), ORect(p, top, p, top),
                                   WPOS_XLEFTADJUST | WPOS_XRIGHTPIXEL | WPOS_YTOPADJUST | WPOS_YBOTTOMPIXEL);
        // The space after control i is the distance stored with the next control; the last control
        // adds none.
        const LONG next = i + 1 < count_ ? distance(i + 1) : 0;
        if (vertical)
            q -= s.cy + next * unitV_;
        else
            p += s.cx + next * unitH_;
    }

    OSize bar;
    querySize(bar);
    // Only the cross dimension changes: the widest or tallest control plus one unit on each side.
    // The length stays, and a bar with no controls becomes 2 units across.
    if (vertical)
        setSize(OSize(maxWidth + 2 * unitH_, bar.cy));
    else
        setSize(OSize(bar.cx, maxHeight + 2 * unitV_));

    if (apply)
        for (LONG i = 0; i < count_; ++i)
            controls_[i]->mSetWindowPos();
}

void OControlSpeedbar::setBitmap(OBitmap* bitmap)
{
    // The bar keeps the pointer but not ownership; the invalidation repaints with it.
    bitmap_ = bitmap;
    invalidate();
}

ULONG OControlSpeedbar::evSize(OSize&, OSize&)
{
    for (LONG i = 0; i < count_; ++i)
        controls_[i]->mSetWindowPos();
    return 1;
}

ULONG OControlSpeedbar::evPaint()
{
    // The background is painted before any border choice, so a bar with STYLE_NOBORDER still gets
    // its colour or bitmap.
    OPaintPS ps(*this);
    OSize size;
    querySize(size);
    paintBackground(ps, ps.queryPaintRect());
    if (style_.contains(STYLE_NOBORDER))
        return 1;
    if (style_.contains(STYLE_STATELINE))
        paintPanels(ps.handle(), size.cx, size.cy);
    else
        paintOuterBorder(ps.handle(), size.cx, size.cy);
    return 1;
}

void OControlSpeedbar::paintBackground(OPresentationSpace& ps, const ORect& paint)
{
    OSize tile;
    if (bitmap_)
        bitmap_->querySize(tile);
    // A bitmap without pels cannot tile anything: the colour fills instead.
    if (!bitmap_ || tile.cx <= 0 || tile.cy <= 0) {
        RECTL r{paint.xLeft, paint.yBottom, paint.xRight, paint.yTop};
        WinFillRect(ps.handle(), &r, static_cast<LONG>(queryBackgroundColor()()));
        return;
    }
    const ORect whole(0, 0, tile.cx, tile.cy);
    // floorDiv and ceilDiv make the tiles cover the whole paint rectangle, also left of or below
    // 0. For x 10 to 50 with 16-pel tiles, i runs 0 to 3 and tiles start at 0, 16, 32 and 48. For
    // xLeft -5 the first tile starts at -16.
    for (LONG j = floorDiv(paint.yBottom, tile.cy); j < ceilDiv(paint.yTop, tile.cy); ++j)
        for (LONG i = floorDiv(paint.xLeft, tile.cx); i < ceilDiv(paint.xRight, tile.cx); ++i)
            ps.drawBitmap(*bitmap_, whole, OPoint(tile.cx * i, tile.cy * j));
}

void OControlSpeedbar::paintOuterBorder(HPS hps, LONG width, LONG height)
{
    // STYLE_TOPBORDER draws the bar raised, with white on the top and left; otherwise it is
    // sunken.
    const bool raised = style_.contains(STYLE_TOPBORDER);
    const OColor& upperLeft = raised ? OColor::WHITE : OColor::DARKGRAY;
    const OColor& lowerRight = raised ? OColor::DARKGRAY : OColor::WHITE;
    polyline(hps, upperLeft, {{0, 0}, {0, height - 1}, {width - 1, height - 1}});
    polyline(hps, lowerRight, {{width - 1, height - 1}, {width - 1, 0}, {0, 0}});
}

// Fields that are not push buttons sit in panels: a frame around each
// (unless it asks for none) and a raised panel around each run of them,
// closed at the next push button. The walk ends at the first control that
// reaches the right edge; after the last one a raised panel fills the rest.
void OControlSpeedbar::paintPanels(HPS hps, LONG width, LONG height)
{
    // half is half a unit rounded down and edgeOffset rounded up: unitH 3 gives 1 and 2, unitH 6
    // gives 3 and 3. Panel edges fall in the space between controls.
    const LONG half = unitH_ / 2;
    const LONG edgeOffset = (unitH_ + 1) / 2;
    bool inPanel = false;
    LONG x2 = 0;
    for (LONG i = 0; i < count_; ++i) {
        ORect r;
        controls_[i]->queryWindowRect(r);
        const LONG x1 = r.xLeft, y1 = r.yBottom, y2 = r.yTop;
        x2 = r.xRight;
        // A push button closes any open panel with a dark edge just left of the button.
        if (controls_[i]->isClass(CLASS_BUTTON)) {
            if (inPanel)
                polyline(hps, OColor::DARKGRAY, {{x1 - edgeOffset, 0}, {x1 - edgeOffset, height - 1}});
            inPanel = false;
        } else {
            if (!attributes_[i].contains(ATTR_NOBORDER)) {
                const bool raised = attributes_[i].contains(ATTR_TOPBORDER);
                // The field frame runs one pel outside the window rectangle, with the two colours
                // swapped for ATTR_TOPBORDER.
                polyline(hps, raised ? OColor::WHITE : OColor::DARKGRAY, {{x1 - 1, y1}, {x1 - 1, y2}, {x2, y2}});
                polyline(hps, raised ? OColor::DARKGRAY : OColor::WHITE, {{x2, y2}, {x2, y1 - 1}, {x1 - 1, y1 - 1}});
            }
            if (i == 0) {
                // The first field opens the panel at the bar's left edge, with top and bottom
                // reaching half a unit past the field.
                polyline(hps, OColor::WHITE, {{0, 0}, {0, height - 1}, {x2 + half, height - 1}});
                polyline(hps, OColor::DARKGRAY, {{x2 + half, 0}, {1, 0}});
            } else {
                // gap carries the top and bottom edges back across the distance before the field,
                // toward where the previous field's edges ended. With unitH 6 and distance 1, gap
                // is 3.
                const LONG gap = distance(i) * unitH_ - half;
                // A field right after a button opens a new panel with a white left edge.
                if (!inPanel)
                    polyline(hps, OColor::WHITE, {{x1 - edgeOffset, 0}, {x1 - edgeOffset, height - 1}});
                polyline(hps, OColor::WHITE, {{x1 - gap, height - 1}, {x2 + half, height - 1}});
                polyline(hps, OColor::DARKGRAY, {{x2 + half, 0}, {x1 - gap, 0}});
            }
            inPanel = true;
        }
        if (x2 >= width)
            break;
    }
    if (x2 >= width)
        return;
    // With no controls x2 stays 0, so the filling panel starts at the bar's left edge; otherwise
    // it starts half a unit after the last control.
    const LONG x = count_ ? x2 + half : x2;
    if (!inPanel)
        polyline(hps, OColor::WHITE, {{x, 0}, {x, height - 1}});
    // The filling panel is drawn only while room remains. Its bottom edge returns to the last
    // control's x2 + half, or to 1 on an empty bar.
    if (x < width) {
        polyline(hps, OColor::WHITE, {{x, height - 1}, {width - 1, height - 1}});
        polyline(hps, OColor::DARKGRAY, {{width - 1, height - 1}, {width - 1, 0}, {count_ ? x2 + half : x2 + 1, 0}});
    }
}
