#pragma once

#include "common/isoread/sample_entry.h"

class AudioSampleEntry : public SampleEntry {
 public:
  using SampleEntry::SampleEntry;

 private:
  HRESULT ParseChildren(ByteView children) override;
  HRESULT DispatchAudioSampleEntryChild(const Box& child, ByteView payload);
};
