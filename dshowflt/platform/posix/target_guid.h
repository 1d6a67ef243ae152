#pragma once

#include <cstdint>

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  bool operator==(const GUID&) const = default;
};
static_assert(sizeof(GUID) == 16);

// The identifier of a COM interface.
template <class Interface>
const GUID& InterfaceId();
