#pragma once

#include "common/isoread/sample_entry.h"

class AudioSampleEntry : public SampleEntry {
 public:
  struct Subtype {
    GUID guid;
    WORD formatTag;
    ByteView extraBytes;  // the entry's own
  };

  using SampleEntry::SampleEntry;

  uint16_t Channels() const { return m_channels; }
  uint16_t BitsPerSample() const { return m_bitsPerSample; }
  uint32_t SampleRate() const;
  bool IsPcm() const;

  HRESULT ReadHeader(SourceCursor* payload) override;

  // Index 0 is the ISO-typed form unless the codec has a wave format tag; 'mp4a' has two more.
  HRESULT GetMediaType(int index, CMediaType* type) override;
  HRESULT GetSubtype(int index, Subtype* subtype) const;
  // From the frame header of the track's first sample; E_FAIL when that is none.
  HRESULT GetMpegAudioMediaType(CMediaType* type) const;
  enum class ConfigResult { Read = 0, ReservedRate = 1, CutShort = 3 };
  // Takes the rate and the channels from the configuration. Only a configuration that was read
  // whole changes the entry, and an empty one counts as read.
  ConfigResult ParseAudioSpecificConfig();

 private:
  HRESULT ParseChildren(ByteView children) override;
  HRESULT DispatchAudioSampleEntryChild(const Box& child, ByteView payload);
  void ReadVersion2Fields(SourceCursor* payload);
  bool IsMpegAudio() const;
  WAVEFORMATEX MakeWaveFormat(WORD formatTag);

  uint16_t m_channels = 0;
  uint16_t m_bitsPerSample = 0;
  uint32_t m_sampleRate = 0;
};
