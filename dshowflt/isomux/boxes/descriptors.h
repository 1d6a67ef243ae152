// The 'esds' box and the MPEG-4 descriptors (ISO/IEC 14496-1) in it. The constructors copy the
// decoder-specific bytes, and throw std::bad_alloc when they cannot.
#pragma once

#include <vector>

#include "isomux/boxes/box.h"

// A tag and the length of what follows. Classes extend it as they extend CBox.
class CBaseDescriptor {
 public:
  explicit CBaseDescriptor(uint8_t tag) : m_tag(tag) {}

  // E_INVALIDARG for a payload of 2^28 bytes or more, which the length cannot express.
  virtual HRESULT Write(CBoxStream* sink) const;
  virtual uint32_t GetPayloadSize(uint32_t extra = 0) const { return extra; }
  virtual ~CBaseDescriptor() = default;

  // With the tag and the length.
  uint32_t GetSize() const;

 private:
  uint8_t m_tag;
};

class CDecoderSpecificInfo : public CBaseDescriptor {
 public:
  explicit CDecoderSpecificInfo(ByteView bytes)
      : CBaseDescriptor(5), m_bytes(bytes.begin(), bytes.end()) {}

  // Without bytes the descriptor is left out of the stream: some readers take an empty one for
  // damage, while every reader takes a missing one for a stream without a configuration.
  bool IsPresent() const { return !m_bytes.empty(); }

  HRESULT Write(CBoxStream* sink) const override;
  uint32_t GetPayloadSize(uint32_t extra = 0) const override;

 private:
  std::vector<uint8_t> m_bytes;
};

class CSLConfigDescriptor : public CBaseDescriptor {
 public:
  CSLConfigDescriptor() : CBaseDescriptor(6) {}

  HRESULT Write(CBoxStream* sink) const override;
  uint32_t GetPayloadSize(uint32_t extra = 0) const override { return extra + 1; }
};

// What an elementary stream asks of its decoder.
struct DecoderConfig {
  uint8_t objectType;
  uint8_t streamType;
  uint32_t bufferSize;  // bytes; written as at most 2^24 - 1
  uint32_t maxBitRate;
  uint32_t averageBitRate;
};

class CDecoderConfigDescriptor : public CBaseDescriptor {
 public:
  CDecoderConfigDescriptor(const DecoderConfig& config, ByteView decoderSpecificInfo)
      : CBaseDescriptor(4), m_config(config), m_specificInfo(decoderSpecificInfo) {}

  void SetBitRates(uint32_t maximum, uint32_t average);

  HRESULT Write(CBoxStream* sink) const override;
  uint32_t GetPayloadSize(uint32_t extra = 0) const override;

 private:
  DecoderConfig m_config;
  CDecoderSpecificInfo m_specificInfo;
};

class CESDescriptor : public CBaseDescriptor {
 public:
  CESDescriptor(const DecoderConfig& config, ByteView decoderSpecificInfo)
      : CBaseDescriptor(3), m_decoderConfig(config, decoderSpecificInfo) {}

  CDecoderConfigDescriptor& GetDecoderConfig() { return m_decoderConfig; }

  HRESULT Write(CBoxStream* sink) const override;
  uint32_t GetPayloadSize(uint32_t extra = 0) const override;

 private:
  CDecoderConfigDescriptor m_decoderConfig;
  CSLConfigDescriptor m_syncLayerConfig;
};

class CESDBox : public CFullBox {
 public:
  CESDBox(const DecoderConfig& config, ByteView decoderSpecificInfo)
      : CFullBox(FourCC("esds")), m_descriptor(config, decoderSpecificInfo) {}

  void SetBitRates(uint32_t maximum, uint32_t average);

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  CESDescriptor m_descriptor;
};
