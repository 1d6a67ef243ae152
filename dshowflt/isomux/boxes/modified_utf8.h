// The encoding of the texts in boxes: UTF-8 in which a zero inside the text is C0 80 and each half
// of a surrogate pair is encoded on its own.
#pragma once

#include <memory>

#include "platform/platform.h"

// Answers the number of bytes, or 0 after setting the last error. A negative `sourceUnits` means up
// to and including the terminator; a `destinationSize` of 0 asks for the number only.
int32_t ToModifiedUtf8(const WCHAR* source, int32_t sourceUnits, char* destination,
                       int32_t destinationSize);

// The terminated result; null for a null text and when memory runs out.
std::unique_ptr<char[]> AnsiToModifiedUtf8(const char* text);

// The size of that result with its terminator, or 0. Needs no memory for up to 511 characters, so
// the size of a box never depends on an allocation.
int32_t GetModifiedUtf8Size(const char* text);
