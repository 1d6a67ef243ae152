#include "common/isoread/audio_sample_entry.h"

#include "common/fourcc.h"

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
