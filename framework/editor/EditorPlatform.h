// The few platform services the document reaches: the beep, and the memory
// blocks that callers hand over to the document (clipboard text, hot-string
// tables). They sit behind these functions so that the document can be built
// and tested on its own.
#pragma once

#include "platform/api/base.h"

#include <cstddef>

using EditorBeepFunction = void (*)(ULONG frequency, ULONG duration);

// Sounds a beep through the function installed last (none by default).
void editorBeep(ULONG frequency, ULONG duration);

// Installs the beep function and returns the previous one.
EditorBeepFunction editorSetBeepFunction(EditorBeepFunction function);

// A block the document takes over, zero-filled; null on failure.
void* editorAllocBlock(size_t size);
void editorFreeBlock(void* block);
