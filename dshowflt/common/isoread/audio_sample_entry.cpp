#include "common/isoread/audio_sample_entry.h"

#include <algorithm>

#include "common/fourcc.h"
#include "common/isoread/mpeg_audio_header.h"
#include "common/isoread/track.h"
#include "common/media/bit_reader.h"
#include "common/media/media_type.h"

namespace {

constexpr WORD kALawTag = 6;
constexpr WORD kMuLawTag = 7;
constexpr WORD kRawAacTag = 0xFF;
constexpr int32_t kMpeg1AudioObjectType = 0x6B;

constexpr uint32_t kAacRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                  22050, 16000, 12000, 11025, 8000,  7350};
// The audio object types whose configuration gives the rate and channels of the decoded sound.
constexpr uint32_t kPlainAacTypes[] = {1, 2, 3, 4, 6, 7, 17, 19, 20, 21, 22, 23};

AudioSampleEntry::Subtype TagSubtype(WORD tag, ByteView extraBytes) {
  return {WaveFormatSubtype(tag), tag, extraBytes};
}

// The 'wfex' box of a 'wma ' entry is the format block as it stands.
HRESULT SetStoredWaveFormat(ByteView stored, CMediaType* type) {
  ByteCursor cursor(stored);
  const auto format = cursor.ReadObject<WAVEFORMATEX>();
  cursor.Skip(format.cbSize);
  if (!cursor.Ok()) return E_FAIL;
  type->SetSampleSize(format.nAvgBytesPerSec);
  type->bFixedSizeSamples = TRUE;
  return type->SetFormat(stored);
}

HRESULT SetWaveFormat(WAVEFORMATEX format, ByteView extraBytes, CMediaType* type) {
  if (extraBytes.size() > UINT16_MAX) return VFW_E_INVALID_FILE_FORMAT;
  format.cbSize = static_cast<WORD>(extraBytes.size());
  type->SetSampleSize(format.nAvgBytesPerSec);
  return SetFormatWithExtraBytes(BytesOfObject(format), extraBytes, type);
}

}  // namespace

// The field has 16 bits for the integer part, so writers leave a higher rate at 0 or let it wrap.
uint32_t AudioSampleEntry::SampleRate() const {
  const uint32_t timescale = m_owner ? m_owner->Timescale() : 0;
  return m_sampleRate == 0 || m_sampleRate == (timescale & 0xFFFF) ? timescale : m_sampleRate;
}

bool AudioSampleEntry::IsPcm() const {
  return Type() == FourCC("sowt") || Type() == FourCC("twos") || Type() == FourCC("raw ");
}

bool AudioSampleEntry::IsMpegAudio() const {
  return Type() == FourCC("mp4a") && ObjectTypeIndication() == kMpeg1AudioObjectType;
}

HRESULT AudioSampleEntry::ReadHeader(SourceCursor* payload) {
  RETURN_UNLESS_OK(SampleEntry::ReadHeader(payload));
  const uint16_t version = payload->ReadU16();
  payload->Skip(6);  // revision level and vendor
  if (version <= 1) {
    m_channels = payload->ReadU16();
    m_bitsPerSample = payload->ReadU16();
    payload->Skip(4);  // compression ID and packet size
    m_sampleRate = payload->ReadU32() >> 16;
    if (version == 1) payload->Skip(16);  // the sizes of packets, frames and samples
  } else if (version == 2) {
    ReadVersion2Fields(payload);
  }
  return payload->Result();
}

// Version 2 fixes the fields of the earlier versions (3 channels, 16 bits, a rate of 1.0 and so
// on), whatever the sound is, and describes the sound in fields of its own behind them. Those
// leave the bits per channel at 0 for compressed sound, which then keeps the fixed 16.
void AudioSampleEntry::ReadVersion2Fields(SourceCursor* payload) {
  payload->Skip(2);  // always 3
  m_bitsPerSample = payload->ReadU16();
  payload->Skip(12);  // the rest of the fixed fields, and the size of the structure
  const auto rate = std::bit_cast<double>(payload->ReadU64());
  m_sampleRate = rate >= 0 && rate <= UINT32_MAX ? static_cast<uint32_t>(rate) : 0;
  m_channels = static_cast<uint16_t>(payload->ReadU32());
  payload->Skip(4);  // always 0x7F000000
  const uint32_t bitsPerChannel = payload->ReadU32();
  if (bitsPerChannel != 0)
    m_bitsPerSample = static_cast<uint16_t>(std::min<uint32_t>(bitsPerChannel, UINT16_MAX));
  payload->Skip(12);  // format flags, bytes and frames per packet
}

HRESULT AudioSampleEntry::ParseChildren(ByteView children) {
  return ForEachChildBox(children, [this](const Box& child, ByteView payload) {
    return DispatchAudioSampleEntryChild(child, payload);
  });
}

HRESULT AudioSampleEntry::DispatchAudioSampleEntryChild(const Box& child, ByteView payload) {
  if (child.Type() != FourCC("wave")) return DispatchSampleEntryChild(child, payload);
  // A 'wave' box wraps the codec's boxes, and ends the walk.
  RETURN_IF_FAILED(SampleEntry::ParseChildren(payload));
  return S_FALSE;
}

