// The picture type of an MPEG-4 Visual sample: the coding type of its first video object plane.
#pragma once

#include "common/media/picture_type.h"

// Where the scan of one sample stands, so that the sample may come in pieces.
struct Mpeg4VisualScanState {
  enum class Step { StartCode, StartCodeValue, VopHeader };

  Step step = Step::StartCode;
  uint32_t window = 0;  // the last bytes of the search
};

PictureType GetMpeg4VisualPictureType(Mpeg4VisualScanState* state, ByteView bytes);
PictureType GetMpeg4VisualPictureType(ByteView sample);
