#include "common/graph/sample_copy.h"

#include <cstring>

#include "common/media/media_type.h"
#include "common/result.h"

namespace {

constexpr struct {
  uint32_t property;
  decltype(&IMediaSample::IsPreroll) is;
  decltype(&IMediaSample::SetPreroll) set;
} kFlags[] = {
    {kCopyPreroll, &IMediaSample::IsPreroll, &IMediaSample::SetPreroll},
    {kCopyDiscontinuity, &IMediaSample::IsDiscontinuity, &IMediaSample::SetDiscontinuity},
    {kCopySyncPoint, &IMediaSample::IsSyncPoint, &IMediaSample::SetSyncPoint},
};

HRESULT CopyType(IMediaSample* source, IMediaSample* destination) {
  AM_MEDIA_TYPE* type = nullptr;
  RETURN_IF_FAILED(source->GetMediaType(&type));
  const MediaTypePtr owner(type);
  return destination->SetMediaType(type);
}

HRESULT CopyData(IMediaSample* source, IMediaSample* destination) {
  const LONG length = source->GetActualDataLength();
  BYTE* from = nullptr;
  BYTE* to = nullptr;
  if (length < 0 || FAILED(source->GetPointer(&from)) || FAILED(destination->GetPointer(&to)))
    return E_UNEXPECTED;
  if (length > destination->GetSize()) return VFW_E_BUFFER_OVERFLOW;
  if (length > 0) std::memmove(to, from, length);
  return destination->SetActualDataLength(length);
}

}  // namespace

HRESULT CopySampleProperties(IMediaSample* source, IMediaSample* destination, uint32_t properties) {
  if (!source || !destination) return E_POINTER;
  LONGLONG start = 0, stop = 0;
  if (properties & kCopyTime && source->GetTime(&start, &stop) == S_OK)
    RETURN_IF_FAILED(destination->SetTime(&start, &stop));
  if (properties & kCopyMediaTime && source->GetMediaTime(&start, &stop) == S_OK)
    RETURN_IF_FAILED(destination->SetMediaTime(&start, &stop));
  if (properties & kCopyMediaType) RETURN_IF_FAILED(CopyType(source, destination));
  for (const auto& flag : kFlags) {
    if (!(properties & flag.property)) continue;
    const HRESULT answer = (source->*flag.is)();
    if (answer != S_OK && answer != S_FALSE) return E_UNEXPECTED;
    RETURN_IF_FAILED((destination->*flag.set)(answer == S_OK));
  }
  return properties & kCopyData ? CopyData(source, destination) : S_OK;
}
