// A mouse pointer loaded from the pointer resources of a module, destroyed
// with its object.
#pragma once

#include "framework/core/OModule.h"
#include "framework/core/OPointerHandle.h"

class OPointer : public OPointerHandle {
public:
    OPointer() = default;
    OPointer(ULONG id, const OModuleHandle& module);
    virtual ~OPointer();

    OPointer(const OPointer&) = delete;
    OPointer& operator=(const OPointer&) = delete;
};
