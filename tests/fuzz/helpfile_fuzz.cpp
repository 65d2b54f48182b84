// Help libraries from untrusted bytes: the loader must refuse or accept
// without crashing; whatever it accepts must survive writing it again, and
// every page of it must be reachable by the navigator without a fault.
#include "platform/shell/helpfile.h"
#include "platform/shell/helplibrary.h"
#include "platform/shell/helpnavigator.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void exercise(const BYTE* data, size_t size)
{
    help::LibraryData contents;
    if (!help::decodeLibrary(data, size, contents)) {
        if (help::Library::fromMemory(data, size))
            std::abort();
        return;
    }
    std::vector<BYTE> again;
    help::LibraryData back;
    if (!help::encodeLibrary(contents, again) || !help::decodeLibrary(again.data(), again.size(), back) ||
        !(back == contents))
        std::abort();

    auto library = help::Library::fromMemory(data, size);
    if (!library)
        std::abort();
    help::Navigator nav(library);
    for (const help::Panel& panel : library->panels()) {
        if (!nav.showPanel(panel.id) || (!panel.name.empty() && !nav.showPanel(panel.name)))
            std::abort();
        for (const help::Block& block : panel.blocks)
            for (const help::Run& run : block.runs)
                if (run.kind == help::Run::Kind::Link && !nav.followLink(run.target))
                    std::abort();
    }
    for (const help::ContentsEntry& entry : library->contents())
        if (!nav.showPanel(entry.panel))
            std::abort();
    if (!nav.showContents() || !nav.showIndex() || library->index().size() != library->panels().size())
        std::abort();
    while (nav.back())
        if (nav.page() == help::Navigator::Page::Panel && nav.panel() == nullptr)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    exercise(data, size);
    // Most mutations break the checksum; repair it so that the structure
    // checks behind it are reached too.
    if (size >= help::kHeaderSize) {
        std::vector<BYTE> copy(data, data + size);
        help::storeLibraryChecksum(copy.data(), copy.size());
        exercise(copy.data(), copy.size());
    }
    return 0;
}
