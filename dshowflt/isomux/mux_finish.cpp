// CMux: the end of the stream.

#include "common/result.h"
#include "common/trace.h"
#include "common/trace_text.h"
#include "isomux/file_writer.h"
#include "isomux/movie.h"
#include "isomux/mux.h"

// Upstream filters ignore what EndOfStream answers, and Stop answers S_OK, so a failure has to go
// to the graph.
HRESULT CMux::DeliverEndOfStream() {
  HRESULT result = S_OK;
  // No failure ends the work: without its headers, all that was recorded would be lost.
  const auto attempt = [&](HRESULT hr) {
    if (FAILED(hr) && SUCCEEDED(result)) result = Abort(hr);
  };
  m_subtitles.EndText();
  attempt(QueueLastTexts());
  attempt(WriteRemainingSamples());
  attempt(m_movie->FinishInputTracks());
  if (m_movie->ChapterTrack()) {
    attempt(WriteMarkers(static_cast<REFERENCE_TIME>(m_movie->Duration())));
  }
  attempt(m_movie->FinishChapterTrack());
  attempt(m_writer->Finish(*m_movie));
  return result;
}

// A text that stays longer than one sample can is repeated when the next one comes. The last of
// each track has none to wait for.
HRESULT CMux::QueueLastTexts() {
  HRESULT result = S_OK;
  const auto finish = [&](CBaseMuxSampleQueueParent& input) {
    CMuxTrack* track = CMuxTrack::Of(input);
    if (!track || track->Kind() != TrackKind::Subtitle) return;
    KeepFirstFailure(&result, track->Subtitles().Finish(input.Queue()));
  };
  ForEachActiveInput(finish);
  for (const auto& input : m_subtitles.RemovedStreams()) finish(*input);
  return result;
}

// The samples are all there is of a recording. One that cannot be written still has its place in
// the file and its row in the tables, and those behind it are written all the same.
HRESULT CMux::WriteRemainingSamples() {
  HRESULT result = S_OK;
  if (IsStopped()) {
    TRACE(
        "\nCMux::DeliverEndOfStream is called from Stopped state. I cannot deliver samples to the "
        "output pin anymore");
    KeepFirstFailure(&result, m_writer->LeaveSamplesForStream());
  }
  // Without what goes in front of them, the samples would not lie where the tables put them. What
  // a writer refuses once, it may still take on a second try.
  HRESULT header = m_writer->WritePendingHeader(*m_movie);
  KeepFirstFailure(&result, header);
  if (FAILED(header)) header = m_writer->WritePendingHeader(*m_movie);
  if (SUCCEEDED(header)) {
    KeepFirstFailure(&result, WriteQueuedSamples(/*flushing=*/true));
    for (const auto& input : m_subtitles.RemovedStreams()) {
      while (const auto node = input->Queue().PopHead()) {
        KeepFirstFailure(&result, OnDeq(input.get(), node.get()));
      }
    }
  }
  SampleStore().SetMemoryMode(/*lowMemory=*/false);
  return result;
}

// Marker times count from the start of the movie. Those behind its end are left out. Like the
// samples, a chapter that cannot be written keeps its place, and those behind it are written.
HRESULT CMux::WriteMarkers(REFERENCE_TIME end) {
  HRESULT result = S_OK;
  const CCounterLock lock(m_markers.Lock(), /*exclusive=*/false);
  const int32_t count = m_markers.GetCount();
  for (int32_t i = 0; i < count && m_markers.GetAt(i).Time() <= end; ++i) {
    const CMarker& marker = m_markers.GetAt(i);
    // The track's samples lie end to end from 0, so the time before the first needs one too.
    if (i == 0 && marker.Time() > 0) {
      CMarker untitled;
      HRESULT hr = untitled.Init(0, 0, nullptr);
      if (SUCCEEDED(hr)) hr = WriteMarkerNode(0, marker.Time(), untitled.View());
      KeepFirstFailure(&result, hr);
    }
    const REFERENCE_TIME next = i + 1 < count ? std::min(m_markers.GetAt(i + 1).Time(), end) : end;
    KeepFirstFailure(&result, WriteMarkerNode(std::max<REFERENCE_TIME>(marker.Time(), 0),
                                              std::max<REFERENCE_TIME>(next, 0), marker.View()));
  }
  return result;
}

HRESULT CMux::WriteMarkerNode(REFERENCE_TIME time, REFERENCE_TIME end, ByteView sample) {
  const auto size = static_cast<uint32_t>(sample.size());
  TRACE("\nWriteMarkerNode(M, %s, %d bytes)", TraceTime(time), size);
  CMuxTrack* chapters = m_movie->ChapterTrack();
  if (!chapters) return E_POINTER;
  // The track has no edit list, so its samples lie end to end from 0. When those before this one
  // could not be had, it covers their time too, and those behind it keep their own.
  if (!chapters->FirstStart()) time = 0;
  RETURN_IF_FAILED(
      m_movie->Record(*chapters, {.start = time, .duration = end - time, .size = size}));
  return m_writer->WriteSampleData(sample);
}
