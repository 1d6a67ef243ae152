/*
 * Sizes and writes a tree of boxes. A header states the size of its whole subtree, so GetSize
 * walks the descendants before the header's first byte goes out. No size is cached: a change to
 * the tree shows in the next write, but must not come between a header and its children.
 */
#include "isomux/boxes/box.h"

HRESULT CBox::WriteHeader(CBoxStream* sink) {
  if (!sink) return E_POINTER;
  const uint64_t size = GetSize();
  if (NeedsLargeSize(size)) {
    // A 32-bit size of 1 says that the real size follows the type in 64 bits.
    RETURN_IF_FAILED(sink->WriteU32s({1, m_type}));
    RETURN_IF_FAILED(sink->WriteU64(size));
  } else {
    RETURN_IF_FAILED(sink->WriteU32s({static_cast<uint32_t>(size), m_type}));
  }
  return m_type == FourCC("uuid") ? sink->WriteGuid(m_extendedType) : S_OK;
}

HRESULT CBox::WriteChildren(CBoxStream* sink) {
  if (!sink) return E_POINTER;
  for (CBox* child = m_firstChild.get(); child; child = child->m_nextSibling.get()) {
    RETURN_IF_FAILED(child->Write(sink));
  }
  return S_OK;
}

HRESULT CBox::Write(CBoxStream* sink) {
  RETURN_IF_FAILED(WriteHeader(sink));
  return WriteChildren(sink);
}

uint64_t CBox::GetSize(uint64_t extra) const {
  uint64_t size = 8 + (m_type == FourCC("uuid") ? sizeof(GUID) : 0) + extra;
  for (const CBox* child = m_firstChild.get(); child; child = child->m_nextSibling.get()) {
    size += child->GetSize();
  }
  // The long size field counts itself: 0xFFFFFFFF stays as it is, while 0x100000000 becomes
  // 0x100000008. The result is still over the limit, so WriteHeader chooses the same form.
  return NeedsLargeSize(size) ? size + 8 : size;
}

void CBox::AddChild(std::unique_ptr<CBox> child) {
  child->m_parent = this;
  // Picks the empty link at the end of the list, and must do so before m_lastChild moves on to the
  // new child.
  std::unique_ptr<CBox>& end = m_lastChild ? m_lastChild->m_nextSibling : m_firstChild;
  m_lastChild = child.get();
  end = std::move(child);
}

uint32_t CBox::GetChildCount() const {
  uint32_t count = 0;
  for (const CBox* child = m_firstChild.get(); child; child = child->m_nextSibling.get()) ++count;
  return count;
}

// Frees the siblings one at a time. Leaving it to the chain of owning pointers would nest one
// destructor call per sibling and could exhaust the stack.
void CBox::DeleteChildren() {
  while (m_firstChild) m_firstChild = std::move(m_firstChild->m_nextSibling);
  m_lastChild = nullptr;
}

HRESULT CFullBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  return sink->WriteU32(uint32_t{m_version} << 24 | m_flags);
}

HRESULT CFullBox::WriteTime(CBoxStream* sink, uint64_t time) const {
  return m_version == 1 ? sink->WriteU64(time) : sink->WriteU32(static_cast<uint32_t>(time));
}

// Call this before sizing, since version 1 widens the time fields. It never returns to version 0.
void CFullBox::MakeRoomForTime(uint64_t time) {
  if (time > UINT32_MAX) m_version = 1;
}

HRESULT CEntryListBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  return sink->WriteU32(GetChildCount());
}

HRESULT CGenericBox::WriteHeader(CBoxStream* sink) {
  // WriteHeader, WriteChildren and GetSize share this test, so an empty buffer also drops the
  // children.
  if (Used() == 0) return S_OK;
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  return sink->Write(View());
}

HRESULT CGenericBox::WriteChildren(CBoxStream* sink) {
  return Used() == 0 ? S_OK : CBox::WriteChildren(sink);
}

uint64_t CGenericBox::GetSize(uint64_t extra) const {
  return Used() == 0 ? 0 : CBox::GetSize(extra + Used());
}
