/*
 * Reads a sample entry and collects the decoder configuration from its child boxes. ReadHeader and
 * ReadChildren advance the same cursor, so they must be called in that order. ReadChildren takes
 * the children from a source and ParseBuffer from memory; both store the bytes in m_children
 * before ParseChildren walks them, and DispatchSampleEntryChild sends each box to the handler for
 * its type.
 */
#include "common/isoread/sample_entry.h"

#include "common/fourcc.h"
#include "common/isoread/descriptor_length.h"
#include "common/media/media_type.h"
#include "common/trace.h"

namespace {

// Narrows the cursor to the body of the descriptor that comes next, whatever its tag.
HRESULT EnterDescriptor(ByteCursor* cursor) {
  // The reader compares with the limit shifted right by 7, here 0x1FFFFFFE, so it stops once the
  // length exceeds that. An ordinary length of 0x81 0x00 gives 128.
  DescriptorLengthReader length((uint64_t{0x1FFFFFFF} << 7) - 1);
  cursor->Skip(1);  // tag
  RETURN_IF_FAILED(length.Parse(cursor));
  if (length.Length() > cursor->Remaining()) return E_FAIL;
  *cursor = ByteCursor(cursor->ReadBytes(length.Length()));
  return S_OK;
}

// Returns no result: the EnterDescriptor that follows checks the cursor, which covers fields that
// ran past the end.
void SkipStreamFields(ByteCursor* cursor) {
  cursor->Skip(2);  // ES_ID
  const uint8_t flags = cursor->ReadU8();
  if (flags & 0x80) cursor->Skip(2);                 // dependsOn_ES_ID
  if (flags & 0x40) cursor->Skip(cursor->ReadU8());  // URL
  if (flags & 0x20) cursor->Skip(2);                 // OCR_ES_Id
}

}  // namespace

bool StartsVc1Sequence(ByteView bytes) { return ByteCursor(bytes).ReadU32() == 0x0000010F; }

HRESULT SetFormatWithExtraBytes(ByteView structure, ByteView extraBytes, CMediaType* type) {
  BYTE* block = type->AllocFormatBuffer(structure.size() + extraBytes.size());
  if (!block) return E_OUTOFMEMORY;
  // The inner copy returns the end of the structure within the block, which is where the extra
  // bytes go.
  std::ranges::copy(extraBytes, std::ranges::copy(structure, block).out);
  return S_OK;
}

HRESULT SampleEntry::ReadHeader(SourceCursor* payload) {
  payload->Skip(6);  // reserved
  m_dataReferenceIndex = payload->ReadU16();
  return payload->Result();
}

HRESULT SampleEntry::ReadChildren(SourceCursor* payload) {
  // The buffer's size is a signed 32-bit number, so a larger payload would not survive the cast
  // below.
  if (payload->Remaining() > INT32_MAX) return E_OUTOFMEMORY;
  RETURN_IF_FAILED(m_children.Set(nullptr, static_cast<int32_t>(payload->Remaining())));
  RETURN_UNLESS_OK(payload->Read(m_children.MutableView()));
  return ParseChildren(m_children.View()) == E_OUTOFMEMORY ? E_OUTOFMEMORY : S_OK;
}

HRESULT SampleEntry::ParseBuffer(ByteView children) {
  RETURN_IF_FAILED(m_children.Set(children));
  // Unlike ReadChildren, this passes every parse failure on to the caller.
  return ParseChildren(m_children.View());
}

HRESULT SampleEntry::CheckChildHeader(Box* child, ByteCursor* cursor) {
  child->ParseHeader(cursor);  // only the size that it finds counts
  return child->PayloadSize() > cursor->Remaining() ? VFW_E_INVALID_FILE_FORMAT : S_OK;
}

HRESULT SampleEntry::ParseChildren(ByteView children) {
  return ForEachChildBox(children, [this](const Box& child, ByteView payload) {
    return DispatchSampleEntryChild(child, payload);
  });
}

// Types without a handler are ignored, not refused.
HRESULT SampleEntry::DispatchSampleEntryChild(const Box& child, ByteView payload) {
  switch (child.Type()) {
    case FourCC("esds"):
      return OnEsds(payload);
    case FourCC("wfex"):
      return OnWfex(payload);
    case FourCC("dvc1"):
      return OnDvc1(payload);
    case FourCC("avcC"):
      return OnAvcC(payload);
    case FourCC("hvcC"):
      return OnHvcC(payload);
    case FourCC("colr"):
      return OnColr(payload);
    case FourCC("pasp"):
      return OnPasp(payload);
    default:
      return S_OK;
  }
}

// The descriptors are nested, so each EnterDescriptor narrows the cursor to the next level and
// leaves out whatever follows that descriptor. The object type is stored as soon as it is read and
// stays even if a later step fails.
HRESULT SampleEntry::OnEsds(ByteView payload) {
  ByteCursor cursor(payload);
  RETURN_IF_FAILED(FullBox().ParseVersionFlags(&cursor));
  RETURN_IF_FAILED(EnterDescriptor(&cursor));  // ES_Descriptor
  SkipStreamFields(&cursor);

  RETURN_IF_FAILED(EnterDescriptor(&cursor));  // DecoderConfigDescriptor
  if (cursor.AtEnd()) return STG_E_INVALIDHEADER;
  m_objectTypeIndication = cursor.ReadU8();
  cursor.Skip(12);  // stream type, buffer size and bit rates
  // The codec's own bytes are optional. Without them the configuration stays as it was, and Ok()
  // tells a descriptor that ends exactly here from one cut short.
  if (cursor.AtEnd()) return cursor.Ok() ? S_OK : STG_E_INVALIDHEADER;

  RETURN_IF_FAILED(EnterDescriptor(&cursor));  // DecoderSpecificInfo
  return m_configuration.Set(cursor.Rest());
}

HRESULT SampleEntry::OnDvc1(ByteView payload) {
  // The profile is in the upper four bits, so a first byte of 0xC6 means advanced. Its sequence
  // header starts after 7 bytes, and the minimum of 11 leaves room for the four-byte start code.
  const bool advancedProfile = !payload.empty() && payload[0] >> 4 == 0xC;
  if (payload.size() < (advancedProfile ? 11 : 16)) return STG_E_INVALIDHEADER;
  const ByteView headers = payload.subspan(advancedProfile ? 7 : 16);
  // Both paths below append, so an earlier configuration has to go first.
  m_configuration.Clear();
  // Decoders of the advanced profile expect one byte in front of the sequence header.
  if (advancedProfile && StartsVc1Sequence(headers)) {
    RETURN_IF_FAILED(m_configuration.AppendByte(1));
  }
  return m_configuration.Append(headers);
}

HRESULT SampleEntry::OnColr(ByteView payload) {
  ByteCursor cursor(payload);
  if (cursor.ReadU32() != FourCC("nclc")) return S_OK;
  const int primaries = cursor.ReadU16();
  const int transfer = cursor.ReadU16();
  const int matrix = cursor.ReadU16();
  // The values are only traced and affect nothing else. A transfer of 1 with a matrix of 1 or 6
  // passes silently, whatever the primaries.
  if (cursor.Ok() && (transfer != 1 || (matrix != 1 && matrix != 6))) {
    TRACE("\n   WARNING! colr box detected with non-standard values (%d, %d, %d)", primaries,
          transfer, matrix);
  }
  return S_OK;
}
