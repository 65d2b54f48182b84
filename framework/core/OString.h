// Helpers over zero-terminated strings.
#pragma once

class OString {
public:
    // First occurrence of pattern in text at or after offset; null when none.
    static const char* inStr(const char* text, const char* pattern, int offset);
    // Replaces every non-overlapping occurrence, left to right, in place.
    // The result must fit the 256-byte work buffer; otherwise, or for an
    // empty pattern, the text is left unchanged.
    static char* substitute(char* text, const char* pattern, const char* replacement);
    // First occurrence of ch among the first length bytes; null when none.
    static char* chr(char* text, int length, char ch);
    // 0 when either argument is null, else the standard comparison.
    static int strcmp(const char* a, const char* b);
    // Copies when both are non-null; returns the destination either way.
    static char* strcpy(char* dest, const char* src);
};
