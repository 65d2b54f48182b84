/*
 * Prints one bitmap on one page, scaled and centred within the printable area with its proportions
 * kept, and returns the job's result.
 */
#include "tools/zview/Print.h"

#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/gpi.h"
#include "tools/zview/Viewer.h"

#include <algorithm>

namespace zview {

OPrintJob::Result printPicture(OWindow& owner, const OModuleHandle& module, OBitmap& picture, const char* title)
{
    OPrintJob job{OAnchorBlockHandle(owner), title};
    if (job.result() == OPrintJob::NO_PRINTER)
        owner.warningBoxOK(CAPTION_MESSAGE, NO_PRINTER_MESSAGE, module);
    // Any other result that is not READY is returned without a message.
    if (job.result() != OPrintJob::READY)
        return job.result();
    OSize pels;
    picture.querySize(pels);
    const OSize page = job.printableSize();
    if (pels.cx > 0 && pels.cy > 0) {
        // The largest size with the picture's proportions, centred.
        LONG cx = page.cx;
        // The picture fills the page width unless that makes it too high. A 200x100 picture on a
        // 1000x800 page gives 1000x500 at y = 150; a 100x200 picture gives 400x800 at x = 300.
        LONG cy = static_cast<LONG>(static_cast<long long>(pels.cy) * cx / pels.cx);
        if (cy > page.cy) {
            cy = page.cy;
            cx = static_cast<LONG>(static_cast<long long>(pels.cx) * cy / pels.cy);
        }
        const LONG x = (page.cx - cx) / 2;
        const LONG y = (page.cy - cy) / 2;
        OMicroPS ps(job.dc());
        // At least one pel wide and high even when the scaling rounds to zero.
        RECTL target{x, y, x + std::max<LONG>(cx, 1), y + std::max<LONG>(cy, 1)};
        if (!WinDrawBitmap(ps.handle(), picture.handle(), nullptr, reinterpret_cast<const POINTL*>(&target), 0, 0,
                           DBM_STRETCH))
            return OPrintJob::FAILED;
    }
    // A zero-sized picture draws nothing, but the job is still ended.
    return job.end() == 1 ? OPrintJob::READY : OPrintJob::FAILED;
}

} // namespace zview
