// The pointer's shape: the system pointers (fixed handles), pointers loaded
// from the pointer resources of a module, and the one shown.
//
// A loaded pointer keeps the module's picture alive, so it outlives
// DosFreeModule. Its handle is never reused; WinSetPointer refuses a handle
// that names no pointer, and destroying the pointer on show puts the arrow
// back, so the display never holds a shape that is gone.
#include "platform/kernel/module.h"
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

#include <memory>
#include <unordered_map>

namespace plat::wm {

namespace {

// Loaded pointers count up from here, below the system pointers.
constexpr HPOINTER kLoadedPointerBase = 0x7E000000;
constexpr HPOINTER kLoadedPointerLast = kSysPointerBase - 1;

struct PointerState {
    HPOINTER shown = kSysPointerBase + static_cast<HPOINTER>(SPTR_ARROW);
    HPOINTER next = kLoadedPointerBase + 1;
    std::unordered_map<HPOINTER, std::shared_ptr<const resmod::Image>> loaded;
};

PointerState& pointers()  // under lock()
{
    static PointerState* s = new PointerState;  // threads may still ask while statics go
    return *s;
}

bool known(HPOINTER hptr)  // under lock()
{
    return hptr == 0 || isSystemPointer(hptr) || pointers().loaded.count(hptr) != 0;
}

void tellDisplay(HPOINTER hptr)
{
    const DisplayHooks* h = displayHooks();
    if (h && h->pointerChanged)
        h->pointerChanged(hptr);
}

} // namespace

std::shared_ptr<const resmod::Image> loadedPointerImage(HPOINTER hptr)
{
    Lock lk(lock());
    auto it = pointers().loaded.find(hptr);
    return it == pointers().loaded.end() ? nullptr : it->second;
}

} // namespace plat::wm

using namespace plat::wm;

BOOL WinSetPointer(HWND /*hwndDesktop*/, HPOINTER hptr)
{
    bool changed;
    {
        Lock lk(lock());
        if (!known(hptr))
            return FALSE;
        changed = pointers().shown != hptr;
        pointers().shown = hptr;
    }
    if (changed)
        tellDisplay(hptr);
    return TRUE;
}

HPOINTER WinQueryPointer(HWND /*hwndDesktop*/)
{
    Lock lk(lock());
    return pointers().shown;
}

HPOINTER WinLoadPointer(HWND /*hwndDesktop*/, HMODULE hmod, ULONG idres)
{
    std::shared_ptr<const resmod::Image> image = resmod::findPointer(hmod, idres);
    if (!image)
        return 0;
    Lock lk(lock());
    PointerState& s = pointers();
    if (s.next > kLoadedPointerLast)
        return 0;  // every handle of this kind has been given out
    HPOINTER hptr = s.next++;
    s.loaded.emplace(hptr, std::move(image));
    return hptr;
}

BOOL WinDestroyPointer(HPOINTER hptr)
{
    bool wasShown;
    {
        Lock lk(lock());
        PointerState& s = pointers();
        if (s.loaded.erase(hptr) == 0)
            return FALSE;  // system pointers are not ours to destroy
        wasShown = s.shown == hptr;
        if (wasShown)
            s.shown = kSysPointerBase + static_cast<HPOINTER>(SPTR_ARROW);
    }
    if (wasShown)
        tellDisplay(kSysPointerBase + static_cast<HPOINTER>(SPTR_ARROW));
    return TRUE;
}
