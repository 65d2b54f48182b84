// Files dropped on a window from the host arrive as a drop of file items:
// the window's thread asks it with DM_DRAGOVER and, when it answers
// DOR_DROP, gives it DM_DROP, else DM_DRAGLEAVE. Each item is a file: its
// directory (ending in '/') as the container, its name as source and target
// name, the names as the host gives them. There is no source window; the
// operation is a copy.
#include "platform/api/drag.h"
#include "platform/api/win.h"
#include "platform/shell/dragdata.h"
#include "platform/window/wm.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kFileType = "Unknown";
constexpr const char* kFileRendering = "<DRM_OS2FILE,DRF_UNKNOWN>";

DRAGITEM fileItem(const std::string& path, ULONG id)
{
    const size_t cut = path.find_last_of('/');
    const std::string dir = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    DRAGITEM item{};
    item.ulItemID = id;
    item.hstrType = DrgAddStrHandle(kFileType);
    item.hstrRMF = DrgAddStrHandle(kFileRendering);
    item.hstrContainerName = DrgAddStrHandle(dir.c_str());
    item.hstrSourceName = DrgAddStrHandle(name.c_str());
    item.hstrTargetName = DrgAddStrHandle(name.c_str());
    item.fsSupportedOps = DO_COPYABLE;
    return item;
}

void dropFiles(HWND target, POINTL pt, const std::vector<std::string>& files)
{
    PDRAGINFO info = DrgAllocDraginfo(static_cast<ULONG>(files.size()));
    if (!info)
        return;  // more files than one drag can carry: nothing is dropped
    for (ULONG i = 0; i < files.size(); ++i) {
        DRAGITEM item = fileItem(files[i], i);
        DrgSetDragitem(info, &item, sizeof item, i);
    }
    info->usOperation = DO_COPY;
    info->xDrop = static_cast<SHORT>(pt.x);
    info->yDrop = static_cast<SHORT>(pt.y);
    MRESULT answer = WinSendMsg(target, DM_DRAGOVER, MPFROMP(info),
                                MPFROM2SHORT(static_cast<USHORT>(pt.x), static_cast<USHORT>(pt.y)));
    if (SHORT1FROMMR(answer) == DOR_DROP && WinIsWindow(0, target))
        WinSendMsg(target, DM_DROP, MPFROMP(info), nullptr);
    else if (WinIsWindow(0, target))
        WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), nullptr);
    plat::shell::releaseDragInfo(info);  // the strings go with the last holder
}

const bool kInstalled = [] {
    plat::wm::setFileDropHandler(dropFiles);
    return true;
}();

} // namespace
