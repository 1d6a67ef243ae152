#include "baseclasses/enumerators.h"

namespace {

// A list answers S_OK for an item that it has and S_FALSE beyond its end.
struct PinList {
  using Interface = IEnumPins;
  using Item = IPin;

  LONG Version() const { return filter->GetPinVersion(); }
  static void Free(IPin* pin) { pin->Release(); }

  HRESULT Fetch(int position, IPin** item) const {
    if (position >= filter->GetPinCount()) return S_FALSE;
    *item = ComPtr<IPin>(filter->GetPin(position)).Detach();
    return *item ? S_OK : E_OUTOFMEMORY;
  }

  ComPtr<CBaseFilter> filter;
};

struct MediaTypeList {
  using Interface = IEnumMediaTypes;
  using Item = AM_MEDIA_TYPE;

  LONG Version() const { return 0; }
  static void Free(AM_MEDIA_TYPE* type) { DeleteMediaType(type); }

  HRESULT Fetch(int position, AM_MEDIA_TYPE** item) const {
    CMediaType type;
    const HRESULT hr = pin->GetMediaType(position, &type);
    if (hr != S_OK) return hr == E_OUTOFMEMORY ? hr : S_FALSE;
    *item = CreateMediaType(&type);
    return *item ? S_OK : E_OUTOFMEMORY;
  }

  ComPtr<CBasePin> pin;
};

template <class List>
class Enumerator final : public CUnknown, public List::Interface {
 public:
  using Interface = typename List::Interface;
  using Item = typename List::Item;

  static HRESULT Create(const List& list, LONG version, int position, Interface** enumerator) {
    if (!enumerator) return E_POINTER;
    *enumerator = MakeComObject<Enumerator>(list, version, position).Detach();
    return *enumerator ? S_OK : E_OUTOFMEMORY;
  }

  Enumerator(const List& list, LONG version, int position)
      : m_list(list), m_version(version), m_position(position) {}

  DECLARE_IUNKNOWN

  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override {
    if (riid == InterfaceId<Interface>()) return GetInterface<Interface>(this, object);
    return CUnknown::NonDelegatingQueryInterface(riid, object);
  }

  STDMETHODIMP Next(ULONG count, Item** items, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!items) return E_POINTER;
    if (!fetched && count > 1) return E_INVALIDARG;
    if (m_version != m_list.Version()) return VFW_E_ENUM_OUT_OF_SYNC;

    HRESULT hr = S_OK;
    ULONG taken = 0;
    while (taken < count && (hr = m_list.Fetch(m_position + taken, &items[taken])) == S_OK) ++taken;
    // A caller frees nothing after a failure.
    while (FAILED(hr) && taken > 0) List::Free(std::exchange(items[--taken], nullptr));
    m_position += taken;
    if (fetched) *fetched = taken;
    return hr;
  }

  STDMETHODIMP Skip(ULONG count) override {
    for (; count > 0; --count) {
      Item* item = nullptr;
      if (const HRESULT hr = Next(1, &item, nullptr); hr != S_OK) return hr;
      List::Free(item);
    }
    return S_OK;
  }

  STDMETHODIMP Reset() override {
    m_version = m_list.Version();
    m_position = 0;
    return S_OK;
  }

  STDMETHODIMP Clone(Interface** copy) override {
    return Create(m_list, m_version, m_position, copy);
  }

 private:
  const List m_list;
  LONG m_version;
  int m_position;
};

template <class List>
HRESULT Enumerate(const List& list, typename List::Interface** enumerator) {
  return Enumerator<List>::Create(list, list.Version(), 0, enumerator);
}

}  // namespace

HRESULT CreatePinEnumerator(CBaseFilter& filter, IEnumPins** enumerator) {
  return Enumerate(PinList{&filter}, enumerator);
}

HRESULT CreateMediaTypeEnumerator(CBasePin& pin, IEnumMediaTypes** enumerator) {
  return Enumerate(MediaTypeList{&pin}, enumerator);
}
