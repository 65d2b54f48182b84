// A mouse pointer or icon handle; 0 means none. The class constants are the
// system's own pointers, taken once at program start and never destroyed.
#pragma once

#include "platform/api/base.h"

class OPointerHandle {
public:
    constexpr OPointerHandle(HPOINTER hptr = 0) : hptr_(hptr) {}

    constexpr HPOINTER handle() const { return hptr_; }
    constexpr operator HPOINTER() const { return hptr_; }

    static const OPointerHandle arrow;
    static const OPointerHandle text;
    static const OPointerHandle wait;
    static const OPointerHandle size;
    static const OPointerHandle move;
    static const OPointerHandle sizeNWSE;
    static const OPointerHandle sizeNESW;
    static const OPointerHandle sizeWE;
    static const OPointerHandle sizeNS;
    static const OPointerHandle appIcon;
    static const OPointerHandle iconInformation;
    static const OPointerHandle iconError;
    static const OPointerHandle iconWarning;
    static const OPointerHandle iconIllegal;
    static const OPointerHandle file;
    static const OPointerHandle multFile;
    static const OPointerHandle folder;
    static const OPointerHandle program;

protected:
    HPOINTER hptr_;
};
