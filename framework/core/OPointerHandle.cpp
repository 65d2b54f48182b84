/*
 * Defines the shared pointer constants from the system pointers, each queried at static
 * initialisation without a copy (FALSE). iconIllegal alone holds 0, meaning no pointer. As
 * namespace-scope statics, these are set before main, but their order relative to statics in other
 * files is not fixed. A static elsewhere that reads them during its own initialisation may
 * therefore still see 0.
 */
#include "framework/core/OPointerHandle.h"

#include "platform/api/win.h"

namespace {
HPOINTER systemPointer(LONG id)
{
    return WinQuerySysPointer(HWND_DESKTOP, id, FALSE);
}
} // namespace

const OPointerHandle OPointerHandle::arrow(systemPointer(SPTR_ARROW));
const OPointerHandle OPointerHandle::text(systemPointer(SPTR_TEXT));
const OPointerHandle OPointerHandle::wait(systemPointer(SPTR_WAIT));
const OPointerHandle OPointerHandle::size(systemPointer(SPTR_SIZE));
const OPointerHandle OPointerHandle::move(systemPointer(SPTR_MOVE));
const OPointerHandle OPointerHandle::sizeNWSE(systemPointer(SPTR_SIZENWSE));
const OPointerHandle OPointerHandle::sizeNESW(systemPointer(SPTR_SIZENESW));
const OPointerHandle OPointerHandle::sizeWE(systemPointer(SPTR_SIZEWE));
const OPointerHandle OPointerHandle::sizeNS(systemPointer(SPTR_SIZENS));
const OPointerHandle OPointerHandle::appIcon(systemPointer(SPTR_APPICON));
const OPointerHandle OPointerHandle::iconInformation(systemPointer(SPTR_ICONINFORMATION));
const OPointerHandle OPointerHandle::iconError(systemPointer(SPTR_ICONERROR));
const OPointerHandle OPointerHandle::iconWarning(systemPointer(SPTR_ICONWARNING));
const OPointerHandle OPointerHandle::iconIllegal(0);
const OPointerHandle OPointerHandle::file(systemPointer(SPTR_FILE));
const OPointerHandle OPointerHandle::multFile(systemPointer(SPTR_MULTFILE));
const OPointerHandle OPointerHandle::folder(systemPointer(SPTR_FOLDER));
const OPointerHandle OPointerHandle::program(systemPointer(SPTR_PROGRAM));
