// The structure of a file, kept in memory as a tree of boxes until it is written.
//
// Building a tree throws std::bad_alloc when memory runs out, so a builder wraps the whole in
// CatchOutOfMemory. Nothing else throws. A tree may be sized and written any number of times, by
// one thread at a time; a write answers the sink's first failure and writes nothing after it.
#pragma once

#include <memory>

#include "common/buffer.h"
#include "common/fourcc.h"
#include "common/result.h"
#include "isomux/boxes/box_stream.h"

// A box without fields. A class with fields overrides WriteHeader to write them after its base's,
// and GetSize to add their bytes to `extra`.
class CBox {
 public:
  explicit CBox(uint32_t type) : m_type(type) {}
  explicit CBox(const GUID& extendedType) : m_type(FourCC("uuid")), m_extendedType(extendedType) {}
  CBox(const CBox&) = delete;
  CBox& operator=(const CBox&) = delete;

  // Everything in front of the children.
  virtual HRESULT WriteHeader(CBoxStream* sink);
  virtual HRESULT WriteChildren(CBoxStream* sink);
  virtual HRESULT Write(CBoxStream* sink);
  // The bytes of the whole box; 0 when it is left out of the file.
  virtual uint64_t GetSize(uint64_t extra = 0) const;
  // Whether the header has a 64-bit size even though 32 bits would do.
  virtual bool UseLargeSize() const { return false; }
  virtual ~CBox() { DeleteChildren(); }

  uint32_t GetType() const { return m_type; }
  void SetType(uint32_t type) { m_type = type; }
  CBox* GetParent() const { return m_parent; }

  // Children are written in the order in which they were added.
  void AddChild(std::unique_ptr<CBox> child);
  // Constructs the next child and answers it.
  template <class Child, class... Arguments>
  Child* Add(Arguments&&... arguments) {
    AddChild(std::make_unique<Child>(std::forward<Arguments>(arguments)...));
    return static_cast<Child*>(m_lastChild);
  }
  uint32_t GetChildCount() const;
  void DeleteChildren();

 private:
  bool NeedsLargeSize(uint64_t size) const { return size > UINT32_MAX || UseLargeSize(); }

  uint32_t m_type;
  GUID m_extendedType{};
  CBox* m_parent = nullptr;
  std::unique_ptr<CBox> m_nextSibling;
  std::unique_ptr<CBox> m_firstChild;
  CBox* m_lastChild = nullptr;
};

// A box whose fields begin with a version and 24 flags.
class CFullBox : public CBox {
 public:
  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CBox::GetSize(extra + 4); }

  uint8_t GetVersion() const { return m_version; }
  void SetVersion(uint8_t version) { m_version = version; }
  uint32_t GetFlags() const { return m_flags; }

 protected:
  explicit CFullBox(uint32_t type, uint8_t version = 0, uint32_t flags = 0)
      : CBox(type), m_version(version), m_flags(flags & 0xFFFFFF) {}

  // Times and durations have 64 bits in version 1, else 32.
  uint64_t GetTimeSize() const { return m_version == 1 ? 8 : 4; }
  HRESULT WriteTime(CBoxStream* sink, uint64_t time) const;
  // Moves to version 1 if the value needs it.
  void MakeRoomForTime(uint64_t time);

 private:
  uint8_t m_version;
  uint32_t m_flags;
};

// A full box whose one field is the number of its children.
class CEntryListBox : public CFullBox {
 public:
  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CFullBox::GetSize(extra + 4); }

 protected:
  using CFullBox::CFullBox;
};

// A box whose payload is the contents of its buffer. It is left out while that is empty.
class CGenericBox : public CBox, public CBuffer {
 public:
  explicit CGenericBox(uint32_t type) : CBox(type) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  HRESULT WriteChildren(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;
};
