#include "platform/posix/media_sample.h"

#include <algorithm>
#include <tuple>

MediaSample::MediaSample(IMemAllocator& allocator, const ALLOCATOR_PROPERTIES& properties)
    : m_allocator(allocator), m_size(properties.cbBuffer), m_length(m_size) {
  // It is the start of the prefix that is aligned.
  const size_t needed = size_t{0} + properties.cbPrefix + properties.cbBuffer;
  size_t room = needed + properties.cbAlign - 1;
  m_memory = std::make_unique_for_overwrite<BYTE[]>(room);
  void* start = m_memory.get();
  m_buffer =
      static_cast<BYTE*>(std::align(properties.cbAlign, needed, start, room)) + properties.cbPrefix;
}

void MediaSample::OnLastRelease() {
  m_use = {};
  m_allocator.ReleaseBuffer(this);
}

HRESULT MediaSample::GetPointer(BYTE** buffer) {
  if (!buffer) return E_POINTER;
  *buffer = m_buffer;
  return S_OK;
}

HRESULT MediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
  if (!start || !stop) return E_POINTER;
  if (!m_use.start) return VFW_E_SAMPLE_TIME_NOT_SET;
  *start = *m_use.start;
  *stop = m_use.stop.value_or(static_cast<ULONGLONG>(*start) + 1);
  return m_use.stop ? S_OK : VFW_S_NO_STOP_TIME;
}

HRESULT MediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
  m_use.start = start ? std::optional(*start) : std::nullopt;
  m_use.stop = start && stop ? std::optional(*stop) : std::nullopt;
  return S_OK;
}

HRESULT MediaSample::SetSyncPoint(BOOL syncPoint) {
  m_use.syncPoint = syncPoint;
  return S_OK;
}

HRESULT MediaSample::SetPreroll(BOOL preroll) {
  m_use.preroll = preroll;
  return S_OK;
}

HRESULT MediaSample::SetDiscontinuity(BOOL discontinuity) {
  m_use.discontinuity = discontinuity;
  return S_OK;
}

HRESULT MediaSample::SetActualDataLength(LONG length) {
  if (length < 0 || length > m_size) return VFW_E_BUFFER_OVERFLOW;
  m_length = length;
  return S_OK;
}

HRESULT MediaSample::GetMediaType(AM_MEDIA_TYPE** type) {
  if (!type) return E_POINTER;
  *type = nullptr;
  if (!m_use.type) return S_FALSE;

  AM_MEDIA_TYPE copy = *m_use.type;
  if (!m_use.format.empty()) {
    copy.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(m_use.format.size()));
    if (!copy.pbFormat) return E_OUTOFMEMORY;
    std::ranges::copy(m_use.format, copy.pbFormat);
  }
  *type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof copy));
  if (!*type) {
    CoTaskMemFree(copy.pbFormat);
    return E_OUTOFMEMORY;
  }
  **type = copy;
  return S_OK;
}

HRESULT MediaSample::SetMediaType(AM_MEDIA_TYPE* type) try {
  m_use.type.reset();
  if (!type) return S_OK;
  m_use.format.assign(type->pbFormat, type->pbFormat + (type->pbFormat ? type->cbFormat : 0));
  m_use.type = *type;
  m_use.type->pUnk = nullptr;
  m_use.type->pbFormat = nullptr;
  m_use.type->cbFormat = m_use.format.size();
  return S_OK;
} catch (const std::bad_alloc&) {
  return E_OUTOFMEMORY;
}

HRESULT MediaSample::GetMediaTime(LONGLONG* start, LONGLONG* stop) {
  if (!start || !stop) return E_POINTER;
  if (!m_use.mediaTime) return VFW_E_MEDIA_TIME_NOT_SET;
  std::tie(*start, *stop) = *m_use.mediaTime;
  return S_OK;
}

HRESULT MediaSample::SetMediaTime(LONGLONG* start, LONGLONG* stop) {
  if (start && !stop) return E_POINTER;
  m_use.mediaTime = start ? std::optional(std::pair(*start, *stop)) : std::nullopt;
  return S_OK;
}
