// The video_object_layer header of MPEG-4 Visual.
#pragma once

#include <optional>

#include "common/bytes.h"
#include "common/media/aspect_ratio.h"

struct VolHeader {
  std::optional<Ratio> pixelAspect;  // none for square pixels
  std::optional<Ratio> size;  // none when the header is cut short, invalid or not rectangular
};

// From the bytes behind the start code.
VolHeader ParseVolHeader(ByteView bytes);
// The first such header among start codes of any kind.
VolHeader FindVolHeader(ByteView bytes);
