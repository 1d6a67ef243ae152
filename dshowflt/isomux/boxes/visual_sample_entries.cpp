/*
 * Builds and serialises the sample entries that describe video tracks. Each WriteHeader lets its
 * base class write first, then appends its own fields, and must emit as many bytes as the matching
 * GetSize adds. The codec entries attach their child boxes while being constructed; the MPEG-4 and
 * H.263 ones keep a pointer to theirs, so that bit rates can still be set until the entry is
 * written.
 */
#include "isomux/boxes/visual_sample_entries.h"

#include <algorithm>

#include "common/media/byte_search.h"

namespace {

constexpr uint8_t kMpeg4VisualObject = 0x20;
constexpr uint8_t kVisualStream = 4;
constexpr uint32_t k72DotsPerInch = 0x00480000;

// The first box of this type wherever it lies in the bytes, or else all of them.
ByteView NarrowToBox(ByteView bytes, uint32_t type) {
  const ByteView box = BoxAroundTag(bytes, type);
  return box.empty() ? bytes : box;
}

}  // namespace

// The fields add up to the 70 bytes in GetSize: 16 + 2 + 2 + 8 + 4 + 2 + 32 + 2 + 2. A change here
// has to be made there too.
HRESULT CVisualSampleEntry::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CSampleEntry::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteZeros<16>());  // pre_defined, reserved
  RETURN_IF_FAILED(sink->WriteU16(m_width));
  RETURN_IF_FAILED(sink->WriteU16(m_height));
  RETURN_IF_FAILED(sink->WriteU32s({k72DotsPerInch, k72DotsPerInch}));
  RETURN_IF_FAILED(sink->WriteU32(0));  // reserved
  RETURN_IF_FAILED(sink->WriteU16(1));  // frame_count
  RETURN_IF_FAILED(sink->Write(m_compressorName));
  RETURN_IF_FAILED(sink->WriteU16(24));  // depth
  return sink->WriteU16(0xFFFF);         // pre_defined
}

void CVisualSampleEntry::SetCompressorName(std::string_view name) {
  // The field is a fixed 32 bytes, a length byte and up to 31 characters, so a longer name is cut.
  name = name.substr(0, m_compressorName.size() - 1);
  // Assigning the whole array also clears the tail: "AVC Coding" becomes 10, its ten characters
  // and 21 zeros.
  m_compressorName = {static_cast<uint8_t>(name.size())};
  std::ranges::copy(name, m_compressorName.begin() + 1);
}

CMP4VisualSampleEntry::CMP4VisualSampleEntry(uint16_t width, uint16_t height, uint32_t bufferSize,
                                             uint32_t maxBitRate, uint32_t averageBitRate,
                                             ByteView decoderSpecificInfo)
    : CVisualSampleEntry(FourCC("mp4v"), width, height),
      m_esds(Add<CESDBox>(
          DecoderConfig{kMpeg4VisualObject, kVisualStream, bufferSize, maxBitRate, averageBitRate},
          decoderSpecificInfo)) {}

void CMP4VisualSampleEntry::SetBitRates(uint32_t maximum, uint32_t average) {
  m_esds->SetBitRates(maximum, average);
}

void CH263SpecificBox::SetBitRates(uint32_t maximum, uint32_t average) {
  m_maxBitRate = maximum;
  m_averageBitRate = average;
}

HRESULT CH263SpecificBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32(kVendorCode));
  RETURN_IF_FAILED(sink->WriteU8(0));   // decoder_version
  RETURN_IF_FAILED(sink->WriteU8(10));  // H263_level
  RETURN_IF_FAILED(sink->WriteU8(0));   // H263_profile
  // A complete 'bitr' box nested by hand: its size of 16 covers size, type and two rates, the
  // average first. With the 7 bytes before it, that makes the 23 in GetSize.
  return sink->WriteU32s({16, FourCC("bitr"), m_averageBitRate, m_maxBitRate});
}

CH263VisualSampleEntry::CH263VisualSampleEntry(uint16_t width, uint16_t height)
    : CVisualSampleEntry(FourCC("s263"), width, height), m_d263(Add<CH263SpecificBox>()) {}

void CH263VisualSampleEntry::SetBitRates(uint32_t maximum, uint32_t average) {
  m_d263->SetBitRates(maximum, average);
}

CGenericVisualSampleEntry::CGenericVisualSampleEntry(uint32_t type, uint16_t width, uint16_t height,
                                                     ByteView extension)
    : CVisualSampleEntry(type, width, height) {
  // Other types keep all their bytes, and their compressor name stays 32 zeros.
  if (type == FourCC("avc1") || type == FourCC("AVC1")) {
    extension = NarrowToBox(extension, FourCC("avcC"));
    SetCompressorName("AVC Coding");
    Add<CIPODAVCBox>();
  } else if (type == FourCC("hvc1") || type == FourCC("hev1")) {
    extension = NarrowToBox(extension, FourCC("hvcC"));
    SetCompressorName("HEVC Coding");
  }
  SetExtension(extension);
}

HRESULT CGenericVisualSampleEntry::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CVisualSampleEntry::WriteHeader(sink));
  return sink->WriteIfAny(m_extension);
}

uint64_t CGenericVisualSampleEntry::GetSize(uint64_t extra) const {
  return CVisualSampleEntry::GetSize(extra + m_extension.size());
}

CAVCVisualSampleEntry::CAVCVisualSampleEntry(uint16_t width, uint16_t height, ByteView extension)
    : CGenericVisualSampleEntry(FourCC("avc1"), width, height, {}) {
  // The base class got no bytes to search for 'avcC', but has set the compressor name and added
  // the iPod box. The real bytes go in only now, cut to a box only if one starts them.
  const ByteView box = LeadingBox(extension);
  SetExtension(box.empty() ? extension : box);
}

HRESULT CIPODAVCBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  return sink->WriteU32(1);
}

HRESULT CPixelAspectRatio::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  return sink->WriteU32s({m_hSpacing, m_vSpacing});
}

HRESULT CFieldInformation::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU8(2));  // field count
  return sink->WriteU8(m_ordering);
}
