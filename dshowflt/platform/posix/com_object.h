// IUnknown for the objects of this layer, none of which can be aggregated.
#pragma once

#include <atomic>
#include <memory>
#include <new>

#include "platform/platform.h"

struct ReleaseReference {
  void operator()(IUnknown* object) const { object->Release(); }
};

template <class Interface>
using Reference = std::unique_ptr<Interface, ReleaseReference>;

template <class Interface>
Reference<Interface> NewReference(Interface* object) {
  object->AddRef();
  return Reference<Interface>(object);
}

// Null when the object has no such interface.
template <class Interface>
Reference<Interface> QueryReference(IUnknown& object) {
  void* face = nullptr;
  const HRESULT hr = object.QueryInterface(InterfaceId<Interface>(), &face);
  return Reference<Interface>(SUCCEEDED(hr) ? static_cast<Interface*>(face) : nullptr);
}

// An object that offers the listed interfaces. It starts with one reference.
template <class First, class... Others>
class ComObject : public First, public Others... {
 public:
  virtual ~ComObject() = default;

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == InterfaceId<First>()) *object = static_cast<First*>(this);
    ((*object = riid == InterfaceId<Others>() ? static_cast<Others*>(this) : *object), ...);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  ULONG AddRef() override { return ++m_references; }

  ULONG Release() override {
    const ULONG left = --m_references;
    if (left == 0) {
      m_references = 1;
      OnLastRelease();
    }
    return left;
  }

 protected:
  // The object holds one reference again, so it may be lent out meanwhile or be used anew.
  virtual void OnLastRelease() { delete this; }

 private:
  std::atomic<ULONG> m_references = 1;
};

template <class Object>
HRESULT CreateObject(REFIID riid, void** object) {
  Object* created = new (std::nothrow) Object;
  if (!created) return E_OUTOFMEMORY;
  const HRESULT hr = created->QueryInterface(riid, object);
  created->Release();
  return hr;
}
