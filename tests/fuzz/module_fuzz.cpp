// Resource modules from untrusted bytes: the loader must refuse or accept
// without crashing, and whatever it accepts must survive writing it again.
#include "platform/api/dos.h"
#include "platform/api/win.h"
#include "platform/kernel/module.h"
#include "platform/kernel/modulefile.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void exercise(const BYTE* data, size_t size)
{
    resmod::ModuleContents contents;
    if (!resmod::decodeModule(data, size, contents))
        return;
    std::vector<BYTE> again;
    resmod::ModuleContents back;
    if (resmod::encodeModule(contents, again) &&
        (!resmod::decodeModule(again.data(), again.size(), back) || !(back == contents)))
        std::abort();

    HMODULE h = 0;
    if (resmod::loadModuleFromMemory(data, size, "fuzz", &h) != NO_ERROR)
        std::abort();
    char buffer[64];
    for (const auto& entry : contents.strings)
        WinLoadString(0, h, entry.first, sizeof buffer, buffer);
    for (const auto& entry : contents.messages)
        WinLoadMessage(0, h, entry.first, sizeof buffer, buffer);
    for (const auto& entry : contents.dialogs)
        if (!resmod::findDialog(h, entry.first))
            std::abort();
    DosFreeModule(h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    exercise(data, size);
    // Most mutations break the checksum; repair it so that the structure
    // checks behind it are reached too.
    if (size >= resmod::kHeaderSize) {
        std::vector<BYTE> copy(data, data + size);
        resmod::storeModuleChecksum(copy.data(), copy.size());
        exercise(copy.data(), copy.size());
    }
    return 0;
}
