/*
 * Rewrites an H.264 media type in place, choosing a conversion by the wanted form. Most forms are
 * made in two steps: ConvertToAvcC or ConvertToStartCodes brings the sequence header into shape,
 * and then the subtype is changed to the exact one asked for. Both go by the subtype the type
 * comes with, so that must not be changed before them. New sequence headers are put together in
 * separate buffers, because the old bytes are views into the type being changed.
 */
#include "common/h264/h264mediatypeconverter.h"

#include <algorithm>

#include "common/h264/avc_configuration.h"
#include "common/media/video_format.h"
#include "common/result.h"
#include "common/trace.h"

namespace {

constexpr GUID kIsoAvc1 = IsoSubtype(FourCC("avc1"));
constexpr GUID kAvc1 = FourccSubtype(FourCC("avc1"));
constexpr GUID kUpperCaseAvc1 = FourccSubtype(FourCC("AVC1"));
constexpr GUID kH264 = FourccSubtype(FourCC("h264"));
constexpr GUID kUpperCaseH264 = FourccSubtype(FourCC("H264"));

// Under these subtypes the framing of the sequence header is looked at, so start codes are
// accepted as well as a box. ConvertToStartCodes takes the header of the other family for start
// codes unseen.
constexpr GUID kAvc1Family[] = {kAvc1, kUpperCaseAvc1, kIsoAvc1, kSubtypeH264Stream};
constexpr GUID kH264Family[] = {kH264, kUpperCaseH264, kSubtypeQ264, kSubtypeQX64};

bool IsIn(std::span<const GUID> family, const GUID& subtype) {
  return std::ranges::find(family, subtype) != family.end();
}

bool HasPrefix(const GUID& subtype) { return subtype == kSubtypeQ264 || subtype == kSubtypeQX64; }

// Sets the subtype and, where there is a bitmap header, its code as biCompression.
void Relabel(CMediaType* type, const GUID& subtype) {
  type->SetSubtype(subtype);
  if (auto* header = GetVideoBitmapInfoHeader(*type)) header->biCompression = subtype.Data1;
}

HRESULT RequireBitmapHeader(const CMediaType& type) {
  // This is another error code than the VFW_E_INVALID_MEDIA_TYPE used for the other refusals here.
  return GetVideoBitmapInfoHeader(type) ? S_OK : VFW_E_INVALIDMEDIATYPE;
}

// The sequence header without a prefix, be its value credible or not.
HRESULT GetParameterSets(const CMediaType& type, ByteView* bytes) {
  ByteView stored;
  RETURN_IF_FAILED(GetStoredSequenceHeader(type, &stored));
  RETURN_IF_FAILED(GetVideoExtraData(type, bytes));
  // Equal sizes mean that GetVideoExtraData left the prefix in. A shorter answer has lost it
  // already, and a second cut would take bytes of the parameter sets.
  if (HasPrefix(type.subtype) && bytes->size() == stored.size()) {
    if (stored.size() < kQ264PrefixSize) return VFW_E_INVALID_MEDIA_TYPE;
    *bytes = stored.subspan(kQ264PrefixSize);
  }
  return S_OK;
}

HRESULT ConvertToAvcC(CMediaType* type) {
  ByteView parameterSets;
  RETURN_IF_FAILED(GetParameterSets(*type, &parameterSets));
  // To be read before Relabel, because the answer depends on the subtype: an ISO-typed 'avc1'
  // gives 4 here, but once relabelled it would be judged by its dwFlags.
  const uint32_t nalLengthSize = GetAvcNalLengthSize(*type);
  if (IsIn(kAvc1Family, type->subtype)) {
    if (type->subtype != kAvc1) Relabel(type, kAvc1);
    const Framing framing = GetSequenceHeaderFraming(parameterSets);
    if (framing == Framing::Unknown) return VFW_E_INVALID_MEDIA_TYPE;
    // The box is kept as it is; only the subtype and biCompression may have changed.
    if (framing == Framing::AvcCBox) return S_OK;
  } else if (!IsIn(kH264Family, type->subtype)) {
    return VFW_E_INVALID_MEDIA_TYPE;
  }
  CBuffer box;
  RETURN_IF_FAILED(BuildAvcC(parameterSets, nalLengthSize, &box));
  RETURN_IF_FAILED(ReplaceSequenceHeader(type, kAvc1, box.View()));
  return RequireBitmapHeader(*type);
}

HRESULT StoreStartCodes(CMediaType* type, const GUID& subtype, ByteView startCodes) {
  RETURN_IF_FAILED(ReplaceSequenceHeader(type, subtype, startCodes));
  // An MPEG2VIDEOINFO begins with a VIDEOINFOHEADER2, so the new format type fits the same leading
  // bytes. Its own fields no longer hold, as the start codes now stand behind the bitmap header.
  if (type->formattype == FORMAT_MPEG2Video) type->SetFormatType(FORMAT_VideoInfo2);
  return S_OK;
}

HRESULT ConvertToStartCodes(CMediaType* type) {
  const bool isAvc1 = IsIn(kAvc1Family, type->subtype);
  if (!isAvc1 && !IsIn(kH264Family, type->subtype)) return VFW_E_INVALID_MEDIA_TYPE;
  type->SetType(MEDIATYPE_Video);

  ByteView bytes;
  if (isAvc1) {
    RETURN_IF_FAILED(GetVideoExtraData(*type, &bytes));
    AvcSequenceHeader header(GetVideoFormatKind(type->formattype));
    RETURN_IF_FAILED(header.ToStartCodes(bytes));
    return StoreStartCodes(type, kH264, header.StartCodes());
  }
  if (HasPrefix(type->subtype)) {
    if (FAILED(GetStoredSequenceHeader(*type, &bytes)) || bytes.size() < kQ264PrefixSize) {
      return VFW_E_INVALID_MEDIA_TYPE;
    }
    return StoreStartCodes(type, kH264, bytes.subspan(kQ264PrefixSize));
  }
  // The header is in start codes already, so neither it nor the format type is touched.
  Relabel(type, kH264);
  return S_OK;
}

HRESULT ConvertToStream(CMediaType* type) {
  type->SetType(MEDIATYPE_Stream);
  Relabel(type, kH264);
  BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(*type);
  if (!header || header->biSize < sizeof *header) return VFW_E_INVALID_MEDIA_TYPE;
  // Extra bytes counted in biSize, behind the plain header, no longer belong to it.
  header->biSize = sizeof *header;
  if (type->formattype == FORMAT_MPEG2Video) {
    FormatAs<MPEG2VIDEOINFO>(*type, offsetof(MPEG2VIDEOINFO, dwSequenceHeader))->cbSequenceHeader =
        0;
  }
  return S_OK;
}

HRESULT ConvertToStreamSubtype(CMediaType* type, bool asStream) {
  // Only the major type can differ here. ConvertToStartCodes would take this subtype for one of
  // the 'avc1' family and rewrite its header.
  if (type->subtype == kSubtypeH264Stream) {
    type->SetType(asStream ? MEDIATYPE_Stream : MEDIATYPE_Video);
    return S_OK;
  }
  RETURN_IF_FAILED(asStream ? ConvertToStream(type) : ConvertToStartCodes(type));
  Relabel(type, kSubtypeH264Stream);
  return S_OK;
}

HRESULT ConvertToQ264(CMediaType* type) {
  // Either prefixed subtype will do, so a kSubtypeQX64 type keeps its own.
  if (HasPrefix(type->subtype)) return S_OK;
  RETURN_IF_FAILED(ConvertToStartCodes(type));
  ByteView startCodes;
  RETURN_IF_FAILED(GetStoredSequenceHeader(*type, &startCodes));
  // The prefix counts itself, so both sizes together must fit into 16 bits.
  if (startCodes.size() > UINT16_MAX - kQ264PrefixSize) return VFW_E_INVALID_MEDIA_TYPE;

  // With a prefix of 2 bytes, 30 bytes of start codes give 32.
  const uint16_t prefix = kQ264PrefixSize + startCodes.size();
  CBuffer prefixed;
  RETURN_IF_FAILED(prefixed.Set(BytesOfObject(prefix)));
  RETURN_IF_FAILED(prefixed.Append(startCodes));
  return StoreStartCodes(type, kSubtypeQ264, prefixed.View());
}

HRESULT ConvertToForm(CMediaType* type, H264Form form) {
  switch (form) {
    case H264Form::IsoAvc1:
      RETURN_IF_FAILED(ConvertToAvcC(type));
      // Not Relabel, so biCompression stays as ConvertToAvcC left it.
      type->SetSubtype(kIsoAvc1);
      return S_OK;
    case H264Form::Avc1:
      return ConvertToAvcC(type);
    case H264Form::UpperCaseAvc1:
      RETURN_IF_FAILED(ConvertToAvcC(type));
      Relabel(type, kUpperCaseAvc1);
      return S_OK;
    case H264Form::H264:
      return ConvertToStartCodes(type);
    case H264Form::H264AsStream:
      return ConvertToStream(type);
    case H264Form::UpperCaseH264:
      RETURN_IF_FAILED(ConvertToStartCodes(type));
      Relabel(type, kUpperCaseH264);
      return RequireBitmapHeader(*type);
    case H264Form::StreamSubtype:
    case H264Form::StreamSubtypeAsStream:
      return ConvertToStreamSubtype(type, form == H264Form::StreamSubtypeAsStream);
    case H264Form::Q264:
      return ConvertToQ264(type);
  }
  // Reached only by a value outside the enumeration, as each form returns from its case.
  return E_INVALIDARG;
}

}  // namespace

HRESULT ConvertH264MediaType(CMediaType* type, H264Form form) {
  if (!type) return TRACE_ERROR(E_POINTER);
  const HRESULT hr = ConvertToForm(type, form);
  // A type that cannot be converted is answered without a trace.
  return hr == E_OUTOFMEMORY ? TRACE_ERROR(hr) : hr;
}
