// Which tracks the multiplexer can carry, and as what.
#pragma once

#include <stdexcept>

#include "common/isoread/track.h"
#include "common/media/media_type.h"
#include "remux/sample_rewrites.h"

struct PinFormat {
  CMediaType type;
  SampleRewrite rewrite = nullptr;
  bool hasDeltaSamples = false;  // else every sample is a sync point, whatever the file marks
  LONG rotation = 0;             // in degrees
};

// Says why a track is left out.
struct UnsupportedTrack : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws UnsupportedTrack, or Failure with `action` for a track that is damaged.
PinFormat ChoosePinFormat(trakBox* track, const std::string& action);
