// CMux: the road of a sample, into its queue and out of it again.

#include "common/trace.h"
#include "common/trace_text.h"
#include "isomux/file_writer.h"
#include "isomux/movie.h"
#include "isomux/mux.h"

namespace {

// How much queued data moves to the spill file when memory runs short.
constexpr uint32_t kDumpBudget = 100'000'000;

// The view points into the sample's own buffer, so it is good only while the sample is held. A
// length that is negative or past the buffer's size, such as 1200 bytes in a buffer of 1000, is
// refused before the cast to size_t.
HRESULT GetSampleBytes(IMediaSample* sample, ByteView* bytes) {
  BYTE* data = nullptr;
  RETURN_IF_FAILED(sample->GetPointer(&data));
  const LONG length = sample->GetActualDataLength();
  if (length < 0 || length > sample->GetSize()) return VFW_E_BUFFER_OVERFLOW;
  *bytes = {data, static_cast<size_t>(length)};
  return S_OK;
}

}  // namespace

HRESULT CMux::ReceiveSample(int index, IMediaSample* sample) {
  RETURN_IF_FAILED(CBaseMux::ReceiveSample(index, sample));
  CBaseMuxInputPin* pin = ExistingInputPin(index);
  const HRESULT hr = pin ? TakeSample(*pin, sample) : E_FAIL;
  return FAILED(hr) ? Abort(hr) : S_OK;
}

HRESULT CMux::TakeSample(CBaseMuxInputPin& pin, IMediaSample* sample) {
  CMuxTrack* track = CMuxTrack::Of(pin);
  if (!track) return E_FAIL;
  RETURN_IF_FAILED(m_writer->WritePendingHeader(*m_movie));

  ByteView bytes;
  RETURN_IF_FAILED(GetSampleBytes(sample, &bytes));
  // The type is taken from the bytes as they arrived, since the steps below may put others in
  // their place. It travels with the node as its user value until OnDeq hands it to the movie.
  const PictureType type = track->Processors().GetSamplePictureType(bytes);
  if (track->Kind() == TrackKind::Subtitle) {
    const SampleProperties& times = pin.SampleProps();
    RETURN_IF_FAILED(
        track->Subtitles().LeadUpTo(pin.Queue(), times.start, times.stop, bytes, &bytes));
  } else {
    RETURN_IF_FAILED(track->Processors().ConvertSample(bytes, &bytes));
  }

  // With room for all its bytes, a sample becomes exactly one node.
  const HRESULT queued =
      pin.Queue().QueueSample(sample, 0, bytes, bytes.size(), static_cast<uint32_t>(type));
  RETURN_IF_FAILED(queued);
  // This is a success code: the sample is already queued, so older data is moved out and the work
  // goes on.
  if (queued == QXMM_S_LOW_MEMORY_MODE) {
    TRACE("\nQueueSample(%d, %s) failed QXMM_S_LOW_MEMORY_MODE. Dumping samples to disk",
          pin.Index(), TraceSampleTime(sample));
    DumpSamplesToDisk(kDumpBudget);  // what cannot be moved stays safe in memory
  }
  return WriteQueuedSamples(/*flushing=*/false);
}

CMuxTrack* CMux::ConnectedTrack(int index) const {
  const CBaseMuxInputPin* pin = ExistingInputPin(index);
  return pin && pin->IsConnected() ? CMuxTrack::Of(*pin) : nullptr;
}

PictureType CMux::GetSamplePictureType(int index, IMediaSample* sample) {
  CAutoLock lock(StreamingLock());
  CMuxTrack* track = ConnectedTrack(index);
  ByteView bytes;
  if (!track || track->Kind() != TrackKind::Video || FAILED(GetSampleBytes(sample, &bytes))) {
    return PictureType::Unknown;
  }
  return track->Processors().GetSamplePictureType(bytes);
}

HRESULT CMux::ConvertSample(int index, IMediaSample* sample, ByteView* out) {
  CAutoLock lock(StreamingLock());
  // `out` starts as the sample's own bytes and is then both input and output, so without a track
  // they come back unchanged. Subtitles go through ConvertText here and not LeadUpTo, which would
  // need the pin's queue.
  RETURN_IF_FAILED(GetSampleBytes(sample, out));
  CMuxTrack* track = ConnectedTrack(index);
  if (!track) return S_OK;
  if (track->Kind() == TrackKind::Subtitle) return track->Subtitles().ConvertText(*out, out);
  return track->Processors().ConvertSample(*out, out);
}

const CBaseMuxInputPin* CMux::FirstVideoPin() const {
  for (const CBaseMuxInputPin* pin : ConnectedInputPins()) {
    if (pin->GetMediaType().majortype == MEDIATYPE_Video) return pin;
  }
  return nullptr;
}

// Holding ends for good once data has been recorded. Until then the sound waits while a connected
// video pin has nothing queued and has not ended. Once a picture is there, say at 2 s,
// DiscardBefore gets that time, and the sound stays held as long as it answers false.
bool CMux::HoldQueue(CBaseMuxSampleQueue* queue) {
  if (m_movie->DataSize() > 0 || queue->Kind() != 'A') return false;
  const CBaseMuxInputPin* video = FirstVideoPin();
  if (!video) return false;
  // When no picture is going to come, the sound is all there is to keep.
  if (video->Queue().IsEmpty()) return !video->HasEnded();
  return !queue->DiscardBefore(video->Queue().GetHeadStart());
}

HRESULT CMux::BeginChunk() {
  m_movie->BeginChunk();
  return S_OK;
}

// Record comes before the write because it fixes the sample's offset from the bytes counted so
// far. If it fails, nothing is written and the count has not moved, so tables and data stay in
// step.
HRESULT CMux::OnDeq(CBaseMuxSampleQueueParent* input, CBaseMuxSampleQueueNode* node) {
  CMuxTrack* track = CMuxTrack::Of(*input);
  if (!track) return E_FAIL;
  TRACE("\nOnDeq(%c, %s, %d bytes)", input->Queue().Kind(), TraceTime(node->Start()), node->Used());
  RETURN_IF_FAILED(m_movie->Record(*track, {.start = node->Start(),
                                            .duration = node->Duration(),
                                            .size = node->Used(),
                                            .isSyncPoint = node->IsSyncPoint(),
                                            .pictureType = PictureType(node->UserValue())}));
  // The size must be the one recorded above, or the offsets of later samples would be wrong.
  return m_writer->WriteSampleData(node->Block(), node->Used());
}
