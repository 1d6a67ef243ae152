/*
 * Turns the video sample entry of an ISO file's track into DirectShow media types. ReadHeader and
 * the box handlers gather size, depth and pixel aspect. GetMediaType then has GetSubtype choose a
 * subtype, a compression code and extra bytes for an index, and SetVideoFormat writes them into
 * the format block. An entry has at most two types, at index 0 and 1. What the headers lack for
 * 'hvc1' and 'hdv2' is sought in the track's first samples through m_owner, which must be set by
 * then, and m_derived keeps the outcome so that the search is not repeated.
 */
#include "common/isoread/video_sample_entry.h"

#include "common/fourcc.h"
#include "common/h264/hevc_configuration.h"
#include "common/h264/mini_parser_h265.h"
#include "common/isoread/track.h"
#include "common/isoread/vol_header.h"
#include "common/media/byte_search.h"
#include "common/media/media_type.h"

namespace {

constexpr int32_t kMpeg2MainObjectType = 0x61;

struct CodeOfEntry {
  uint32_t entry;
  uint32_t code;
};

// An entry listed here has a single media type: OnlyCode returns its code, and GetSubtype then has
// nothing at index 1.
constexpr CodeOfEntry kPackedYuvCodes[] = {{FourCC("2vuy"), FourCC("UYVY")},
                                           {FourCC("2vuY"), FourCC("UYVY")},
                                           {FourCC("yuv2"), FourCC("YUY2")},
                                           {FourCC("yuvs"), FourCC("YUY2")}};

// The entries that decoders know by another name.
constexpr CodeOfEntry kDecoderCodes[] = {{FourCC("s263"), FourCC("h263")},
                                         {FourCC("mp4v"), FourCC("MP4V")},
                                         {FourCC("mjpa"), FourCC("mjpg")},
                                         {FourCC("hdv2"), FourCC("QMP2")}};

// A 'raw ' entry whose depth is not listed, such as 15, gets no second media type.
constexpr struct {
  uint16_t depth;
  const GUID* subtype;
} kRgbSubtypes[] = {{1, &MEDIASUBTYPE_RGB1},   {4, &MEDIASUBTYPE_RGB4},
                    {8, &MEDIASUBTYPE_RGB8},   {16, &MEDIASUBTYPE_RGB565},
                    {24, &MEDIASUBTYPE_RGB24}, {32, &MEDIASUBTYPE_RGB32}};

uint32_t FindCode(std::span<const CodeOfEntry> codes, uint32_t entry, uint32_t otherwise) {
  const auto found = std::ranges::find(codes, entry, &CodeOfEntry::entry);
  return found == codes.end() ? otherwise : found->code;
}

// The resolution is 16.16 fixed point in pixels per inch, and an inch is 0.0254 m. For 72 the sum
// is 720127, and dividing by 254 gives 2835.
LONG PelsPerMeter(uint32_t resolution) {
  return static_cast<LONG>(((resolution >> 16) * 10000 + 127) / 254);
}

// Turns each 4-byte NAL length into a start code, as far as the lengths stay within the sample.
void LengthsToStartCodes(MutableByteView sample) {
  for (ByteCursor cursor(sample); cursor.Remaining() >= 4;) {
    const MutableByteView prefix = sample.subspan(cursor.Position());
    // Reading the length moves the cursor, so the place of the prefix is noted beforehand. A
    // length that passes the end fails the cursor, and its prefix stays as it was.
    cursor.Skip(cursor.ReadU32());
    if (cursor.Ok()) std::ranges::copy(BigEndian<4>(1), prefix.begin());
  }
}

// The MPEG-2 sequence header of a sample with its extensions; empty when there is none.
ByteView FindSequenceHeader(ByteView sample) {
  ByteView header;
  ByteView unit = FindNextStartCode(sample);
  for (; unit.size() > kStartCodeSize; unit = FindNextStartCode(unit.subspan(kStartCodeSize))) {
    const uint8_t code = unit[kStartCodeSize];
    if (code == 0xB3) {
      // The view runs on to the end of the sample, and a repeated sequence header starts it anew.
      header = unit;
    } else if (code != 0xB5 && !header.empty()) {
      // Both views end with the sample, so the difference of their sizes is the header's length:
      // 500 bytes left at the header and 350 at the next unit give 150.
      return header.first(header.size() - unit.size());
    }
  }
  return header;
}

}  // namespace

bool VideoSampleEntry::IsKnownCodec() const {
  constexpr uint32_t kKnown[] = {FourCC("s263"), FourCC("mp4v"), FourCC("avc1"), FourCC("vc1 ")};
  return std::ranges::count(kKnown, Type()) > 0;
}

