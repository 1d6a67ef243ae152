// Media types of uncompressed video and audio.
#pragma once

#include "common/media/media_type.h"
#include "common/media/pixel_format.h"

// Completes a type whose format type is already FORMAT_VideoInfo or FORMAT_VideoInfo2 (else
// VFW_E_TYPE_NOT_ACCEPTED), with the format's standard masks or palette. The size is rounded down
// to whole pixel blocks. A failure leaves the type as it was.
HRESULT BuildVideoMediaType(CMediaType& type, const GUID& subtype, Ratio size,
                            REFERENCE_TIME frameDuration, PixelFormat format);

inline constexpr DWORD kAcceptAnyAudio = 0x10000;
inline constexpr DWORD kAcceptPcmAudio = 0x20000;

// S_OK for audio with a WAVEFORMATEX of a kind that the flags name, else VFW_E_TYPE_NOT_ACCEPTED.
HRESULT IsAcceptableAudioType(const AM_MEDIA_TYPE& type, DWORD flags);
