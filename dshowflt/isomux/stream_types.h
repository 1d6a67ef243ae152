// The media types that the pins take, and the sample-entry codes that they stand for.
#pragma once

#include <cstdint>

#include "common/fourcc.h"

// The subtypes of the byte stream that the output pin offers, in the order it proposes them.
inline constexpr GUID kOutputSubtypes[] = {FourccSubtype(FourCC("QISO")),
                                           FourccSubtype(FourCC("OSIQ"))};

// The code of MEDIASUBTYPE_PCM.
inline constexpr uint32_t kPcmCode = SwapFourCC(WAVE_FORMAT_PCM);

// Both look at the major type and the subtype only. The format block is checked when the track is
// built.
bool IsAcceptedInputType(const AM_MEDIA_TYPE& type);
bool IsAcceptedOutputType(const AM_MEDIA_TYPE& type);

// The one code that all spellings of a codec count as, such as 's263' for 'H263'. It chooses the
// brands, the parser and the converter. 0 for a subtype that is not accepted.
uint32_t VideoCodeOf(const GUID& subtype);
uint32_t AudioCodeOf(const GUID& subtype);
