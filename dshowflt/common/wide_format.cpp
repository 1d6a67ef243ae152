/*
 * Formats into the caller's span and sets the final zero itself, because _vsnwprintf leaves a cut
 * text without one.
 */
#include "common/wide_format.h"

#include <cstdarg>
#include <cstdio>

void WideFormat(std::span<WCHAR> out, const WCHAR* format, ...) {
  if (out.empty()) return;
  va_list arguments;
  va_start(arguments, format);
  _vsnwprintf(out.data(), out.size(), format, arguments);
  va_end(arguments);
  out.back() = 0;
}
