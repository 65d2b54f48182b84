// The spin button control "#32": a numeric range or an array of strings
// shown one value at a time, arrows with autorepeat, masters and servants,
// and a small editable field.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/ctlwindow.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace look = plat::look;

using plat::controls::kStateWord;
using plat::controls::kWindowData;

// Between spin buttons: a master has the servant it spins take one step
// (mp1 +1 or -1, mp2 the steps) or report the end of spinning, and asks a
// window for its master.
constexpr ULONG kSpbArrowStep = 0x0215;
constexpr ULONG kSpbArrowEnd = 0x0216;
// Answered with this window's master handle, or 0 when none has been set; arrowTarget uses the
// answer to decide whether the focused spin button belongs to a given master.
constexpr ULONG kSpbQueryMaster = 0x0217;

// Id of the autorepeat timer; WM_TIMER with any other id goes to the default procedure.
constexpr ULONG kRepeatTimer = 1;
// A held arrow steps once at the press, again after 400 ms, then every 60 ms, because each tick
// restarts the timer with kRepeatMs.
constexpr ULONG kFirstDelayMs = 400;
constexpr ULONG kRepeatMs = 60;
constexpr ULONG kFastSpinAfter = 10;  // steps before a fast spin speeds up

// Width of the arrow column on a master; partsOf never lets it exceed the field, so a narrow
// window gives the arrows its whole width.
constexpr LONG kArrowWidth = 16;
constexpr LONG kTextMargin = 2;
constexpr USHORT kDefaultTextLimit = 255;

// Per-window state, allocated at WM_CREATE, stored at kStateWord and deleted at WM_DESTROY; value
// and text are kept apart so typed text can be invalid without losing the last good value.
struct Spin {
    bool arrayMode = false;
    std::vector<std::string> entries;  // our own copies
    // Used only in numeric mode; array mode works on the range 0 to entries.size() - 1 instead.
    LONG lower = 0, upper = 100;
    LONG value = 0;                    // the number, or the index of the entry
    std::string text;                  // what the field shows
    bool edited = false;               // typed since the value was last shown
    // Index into text from 0 to text.size(), the position before which typed characters are
    // inserted.
    size_t caret = 0;
    bool allSelected = false;          // typing replaces the whole text
    USHORT textLimit = kDefaultTextLimit;
    // Set by SPBM_SETMASTER; 0 means none, and it is only ever reported back through
    // kSpbQueryMaster.
    HWND master = 0;
    bool focus = false;
    int held = 0;                      // the arrow held down: +1 up, -1 down
    HWND heldTarget = 0;               // the field that arrow spins
    // Steps sent since the arrow went down; stepTarget reads it to speed up SPBS_FASTSPIN.
    ULONG heldSteps = 0;
};

// Null before WM_CREATE has stored the state and after WM_DESTROY has cleared it.
Spin* stateOf(HWND hwnd)
{
    return plat::controls::stateOf<Spin>(hwnd);
}

ULONG styleOf(HWND hwnd)
{
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}

void notify(HWND hwnd, USHORT code)
{
    // The owner gets WM_CONTROL with the control id in the low word and the code in the high word
    // of mp1, and this window in mp2.
    WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL,
               MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMHWND(hwnd));
}

// ---------------------------------------------------------------------------
// Values and text.

std::string formatValue(const Spin& s)
{
    // An index outside the entries, as with an empty array, shows as an empty string.
    if (s.arrayMode)
        return s.value >= 0 && s.value < static_cast<LONG>(s.entries.size()) ? s.entries[s.value] : std::string();
    char buf[16];
    // 16 bytes hold any 32-bit value with its sign and terminator.
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(s.value));
    return buf;
}

// The value a text stands for: a whole number inside the limits, or one of
// the entries (its index).
bool parseValue(const Spin& s, const std::string& text, LONG* out)
{
    if (s.arrayMode) {
        // Exact, case-sensitive match; with duplicate entries the first one's index is taken.
        auto at = std::find(s.entries.begin(), s.entries.end(), text);
        if (at == s.entries.end())
            return false;
        *out = static_cast<LONG>(at - s.entries.begin());
        return true;
    }
    // Spaces are allowed before and after the number: with limits 0..100, " 42 " gives 42, while
    // "4x", "", "   " and "101" all fail.
    const char* p = text.c_str();
    while (*p == ' ')
        ++p;
    if (!*p)
        return false;
    char* end = nullptr;
    errno = 0;
    // Read as long long so a number beyond LONG fails the limit check instead of wrapping; errno
    // catches numbers beyond long long.
    long long v = std::strtoll(p, &end, 10);
    while (*end == ' ')
        ++end;
    if (errno || *end || end == p || v < s.lower || v > s.upper)
        return false;
    *out = static_cast<LONG>(v);
    return true;
}

