#include "common/media/media_type.h"

#include <algorithm>

#include "common/com_ptr.h"
#include "common/result.h"

namespace {

// A block of `size` bytes that begins with `start` and goes on with zeros.
BYTE* NewFormatBlock(size_t size, ByteView start) {
  if (size > INT32_MAX) return nullptr;
  auto* block = static_cast<BYTE*>(CoTaskMemAlloc(size));
  if (!block) return nullptr;
  std::fill(std::copy_n(start.begin(), std::min(size, start.size()), block), block + size, 0);
  return block;
}

}  // namespace

HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source) {
  const ByteView format = FormatBytes(*source);
  *target = *source;
  target->pbFormat = format.empty() ? nullptr : NewFormatBlock(format.size(), format);
  target->cbFormat = target->pbFormat ? format.size() : 0;
  if (target->cbFormat != format.size()) {
    target->pUnk = nullptr;
    return E_OUTOFMEMORY;
  }
  if (target->pUnk) target->pUnk->AddRef();
  return S_OK;
}

void FreeMediaType(AM_MEDIA_TYPE& type) {
  CoTaskMemFree(std::exchange(type.pbFormat, nullptr));
  type.cbFormat = 0;
  if (type.pUnk) std::exchange(type.pUnk, nullptr)->Release();
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source) {
  CoTaskMemPtr<AM_MEDIA_TYPE> copy(static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof *source)));
  return copy && SUCCEEDED(CopyMediaType(copy.get(), source)) ? copy.release() : nullptr;
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
  if (type) FreeMediaType(*type);
  CoTaskMemFree(type);
}

CMediaType::CMediaType() : AM_MEDIA_TYPE{} { SetSampleSize(1); }

CMediaType::CMediaType(CMediaType&& other) noexcept : CMediaType() {
  std::swap<AM_MEDIA_TYPE>(*this, other);
}

CMediaType& CMediaType::operator=(CMediaType&& other) noexcept {
  std::swap<AM_MEDIA_TYPE>(*this, other);
  return *this;
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& source) {
  CMediaType copy;
  RETURN_IF_FAILED(CopyMediaType(&copy, &source));
  *this = std::move(copy);
  return S_OK;
}

void CMediaType::SetSampleSize(ULONG size) {
  bFixedSizeSamples = size != 0;
  if (size != 0) lSampleSize = size;
}

BYTE* CMediaType::ReplaceFormat(size_t size, ByteView start) {
  BYTE* block = NewFormatBlock(size, start);
  if (!block) return nullptr;
  CoTaskMemFree(std::exchange(pbFormat, block));
  cbFormat = size;
  return block;
}

BYTE* CMediaType::AllocFormatBuffer(size_t size) { return ReplaceFormat(size, {}); }

BYTE* CMediaType::ReallocFormatBuffer(size_t size) {
  return ReplaceFormat(size, FormatBytes(*this));
}

HRESULT CMediaType::SetFormat(ByteView bytes) {
  return ReplaceFormat(bytes.size(), bytes) ? S_OK : E_OUTOFMEMORY;
}
