#include "common/h264/h265_media_type.h"

#include "common/h264/sequence_header.h"
#include "common/media/byte_search.h"
#include "common/media/video_format.h"
#include "common/result.h"

namespace {

// By H265Form.
constexpr GUID kSubtypeOfForm[] = {IsoSubtype(FourCC("hvc1")), FourccSubtype(FourCC("hvc1")),
                                   IsoSubtype(FourCC("hev1")), FourccSubtype(FourCC("hev1")),
                                   FourccSubtype(FourCC("h265"))};

const GUID& SubtypeOf(H265Form form) { return kSubtypeOfForm[static_cast<size_t>(form)]; }

bool IsHev1Code(uint32_t code) { return code == FourCC("hev1") || code == FourCC("HEV1"); }

bool BeginsWithHvcCBox(ByteView bytes) {
  return FindBigEndianTag(LeadingBox(bytes), FourCC("hvcC")) == 4;
}

// The sequence header that a type of any H.265 subtype has in a form with 'hvcC'.
HRESULT MakeConfiguration(const CMediaType& type, H265Form form, CBuffer* configuration) {
  ByteView bytes;
  if (FAILED(GetVideoExtraData(type, &bytes)) || bytes.empty()) return VFW_E_INVALID_MEDIA_TYPE;
  if (IsH265AnnexBSubtype(type.subtype)) return BuildHvcC(bytes, configuration, form);
  if (!IsH265Subtype(type.subtype)) return VFW_E_INVALID_MEDIA_TYPE;

  // A source may hand over the box under a subtype that promises the bare record. A second header
  // in front of it would leave a configuration that no decoder reads.
  const bool hasBox = IsIsoSubtype(type.subtype) || BeginsWithHvcCBox(bytes);
  if (hasBox && !HasHvcCBox(form)) {
    if (bytes.size() < kBoxHeaderSize) return VFW_E_INVALID_MEDIA_TYPE;
    bytes = bytes.subspan(kBoxHeaderSize);
  }
  RETURN_IF_FAILED(configuration->Set(bytes));
  return !hasBox && HasHvcCBox(form) ? WrapInHvcCBox(configuration) : S_OK;
}

HRESULT MakeStartCodes(const CMediaType& type, CBuffer* startCodes) {
  ByteView record;
  if (!IsH265Subtype(type.subtype) || FAILED(FindDecoderConfigurationRecord(type, &record))) {
    return VFW_E_INVALID_MEDIA_TYPE;
  }
  // A stream whose parameter sets all come in its samples has none to convert.
  if (record.empty()) return S_OK;
  return HvcCToAnnexB(record, startCodes);
}

}  // namespace

bool IsHvcCCode(uint32_t code) {
  return code == FourCC("hvc1") || code == FourCC("HVC1") || IsHev1Code(code);
}

bool IsH265AnnexBCode(uint32_t code) { return code == FourCC("h265") || code == FourCC("H265"); }

bool IsH265Subtype(const GUID& subtype) {
  return IsFourccSubtype(subtype) && IsHvcCCode(SubtypeCode(subtype));
}

bool IsHev1Subtype(const GUID& subtype) {
  return IsFourccSubtype(subtype) && IsHev1Code(SubtypeCode(subtype));
}

bool IsH265AnnexBSubtype(const GUID& subtype) {
  return GetSubtypeKind(subtype) == SubtypeKind::Fourcc && IsH265AnnexBCode(SubtypeCode(subtype));
}

HRESULT ConvertH265MediaType(CMediaType* type, H265Form form) {
  if (!type) return E_POINTER;
  if (static_cast<size_t>(form) >= std::size(kSubtypeOfForm)) return E_INVALIDARG;
  RETURN_IF_FAILED(ConvertToVideoInfo(*type, false));

  const bool toStartCodes = form == H265Form::StartCodes;
  if (toStartCodes ? IsH265AnnexBSubtype(type->subtype) : type->subtype == SubtypeOf(form)) {
    return S_OK;
  }
  CBuffer sequenceHeader;
  RETURN_IF_FAILED(toStartCodes ? MakeStartCodes(*type, &sequenceHeader)
                                : MakeConfiguration(*type, form, &sequenceHeader));
  return ReplaceSequenceHeader(type, SubtypeOf(form), sequenceHeader.View());
}
