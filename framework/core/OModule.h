// Resource modules: the handle (0 is the program's own resources) and the
// object that loads a module file and frees it again.
#pragma once

#include "platform/api/base.h"

#include <climits>
#include <cstddef>

class OModuleHandle {
public:
    constexpr OModuleHandle(HMODULE hmod = 0) : hmod_(hmod) {}

    constexpr HMODULE handle() const { return hmod_; }
    constexpr operator HMODULE() const { return hmod_; }

    // Loads a string resource through the first application's anchor block;
    // returns its length, 0 when it does not exist.
    ULONG loadString(ULONG id, ULONG size, char* buffer) const;

protected:
    HMODULE hmod_;
};

class OModule : public OModuleHandle {
public:
    // A module's path takes what the system allows for a path.
    static constexpr size_t NAME_SIZE = PATH_MAX;

    // A null, empty or too long name loads nothing; a failed load leaves
    // handle 0, so callers test the handle.
    explicit OModule(const char* fileName);
    virtual ~OModule();

    OModule(const OModule&) = delete;
    OModule& operator=(const OModule&) = delete;
};
