// Resource modules: the handle table, DosLoadModule and friends, and the
// lookups of module.h.
#include "platform/kernel/module.h"

#include "platform/api/dos.h"
#include "platform/kernel/modulefile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace resmod {

namespace {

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
    HMODULE nextHandle = 1;
    ModulePtr program;  // module 0, once its file was found
};

ModuleTable& table()
{
    static ModuleTable instance;
    return instance;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

APIRET errorFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_FILE_NOT_FOUND;
    }
}

// Reads a whole module file; refuses anything but a regular file of a size
// the format allows.
APIRET readModuleFile(const std::string& path, std::vector<BYTE>& bytes)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errorFromErrno(errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return errorFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return ERROR_ACCESS_DENIED;
    if (st.st_size < 0 || size_t(st.st_size) > kMaxModuleSize)
        return ERROR_BAD_FORMAT;
    // One byte more than the size, so that a file growing meanwhile shows.
    bytes.resize(size_t(st.st_size) + 1);
    size_t used = 0;
    while (used < bytes.size()) {
        ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno);
        }
        if (n == 0)
            break;
        used += size_t(n);
    }
    bytes.resize(used);
    return NO_ERROR;
}

std::string executablePath()
{
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, size_t(n));
}

// A name with a '/' is a path; a bare file name is looked up next to the
// program, where the distribution keeps its modules.
std::string resolveModulePath(const char* name)
{
    if (std::strchr(name, '/') != nullptr)
        return name;
    std::string exe = executablePath();
    return exe.substr(0, exe.rfind('/') + 1) + name;
}

std::string absolutePath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string result(real);
    std::free(real);
    return result;
}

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
    if (path.empty() || readModuleFile(path, bytes) != NO_ERROR ||
        !decodeModule(bytes.data(), bytes.size(), module->contents))
        return nullptr;
    module->name = absolutePath(path);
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
    if (id > 0xFFFF)
        return nullptr;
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
    std::string exe = executablePath();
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
        std::string path = resmod::resolveModulePath(pszModName);
        std::vector<BYTE> bytes;
        rc = resmod::readModuleFile(path, bytes);
        if (rc == NO_ERROR)
            rc = resmod::loadModuleFromMemory(bytes.data(), bytes.size(), resmod::absolutePath(path).c_str(), phmod);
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
    return t.modules.erase(hmod) == 1 ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosQueryModuleName(HMODULE hmod, ULONG cbName, PSZ pch)
{
    if (pch == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::string name;
    if (hmod == 0) {
        name = resmod::executablePath();
    } else {
        resmod::ModulePtr module = resmod::moduleOf(hmod);
        if (!module)
            return ERROR_INVALID_HANDLE;
        name = module->name;
    }
    return copyWhole(name, cbName, pch) ? NO_ERROR : ERROR_BAD_LENGTH;
}
