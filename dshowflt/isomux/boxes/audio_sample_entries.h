// The sample entries of audio tracks. Every `sampleRate` is 16.16 fixed point.
#pragma once

#include <vector>

#include "isomux/boxes/descriptors.h"
#include "isomux/boxes/sample_entry.h"

// The base of the audio entries. A derived class that adds fields writes them after this header
// and passes their size through GetSize; one that adds a child box needs neither, since CBox sizes
// and writes children.
class CAudioSampleEntry : public CSampleEntry {
 public:
  CAudioSampleEntry(uint32_t type, uint16_t channels, uint16_t sampleSize, uint32_t sampleRate)
      : CSampleEntry(type),
        m_channels(channels),
        m_sampleSize(sampleSize),
        m_sampleRate(sampleRate) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CSampleEntry::GetSize(extra + 20); }

 private:
  uint16_t m_channels;
  uint16_t m_sampleSize;
  // The whole hertz sit in the upper 16 bits: 44100 Hz is 44100 << 16 = 0xAC440000. Whole rates
  // above 65535 do not fit.
  uint32_t m_sampleRate;
};

// 'mp4a' with its 'esds'.
class CMP4AudioSampleEntry : public CAudioSampleEntry {
 public:
  CMP4AudioSampleEntry(uint16_t channels, uint16_t sampleSize, uint32_t sampleRate,
                       uint32_t bufferSize, uint32_t maxBitRate, uint32_t averageBitRate,
                       ByteView decoderSpecificInfo);

  // May be called after the tree is built, and shows in the next write. Both rates are fixed
  // 32-bit fields, so no box changes its size.
  void SetBitRates(uint32_t maximum, uint32_t average) override;

 private:
  // Owned by this entry's list of children, so it is valid only until DeleteChildren.
  CESDBox* m_esds;
};

// 'damr'
class CAMRSpecificBox : public CBox {
 public:
  CAMRSpecificBox() : CBox(FourCC("damr")) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CBox::GetSize(extra + 9); }
};

// 'samr' with its 'damr'.
class CAMRAudioSampleEntry : public CAudioSampleEntry {
 public:
  CAMRAudioSampleEntry(uint16_t channels, uint16_t sampleSize, uint32_t sampleRate);
};

// 'raw ' for 8-bit samples, else 'sowt'.
class CPCMAudioSampleEntry : public CAudioSampleEntry {
 public:
  // The sample size decides the type code alone; the fields are written the same way for both.
  CPCMAudioSampleEntry(uint16_t channels, uint16_t sampleSize, uint32_t sampleRate)
      : CAudioSampleEntry(sampleSize == 8 ? FourCC("raw ") : FourCC("sowt"), channels, sampleSize,
                          sampleRate) {}
};

// An entry of any type, whose fields are followed by the given bytes.
class CGenericAudioSampleEntry : public CAudioSampleEntry {
 public:
  // Copies the extension, so the caller's bytes need not outlive the constructor.
  CGenericAudioSampleEntry(uint32_t type, uint16_t channels, uint16_t sampleSize,
                           uint32_t sampleRate, ByteView extension)
      : CAudioSampleEntry(type, channels, sampleSize, sampleRate),
        m_extension(extension.begin(), extension.end()) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  // May be empty, in which case the entry ends with the shared fields.
  std::vector<uint8_t> m_extension;
};
