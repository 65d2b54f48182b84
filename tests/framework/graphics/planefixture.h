// Support for the drawing plane's tests: a plane that shows a pattern whose
// every pel tells its plane coordinates, in a top-level window of the
// headless desktop, and the client's pels read back.
#pragma once

#include "framework/core/fwtest.h"
#include "framework/graphics/OBitmapInfo.h"
#include "framework/graphics/OPlane.h"
#include "platform/api/automation.h"
#include "platform/api/gpi.h"

#include <string>
#include <vector>

namespace planetest {

// The pattern's colour at a plane point.
inline ULONG patternAt(LONG x, LONG y)
{
    return static_cast<ULONG>(((x & 0xFF) << 16) | ((y & 0xFF) << 8) | 0x80 | ((x >> 8) & 7) | (((y >> 8) & 7) << 3));
}

constexpr ULONG BLACK = 0x000000;
constexpr ULONG WHITE = 0xFFFFFF;
constexpr ULONG PALEGRAY = 0xCCCCCC;
constexpr ULONG DARKGRAY = 0x808080;

// A plane without scroll bars (or with them) showing the pattern; it keeps
// the target of every content draw.
class PatternPlane : public OPlane {
public:
    PatternPlane(OWindow* parent, OSize size, ULONG flags = OPlane::FLAG_NOSCROLLBARS)
        : OPlane(7, parent, flags), info_(size, nullptr, 24)
    {
        setPattern(size);
    }

    void setPattern(OSize size)
    {
        const LONG stride = (size.cx * 3 + 3) / 4 * 4;
        bits_.assign(static_cast<size_t>(stride) * size.cy, 0);
        for (LONG y = 0; y < size.cy; ++y)
            for (LONG x = 0; x < size.cx; ++x) {
                ULONG c = patternAt(x, y);
                char* p = &bits_[static_cast<size_t>(y) * stride + x * 3];
                p[0] = static_cast<char>(c & 0xFF);
                p[1] = static_cast<char>((c >> 8) & 0xFF);
                p[2] = static_cast<char>((c >> 16) & 0xFF);
            }
        info_.pbmpinfo()->cx = static_cast<ULONG>(size.cx);
        info_.pbmpinfo()->cy = static_cast<ULONG>(size.cy);
    }

    void mDraw(OPaintPS& ps, ORect& target, ORect& source) override
    {
        targets.push_back(target);
        ps.drawBits(target, source, info_, bits_.data());
    }
    void mMarkChanged() override { ++markChanges; }

    std::vector<ORect> targets;
    int markChanges = 0;

private:
    OBitmapInfo info_;
    std::vector<char> bits_;
};

// A window's pels as drawn (window coordinates).
struct Shot {
    LONG cx = 0, cy = 0;
    std::vector<ULONG> pels;
    ULONG at(LONG x, LONG y) const { return pels[static_cast<size_t>(y) * cx + x]; }
    bool operator==(const Shot&) const = default;
};

inline Shot grab(HWND hwnd)
{
    Shot s;
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    s.cx = r.xRight;
    s.cy = r.yTop;
    HPS ps = WinGetPS(hwnd);
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    for (LONG y = 0; y < s.cy; ++y)
        for (LONG x = 0; x < s.cx; ++x) {
            POINTL p{x, y};
            s.pels.push_back(static_cast<ULONG>(GpiQueryPel(ps, &p)));
        }
    WinReleasePS(ps);
    return s;
}

// Where two shots differ first, for messages.
inline std::string firstDifference(const Shot& a, const Shot& b)
{
    if (a.cx != b.cx || a.cy != b.cy)
        return "sizes differ";
    for (LONG y = 0; y < a.cy; ++y)
        for (LONG x = 0; x < a.cx; ++x)
            if (a.at(x, y) != b.at(x, y))
                return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return "none";
}

inline std::string str(const ORect& r)
{
    return std::to_string(r.xLeft) + "," + std::to_string(r.yBottom) + "," + std::to_string(r.xRight) + "," +
           std::to_string(r.yTop);
}

// A visible top-level window at (300, 200) holding a plane whose window is
// cx x cy: room around it on the desktop for the pointer to leave it.
class PlaneTest : public fwtest::FwTest {
protected:
    void makePlane(OSize planeSize, LONG cx, LONG cy, ULONG flags = OPlane::FLAG_NOSCROLLBARS)
    {
        top = std::make_unique<fwtest::TestWindow>(fwtest::kPlainClass, nullptr, 1, ORect(300, 200, 300 + cx, 200 + cy),
                                                   WS_VISIBLE);
        plane = std::make_unique<PatternPlane>(top.get(), planeSize, flags);
        plane->setRect(ORect(0, 0, cx, cy));
        plane->show();
        drain();
    }
    void TearDown() override
    {
        plane.reset();
        top.reset();
        FwTest::TearDown();
    }
    OPlaneClient& client() { return plane->queryClient(); }
    HWND clientHandle() { return plane->queryClient().handle(); }
    // Paints what is invalid now.
    void update() { WinUpdateWindow(clientHandle()); }
    // The client as a full repaint shows it.
    Shot repainted()
    {
        client().invalidate();
        update();
        return grab(clientHandle());
    }
    POINTL onDesktop(LONG x, LONG y)
    {
        POINTL p{x, y};
        WinMapWindowPoints(clientHandle(), HWND_DESKTOP, &p, 1);
        return p;
    }
    // Mouse input at client points, taken by the client.
    void press(ULONG button, LONG x, LONG y)
    {
        AutoAdvanceInputClock(1000);  // never a double click
        POINTL p = onDesktop(x, y);
        AutoMouseButton(button, TRUE, p.x, p.y);
        drain();
    }
    void moveTo(LONG x, LONG y)
    {
        POINTL p = onDesktop(x, y);
        AutoMouseMove(p.x, p.y);
        drain();
    }
    void release(ULONG button, LONG x, LONG y)
    {
        POINTL p = onDesktop(x, y);
        AutoMouseButton(button, FALSE, p.x, p.y);
        drain();
    }
    void drag(ULONG button, LONG x1, LONG y1, LONG x2, LONG y2)
    {
        press(button, x1, y1);
        moveTo(x2, y2);
        release(button, x2, y2);
    }

    std::unique_ptr<fwtest::TestWindow> top;
    std::unique_ptr<PatternPlane> plane;
};

} // namespace planetest
