// CMux: what applications set, and its storage.

#include "isomux/mux.h"
#include "isomux/source_title.h"

// Keeps what applications choose for a file and moves the output type and flags to and from an
// archive, a settings record or a stream. Here the title is touched only under m_titleLock, while
// the type and flags are atomics and need no lock. Starting a file reads them: BeginFile takes the
// flags, BuildMovie the type, the markers and, for PSP metadata, GetDefaultTitle.
STDMETHODIMP CMux::get_Title(BSTR* title) {
  if (!title) return E_POINTER;
  const CAutoLock lock(&m_titleLock);
  *title = m_title ? Bstr(m_title.View()).Detach() : nullptr;
  // A null result is a failure only when there was a title to copy; without one, null is the
  // answer.
  return m_title && !*title ? E_OUTOFMEMORY : S_OK;
}

STDMETHODIMP CMux::put_Title(BSTR title) {
  Bstr copy;
  // Null and "" both leave the copy empty and so clear the title, which ResetToDefaultsEx relies
  // on. The copy is made before the lock is taken, so running out of memory keeps the old title.
  if (title && *title) {
    copy = Bstr(title);
    if (!copy) return E_OUTOFMEMORY;
  }
  const CAutoLock lock(&m_titleLock);
  m_title = std::move(copy);
  return S_OK;
}

WideString CMux::GetDefaultTitle() const {
  {
    // The inner scope lets go of the lock before the filter graph is searched.
    const CAutoLock lock(&m_titleLock);
    if (m_title) return WideString(m_title.View());
  }
  return FindSourceTitle(GetFilterGraph());
}

STDMETHODIMP CMux::get_OutputType(LONG* type) {
  if (!type) return E_POINTER;
  *type = m_outputType;
  return S_OK;
}

STDMETHODIMP CMux::put_OutputType(LONG type) {
  if (type < IsoMux_OutputType_Default || type > IsoMux_OutputType_3GP) return E_INVALIDARG;
  m_outputType = type;
  return S_OK;
}

STDMETHODIMP CMux::get_OutputFlags(LONG* flags) {
  if (!flags) return E_POINTER;
  *flags = m_outputFlags;
  return S_OK;
}

STDMETHODIMP CMux::put_OutputFlags(LONG flags) {
  if (flags & ~IsoMux_OutputFlags_FastSave) return E_INVALIDARG;
  m_outputFlags = flags;
  return S_OK;
}

STDMETHODIMP CMux::ResetToDefaultsEx(IsoMux_APILEVEL level) {
  if (level != IsoMux_APILEVEL_1) return E_INVALIDARG;
  m_outputType = IsoMux_OutputType_Default;
  m_outputFlags = IsoMux_OutputFlags_Default;
  return put_Title(nullptr);
}

STDMETHODIMP CMux::AddMarker(BSTR marker, double time, LONG flags) {
  return m_markers.Add(flags, time, marker);
}

STDMETHODIMP CMux::RemoveMarkers() {
  m_markers.Clear();
  return S_OK;
}

HRESULT CMux::Serialize(CQXArchive* archive) {
  const auto exchange = [archive](const char* key, std::atomic<LONG>& setting) {
    LONG value = setting;
    // A failed exchange returns here, so the setting keeps its value.
    RETURN_IF_FAILED(archive->Exchange(key, &value));
    if (archive->IsLoading()) setting = value;
    return S_OK;
  };
  const HRESULT type = exchange("OutputType", m_outputType);
  const HRESULT flags = exchange("OutputFlags", m_outputFlags);
  // Settings that were stored without the flags still load.
  return FAILED(type) || archive->IsLoading() ? type : flags;
}

SettingsRecord CMux::GetSettingsRecord() const {
  return {sizeof(SettingsRecord), static_cast<uint32_t>(m_outputType),
          static_cast<uint32_t>(m_outputFlags)};
}

HRESULT CMux::SetSettingsBlock(const SettingsRecord& block) {
  // The offset of outputFlags is the size at which the type is wholly present. A shorter block
  // that ends there sets the type and leaves the flags alone.
  if (block.size >= offsetof(SettingsRecord, outputFlags)) m_outputType = block.outputType;
  if (block.size >= sizeof block) m_outputFlags = block.outputFlags;
  return S_OK;
}

HRESULT CMux::WriteToStream(IStream* stream) { return m_persistence.SaveToStream(stream, this); }

HRESULT CMux::ReadFromStream(IStream* stream) { return m_persistence.LoadFromStream(stream, this); }
