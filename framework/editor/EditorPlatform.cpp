/*
 * Backs the hand-over blocks with calloc and free.
 */
#include "framework/editor/EditorPlatform.h"

#include <cstdlib>

void* editorAllocBlock(size_t size)
{
    // A zero size still asks for one byte.
    return std::calloc(size ? size : 1, 1);
}

void editorFreeBlock(void* block)
{
    std::free(block);
}
