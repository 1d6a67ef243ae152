// The sample entries of chapter and subtitle tracks.
#pragma once

#include "isomux/boxes/sample_entry.h"

// 'text', for chapter titles.
class CTextSampleEntry : public CSampleEntry {
 public:
  CTextSampleEntry() : CSampleEntry(FourCC("text")) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CSampleEntry::GetSize(extra + 43); }
};

// 'ftab', with the one font of the subtitles.
class CFontTableBox : public CBox {
 public:
  CFontTableBox() : CBox(FourCC("ftab")) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;
};

// 'tx3g' with its 'ftab', for subtitles: white on black, at the bottom.
class CTX3GSampleEntry : public CSampleEntry {
 public:
  CTX3GSampleEntry() : CSampleEntry(FourCC("tx3g")) { Add<CFontTableBox>(); }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CSampleEntry::GetSize(extra + 30); }
};

// A box that follows the text of a sample and changes how it is shown.
class CTextSampleModifierBox : public CBox {
 public:
  explicit CTextSampleModifierBox(uint32_t type) : CBox(type) {}
};
