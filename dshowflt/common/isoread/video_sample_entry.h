#pragma once

#include <optional>

#include "common/isoread/sample_entry.h"
#include "common/media/aspect_ratio.h"

class VideoSampleEntry : public SampleEntry {
 public:
  struct Subtype {
    GUID guid;
    DWORD compression;    // for biCompression
    ByteView extraBytes;  // the entry's own
  };

  using SampleEntry::SampleEntry;

  uint16_t FrameCount() const { return m_frameCount; }
  // As stored: a length and up to 31 characters.
  ByteView CompressorName() const { return m_compressorName; }
  // From 'pasp' or from the codec's configuration; with it, the format is a VIDEOINFOHEADER2.
  std::optional<Ratio> PixelAspect() const { return m_pixelAspect; }
  bool IsKnownCodec() const;

  HRESULT ReadHeader(SourceCursor* payload) override;

  // Index 0 is the ISO-typed form and index 1 the FOURCC form, but for the codecs that have only
  // the latter. The first call may read samples to find what the entry lacks.
  HRESULT GetMediaType(int index, CMediaType* type) override;
  HRESULT GetSubtype(int index, Subtype* subtype);

 private:
  HRESULT OnEsds(ByteView payload) override;
  HRESULT OnPasp(ByteView payload) override;

  uint32_t OnlyCode() const;
  HRESULT GetSecondSubtype(Subtype* subtype);
  template <class Header>
  HRESULT SetVideoFormat(Header header, const Subtype& subtype, CMediaType* type) const;

  bool HasSize() const { return m_size.x != 0 && m_size.y != 0; }
  HRESULT DeriveH265Size();
  HRESULT SizeFromHvcC();
  HRESULT SizeFromFirstSamples();
  HRESULT SizeFromParameterSets(ByteView units);
  HRESULT SequenceHeaderFromFirstSample();

  Ratio m_size{0, 0};
  uint32_t m_horizontalResolution = 0;  // dots per inch, 16.16
  uint32_t m_verticalResolution = 0;
  uint16_t m_frameCount = 0;
  std::array<uint8_t, 32> m_compressorName{};
  uint16_t m_depth = 0;
  std::optional<Ratio> m_pixelAspect;
  std::optional<HRESULT> m_derived;  // the outcome of the one search in the codec's data
};

inline bool CBufferHasData(const CBuffer& buffer) { return !buffer.View().empty(); }
