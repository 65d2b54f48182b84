#include "framework/editor/EditorPlatform.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<EditorBeepFunction> beepFunction{nullptr};
} // namespace

void editorBeep(ULONG frequency, ULONG duration)
{
    if (EditorBeepFunction function = beepFunction.load())
        function(frequency, duration);
}

EditorBeepFunction editorSetBeepFunction(EditorBeepFunction function)
{
    return beepFunction.exchange(function);
}

void* editorAllocBlock(size_t size)
{
    return std::calloc(size ? size : 1, 1);
}

void editorFreeBlock(void* block)
{
    std::free(block);
}
