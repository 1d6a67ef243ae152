#pragma once

#include "baseclasses/output_pin.h"
#include "common/graph/upstream_search.h"
#include "common/saturating.h"
#include "remux/pin_format.h"
#include "remux/sample_reader.h"

// The output pin of one track. Samples go out in decoding order, each with the time at which it is
// presented, as encoders send them: the multiplexer works out the order of decoding.
class TrackPin final : public CBaseOutputPin, public IVideoRotation {
 public:
  TrackPin(CBaseFilter& filter, WideStringView name, ComPtr<InputFile> file, trakBox* track,
           PinFormat format);

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP GetRotation(LONG* degrees) override;

  HRESULT GetMediaType(int position, CMediaType* type) override;
  HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;

  const InputFile& File() const { return *m_file; }
  const trakBox& Track() const { return *m_track; }
  // Where the track ends, counted from the time that is sent as 0.
  REFERENCE_TIME Duration() const { return SaturatingSubtract(m_reader.End(), m_origin); }
  // On the movie's time line; none without samples.
  std::optional<REFERENCE_TIME> EarliestStart() const { return m_reader.EarliestStart(); }
  // The point of the movie's time line that is sent as time 0. It must be set before streaming.
  void SetOrigin(REFERENCE_TIME origin) { m_origin = origin; }

  // The rest is for the streaming thread. Advance moves on to the next sample; at S_FALSE there is
  // none, and the other two must not be called.
  HRESULT Advance();
  // When the sample should be sent, among those of other tracks.
  REFERENCE_TIME DueTime() const { return m_dueTime; }
  HRESULT Send();

  // The failure that was the input's, if one was.
  HRESULT ReadResult() const { return m_readResult; }

 private:
  bool IsText() const { return m_track->Kind() == MediaKind::Null; }
  HRESULT Fill(IMediaSample* sample);

  const ComPtr<InputFile> m_file;
  trakBox* const m_track;
  const PinFormat m_format;
  SampleReader m_reader;
  REFERENCE_TIME m_origin = 0;
  REFERENCE_TIME m_dueTime = 0;
  REFERENCE_TIME m_lastStart = 0;
  HRESULT m_readResult = S_OK;
};
