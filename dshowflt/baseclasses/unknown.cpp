#include "baseclasses/unknown.h"

namespace {

std::atomic<LONG> g_liveObjects = 0;

}  // namespace

CUnknown::CUnknown(IUnknown* outer) : m_owner(outer ? outer : &m_inner) { ++g_liveObjects; }

CUnknown::~CUnknown() { --g_liveObjects; }

LONG CUnknown::LiveObjects() { return g_liveObjects; }

STDMETHODIMP CUnknown::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IUnknown) return GetInterface(&m_inner, object);
  if (!object) return E_POINTER;
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingAddRef() { return ++m_references; }

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease() {
  const ULONG left = --m_references;
  if (left == 0) {
    // A destructor may lend the object out, and that reference must not delete it a second time.
    m_references = 1;
    delete this;
  }
  return left;
}

STDMETHODIMP CUnknown::InnerUnknown::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return m_self.NonDelegatingQueryInterface(riid, object);
}
