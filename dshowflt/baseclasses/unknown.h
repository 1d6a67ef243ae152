// Reference counting and aggregation for the module's COM objects.
#pragma once

#include <atomic>
#include <type_traits>

#include "common/com_ptr.h"
#include "common/result.h"

// What an object answers for itself, whoever aggregates it.
struct INonDelegatingUnknown {
  virtual STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) = 0;
  virtual STDMETHODIMP_(ULONG) NonDelegatingAddRef() = 0;
  virtual STDMETHODIMP_(ULONG) NonDelegatingRelease() = 0;
};

// An object starts without references and deletes itself when its last one goes. A derived class
// says DECLARE_IUNKNOWN and offers its interfaces in NonDelegatingQueryInterface.
class CUnknown : public INonDelegatingUnknown {
 public:
  explicit CUnknown(IUnknown* outer = nullptr);
  virtual ~CUnknown();
  CUnknown(const CUnknown&) = delete;
  CUnknown& operator=(const CUnknown&) = delete;

  // The object's identity: the aggregating object, or else its own IUnknown. Not counted.
  IUnknown* GetOwner() const { return m_owner; }

  // How many objects of the module exist. It must stay loaded while any does.
  static LONG LiveObjects();

  // Offers IUnknown, in the form that never delegates.
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
  STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

 private:
  class InnerUnknown final : public IUnknown {
   public:
    explicit InnerUnknown(CUnknown& self) : m_self(self) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return m_self.NonDelegatingAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_self.NonDelegatingRelease(); }

   private:
    CUnknown& m_self;
  };

  InnerUnknown m_inner{*this};
  IUnknown* const m_owner;
  std::atomic<ULONG> m_references = 0;
};

// The IUnknown methods of every interface of a class, handed to its owner.
#define DECLARE_IUNKNOWN                                                        \
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {            \
    return this->GetOwner()->QueryInterface(riid, object);                      \
  }                                                                             \
  STDMETHODIMP_(ULONG) AddRef() override { return this->GetOwner()->AddRef(); } \
  STDMETHODIMP_(ULONG) Release() override { return this->GetOwner()->Release(); }

// Hands out a counted interface: `return GetInterface<IPin>(this, object);`
template <class Interface = IUnknown>
HRESULT GetInterface(std::type_identity_t<Interface>* face, void** object) {
  if (!object) return E_POINTER;
  face->AddRef();
  *object = face;
  return S_OK;
}