HRESULT VideoSampleEntry::ReadHeader(SourceCursor* payload) {
  RETURN_UNLESS_OK(SampleEntry::ReadHeader(payload));
  payload->Skip(16);  // pre_defined and reserved
  // Braces fix the order of the two reads, width before height.
  m_size = {payload->ReadU16(), payload->ReadU16()};
  m_horizontalResolution = payload->ReadU32();
  m_verticalResolution = payload->ReadU32();
  payload->Skip(4);  // reserved
  m_frameCount = payload->ReadU16();
  payload->Read(m_compressorName);
  m_depth = payload->ReadU16();
  payload->Skip(2);  // pre_defined
  return payload->Result();
}

HRESULT VideoSampleEntry::OnEsds(ByteView payload) {
  // The base class goes first, since Configuration() is used below.
  RETURN_IF_FAILED(SampleEntry::OnEsds(payload));
  if (Type() != FourCC("mp4v")) return S_OK;
  const VolHeader header = FindVolHeader(Configuration());
  if (header.pixelAspect) m_pixelAspect = header.pixelAspect;
  if (header.size) m_size = *header.size;
  return S_OK;
}

HRESULT VideoSampleEntry::OnPasp(ByteView payload) {
  ByteCursor cursor(payload);
  const Ratio spacing{static_cast<LONG>(cursor.ReadU32()), static_cast<LONG>(cursor.ReadU32())};
  // A box that is too short is left out without failing the entry. Zero values are kept, and
  // GetMediaType deals with them.
  if (cursor.Ok()) m_pixelAspect = spacing;
  return S_OK;
}

// The code of a codec that has no ISO-typed form; 0 for the others.
uint32_t VideoSampleEntry::OnlyCode() const {
  // The object type is tested before the entry type, so MPEG-2 inside an 'mp4v' entry is not
  // offered as MPEG-4.
  if (ObjectTypeIndication() == kMpeg2MainObjectType) return FourCC("QMP2");
  if (Type() != FourCC("vc-1")) return FindCode(kPackedYuvCodes, Type(), 0);
  // The first configuration byte is skipped, which is why an empty configuration must be ruled out
  // first.
  const bool isAdvanced = !Configuration().empty() && StartsVc1Sequence(Configuration().subspan(1));
  return isAdvanced ? FourCC("WVC1") : FourCC("WMV3");
}

HRESULT VideoSampleEntry::GetSubtype(int index, Subtype* subtype) {
  if (!m_owner) return E_UNEXPECTED;
  // This comes before Children() is read below, because finding the size may replace the child
  // boxes.
  if (Type() == FourCC("hvc1")) RETURN_IF_FAILED(DeriveH265Size());
  const uint32_t onlyCode = OnlyCode();
  if (index == 1 && onlyCode == 0) return GetSecondSubtype(subtype);
  if (index != 0) return VFW_S_NO_MORE_ITEMS;
  *subtype = onlyCode != 0 ? Subtype{FourccSubtype(onlyCode), SwapFourCC(onlyCode), Configuration()}
                           : Subtype{IsoSubtype(Type()), SwapFourCC(Type()), Children()};
  return S_OK;
}

HRESULT VideoSampleEntry::GetSecondSubtype(Subtype* subtype) {
  if (Type() == FourCC("raw ")) {
    for (const auto& rgb : kRgbSubtypes) {
      if (rgb.depth != m_depth) continue;
      *subtype = {*rgb.subtype, BI_RGB, Configuration()};
      return S_OK;
    }
    return VFW_S_NO_MORE_ITEMS;
  }
  if (Type() == FourCC("hdv2") && !CBufferHasData(m_configuration)) {
    // A failed search is remembered as well, so later calls return the same result without reading
    // the sample again.
    if (!m_derived) m_derived = SequenceHeaderFromFirstSample();
    RETURN_UNLESS_OK(*m_derived);
  }
  const uint32_t code = FindCode(kDecoderCodes, Type(), Type());
  *subtype = {FourccSubtype(code), SwapFourCC(code), Configuration()};
  return S_OK;
}

// Serves both header structures, which share the names of the members set here.
template <class Header>
HRESULT VideoSampleEntry::SetVideoFormat(Header header, const Subtype& subtype,
                                         CMediaType* type) const {
  // The cap keeps the product within 32 bits: at most 536870911 * 8 = 4294967288.
  header.dwBitRate = std::min(m_owner->AverageBytesPerSecond(), UINT32_MAX / 8) * 8;
  header.AvgTimePerFrame = m_owner->AverageSampleDuration();
  const uint32_t code = SwapFourCC(subtype.compression);
  BITMAPINFOHEADER& bitmap = header.bmiHeader;
  // The size counts the extra bytes too, as they follow the header in the format block.
  bitmap.biSize = static_cast<DWORD>(sizeof bitmap + subtype.extraBytes.size());
  bitmap.biWidth = m_size.x;
  bitmap.biHeight = m_size.y;
  bitmap.biPlanes = 1;
  // Packed YUV takes 16 bits per pixel, whatever depth the entry states.
  bitmap.biBitCount = code == FourCC("YUY2") || code == FourCC("UYVY") ? 16 : m_depth;
  bitmap.biCompression = subtype.compression;
  bitmap.biSizeImage = m_owner->AverageSampleSize();
  bitmap.biXPelsPerMeter = PelsPerMeter(m_horizontalResolution);
  bitmap.biYPelsPerMeter = PelsPerMeter(m_verticalResolution);
  return SetFormatWithExtraBytes(BytesOfObject(header), subtype.extraBytes, type);
}

