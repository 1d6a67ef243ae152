// Rewriting an H.264 media type from one of its forms into another.
#pragma once

#include "common/media/media_type.h"

// Start-code H.264 under a subtype that is not made from a four-character code.
inline constexpr GUID kSubtypeH264Stream = GuidLiteral("34363268-2142-4FFD-867A-110380E39E85");

enum class H264Form {
  // An 'avcC' box behind the bitmap header.
  IsoAvc1,
  Avc1,
  UpperCaseAvc1,
  // Parameter sets behind start codes, or, as MEDIATYPE_Stream, none.
  H264,
  H264AsStream,
  UpperCaseH264,
  StreamSubtype,
  StreamSubtypeAsStream,
  Q264,
};

// A failure may leave the type partly changed.
//
// The forms with 'avcC' keep the format type, so an MPEG2VIDEOINFO has the box in place of its own
// fields and is good for its bitmap header alone. The start-code forms turn one into a
// VIDEOINFOHEADER2 when they rewrite its sequence header. The stream forms keep an MPEG2VIDEOINFO,
// with its sequence header emptied.
HRESULT ConvertH264MediaType(CMediaType* type, H264Form form);
