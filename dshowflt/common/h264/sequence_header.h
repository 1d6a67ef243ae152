// The sequence header of a video type: the codec's own bytes at the end of the format block.
#pragma once

#include "common/fourcc.h"
#include "common/media/media_type.h"

// H.264 subtypes whose sequence header begins with a 16-bit prefix. That of Q264 is the size of the
// whole, little-endian.
inline constexpr GUID kSubtypeQ264 = FourccSubtype(FourCC("Q264"));
inline constexpr GUID kSubtypeQX64 = FourccSubtype(FourCC("QX64"));
inline constexpr size_t kQ264PrefixSize = 2;

enum class SubtypeKind { Fourcc, Iso, Other };
SubtypeKind GetSubtypeKind(const GUID& subtype);

// The format types that can hold a sequence header.
enum class SequenceHeaderFormat { None, VideoInfo, VideoInfo2, Mpeg2Video };
SequenceHeaderFormat GetVideoFormatKind(const GUID& formatType);

// The sequence header as it is stored. VFW_E_TYPE_NOT_ACCEPTED when the block is too short for its
// structure or for the header it claims; VFW_E_INVALID_MEDIA_TYPE for another format type or a
// biSize below 40.
HRESULT GetStoredSequenceHeader(const AM_MEDIA_TYPE& type, ByteView* bytes);
// The same without the prefix of Q264, where that is credible.
HRESULT GetVideoExtraData(const AM_MEDIA_TYPE& type, ByteView* bytes);
// The payload of the 'avcC' or 'hvcC' box of an ISO-typed type; of any other type, or when there is
// no such box, the whole sequence header.
HRESULT FindDecoderConfigurationRecord(const AM_MEDIA_TYPE& type, ByteView* bytes);

// Ends the format block with `bytes`, right behind its bitmap header, and gives the type the
// subtype and its code as biCompression. `bytes` may lie in the block. The type must be one that
// has a sequence header; a failure leaves it as it was.
HRESULT ReplaceSequenceHeader(CMediaType* type, const GUID& subtype, ByteView bytes);
