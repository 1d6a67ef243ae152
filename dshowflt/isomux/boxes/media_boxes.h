// The boxes that say what kind of media a track holds and where its data lies.
#pragma once

#include "isomux/boxes/box.h"

class CMediaBox : public CBox {
 public:
  CMediaBox() : CBox(FourCC("mdia")) {}
};

// 'hdlr'. The handler type chooses the name.
class CHandlerReferenceBox : public CFullBox {
 public:
  explicit CHandlerReferenceBox(uint32_t handlerType)
      : CFullBox(FourCC("hdlr")), m_handlerType(handlerType) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  uint32_t m_handlerType;
};

class CMediaInformationBox : public CBox {
 public:
  CMediaInformationBox() : CBox(FourCC("minf")) {}
};

class CVideoMediaHeaderBox : public CFullBox {
 public:
  CVideoMediaHeaderBox() : CFullBox(FourCC("vmhd"), 0, 1) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CFullBox::GetSize(extra + 8); }
};

class CSoundMediaHeaderBox : public CFullBox {
 public:
  CSoundMediaHeaderBox() : CFullBox(FourCC("smhd")) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CFullBox::GetSize(extra + 4); }
};

class CNullMediaHeaderBox : public CFullBox {
 public:
  CNullMediaHeaderBox() : CFullBox(FourCC("nmhd")) {}
};

class CDataInformationBox : public CBox {
 public:
  CDataInformationBox() : CBox(FourCC("dinf")) {}
};

class CDataReferenceBox : public CEntryListBox {
 public:
  CDataReferenceBox() : CEntryListBox(FourCC("dref")) {}
};

// 'url '. Unless the media data is in the same file it has a location, which is empty.
class CDataEntryUrlBox : public CFullBox {
 public:
  static constexpr uint32_t kSameFile = 1;

  explicit CDataEntryUrlBox(uint32_t flags) : CFullBox(FourCC("url "), 0, flags) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  const char* GetLocation() const { return GetFlags() & kSameFile ? nullptr : ""; }
};
