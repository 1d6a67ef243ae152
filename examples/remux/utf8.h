// Between the program's UTF-8 and the wide text of COM. Malformed text becomes U+FFFD.
#pragma once

#include <string>

#include "platform/platform.h"

inline WideString FromUtf8(std::string_view text) {
  const auto size = static_cast<int>(text.size());
  WideString wide(text.size(), 0);
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size));
  return wide;
}

inline std::string ToUtf8(WideStringView wide) {
  const auto size = static_cast<int>(wide.size());
  std::string text(3 * wide.size(), 0);
  text.resize(
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), 3 * size, nullptr, nullptr));
  return text;
}
