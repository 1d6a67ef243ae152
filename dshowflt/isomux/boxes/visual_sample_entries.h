// The sample entries of video tracks, and the boxes that go into them.
#pragma once

#include <vector>

#include "isomux/boxes/descriptors.h"
#include "isomux/boxes/sample_entry.h"

// The 'colr' box of uncompressed video: BT.709 primaries, transfer function and matrix.
inline constexpr uint8_t kDefaultColorBox[] = {0,   0,   0,   18, 'c', 'o', 'l', 'r', 'n',
                                               'c', 'l', 'c', 0,  1,   0,   1,   0,   1};

class CVisualSampleEntry : public CSampleEntry {
 public:
  CVisualSampleEntry(uint32_t type, uint16_t width, uint16_t height)
      : CSampleEntry(type), m_width(width), m_height(height) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CSampleEntry::GetSize(extra + 70); }

 protected:
  void SetCompressorName(std::string_view name);

 private:
  uint16_t m_width;
  uint16_t m_height;
  std::array<uint8_t, 32> m_compressorName{};
};

// 'mp4v' with its 'esds'.
class CMP4VisualSampleEntry : public CVisualSampleEntry {
 public:
  CMP4VisualSampleEntry(uint16_t width, uint16_t height, uint32_t bufferSize, uint32_t maxBitRate,
                        uint32_t averageBitRate, ByteView decoderSpecificInfo);

  void SetBitRates(uint32_t maximum, uint32_t average) override;

 private:
  CESDBox* m_esds;
};

// 'd263' with its 'bitr'.
class CH263SpecificBox : public CBox {
 public:
  CH263SpecificBox() : CBox(FourCC("d263")) {}

  void SetBitRates(uint32_t maximum, uint32_t average);

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CBox::GetSize(extra + 23); }

 private:
  uint32_t m_maxBitRate = 128000;
  uint32_t m_averageBitRate = 64000;
};

// 's263' with its 'd263'.
class CH263VisualSampleEntry : public CVisualSampleEntry {
 public:
  CH263VisualSampleEntry(uint16_t width, uint16_t height);

  void SetBitRates(uint32_t maximum, uint32_t average) override;

 private:
  CH263SpecificBox* m_d263;
};

// An entry of any type, whose fields are followed by the given bytes. An H.264 or H.265 entry keeps
// just the 'avcC' or 'hvcC' box when the bytes hold a whole one; H.264 also gets the iPod's box.
class CGenericVisualSampleEntry : public CVisualSampleEntry {
 public:
  CGenericVisualSampleEntry(uint32_t type, uint16_t width, uint16_t height, ByteView extension);

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 protected:
  void SetExtension(ByteView bytes) { m_extension.assign(bytes.begin(), bytes.end()); }

 private:
  std::vector<uint8_t> m_extension;
};

// 'avc1' that keeps the first box of the given bytes, or all of them if that is not whole.
class CAVCVisualSampleEntry : public CGenericVisualSampleEntry {
 public:
  CAVCVisualSampleEntry(uint16_t width, uint16_t height, ByteView extension);
};

// The mark without which an iPod refuses H.264 at its full resolution.
class CIPODAVCBox : public CBox {
 public:
  CIPODAVCBox() : CBox(GuidLiteral("6B6840F2-5F24-4FC5-BA39-A51BCF0323F3")) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CBox::GetSize(extra + 4); }
};

// 'pasp': the width of a pixel to its height.
class CPixelAspectRatio : public CBox {
 public:
  CPixelAspectRatio(uint32_t hSpacing, uint32_t vSpacing)
      : CBox(FourCC("pasp")), m_hSpacing(hSpacing), m_vSpacing(vSpacing) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CBox::GetSize(extra + 8); }

 private:
  uint32_t m_hSpacing;
  uint32_t m_vSpacing;
};

// 'fiel': each sample holds two fields. Their ordering is written as 1 for a non-zero flag, else 2.
class CFieldInformation : public CBox {
 public:
  explicit CFieldInformation(uint8_t orderFlag)
      : CBox(FourCC("fiel")), m_ordering(orderFlag ? 1 : 2) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CBox::GetSize(extra + 2); }

 private:
  uint8_t m_ordering;
};