HRESULT VideoSampleEntry::GetMediaType(int index, CMediaType* type) {
  Subtype subtype{};
  RETURN_UNLESS_OK(GetSubtype(index, &subtype));
  type->InitMediaType();
  type->SetType(MEDIATYPE_Video);
  type->SetSubtype(subtype.guid);
  // The format type must match the header structure passed to SetVideoFormat below.
  type->SetFormatType(m_pixelAspect ? FORMAT_VideoInfo2 : FORMAT_VideoInfo);
  if (!m_pixelAspect) return SetVideoFormat(VIDEOINFOHEADER{}, subtype, type);

  // An aspect with a zero or negative side is not used for scaling, and the picture size itself
  // serves as the ratio.
  const bool isUsable = m_pixelAspect->x > 0 && m_pixelAspect->y > 0;
  const Ratio picture = isUsable ? ScaleSizeByPixelAspect(m_size, *m_pixelAspect) : m_size;
  VIDEOINFOHEADER2 header{};
  header.dwPictAspectRatioX = picture.x;
  header.dwPictAspectRatioY = picture.y;
  return SetVideoFormat(header, subtype, type);
}

// A size that cannot be found stays 0: only a lack of memory is a failure.
HRESULT VideoSampleEntry::DeriveH265Size() {
  if (HasSize() || m_derived) return S_OK;
  HRESULT hr = SizeFromHvcC();
  if (!HasSize() && hr != E_OUTOFMEMORY) hr = SizeFromFirstSamples();
  // A lack of memory is not stored in m_derived, so a later call tries again.
  if (hr == E_OUTOFMEMORY) return hr;
  m_derived = hr;
  return S_OK;
}

HRESULT VideoSampleEntry::SizeFromHvcC() {
  CBuffer units;
  RETURN_IF_FAILED(HvcCToAnnexB(Configuration(), &units));
  return SizeFromParameterSets(units.View());
}

HRESULT VideoSampleEntry::SizeFromFirstSamples() {
  CBuffer units;
  // The units of up to four samples pile up in one buffer that is parsed afresh each time, so
  // parameter sets spread over several samples can still be found together.
  for (int sample = 0; sample < 4 && !HasSize(); ++sample) {
    const size_t start = units.View().size();
    RETURN_UNLESS_OK(m_owner->AppendSample(sample, &units));
    // Only the new part is converted. In the earlier part a start code would now be read as a
    // length of 1.
    LengthsToStartCodes(units.MutableView().subspan(start));
    RETURN_IF_FAILED(SizeFromParameterSets(units.View()));
  }
  return S_OK;
}

// Complete parameter sets also replace the child boxes with an 'hvcC' made from them.
HRESULT VideoSampleEntry::SizeFromParameterSets(ByteView units) {
  CMiniParserH265 parser;
  MiniParserFormatInfo format;
  // S_FALSE is no failure, so SizeFromFirstSamples goes on to the next sample.
  if (parser.AddParameterSet(&format, units) != S_OK) return S_FALSE;
  CBuffer box;
  RETURN_IF_FAILED(BuildHvcC(units, &box, H265Form::IsoHvc1));
  // The members change only after the box has been built, so a failure leaves children and size as
  // they were.
  m_children = std::move(box);
  m_size = {static_cast<uint16_t>(format.width), static_cast<uint16_t>(format.height)};
  return S_OK;
}

// The configuration becomes the header with its length in front, as a 16-bit number in memory.
HRESULT VideoSampleEntry::SequenceHeaderFromFirstSample() {
  CBuffer sample;
  RETURN_UNLESS_OK(m_owner->AppendSample(0, &sample));
  const ByteView header = FindSequenceHeader(sample.View());
  // The length in front has only 16 bits, so a longer header cannot be stored.
  if (header.empty() || header.size() > UINT16_MAX) return VFW_S_NO_MORE_ITEMS;
  // Room for both parts is made at once: a header of 150 bytes needs 152.
  RETURN_IF_FAILED(m_configuration.Reserve(static_cast<int32_t>(2 + header.size())));
  RETURN_IF_FAILED(m_configuration.Set(BytesOfObject(static_cast<uint16_t>(header.size()))));
  return m_configuration.Append(header);
}
