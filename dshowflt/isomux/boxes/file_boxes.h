// The boxes at the top level of a file.
#pragma once

#include "isomux/boxes/box.h"

// 'ftyp'. Keeps the first 16 compatible brands.
class CFileTypeBox : public CBox {
 public:
  CFileTypeBox(uint32_t majorBrand, uint32_t minorVersion, std::span<const uint32_t> brands);

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  uint32_t m_majorBrand;
  uint32_t m_minorVersion;
  std::array<uint32_t, 16> m_brands{};
  size_t m_brandCount;
};

class CMovieBox : public CBox {
 public:
  CMovieBox() : CBox(FourCC("moov")) {}
};

// 'mdat'. Its size counts the media data, but it writes only its header. A large header keeps its
// length whatever the payload, and so can be written again in place.
class CMediaDataBox : public CBox {
 public:
  CMediaDataBox(uint64_t payloadSize, bool largeHeader)
      : CBox(FourCC("mdat")), m_payloadSize(payloadSize), m_largeHeader(largeHeader) {}

  void SetPayloadSize(uint64_t size) { m_payloadSize = size; }
  uint64_t GetHeaderSize() const { return GetSize() - m_payloadSize; }

  uint64_t GetSize(uint64_t extra = 0) const override {
    return CBox::GetSize(extra + m_payloadSize);
  }
  bool UseLargeSize() const override { return m_largeHeader; }

 private:
  uint64_t m_payloadSize;
  bool m_largeHeader;
};
