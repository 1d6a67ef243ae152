// Sample entries tell a reader how to decode a track. An entry makes the boxes that it cannot do
// without as its first children, and copies the bytes it is given; its constructor throws
// std::bad_alloc when it cannot.
#pragma once

#include "isomux/boxes/box.h"

// The vendor that the 3GPP decoder boxes name.
inline constexpr uint32_t kVendorCode = FourCC("VORN");

// 'stsd'. Its children are the entries.
class CSampleDescriptionBox : public CEntryListBox {
 public:
  CSampleDescriptionBox() : CEntryListBox(FourCC("stsd")) {}
};

class CSampleEntry : public CBox {
 public:
  explicit CSampleEntry(uint32_t type) : CBox(type) {}

  // In bits per second. Entries that have no place for the rates ignore them.
  virtual void SetBitRates(uint32_t /*maximum*/, uint32_t /*average*/) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CBox::GetSize(extra + 8); }
};
