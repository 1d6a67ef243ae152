#pragma once

#include "common/isoread/sample_entry.h"

// The entry of a track with a null media header. Only timed text has a media type.
class NullSampleEntry : public SampleEntry {
 public:
  using SampleEntry::SampleEntry;

  HRESULT GetMediaType(int index, CMediaType* type) override;
};
