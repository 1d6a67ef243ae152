// GUID constants written the way the registry shows them.
#pragma once

#include <cstdint>
#include <string_view>

#include "target_guid.h"

// The GUID of a text such as "00000000-0000-0000-C000-000000000046".
consteval GUID GuidLiteral(const char (&text)[37]) {
  const auto hex = [&text](int position, int digits) {
    uint32_t value = 0;
    for (const char c : std::string_view(text).substr(position, digits)) {
      value = value << 4 | (c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return value;
  };
  GUID guid{hex(0, 8), static_cast<uint16_t>(hex(9, 4)), static_cast<uint16_t>(hex(14, 4)), {}};
  for (int i = 0; i < 8; ++i) guid.Data4[i] = hex(i < 2 ? 19 + 2 * i : 20 + 2 * i, 2);
  return guid;
}

// Makes IID_<Interface> the answer of InterfaceId<Interface>().
#define BIND_INTERFACE_ID(Interface)            \
  template <>                                   \
  inline const GUID& InterfaceId<Interface>() { \
    return IID_##Interface;                     \
  }

// Defines IID_<Interface> and binds it.
#define DEFINE_INTERFACE_ID(Interface, text)                 \
  inline constexpr GUID IID_##Interface = GuidLiteral(text); \
  BIND_INTERFACE_ID(Interface)
