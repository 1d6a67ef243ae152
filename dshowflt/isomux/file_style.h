// What kind of file a recording becomes: its brands, and the flavour that decides its extra boxes.
#pragma once

#include <cstdint>
#include <span>

#include "platform/platform.h"

// The codecs among the inputs. With several inputs of a kind, the last one's code stands.
struct InputCodes {
  uint32_t video = 0;  // 0 without video
  uint32_t audio = 0;  // 0 without audio

  void Include(const AM_MEDIA_TYPE& type);
};

enum class Flavour { Plain, Psp, IPod, ThreeGp };

struct FileStyle {
  Flavour flavour;
  std::span<const uint32_t> brands;  // the major brand first
  uint32_t minorVersion;
};

// `outputType` is an IsoMux_OutputType; any other number counts as MP4.
FileStyle ChooseFileStyle(LONG outputType, const InputCodes& codes);
