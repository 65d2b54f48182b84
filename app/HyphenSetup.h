// The hyphenation set-up the engine reads while it builds a format: either a
// complete hyphen.cfg or a language.dat for the tree's hyphenation loader. Both
// go into the work directory, which the engine searches first.
#pragma once

#include "app/LanguageEntry.h"

// A null row means "no language chosen in that list".
bool writeHyphenCfg(const char* path, const LanguageEntry* defaultRow, const LanguageEntry* secondRow);
bool writeLanguageDat(const char* path, const LanguageEntry* defaultRow, const LanguageEntry* secondRow);

// Writes the set-up of one build below the distribution directory D:
// D/work/zelmar/language.dat (removing a hyphen.cfg there, which would shadow
// it) or D/work/zelmar/hyphen.cfg (leaving a language.dat alone). False when
// the file could not be written.
bool writeHyphenationSetup(const char* distributionDir, bool languageDat, const LanguageEntry* defaultRow,
                           const LanguageEntry* secondRow);
