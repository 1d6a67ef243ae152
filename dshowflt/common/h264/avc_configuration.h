// The decoder configuration of H.264: building an 'avcC' box from parameter sets, and reading one.
#pragma once

#include <vector>

#include "common/h264/nal_units.h"
#include "common/h264/sequence_header.h"

inline constexpr uint32_t kDefaultNalLengthSize = 4;

// The size of the NAL lengths in the samples of a type that has no 'avcC' to tell it: dwFlags for
// 'AVC1' or 'avc1' with FORMAT_MPEG2Video when that is 1, 2 or 4, else 4.
uint32_t GetAvcNalLengthSize(const AM_MEDIA_TYPE& type);

// What follows the header byte of the first unit of a type; empty when there is none.
ByteView FindNalUnit(ByteView bytes, Framing framing, uint8_t nalType);

// Sets `box` to the 'avcC' box for a sequence header of start codes or a length chain. S_FALSE,
// with an empty box, when the SPS or the PPS is missing; VFW_E_INVALID_MEDIA_TYPE when they are too
// many or too long for the box.
HRESULT BuildAvcC(ByteView sequenceHeader, uint32_t nalLengthSize, CBuffer* box);
// The same for 4-byte lengths, and with a missing parameter set as VFW_E_INVALID_MEDIA_TYPE.
HRESULT BuildAvcCBuffer(ByteView sequenceHeader, CBuffer* box);

struct AvcDecoderConfiguration {
  using NalUnits = std::vector<std::vector<uint8_t>>;

  uint32_t nalLengthSize = kDefaultNalLengthSize;
  uint8_t configurationVersion = 0;
  uint8_t profile = 0;
  uint8_t compatibility = 0;
  uint8_t level = 0;
  NalUnits sequenceParameterSets;
  NalUnits pictureParameterSets;
};

// These three set `startCodes` to the units they read, each behind 00 00 00 01.

// VFW_E_INVALID_MEDIA_TYPE for a record that is cut short.
HRESULT ParseAvcC(AvcDecoderConfiguration* configuration, ByteView record, CBuffer* startCodes);
// The same for the 'avcC' box among `bytes`; S_FALSE when they hold no whole one.
HRESULT ParseAvcCBox(AvcDecoderConfiguration* configuration, ByteView bytes, CBuffer* startCodes);
HRESULT LengthChainToStartCodes(AvcDecoderConfiguration* configuration, ByteView chain,
                                CBuffer* startCodes);

// The sequence header of a type with length-prefixed samples, in start-code form.
class AvcSequenceHeader {
 public:
  explicit AvcSequenceHeader(SequenceHeaderFormat format) : m_format(format) {}

  // Both answer S_FALSE, and hold no units, for bytes that they cannot read.
  HRESULT ToStartCodes(ByteView sequenceHeader);
  HRESULT ParseAvcC(ByteView record);
  void Clear();

  const AvcDecoderConfiguration& Configuration() const { return m_configuration; }
  ByteView StartCodes() const { return m_startCodes.View(); }

 private:
  SequenceHeaderFormat m_format;
  AvcDecoderConfiguration m_configuration;
  CBuffer m_startCodes;
};