// Shows `text` (typed, or a value); SPBN_CHANGE when it differs from what
// was shown. A new value is shown selected, so that typing replaces it.
void showText(HWND hwnd, Spin& s, std::string text, bool edited)
{
    // edited is updated even when the text is the same, so showing an unchanged value still marks
    // the field as not typed into.
    s.edited = edited;
    // Same text: no repaint, no SPBN_CHANGE, and the caret is left where it was.
    if (text == s.text)
        return;
    // A typed text keeps the caret, clamped to the new length; a shown value puts it at the end.
    s.caret = edited ? std::min(s.caret, text.size()) : text.size();
    if (!edited)
        s.allSelected = s.focus;
    s.text = std::move(text);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, SPBN_CHANGE);
}

void showValue(HWND hwnd, Spin& s)
{
    showText(hwnd, s, formatValue(s), false);
}

// A valid typed text becomes the value before anything else happens to it.
void takeTypedText(Spin& s)
{
    // Invalid typed text is dropped here: the old value stays and edited is cleared, so the next
    // showValue replaces the text.
    LONG v;
    if (s.edited && parseValue(s, s.text, &v))
        s.value = v;
    s.edited = false;
}

LONG count(const Spin& s)
{
    // 0 in numeric mode, so callers only use it in array mode.
    return s.arrayMode ? static_cast<LONG>(s.entries.size()) : 0;
}

// Moves the value by `steps`, wrapping round at both ends.
void spin(HWND hwnd, Spin& s, LONG steps)
{
    // Typed text is taken first, so spinning continues from a valid number the user entered.
    takeTypedText(s);
    long long first = s.arrayMode ? 0 : s.lower;
    long long last = s.arrayMode ? count(s) - 1 : s.upper;
    // Only an empty array gets here (last -1, first 0): nothing changes and no notification is
    // sent.
    if (last < first)
        return;
    // A value left outside by SPBM_OVERRIDESETLIMITS starts from the nearer end.
    s.value = static_cast<LONG>(std::clamp<long long>(s.value, first, last));
    long long span = last - first + 1;
    // The double modulo keeps the offset non-negative, because % in C++ can be negative. With
    // limits 1..5 and value 5, steps +2 give ((4+2)%5+5)%5 = 1, so value 2; value 1 with steps -1
    // gives ((0-1)%5+5)%5 = 4, so value 5. long long keeps span and sum from overflowing on the
    // full LONG range.
    long long offset = ((static_cast<long long>(s.value) - first + steps) % span + span) % span;
    s.value = static_cast<LONG>(first + offset);
    showValue(hwnd, s);
}

// Jumps to the last or first value (Page Up or Page Down); an empty array is left unchanged.
void goTo(HWND hwnd, Spin& s, bool last)
{
    takeTypedText(s);
    if (s.arrayMode) {
        if (s.entries.empty())
            return;
        s.value = last ? count(s) - 1 : 0;
    } else {
        s.value = last ? s.upper : s.lower;
    }
    showValue(hwnd, s);
}

// One step by an arrow, with its notification first.
void arrowStep(HWND hwnd, Spin& s, int direction, LONG steps = 1)
{
    // The arrow notification goes out before the SPBN_CHANGE that spin may send.
    notify(hwnd, direction > 0 ? SPBN_UPARROW : SPBN_DOWNARROW);
    spin(hwnd, s, direction * steps);
}

