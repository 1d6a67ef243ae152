// The description of a track's samples, and the decoder configuration in its child boxes.
#pragma once

#include "common/buffer.h"
#include "common/isoread/box.h"

class CMediaType;
class trakBox;

class SampleEntry {
 public:
  // An entry without a track can only parse child boxes from memory.
  SampleEntry(trakBox* owner, uint32_t type) : m_owner(owner), m_type(type) {}
  virtual ~SampleEntry() = default;

  uint32_t Type() const { return m_type; }
  uint16_t DataReferenceIndex() const { return m_dataReferenceIndex; }
  // That of an 'esds' box; -1 without one.
  int32_t ObjectTypeIndication() const { return m_objectTypeIndication; }
  // From the last child box that carries one.
  ByteView Configuration() const { return m_configuration.View(); }
  ByteView Children() const { return m_children.View(); }

  // These two read the entry's payload in turn: its fields, then its child boxes. A malformed
  // child is no failure: the entry keeps what came before it.
  virtual HRESULT ReadHeader(SourceCursor* payload);
  HRESULT ReadChildren(SourceCursor* payload);
  // Keeps a copy of the child boxes and parses them.
  HRESULT ParseBuffer(ByteView children);
  // Parses a child's header; VFW_E_INVALID_FILE_FORMAT when its payload overruns the cursor.
  static HRESULT CheckChildHeader(Box* child, ByteCursor* cursor);

  // The types that describe the samples, from index 0 until VFW_S_NO_MORE_ITEMS.
  virtual HRESULT GetMediaType(int /*index*/, CMediaType* /*type*/) { return E_UNEXPECTED; }

 protected:
  virtual HRESULT ParseChildren(ByteView children);
  HRESULT DispatchSampleEntryChild(const Box& child, ByteView payload);
  virtual HRESULT OnEsds(ByteView payload);
  virtual HRESULT OnPasp(ByteView /*payload*/) { return S_OK; }

  trakBox* const m_owner;
  CBuffer m_children;
  CBuffer m_configuration;

 private:
  HRESULT OnWfex(ByteView payload) { return m_configuration.Set(payload); }
  HRESULT OnAvcC(ByteView payload) { return m_configuration.Set(payload); }
  HRESULT OnHvcC(ByteView payload) { return m_configuration.Set(payload); }
  HRESULT OnDvc1(ByteView payload);
  static HRESULT OnColr(ByteView payload);

  const uint32_t m_type;
  uint16_t m_dataReferenceIndex = 0;
  int32_t m_objectTypeIndication = -1;
};

// Whether the bytes begin with the start code of a VC-1 sequence header.
bool StartsVc1Sequence(ByteView bytes);

// Gives a type the format block of a structure and the codec's bytes behind it.
HRESULT SetFormatWithExtraBytes(ByteView structure, ByteView extraBytes, CMediaType* type);
