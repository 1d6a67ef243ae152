// The wave format that the frame header of MPEG-1 or MPEG-2 audio describes.
#pragma once

#include <optional>
#include <variant>

#include "common/media/media_type.h"

// The first for layers I and II, the second for layer III.
using MpegAudioFormat = std::variant<MPEG1WAVEFORMAT, MPEGLAYER3WAVEFORMAT>;

// None for a header that is short or holds a reserved value. The sync bits are not looked at.
std::optional<MpegAudioFormat> ParseMpegAudioHeader(ByteView bytes);

HRESULT MpegAudioMediaType(const MpegAudioFormat& format, CMediaType* type);