// The low word of mp2 is the buffer size (0 means mp1 points to a LONG), and the high word says
// whether the field is updated. The result is TRUE when the typed text, if any, is valid.
MRESULT queryValue(HWND hwnd, Spin& s, MPARAM mp1, MPARAM mp2)
{
    const USHORT size = SHORT1FROMMP(mp2);
    const USHORT how = SHORT2FROMMP(mp2);
    if (!mp1)
        return MRFROMLONG(FALSE);
    LONG typed = s.value;
    // With nothing typed the text is the value, so it counts as valid.
    const bool valid = !s.edited || parseValue(s, s.text, &typed);
    // SPBQ_DONOTUPDATE never touches the field; otherwise valid typed text becomes the value, and
    // SPBQ_ALWAYSUPDATE also puts back the last value over invalid text.
    if (how != SPBQ_DONOTUPDATE && s.edited) {
        if (valid) {
            s.value = typed;
            showValue(hwnd, s);
        } else if (how == SPBQ_ALWAYSUPDATE) {
            showValue(hwnd, s);
        }
    }
    if (size == 0) {
        *static_cast<LONG*>(PVOIDFROMMP(mp1)) = valid ? typed : s.value;
    } else {
        char* out = static_cast<char*>(PVOIDFROMMP(mp1));
        // size - 1 leaves room for the terminator: size 4 and text "12345" give "123". The text is
        // copied after any update above.
        size_t n = std::min<size_t>(s.text.size(), size - 1u);
        std::memcpy(out, s.text.data(), n);
        out[n] = '\0';
    }
    return MRFROMLONG(valid ? TRUE : FALSE);
}

MRESULT setArray(HWND hwnd, Spin& s, MPARAM mp1, MPARAM mp2)
{
    // mp2's low word is the count and mp1 the array of strings; a count of 0 makes an empty array,
    // shown as an empty field.
    const USHORT n = SHORT1FROMMP(mp2);
    const PCSZ* strings = static_cast<const PCSZ*>(PVOIDFROMMP(mp1));
    if (n > 0 && !strings)
        return MRFROMLONG(FALSE);
    // Copies: the caller's array may be gone by the time we spin.
    std::vector<std::string> copies;
    copies.reserve(n);
    for (USHORT i = 0; i < n; ++i)
        copies.emplace_back(strings[i] ? strings[i] : "");
    s.arrayMode = true;
    s.entries = std::move(copies);
    // A new array always starts at its first entry.
    s.value = 0;
    showValue(hwnd, s);
    return MRFROMLONG(TRUE);
}

MRESULT setLimits(HWND hwnd, Spin& s, MPARAM mp1, MPARAM mp2, bool keepValue)
{
    // mp1 carries the upper limit and mp2 the lower; equal limits are accepted.
    const LONG upper = static_cast<LONG>(LONGFROMMP(mp1));
    const LONG lower = static_cast<LONG>(LONGFROMMP(mp2));
    if (lower > upper)
        return MRFROMLONG(FALSE);
    const bool wasArray = s.arrayMode;
    s.arrayMode = false;
    s.entries.clear();
    s.lower = lower;
    s.upper = upper;
    // SPBM_OVERRIDESETLIMITS on a numeric control keeps both value and text even if they now fall
    // outside; spin later starts from the nearer end.
    if (keepValue && !wasArray)
        return MRFROMLONG(TRUE);
    takeTypedText(s);
    // The value is clamped to the new limits (150 with limits 0..100 becomes 100); coming from
    // array mode it starts at the lower limit.
    s.value = std::clamp(wasArray ? lower : s.value, lower, upper);
    showValue(hwnd, s);
    return MRFROMLONG(TRUE);
}

// ---------------------------------------------------------------------------
// Geometry and painting.

struct Parts {
    RECTL field;  // the text area
    RECTL up;     // the arrows (empty without)
    RECTL down;
};

