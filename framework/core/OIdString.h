// Resource ids of strings and bitmaps in a module.
#pragma once

#include "platform/api/base.h"

// Wraps a string resource id; the call operator and id() give the same value, and the default is
// 0.
class OIdString {
public:
    constexpr OIdString(ULONG id = 0) : id_(id) {}
    constexpr ULONG operator()() const { return id_; }
    constexpr ULONG id() const { return id_; }

private:
    ULONG id_;
};

// Wraps a bitmap resource id in the same way, so the two id kinds stay distinct types.
class OIdBitmap {
public:
    constexpr OIdBitmap(ULONG id = 0) : id_(id) {}
    constexpr ULONG operator()() const { return id_; }
    constexpr ULONG id() const { return id_; }

private:
    ULONG id_;
};
