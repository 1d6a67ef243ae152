// printf with the conventions of Windows, the same on every target: %S and %ls take a wide string,
// %I64d a 64-bit number, %Id a pointer-sized one, and %ld a 32-bit one.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <span>

// Writes as much of the text as fits, always terminated unless `out` is empty, and answers the
// length of the whole text. Never allocates.
size_t FormatTextV(std::span<char> out, const char* format, va_list arguments);
size_t FormatText(std::span<char> out, const char* format, ...);