HRESULT AudioSampleEntry::GetSubtype(int index, Subtype* subtype) const {
  const bool isMp4a = Type() == FourCC("mp4a");
  if (index == 0 && IsPcm()) {
    *subtype = TagSubtype(WAVE_FORMAT_PCM, {});
  } else if (index == 0 && Type() == FourCC("ulaw")) {
    *subtype = TagSubtype(kMuLawTag, Configuration());
  } else if (index == 0 && Type() == FourCC("alaw")) {
    *subtype = TagSubtype(kALawTag, Configuration());
  } else if (index == 0 && Type() == FourCC("wma ")) {
    *subtype = TagSubtype(ByteCursor(Configuration()).ReadObject<WORD>(), Configuration());
  } else if (index == 0) {
    *subtype = {IsoSubtype(Type()), 0, Children()};
  } else if (index == 1 && IsMpegAudio()) {
    *subtype = TagSubtype(WAVE_FORMAT_MPEG, {});
  } else if (index == 1 && isMp4a) {
    *subtype = {FourccSubtype(Type()), 0, Configuration()};
  } else if (index == 2 && isMp4a && !IsMpegAudio()) {
    *subtype = TagSubtype(kRawAacTag, Configuration());
  } else {
    return VFW_S_NO_MORE_ITEMS;
  }
  return S_OK;
}

HRESULT AudioSampleEntry::GetMediaType(int index, CMediaType* type) {
  if (!m_owner) return E_UNEXPECTED;
  Subtype subtype{};
  RETURN_UNLESS_OK(GetSubtype(index, &subtype));
  if (IsMpegAudio()) return GetMpegAudioMediaType(type);

  type->InitMediaType();
  type->SetType(MEDIATYPE_Audio);
  type->SetSubtype(subtype.guid);
  type->SetFormatType(FORMAT_WaveFormatEx);
  if (Type() == FourCC("wma ")) return SetStoredWaveFormat(subtype.extraBytes, type);
  return SetWaveFormat(MakeWaveFormat(subtype.formatTag), subtype.extraBytes, type);
}

// First corrects the entry's fields where the codec knows better.
WAVEFORMATEX AudioSampleEntry::MakeWaveFormat(WORD formatTag) {
  if (Type() == FourCC("mp4a")) {
    formatTag = kRawAacTag;
    ParseAudioSpecificConfig();
  } else if (Type() == FourCC("samr") || Type() == FourCC("sawb")) {
    m_sampleRate = Type() == FourCC("samr") ? 8000 : 16000;
    m_channels = 1;
    m_bitsPerSample = 16;
  } else if ((formatTag == kMuLawTag || formatTag == kALawTag) && m_bitsPerSample == 16) {
    m_bitsPerSample = 8;
  }

  WAVEFORMATEX format{};
  format.wFormatTag = formatTag;
  format.nChannels = m_channels;
  format.nSamplesPerSec = SampleRate();
  format.wBitsPerSample = m_bitsPerSample;
  if (formatTag == WAVE_FORMAT_PCM) {
    format.nBlockAlign = static_cast<WORD>(uint32_t{m_bitsPerSample} * m_channels / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
  } else {
    format.nBlockAlign = 1;
    format.nAvgBytesPerSec = m_owner->AverageBytesPerSecond();
  }
  return format;
}

HRESULT AudioSampleEntry::GetMpegAudioMediaType(CMediaType* type) const {
  if (!m_owner) return E_UNEXPECTED;
  uint8_t header[4];
  MutableByteView bytes = header;
  const HRESULT hr = m_owner->ReadFirstSample(&bytes);
  if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  const std::optional<MpegAudioFormat> format = ParseMpegAudioHeader(bytes);
  return format ? MpegAudioMediaType(*format, type) : E_FAIL;
}

AudioSampleEntry::ConfigResult AudioSampleEntry::ParseAudioSpecificConfig() {
  if (Configuration().empty()) return ConfigResult::Read;
  BitReader bits(Configuration());
  uint32_t objectType = bits.ReadBits(5);
  if (objectType == 31) objectType = 32 + bits.ReadBits(6);
  const uint32_t rateIndex = bits.ReadBits(4);
  if (!bits.Ok()) return ConfigResult::CutShort;
  if (rateIndex == 13 || rateIndex == 14) return ConfigResult::ReservedRate;
  const uint32_t rate = rateIndex == 15 ? bits.ReadBits(24) : kAacRates[rateIndex];
  const auto channelConfiguration = static_cast<uint16_t>(bits.ReadBits(4));
  if (!bits.Ok()) return ConfigResult::CutShort;

  if (std::ranges::count(kPlainAacTypes, objectType) > 0) {
    m_sampleRate = rate;
    if (channelConfiguration > 0) m_channels = channelConfiguration == 7 ? 8 : channelConfiguration;
  }
  return ConfigResult::Read;
}
