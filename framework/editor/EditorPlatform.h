// The memory blocks that callers hand over to the document (clipboard text,
// hot-string tables) and that the document frees. Callers allocate them with
// editorAllocBlock.
#pragma once

#include <cstddef>

// A zero-filled block; null on failure.
void* editorAllocBlock(size_t size);
void editorFreeBlock(void* block);
