/*
 * Creates the filter and answers what the graph and its property pages ask of it: interfaces,
 * pages, services and media types. The settings are loaded on construction, after the subtitle
 * control is attached. That control may be absent, so GetPages and QueryService both ask whether
 * it is there. GetService is a second door to QueryService, with the result packed in a VARIANT.
 */
#include "isomux/mux.h"

#include "isomux/file_writer.h"
#include "isomux/movie.h"
#include "isomux/stream_types.h"

namespace {

constexpr int kMaxInputPins = 16;

// Another identifier by which IServiceProvider2 is asked for the subtitle control.
constexpr GUID kSubtitleControlAlias = GuidLiteral("E2B7DF9A-38C5-11D5-91F6-00104BDB8FF9");

}  // namespace

CUnknown* CMux::CreateInstance(IUnknown* outer, HRESULT* result) {
  *result = S_OK;
  auto mux = TryMakeUnique<CMux>(outer, result);
  if (!mux) *result = E_OUTOFMEMORY;
  // When the constructor reports a failure, the object is not released to the caller and `mux`
  // deletes it on return.
  return SUCCEEDED(*result) ? mux.release() : nullptr;
}

CMux::CMux(IUnknown* outer, HRESULT* result, int64_t memoryLimit)
    : CBaseMux(outer, CLSID_VKIsoMux, result, 1, 1, kMaxInputPins, 1, memoryLimit),
      CKWAVCmnImp(kSettingsKey) {
  m_subtitles.AttachControl();
  CKWAVCmnImp::LoadSettings();  // without stored settings the defaults stay
}

CMux::~CMux() {
  m_subtitles.DetachControl();
  ReleaseWriter();
}

STDMETHODIMP CMux::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IVKIsoMux || riid == IID_IVKIsoMux1 || riid == IID_IVKIsoMux2 ||
      riid == IID_IVKIsoMux3 || riid == IID_IDispatch) {
    return GetInterface<IVKIsoMux>(this, object);
  }
  if (riid == IID_IVKMCommon || riid == IID_IVKMCommon1) {
    return GetInterface<IVKMCommon>(this, object);
  }
  if (riid == IID_ISpecifyPropertyPages) return GetInterface<ISpecifyPropertyPages>(this, object);
  if (riid == IID_IServiceProvider) return GetInterface<IServiceProvider>(this, object);
  if (riid == IID_IServiceProvider2) return GetInterface<IServiceProvider2>(this, object);
  return CBaseMux::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CMux::GetPages(CAUUID* pages) {
  if (!pages) return E_POINTER;
  const ULONG count = m_subtitles.Control() ? 3 : 2;
  // The caller frees the array, which by COM's rules means CoTaskMemAlloc. Without memory the
  // count is set to 0 beside the null pointer.
  auto* ids = static_cast<GUID*>(CoTaskMemAlloc(count * sizeof(GUID)));
  *pages = {ids ? count : 0, ids};
  if (!ids) return E_OUTOFMEMORY;
  *ids++ = CLSID_VKIsoMuxSettingsPage;
  if (m_subtitles.Control()) *ids++ = CLSID_VKMuxSubtitleControlPage;
  *ids = CLSID_VKIsoMuxAboutPage;
  return S_OK;
}

STDMETHODIMP CMux::QueryService(REFGUID service, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (service != CLSID_VKMuxSubtitleControl || !m_subtitles.Control()) return E_NOINTERFACE;
  return m_subtitles.Control()->QueryInterface(riid, object);
}

STDMETHODIMP CMux::GetService(IServiceRequest* request, VARIANT* service) {
  if (!request || !service) return E_POINTER;
  // A request that does not fill in its ID leaves GUID_NULL, which QueryService turns down.
  GUID id = GUID_NULL;
  request->GetServiceId(&id);
  ComPtr<IUnknown> found;
  RETURN_IF_FAILED(QueryService(id == kSubtitleControlAlias ? CLSID_VKMuxSubtitleControl : id,
                                IID_IUnknown, found.PutVoid()));
  // The VARIANT is touched only after the service was found. VariantInit does not release what was
  // in it, and Detach hands our reference over to it.
  VariantInit(service);
  service->vt = VT_UNKNOWN;
  service->punkVal = found.Detach();
  return S_OK;
}

HRESULT CMux::CheckMediaType(int index, const AM_MEDIA_TYPE& type) {
  const bool isOutput = GetPinDirection(index) == PINDIR_OUTPUT;
  // S_FALSE still passes SUCCEEDED, so a caller has to compare with S_OK.
  return (isOutput ? IsAcceptedOutputType(type) : IsAcceptedInputType(type)) ? S_OK : S_FALSE;
}

HRESULT CMux::GetMediaType(int index, int position, CMediaType* type) {
  if (GetPinDirection(index) != PINDIR_OUTPUT || position < 0 ||
      position >= std::ssize(kOutputSubtypes)) {
    return VFW_S_NO_MORE_ITEMS;
  }
  type->InitMediaType();
  type->SetType(MEDIATYPE_Stream);
  type->SetSubtype(kOutputSubtypes[position]);
  return S_OK;
}
