/*
 * Converts media times by taking off the start of the media edit, rescaling, and adding the delay
 * of an empty edit in front.
 */
#include "remux/track_timeline.h"

#include "common/isoread/media_time.h"

TrackTimeline::TrackTimeline(const trakBox& track, uint32_t movieTimescale) : m_track(track) {
  std::span<const Edit> edits = track.EditList();
  uint64_t delay = 0;
  if (edits.size() == 2 && edits[0].mediaTime == Edit::kEmpty) {
    delay = edits[0].duration;
    edits = edits.subspan(1);
  }
  // Returning here leaves start and delay at 0, so an empty edit in front of an unsupported one
  // delays nothing either.
  if (edits.size() != 1 || edits[0].mediaTime < 0 || edits[0].rate != Edit::kNormalRate) return;
  m_mediaStart = edits[0].mediaTime;
  // A delay of 1200 at a movie timescale of 600 becomes 2 s, or 20,000,000 units of 100 ns.
  m_delay = Rescale(ClampToI64(delay), kReferenceTimescale, movieTimescale,
                    (int64_t{movieTimescale} - 1) / 2);
}

REFERENCE_TIME TrackTimeline::ToMovieTime(int64_t mediaTime) const {
  return SaturatingAdd(m_track.ToReferenceTime(SaturatingSubtract(mediaTime, m_mediaStart)),
                       m_delay);
}
