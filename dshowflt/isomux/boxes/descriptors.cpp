/*
 * Writes the nested descriptors of an elementary stream. A length precedes its payload, so
 * GetPayloadSize adds up the inner descriptors before anything is written, and GetSize puts the
 * tag and length bytes on top. Each Write must emit exactly what GetPayloadSize counts, or the
 * enclosing lengths no longer fit.
 */
#include "isomux/boxes/descriptors.h"

#include <algorithm>

namespace {

// A length is written seven bits to the byte, in at most four bytes.
constexpr uint32_t kLengthLimit = 1 << 28;

// 127 needs one byte and 128 needs two. The result stops at four, so Write has to refuse longer
// lengths itself.
uint32_t LengthSize(uint32_t length) {
  uint32_t size = 1;
  while (size < 4 && length >> 7 * size != 0) ++size;
  return size;
}

}  // namespace

HRESULT CBaseDescriptor::Write(CBoxStream* sink) const {
  if (!sink) return E_POINTER;
  const uint32_t length = GetPayloadSize();
  if (length >= kLengthLimit) return E_INVALIDARG;
  RETURN_IF_FAILED(sink->WriteU8(m_tag));
  // The highest seven bits go first, and a set top bit says that more follow: 300 is written as
  // 0x82 0x2C.
  for (uint32_t following = LengthSize(length) - 1; following > 0; --following) {
    RETURN_IF_FAILED(sink->WriteU8(0x80 | (length >> 7 * following & 0x7F)));
  }
  return sink->WriteU8(length & 0x7F);
}

uint32_t CBaseDescriptor::GetSize() const {
  const uint32_t length = GetPayloadSize();
  return 1 + LengthSize(length) + length;
}

HRESULT CDecoderSpecificInfo::Write(CBoxStream* sink) const {
  RETURN_IF_FAILED(CBaseDescriptor::Write(sink));
  return sink->WriteIfAny(m_bytes);
}

uint32_t CDecoderSpecificInfo::GetPayloadSize(uint32_t extra) const {
  return extra + static_cast<uint32_t>(m_bytes.size());
}

HRESULT CSLConfigDescriptor::Write(CBoxStream* sink) const {
  RETURN_IF_FAILED(CBaseDescriptor::Write(sink));
  return sink->WriteU8(2);  // the configuration predefined for MP4 files
}

void CDecoderConfigDescriptor::SetBitRates(uint32_t maximum, uint32_t average) {
  m_config.maxBitRate = maximum;
  m_config.averageBitRate = average;
}

HRESULT CDecoderConfigDescriptor::Write(CBoxStream* sink) const {
  RETURN_IF_FAILED(CBaseDescriptor::Write(sink));
  RETURN_IF_FAILED(sink->WriteU8(m_config.objectType));
  // Stream type 5 gives 5 << 2 | 1 = 0x15.
  RETURN_IF_FAILED(sink->WriteU8(m_config.streamType << 2 | 1));  // not upstream; a reserved 1
  // Clamped because 24 bits would otherwise drop the upper part of a larger size.
  RETURN_IF_FAILED(sink->WriteU24(std::min<uint32_t>(m_config.bufferSize, 0xFFFFFF)));
  RETURN_IF_FAILED(sink->WriteU32s({m_config.maxBitRate, m_config.averageBitRate}));
  return m_specificInfo.IsPresent() ? m_specificInfo.Write(sink) : S_OK;
}

uint32_t CDecoderConfigDescriptor::GetPayloadSize(uint32_t extra) const {
  // The fixed fields take 1 + 1 + 3 + 4 + 4 = 13 bytes. An absent specific info counts for
  // nothing, just as Write skips it.
  return extra + 13 + (m_specificInfo.IsPresent() ? m_specificInfo.GetSize() : 0);
}

HRESULT CESDescriptor::Write(CBoxStream* sink) const {
  RETURN_IF_FAILED(CBaseDescriptor::Write(sink));
  RETURN_IF_FAILED(sink->WriteU16(1));  // ES_ID
  RETURN_IF_FAILED(sink->WriteU8(0));   // no dependence, URL or OCR stream; priority 0
  RETURN_IF_FAILED(m_decoderConfig.Write(sink));
  return m_syncLayerConfig.Write(sink);
}

uint32_t CESDescriptor::GetPayloadSize(uint32_t extra) const {
  // The 3 bytes are the 16-bit ES_ID and the byte after it.
  return extra + 3 + m_decoderConfig.GetSize() + m_syncLayerConfig.GetSize();
}

void CESDBox::SetBitRates(uint32_t maximum, uint32_t average) {
  m_descriptor.GetDecoderConfig().SetBitRates(maximum, average);
}

HRESULT CESDBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  return m_descriptor.Write(sink);
}

// With two decoder-specific bytes, that descriptor takes 4 bytes, the decoder configuration 2 + 13
// + 4 = 19, the sync layer 3 and the outer descriptor 2 + 3 + 19 + 3 = 27. The box adds 12 and
// comes to 39.
uint64_t CESDBox::GetSize(uint64_t extra) const {
  return CFullBox::GetSize(extra + m_descriptor.GetSize());
}
