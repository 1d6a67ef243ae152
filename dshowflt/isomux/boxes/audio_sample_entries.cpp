/*
 * Writes the fields that audio sample entries share, then what a format adds. Derived headers call
 * their base first, so added bytes follow the shared ones. Codec details travel either in a child
 * box, which the tree writes after the header, or as raw bytes that close the header.
 */
#include "isomux/boxes/audio_sample_entries.h"

namespace {

constexpr uint8_t kMpeg4AudioObject = 0x40;
constexpr uint8_t kAudioStream = 5;

}  // namespace

// The bytes written here come to 8 + 2 + 2 + 4 + 4 = 20, the number that GetSize adds; change both
// together.
HRESULT CAudioSampleEntry::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CSampleEntry::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteZeros<8>());  // reserved
  RETURN_IF_FAILED(sink->WriteU16(m_channels));
  RETURN_IF_FAILED(sink->WriteU16(m_sampleSize));
  RETURN_IF_FAILED(sink->WriteZeros<4>());  // pre_defined, reserved
  return sink->WriteU32(m_sampleRate);
}

CMP4AudioSampleEntry::CMP4AudioSampleEntry(uint16_t channels, uint16_t sampleSize,
                                           uint32_t sampleRate, uint32_t bufferSize,
                                           uint32_t maxBitRate, uint32_t averageBitRate,
                                           ByteView decoderSpecificInfo)
    : CAudioSampleEntry(FourCC("mp4a"), channels, sampleSize, sampleRate),
      m_esds(Add<CESDBox>(
          DecoderConfig{kMpeg4AudioObject, kAudioStream, bufferSize, maxBitRate, averageBitRate},
          decoderSpecificInfo)) {}

void CMP4AudioSampleEntry::SetBitRates(uint32_t maximum, uint32_t average) {
  m_esds->SetBitRates(maximum, average);
}

// The fields take 4 + 1 + 2 + 1 + 1 = 9 bytes, which GetSize must match.
HRESULT CAMRSpecificBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32(kVendorCode));
  RETURN_IF_FAILED(sink->WriteU8(0));        // decoder_version
  RETURN_IF_FAILED(sink->WriteU16(0x83FF));  // mode_set: all modes
  RETURN_IF_FAILED(sink->WriteU8(0));        // mode_change_period
  return sink->WriteU8(1);                   // frames_per_sample
}

CAMRAudioSampleEntry::CAMRAudioSampleEntry(uint16_t channels, uint16_t sampleSize,
                                           uint32_t sampleRate)
    : CAudioSampleEntry(FourCC("samr"), channels, sampleSize, sampleRate) {
  Add<CAMRSpecificBox>();
}

HRESULT CGenericAudioSampleEntry::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CAudioSampleEntry::WriteHeader(sink));
  return sink->WriteIfAny(m_extension);
}

// The extension goes down as `extra`, so that CBox::GetSize sees the whole size when it chooses
// between a 32-bit and a 64-bit header.
uint64_t CGenericAudioSampleEntry::GetSize(uint64_t extra) const {
  return CAudioSampleEntry::GetSize(extra + m_extension.size());
}
