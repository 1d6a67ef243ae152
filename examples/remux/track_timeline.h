#pragma once

#include "common/isoread/track.h"

// Where the samples of a track lie on the movie's time line. The edit lists that writers commonly
// make are followed: at most one empty edit, which delays the track, then one media edit at the
// normal rate, whose media time becomes the track's time 0. Any other edit list is ignored, and so
// is where an edit ends: what an edit cuts off at either end is kept.
class TrackTimeline {
 public:
  TrackTimeline(const trakBox& track, uint32_t movieTimescale);

  // Of a media time, which may lie before the media edit.
  REFERENCE_TIME ToMovieTime(int64_t mediaTime) const;

 private:
  const trakBox& m_track;
  int64_t m_mediaStart = 0;
  REFERENCE_TIME m_delay = 0;
};
