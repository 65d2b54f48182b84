// The profile calls: a table of handles over open profile files.
#include "platform/api/profile.h"

#include "platform/shell/profilefile.h"
#include "platform/shell/profilepath.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// Handles count up from 1 and each is given out once, so 0 stays free to mean failure; every
// lookup and change of files or next is made under mutex.
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<HINI, std::shared_ptr<profile::ProfileFile>> files;
    HINI next = 1;
};

HandleTable& table()
{
    static HandleTable* t = new HandleTable;  // outlives every static destructor that might close
    return *t;
}

// Hands back a shared reference, so the file stays alive after the lock is released even if
// another thread closes the handle meanwhile; null for an unknown handle.
std::shared_ptr<profile::ProfileFile> fileOf(HINI hini)
{
    HandleTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    auto it = t.files.find(hini);
    return it == t.files.end() ? nullptr : it->second;
}

// A name from the caller: null stays "none"; anything else must be valid.
bool takeName(PCSZ name, std::string_view& out)
{
    if (!name) {
        out = {};
        return true;
    }
    // The scan stops one past PRF_MAXNAME, so a longer name reaches validName with a length beyond
    // the limit without the rest of it being read.
    size_t len = strnlen(name, PRF_MAXNAME + 1);
    out = std::string_view(name, len);
    return profile::validName(out);
}

// The names of a list, each with its zero, and a final zero.
template <class Map>
std::vector<BYTE> nameList(const Map& map)
{
    // Names "a" and "bc" give the bytes a 0 b c 0 0, in the map's order; an empty map gives a
    // single 0.
    std::vector<BYTE> out;
    for (const auto& entry : map) {
        out.insert(out.end(), entry.first.begin(), entry.first.end());
        out.push_back(0);
    }
    out.push_back(0);
    return out;
}

// What a query delivers: a value, a list of key names or of application
// names. False when there is nothing.
bool lookUp(const profile::Contents& c, std::string_view app, PCSZ pszApp, PCSZ pszKey, std::string_view key,
            std::vector<BYTE>& scratch, const std::vector<BYTE>*& found)
{
    if (!pszApp) {
        scratch = nameList(c.apps);
        found = &scratch;
        return true;
    }
    if (!pszKey) {
        auto a = c.apps.find(app);
        if (a == c.apps.end())
            return false;
        scratch = nameList(a->second);
        found = &scratch;
        return true;
    }
    // With both names given, found points into c rather than into scratch, so it is used only
    // inside the read callback.
    found = c.find(app, key);
    return found != nullptr;
}

} // namespace

// The path is resolved and the file opened and read before the table is locked; opening the same
// path twice gives two handles. Any failure returns 0.
HINI PrfOpenProfile(HAB, PCSZ pszFileName)
{
    std::string path = profile::resolveProfilePath(pszFileName);
    if (path.empty())
        return 0;
    std::unique_ptr<profile::ProfileFile> file = profile::ProfileFile::open(path);
    if (!file)
        return 0;
    HandleTable& t = table();
    std::lock_guard<std::mutex> guard(t.mutex);
    if (t.next == 0)  // every handle has been given out once
        return 0;
    HINI hini = t.next++;
    t.files.emplace(hini, std::move(file));
    return hini;
}

BOOL PrfCloseProfile(HINI hini)
{
    // Declared outside the block so that, when this is the last reference, the file is released
    // after the table's mutex, not under it.
    std::shared_ptr<profile::ProfileFile> file;
    {
        HandleTable& t = table();
        std::lock_guard<std::mutex> guard(t.mutex);
        auto it = t.files.find(hini);
        if (it == t.files.end())
            return FALSE;
        file = std::move(it->second);
        t.files.erase(it);
    }
    return TRUE;  // the file goes when the last call that uses it ends
}

// The length is in and out: the buffer's capacity on entry, the bytes copied on success, and 0 on
// any failure, including a value larger than the buffer. A capacity of 4 and a value of 6 bytes
// gives FALSE and 0.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength)
{
    if (!pulBufferLength)
        return FALSE;
    const ULONG capacity = *pulBufferLength;
    *pulBufferLength = 0;
    std::string_view app, key;
    auto file = fileOf(hini);
    if (!file || !takeName(pszApp, app) || !takeName(pszKey, key) || (capacity && !pBuffer))
        return FALSE;
    return file->read([&](const profile::Contents& c) -> BOOL {
        std::vector<BYTE> scratch;
        const std::vector<BYTE>* value = nullptr;
        if (!lookUp(c, app, pszApp, pszKey, key, scratch, value) || value->size() > capacity)
            return FALSE;
        if (!value->empty())
            std::memcpy(pBuffer, value->data(), value->size());
        *pulBufferLength = static_cast<ULONG>(value->size());
        return TRUE;
    });
}

// Reports the size PrfQueryProfileData would copy; for a list it counts the terminating zeros, so
// applications "a" and "bc" give 6.
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen)
{
    if (!pulReqLen)
        return FALSE;
    *pulReqLen = 0;
    std::string_view app, key;
    auto file = fileOf(hini);
    if (!file || !takeName(pszApp, app) || !takeName(pszKey, key))
        return FALSE;
    return file->read([&](const profile::Contents& c) -> BOOL {
        std::vector<BYTE> scratch;
        const std::vector<BYTE>* value = nullptr;
        if (!lookUp(c, app, pszApp, pszKey, key, scratch, value))
            return FALSE;
        *pulReqLen = static_cast<ULONG>(value->size());
        return TRUE;
    });
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cbData)
{
    std::string_view app, key;
    auto file = fileOf(hini);
    // pszApp is checked first because takeName would accept a null as "none".
    if (!file || !pszApp || !takeName(pszApp, app) || !takeName(pszKey, key))
        return FALSE;
    profile::Change change;
    change.app = app;
    change.key = key;
    // A null key deletes the whole application, a null value deletes the key, and anything else
    // sets the value, at most PRF_MAXDATA bytes.
    if (!pszKey) {
        change.op = profile::Op::DeleteApp;
    } else if (!pData) {
        change.op = profile::Op::DeleteKey;
    } else {
        if (cbData > PRF_MAXDATA)
            return FALSE;
        change.op = profile::Op::Set;
        change.value = static_cast<const BYTE*>(pData);
        change.size = cbData;
    }
    return file->write(change) ? TRUE : FALSE;
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData)
{
    if (!pszData)
        return PrfWriteProfileData(hini, pszApp, pszKey, nullptr, 0);
    // The stored value keeps its terminating zero: "hello" is written as 6 bytes. A string of
    // PRF_MAXDATA characters or more is refused, since with its zero it would pass the limit.
    size_t len = strnlen(pszData, PRF_MAXDATA);
    if (len >= PRF_MAXDATA)
        return FALSE;
    return PrfWriteProfileData(hini, pszApp, pszKey, pszData, static_cast<ULONG>(len + 1));
}
