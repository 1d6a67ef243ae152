#pragma once

#include <vector>

#include "remux/file_stream.h"

// What a reader finds in the file that was written. The multiplexer may keep less than it was sent,
// so this, and not what was sent, is what the user is told.
struct WrittenMovie {
  REFERENCE_TIME duration = 0;
  // Of each track in the order of the file: that of the multiplexer's inputs, then its chapters.
  std::vector<uint32_t> sampleCounts;
};

// Failures are those of the track reader.
HRESULT ReadWrittenMovie(FileStream* stream, WrittenMovie* movie);
