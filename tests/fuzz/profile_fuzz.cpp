// Profile files from untrusted bytes: the reader must stay inside the bytes,
// stop at the first record that is not whole and sound, and keep only
// entries that written afresh read back the same.
#include "platform/shell/profileformat.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    profile::Contents contents;
    profile::ParseResult r = profile::parseFile(data, size, contents);
    if (r.goodEnd > size || (r.problem == profile::Problem::None && size > 0 && r.goodEnd != size))
        std::abort();
    if (r.problem == profile::Problem::BadHeader && (r.records != 0 || !contents.apps.empty()))
        std::abort();
    std::vector<BYTE> again = profile::encodeFile(contents);
    if (again.size() != contents.compactSize)
        std::abort();
    profile::Contents reread;
    profile::ParseResult r2 = profile::parseFile(again.data(), again.size(), reread);
    if (r2.problem != profile::Problem::None || reread.apps != contents.apps)
        std::abort();
    return 0;
}
