// What stands before the text of a trace line.
#pragma once

#include <cstdint>
#include <span>

// Answers a text that does not begin with a newline as it is. Any other goes to `out`, cut to fit,
// with the time, handle count and thread that the trace flags ask for behind its newlines.
const char* TraceLinePrefix(std::span<char> out, const char* text, uint32_t flags);

// The local time at first use, carried on by a steady clock. It wraps at the first midnight only.
int64_t TimeOfDayMs();

// -1 when unknown.
int ProcessHandleCount();
