// Whether a file that the filter has reported as good holds together, judged without the system's
// own reader.
#pragma once

#include "support/test_bytes.h"

// Views of the file. A whole chunk of PCM counts as one sample.
using TrackSamples = std::vector<ByteView>;

// Ends the program unless the boxes nest, the tables of each track agree with one another, and all
// samples lie in the media data without overlap. Answers the samples of each track.
std::vector<TrackSamples> CheckFile(ByteView file);
