#include "common/media/mpeg4_visual.h"

namespace {

constexpr uint8_t kVopStartCode = 0xB6;
constexpr PictureType kTypeOfVopCoding[] = {PictureType::I, PictureType::P, PictureType::B,
                                            PictureType::Unknown};

// The start codes of the headers, user data and stuffing that may come before a picture.
constexpr bool MayPrecedeVop(uint8_t code) {
  return code <= 0x2F || (code >= 0x40 && code <= 0x5F) || (code >= 0xB0 && code <= 0xC3) ||
         code == 0xFF;
}

}  // namespace

PictureType GetMpeg4VisualPictureType(Mpeg4VisualScanState* state, ByteView bytes) {
  using enum Mpeg4VisualScanState::Step;
  for (const uint8_t byte : bytes) {
    switch (state->step) {
      case StartCode:
        state->window = state->window << 8 | byte;
        if ((state->window & 0xFFFFFF) == 1) state->step = StartCodeValue;
        break;
      case StartCodeValue:
        state->step = byte == kVopStartCode ? VopHeader : StartCode;
        if (!MayPrecedeVop(byte)) return PictureType::Unknown;
        break;
      case VopHeader:
        return kTypeOfVopCoding[byte >> 6];
    }
  }
  return PictureType::Unknown;
}

PictureType GetMpeg4VisualPictureType(ByteView sample) {
  Mpeg4VisualScanState state;
  return GetMpeg4VisualPictureType(&state, sample);
}
