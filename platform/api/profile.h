// Profiles: private settings files holding values of any bytes, filed by
// application (section) name and key name.
//
// A relative profile name is a file in the user's configuration directory
// ($XDG_CONFIG_HOME, else ~/.config, then "zelmar/"; the directory is made
// with mode 0700 and the files with 0600); it must be a plain file name. An
// absolute path is used as given; its directory must exist. The file is made
// at the first write.
//
// Every write is durable when it returns TRUE and is shared safely with
// other handles and processes: a change to one key never loses another's.
// A damaged file is moved aside (its readable entries are kept) and reported
// once on standard error. Names compare as bytes: case matters here.
#pragma once

#include "platform/api/base.h"

using HINI = LHANDLE;
using PHINI = HINI*;

// Longest application or key name, and largest value (our own limits).
constexpr ULONG PRF_MAXNAME = 1024;
constexpr ULONG PRF_MAXDATA = 16 * 1024 * 1024;

// Opens (a handle of its own each time) or returns 0 when the name is not
// usable, its directory cannot be reached or made, or the file is not a
// regular file we may read. hab is not checked.
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL PrfCloseProfile(HINI hini);

// The value of a key: *pulBufferLength is the capacity on entry and the
// bytes delivered on return. A value larger than the buffer is not copied
// at all: FALSE with 0 delivered, as for a missing key.
// With a null key: the key names of the application, each followed by a
// zero byte, and a final zero. With a null application: the application
// names in the same form. (The list must fit the buffer whole, too.)
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength);
// The size of what PrfQueryProfileData would deliver; FALSE when there is
// nothing.
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);
// Writes the value (any bytes, also none). A null pData deletes the key; a
// null key deletes the whole application. FALSE when nothing was changed
// durably.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cbData);
// Writes the string with its terminating zero; a null string deletes the key.
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);
