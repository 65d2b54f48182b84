// Resource modules: the handle table, DosLoadModule and friends, and the
// lookups of module.h.
#include "platform/kernel/module.h"

#include "platform/api/dos.h"
#include "platform/kernel/hostfile.h"
#include "platform/kernel/modulefile.h"

#include <cstring>
#include <mutex>

namespace resmod {

namespace {

// name is what DosQueryModuleName reports; the contents are never changed once the module is
// shared.
struct LoadedModule {
    std::string name;
    ModuleContents contents;
};

using ModulePtr = std::shared_ptr<const LoadedModule>;

// One lock guards the table; lookups copy the module pointer out and read the
// immutable contents without it.
struct ModuleTable {
    std::mutex lock;
    std::map<HMODULE, ModulePtr> modules;
    // Starts at 1 because handle 0 means the program module, and only ever counts up, so a freed
    // handle is never handed out again.
    HMODULE nextHandle = 1;
    ModulePtr program;  // module 0, once its file was found
};

ModuleTable& table()
{
    static ModuleTable instance;
    return instance;
}

// Checks for the cached module under the lock, then reads and decodes the file without it, so file
// I/O blocks no other lookup. Two threads may both load the file; the first one stored wins and
// both return that one. A failure is not cached, so each later lookup tries the file again.
ModulePtr programModule()
{
    ModuleTable& t = table();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        if (t.program)
            return t.program;
    }
    std::string path = programModulePath();
    std::vector<BYTE> bytes;
    auto module = std::make_shared<LoadedModule>();
    if (path.empty() || hostfile::readWholeFile(path, kMaxModuleSize, bytes) != NO_ERROR ||
        !decodeModule(bytes.data(), bytes.size(), module->contents))
        return nullptr;
    module->name = hostfile::absolutePath(path);
    std::lock_guard<std::mutex> guard(t.lock);
    if (!t.program)
        t.program = std::move(module);
    return t.program;
}

ModulePtr moduleOf(HMODULE hmod)
{
    if (hmod == 0)
        return programModule();
    ModuleTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.modules.find(hmod);
    return it == t.modules.end() ? nullptr : it->second;
}

template <typename T>
std::shared_ptr<const T> find(HMODULE hmod, ULONG id, std::map<USHORT, T> ModuleContents::*kind)
{
    // Rejected before the cast to USHORT, which would otherwise turn 0x10001 into id 1.
    if (id > 0xFFFF)
        return nullptr;
    // The module pointer is copied out, so DosFreeModule running meanwhile cannot free the
    // contents read below.
    ModulePtr module = moduleOf(hmod);
    if (!module)
        return nullptr;
    const std::map<USHORT, T>& resources = module->contents.*kind;
    auto it = resources.find(static_cast<USHORT>(id));
    if (it == resources.end())
        return nullptr;
    // Shares ownership of the whole module, points at the one resource.
    return std::shared_ptr<const T>(module, &it->second);
}

APIRET registerModule(std::shared_ptr<LoadedModule> module, HMODULE* phmod)
{
    ModuleTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.nextHandle == 0)  // every id was used once; none is handed out twice
        return ERROR_TOO_MANY_HANDLES;
    HMODULE h = t.nextHandle++;
    t.modules.emplace(h, std::move(module));
    *phmod = h;
    return NO_ERROR;
}

} // namespace

std::string programModulePath()
{
    std::string exe = hostfile::executablePath();
    // An empty executable path gives an empty module path, which programModule treats as having no
    // module.
    return exe.empty() ? exe : exe + ".res";
}

APIRET loadModuleFromMemory(const void* data, size_t size, const char* name, HMODULE* phmod)
{
    if (phmod == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phmod = 0;
    auto module = std::make_shared<LoadedModule>();
    if (!decodeModule(static_cast<const BYTE*>(data), size, module->contents))
        return ERROR_BAD_FORMAT;
    // A null name is stored as an empty name.
    module->name = name != nullptr ? name : "";
    return registerModule(std::move(module), phmod);
}

std::shared_ptr<const std::string> findString(HMODULE hmod, ULONG id)
{
    return find(hmod, id, &ModuleContents::strings);
}

std::shared_ptr<const std::string> findMessage(HMODULE hmod, ULONG id)
{
    return find(hmod, id, &ModuleContents::messages);
}

std::shared_ptr<const MenuTemplate> findMenu(HMODULE hmod, ULONG id)
{
    return find(hmod, id, &ModuleContents::menus);
}

std::shared_ptr<const DialogTemplate> findDialog(HMODULE hmod, ULONG id)
{
    return find(hmod, id, &ModuleContents::dialogs);
}

std::shared_ptr<const Image> findBitmap(HMODULE hmod, ULONG id)
{
    return find(hmod, id, &ModuleContents::bitmaps);
}

std::shared_ptr<const Image> findPointer(HMODULE hmod, ULONG id)
{
    return find(hmod, id, &ModuleContents::pointers);
}

} // namespace resmod

namespace {

// Copies a zero-terminated text into a caller's buffer when it fits whole.
bool copyWhole(const std::string& text, ULONG cb, PSZ buffer)
{
    // There must be room for the terminator as well: with cb 5, "abcd" fits but "abcde" does not.
    // On failure the buffer is left untouched.
    if (buffer == nullptr || text.size() >= cb)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

APIRET DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, PHMODULE phmod)
{
    if (phmod == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phmod = 0;
    APIRET rc;
    if (pszModName == nullptr || *pszModName == '\0') {
        rc = ERROR_INVALID_NAME;
    } else {
        std::string path = hostfile::resolveProgramFile(pszModName);
        std::vector<BYTE> bytes;
        rc = hostfile::readWholeFile(path, resmod::kMaxModuleSize, bytes);
        if (rc == NO_ERROR)
            rc = resmod::loadModuleFromMemory(bytes.data(), bytes.size(), hostfile::absolutePath(path).c_str(), phmod);
    }
    // The failing object's name, when the caller's buffer holds it whole.
    if (rc != NO_ERROR && pszFailName != nullptr && cbFailName > 0 &&
        !copyWhole(pszModName != nullptr ? pszModName : "", cbFailName, pszFailName))
        pszFailName[0] = '\0';
    return rc;
}

APIRET DosFreeModule(HMODULE hmod)
{
    resmod::ModuleTable& t = resmod::table();
    std::lock_guard<std::mutex> guard(t.lock);
    // Handle 0 is never in the map, so freeing the program module gives ERROR_INVALID_HANDLE.
    // Pointers returned by earlier lookups keep the freed module's data alive.
    return t.modules.erase(hmod) == 1 ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PSZ pch)
{
    if (pch == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::string name;
    if (hmod == 0) {
        // Module 0 reports the executable itself, not the ".res" file that holds its resources.
        name = hostfile::executablePath();
    } else {
        resmod::ModulePtr module = resmod::moduleOf(hmod);
        if (!module)
            return ERROR_INVALID_HANDLE;
        name = module->name;
    }
    // A name longer than the buffer can hold with its zero gives ERROR_BAD_LENGTH.
    return copyWhole(name, cbName, pch) ? NO_ERROR : ERROR_BAD_LENGTH;
}