// Without SPBS_NOBORDER the area shrinks by 1 pel on each side. A master puts the arrows on the
// right, halved, with up on top. For a 100x20 window: r is 1..99 by 1..19, left 83, mid 10, up
// 83..99 by 10..19, down 83..99 by 1..10, field 1..83. Without SPBS_MASTER the arrows stay
// zero-sized.
Parts partsOf(HWND hwnd)
{
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    const ULONG style = styleOf(hwnd);
    if (!(style & SPBS_NOBORDER))
        r = RECTL{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
    Parts p{r, {}, {}};
    if (style & SPBS_MASTER) {
        LONG left = std::max(r.xLeft, r.xRight - kArrowWidth);
        LONG mid = (r.yBottom + r.yTop) / 2;
        p.up = RECTL{left, mid, r.xRight, r.yTop};
        p.down = RECTL{left, r.yBottom, r.xRight, mid};
        p.field.xRight = left;
    }
    return p;
}

ULONG justification(HWND hwnd)
{
    // Masking with SPBS_JUSTCENTER keeps the justification bits; anything that is neither right
    // nor centre draws left.
    switch (styleOf(hwnd) & SPBS_JUSTCENTER) {
    case SPBS_JUSTRIGHT:
        return DT_RIGHT;
    case SPBS_JUSTCENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

LONG textWidth(HPS hps, const std::string& text, size_t n)
{
    if (n == 0)
        return 0;
    // A large rectangle keeps the measured extent from being clipped; only the first n characters
    // are measured.
    RECTL r{0, 0, 0x7FFF, 0x7FFF};
    WinDrawText(hps, static_cast<LONG>(n), text.data(), &r, 0, 0, DT_QUERYEXTENT);
    return r.xRight - r.xLeft;
}

// Where the text starts in the field, by its justification.
LONG textLeft(HWND hwnd, HPS hps, const Spin& s, const RECTL& field)
{
    // Field 1..83 gives a text area 3..81 (78 wide); a 20-wide text starts at 61 when
    // right-aligned and at 3 + 29 = 32 when centred. A text wider than the field starts left of
    // the area, and paint clips it.
    const LONG width = textWidth(hps, s.text, s.text.size());
    const RECTL t{field.xLeft + kTextMargin, field.yBottom, field.xRight - kTextMargin, field.yTop};
    switch (justification(hwnd)) {
    case DT_RIGHT:
        return t.xRight - width;
    case DT_CENTER:
        return t.xLeft + (t.xRight - t.xLeft - width) / 2;
    default:
        return t.xLeft;
    }
}

void paintArrow(HPS hps, const RECTL& r, bool up, bool pressed)
{
    look::fillRect(hps, r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
    // A held arrow is drawn with a sunken frame, otherwise raised.
    RECTL inner = look::drawFrame(hps, r, !pressed, 1);
    look::drawArrow(hps, RECTL{inner.xLeft + 3, inner.yBottom + 1, inner.xRight - 3, inner.yTop - 1},
                    up ? look::Arrow::Up : look::Arrow::Down,
                    WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0));
}

void paint(HWND hwnd, Spin& s)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    look::prepareSpace(hwnd, hps);
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    const Parts p = partsOf(hwnd);
    const ULONG style = styleOf(hwnd);
    const LONG back = look::backgroundColor(hwnd, SYSCLR_ENTRYFIELD);
    const LONG fore = look::foregroundColor(hwnd, SYSCLR_WINDOWTEXT);
    look::fillRect(hps, p.field, back);
    if (!(style & SPBS_NOBORDER))
        look::drawFrame(hps, all, false, 1);

    RECTL t{p.field.xLeft + kTextMargin, p.field.yBottom, p.field.xRight - kTextMargin, p.field.yTop};
    const LONG left = textLeft(hwnd, hps, s, p.field);
    // The highlight shows only with the focus, the whole text selected and something to select.
    const bool selected = s.focus && s.allSelected && !s.text.empty();
    if (selected) {
        const LONG w = textWidth(hps, s.text, s.text.size());
        // The highlight covers the text clipped to the text area, 2 pels in from top and bottom.
        RECTL sel{std::max(left, t.xLeft), t.yBottom + 2, std::min(left + w, t.xRight), t.yTop - 2};
        look::fillRect(hps, sel, look::controlColor(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX,
                                                    SYSCLR_HILITEBACKGROUND));
    }
    RECTL line{left, t.yBottom, t.xRight, t.yTop};
    const LONG textColor = selected ? look::controlColor(hwnd, PP_HILITEFOREGROUNDCOLOR,
                                                         PP_HILITEFOREGROUNDCOLORINDEX, SYSCLR_HILITEFOREGROUND)
                                    : fore;
    // Clipped to the field, whatever the justification asked for.
    if (line.xLeft < t.xLeft)
        line.xLeft = t.xLeft;
    // DT_LEFT because left already holds the justified start.
    WinDrawText(hps, static_cast<LONG>(s.text.size()), s.text.c_str(), &line, textColor, back, DT_VCENTER | DT_LEFT);
    // With the focus and no selection, a read-only control gets a focus rectangle, an editable one
    // a 1-pel caret kept inside the text area.
    if (s.focus && !selected) {
        if (style & SPBS_READONLY) {
            look::drawFocusRect(hps, RECTL{t.xLeft - 1, t.yBottom + 1, t.xRight + 1, t.yTop - 1});
        } else {
            const LONG x = std::min(left + textWidth(hps, s.text, s.caret), t.xRight - 1);
            look::fillRect(hps, RECTL{x, t.yBottom + 3, x + 1, t.yTop - 3}, fore);
        }
    }
    if (style & SPBS_MASTER) {
        paintArrow(hps, p.up, true, s.held > 0);
        paintArrow(hps, p.down, false, s.held < 0);
    }
    WinEndPaint(hps);
}

// ---------------------------------------------------------------------------
// Mouse and keyboard.

// The field a master's arrows spin: the servant that has the focus, else
// the master itself.
HWND arrowTarget(HWND hwnd)
{
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    // Only another "#32" window whose master is this one counts; a focused window of any other
    // class gets the steps itself.
    if (focus && focus != hwnd && plat::ctl::isClass(focus, "#32") &&
        HWNDFROMMP(WinSendMsg(focus, kSpbQueryMaster, nullptr, nullptr)) == hwnd)
        return focus;
    return hwnd;
}

void stepTarget(HWND hwnd, Spin& s)
{
    LONG steps = 1;
    // With SPBS_FASTSPIN, steps 0..9 move 1, steps 10..19 move 2 ((0)/10+1 = 1), steps 20..29 move
    // 4, and so on; the shift stops at 8, so from step 80 on each tick moves 256.
    if ((styleOf(hwnd) & SPBS_FASTSPIN) && s.heldSteps >= kFastSpinAfter)
        steps = 1L << std::min<ULONG>((s.heldSteps - kFastSpinAfter) / kFastSpinAfter + 1, 8);
    ++s.heldSteps;
    // The direction travels as a ULONG; the receiver casts it back to LONG and looks only at its
    // sign.
    WinSendMsg(s.heldTarget, kSpbArrowStep, MPFROMLONG(static_cast<ULONG>(s.held)), MPFROMLONG(steps));
}

void releaseArrow(HWND hwnd, Spin& s)
{
    // Nothing held: a button-up over the field sends no end of spinning.
    if (!s.held)
        return;
    // held is cleared before the repaint so the arrow is drawn raised again.
    s.held = 0;
    WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    // The target, master or servant, answers with SPBN_ENDSPIN to its own owner.
    WinSendMsg(s.heldTarget, kSpbArrowEnd, nullptr, nullptr);
}

void buttonDown(HWND hwnd, Spin& s, POINTL pt)
{
    const Parts p = partsOf(hwnd);
    const bool onArrow = plat::ctl::contains(p.up, pt) || plat::ctl::contains(p.down, pt);
    if (onArrow) {
        // A servant of ours keeps the focus: the arrows are its arrows.
        s.heldTarget = arrowTarget(hwnd);
        // The focus moves to the master only when it spins itself, so a servant being spun keeps
        // the focus.
        if (s.heldTarget == hwnd)
            WinSetFocus(HWND_DESKTOP, hwnd);
        s.held = plat::ctl::contains(p.up, pt) ? 1 : -1;
        s.heldSteps = 0;
        // Capture makes the button-up come here even when it happens outside the window, so the
        // repeat always stops.
        WinSetCapture(HWND_DESKTOP, hwnd);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        // The first step happens at the press; the timer brings the rest.
        stepTarget(hwnd, s);
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kFirstDelayMs);
        return;
    }
    WinSetFocus(HWND_DESKTOP, hwnd);
    // Clicks on the border, or anywhere in a read-only field, only take the focus.
    if (!plat::ctl::contains(p.field, pt) || (styleOf(hwnd) & SPBS_READONLY))
        return;
    // The caret goes to the character boundary nearest the click.
    HPS hps = WinGetPS(hwnd);
    if (!hps)
        return;
    look::prepareSpace(hwnd, hps);
    const LONG left = textLeft(hwnd, hps, s, p.field);
    size_t best = 0;
    // Every boundary from 0 to text.size() is measured; the strict < keeps the leftmost of equally
    // near boundaries.
    for (size_t i = 0; i <= s.text.size(); ++i)
        if (std::abs(left + textWidth(hps, s.text, i) - pt.x) < std::abs(left + textWidth(hps, s.text, best) - pt.x))
            best = i;
    WinReleasePS(hps);
    s.caret = best;
    s.allSelected = false;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Typing into the field.
bool editKey(HWND hwnd, Spin& s, USHORT fl, USHORT ch, USHORT vk)
{
    const ULONG style = styleOf(hwnd);
    // Edits work on a copy that showText commits; the result says whether the key was used.
    std::string text = s.text;
    size_t caret = s.caret;
    if (fl & KC_VIRTUALKEY) {
        switch (vk) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
            caret = vk == VK_HOME ? 0
                    : vk == VK_END ? text.size()
                    : vk == VK_LEFT ? (s.allSelected ? 0 : caret - (caret > 0))
                                    : (s.allSelected ? text.size() : std::min(caret + 1, text.size()));
            s.caret = caret;
            s.allSelected = false;
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return true;
        case VK_BACKSPACE:
        case VK_DELETE:
            // A read-only field consumes editing keys without changing anything.
            if (style & SPBS_READONLY)
                return true;
            // With everything selected either key clears the whole text.
            if (s.allSelected) {
                text.clear();
                caret = 0;
            } else if (vk == VK_BACKSPACE && caret > 0) {
                text.erase(--caret, 1);
            } else if (vk == VK_DELETE && caret < text.size()) {
                text.erase(caret, 1);
            }
            s.allSelected = false;
            s.caret = caret;
            showText(hwnd, s, text, true);
            return true;
        default:
            break;
        }
    }
    // Only printable characters from 0x20 to 0xFF except 0x7F are typed; Ctrl and Alt combinations
    // go to the default procedure.
    if (!(fl & KC_CHAR) || (fl & (KC_CTRL | KC_ALT)) || ch < 0x20 || ch > 0xFF || ch == 0x7F)
        return false;
    if (style & SPBS_READONLY)
        return true;
    // Typing over a selected text replaces it; the copy is only committed if the character is
    // accepted.
    if (s.allSelected) {
        text.clear();
        caret = 0;
    }
    if (style & SPBS_NUMERICONLY) {
        bool digit = ch >= '0' && ch <= '9';
        // A minus is accepted only at the start and only once; after the selection is cleared, the
        // text is empty, so it is allowed.
        bool sign = ch == '-' && caret == 0 && text.find('-') == std::string::npos;
        if (!digit && !sign)
            return true;  // taken and dropped
    }
    // At the limit the character is consumed and dropped; the limit is checked after any selected
    // text has been cleared.
    if (text.size() >= s.textLimit)
        return true;
    text.insert(caret, 1, static_cast<char>(ch));
    s.caret = caret + 1;
    s.allSelected = false;
    showText(hwnd, s, text, true);
    return true;
}

bool key(HWND hwnd, Spin& s, MPARAM mp1, MPARAM mp2)
{
    const USHORT fl = charFlags(mp1);
    const USHORT vk = charVirtualKey(mp2);
    const USHORT ch = charCode(mp2);
    const bool virtualKey = (fl & KC_VIRTUALKEY) != 0;
    // Up and Down step on every key-down, autorepeat included, and send SPBN_ENDSPIN on release.
    if (virtualKey && (vk == VK_UP || vk == VK_DOWN)) {
        if (fl & KC_KEYUP)
            notify(hwnd, SPBN_ENDSPIN);
        else
            arrowStep(hwnd, s, vk == VK_UP ? 1 : -1);
        return true;
    }
    if (fl & KC_KEYUP)
        return false;
    if (virtualKey && (vk == VK_PAGEUP || vk == VK_PAGEDOWN)) {
        // Page Up goes to the last value, Page Down to the first.
        goTo(hwnd, s, vk == VK_PAGEUP);
        return true;
    }
    return editKey(hwnd, s, fl, ch, vk);
}

// ---------------------------------------------------------------------------
// The window procedure.

MRESULT spinProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Spin* s = stateOf(hwnd);
    if (msg == WM_CREATE) {
        s = new Spin;
        WinSetWindowPtr(hwnd, kStateWord, s);
        // A fresh state is numeric with limits 0..100 and value 0, so the field starts showing "0"
        // with the caret at the end.
        s->text = formatValue(*s);
        s->caret = s->text.size();
        return MRFROMLONG(FALSE);
    }
    // Messages without state, before WM_CREATE or after WM_DESTROY, go to the default procedure.
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY:
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
        // The pointer is cleared before the delete so any later message finds no state.
        WinSetWindowPtr(hwnd, kStateWord, nullptr);
        delete s;
        return nullptr;
    case WM_PAINT:
        paint(hwnd, *s);
        return nullptr;
    case WM_SETFOCUS:
        s->focus = SHORT1FROMMP(mp2) != 0;
        // Gaining the focus selects the whole text unless an arrow is held.
        s->allSelected = s->focus && s->held == 0;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notify(hwnd, s->focus ? SPBN_SETFOCUS : SPBN_KILLFOCUS);
        return nullptr;
    case WM_BUTTON1DOWN:
    // A double-click counts as another press, so quick clicks on an arrow each take a step.
    case WM_BUTTON1DBLCLK:
        buttonDown(hwnd, *s, plat::ctl::mousePoint(mp1));
        return MRFROMLONG(TRUE);
    case WM_BUTTON1UP:
        releaseArrow(hwnd, *s);
        return MRFROMLONG(TRUE);
    case WM_TIMER:
        if (LONGFROMMP(mp1) != kRepeatTimer)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (s->held) {
            stepTarget(hwnd, *s);
            // Restarting with kRepeatMs replaces the longer first delay after the first tick.
            WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer, kRepeatMs);
        }
        return nullptr;
    case WM_CHAR:
        return key(hwnd, *s, mp1, mp2) ? MRFROMLONG(TRUE) : WinDefWindowProc(hwnd, msg, mp1, mp2);
    case kSpbArrowStep:
        // Servant side: any positive mp1 steps up, otherwise down, by mp2 steps with at least one,
        // and the owner gets the arrow notification.
        arrowStep(hwnd, *s, static_cast<LONG>(LONGFROMMP(mp1)) > 0 ? 1 : -1,
                  std::max<LONG>(1, static_cast<LONG>(LONGFROMMP(mp2))));
        return nullptr;
    case kSpbArrowEnd:
        notify(hwnd, SPBN_ENDSPIN);
        return nullptr;
    case kSpbQueryMaster:
        return MRFROMLONG(s->master);
    case SPBM_SETLIMITS:
    case SPBM_OVERRIDESETLIMITS:
        return setLimits(hwnd, *s, mp1, mp2, msg == SPBM_OVERRIDESETLIMITS);
    case SPBM_QUERYLIMITS:
        if (mp1)
            *static_cast<LONG*>(PVOIDFROMMP(mp1)) = s->arrayMode ? count(*s) - 1 : s->upper;
        if (mp2)
            *static_cast<LONG*>(PVOIDFROMMP(mp2)) = s->arrayMode ? 0 : s->lower;
        return MRFROMLONG(TRUE);
    case SPBM_SETTEXTLIMIT: {
        ULONG limit = LONGFROMMP(mp1);
        // Limits from 1 to 65535 are accepted; a longer current text is not cut.
        if (limit == 0 || limit > 0xFFFF)
            return MRFROMLONG(FALSE);
        s->textLimit = static_cast<USHORT>(limit);
        return MRFROMLONG(TRUE);
    }
    case SPBM_SPINUP:
    case SPBM_SPINDOWN: {
        // Steps wrap like the arrows but send no arrow notification; a negative mp1 reverses the
        // direction.
        LONG steps = static_cast<LONG>(LONGFROMMP(mp1));
        spin(hwnd, *s, msg == SPBM_SPINUP ? steps : -steps);
        return MRFROMLONG(TRUE);
    }
    case SPBM_QUERYVALUE:
        return queryValue(hwnd, *s, mp1, mp2);
    case SPBM_SETARRAY:
        return setArray(hwnd, *s, mp1, mp2);
    case SPBM_SETCURRENTVALUE: {
        const LONG v = static_cast<LONG>(LONGFROMMP(mp1));
        // Out-of-range values are refused and change nothing; an accepted value replaces any typed
        // text.
        const bool ok = s->arrayMode ? v >= 0 && v < count(*s) : v >= s->lower && v <= s->upper;
        if (!ok)
            return MRFROMLONG(FALSE);
        s->value = v;
        showValue(hwnd, *s);
        return MRFROMLONG(TRUE);
    }
    case SPBM_SETMASTER: {
        HWND master = HWNDFROMMP(mp1);
        // A null handle clears the master; otherwise it must be another "#32" window.
        if (master && (master == hwnd || !plat::ctl::isClass(master, "#32")))
            return MRFROMLONG(FALSE);
        s->master = master;
        return MRFROMLONG(TRUE);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

struct Registrar {
    // Constructed during static initialisation, so the class is registered with room for
    // kWindowData bytes before any window of it is created.
    Registrar() { plat::wm::registerSystemClass("#32", spinProc, 0, kWindowData); }
} registrar;

} // namespace
