// A buffer of the memory allocator, with the properties that travel with it.
#pragma once

#include <optional>
#include <vector>

#include "platform/posix/com_object.h"

// Its last release hands it back to the allocator, which owns it.
class MediaSample final : public ComObject<IMediaSample> {
 public:
  // Throws std::bad_alloc.
  MediaSample(IMemAllocator& allocator, const ALLOCATOR_PROPERTIES& properties);

  HRESULT GetPointer(BYTE** buffer) override;
  LONG GetSize() override { return m_size; }
  HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
  HRESULT SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
  HRESULT IsSyncPoint() override { return m_use.syncPoint ? S_OK : S_FALSE; }
  HRESULT SetSyncPoint(BOOL syncPoint) override;
  HRESULT IsPreroll() override { return m_use.preroll ? S_OK : S_FALSE; }
  HRESULT SetPreroll(BOOL preroll) override;
  LONG GetActualDataLength() override { return m_length; }
  HRESULT SetActualDataLength(LONG length) override;
  HRESULT GetMediaType(AM_MEDIA_TYPE** type) override;
  HRESULT SetMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT IsDiscontinuity() override { return m_use.discontinuity ? S_OK : S_FALSE; }
  HRESULT SetDiscontinuity(BOOL discontinuity) override;
  HRESULT GetMediaTime(LONGLONG* start, LONGLONG* stop) override;
  HRESULT SetMediaTime(LONGLONG* start, LONGLONG* stop) override;

 private:
  // What is forgotten between two uses of the buffer. As on Windows, the length is not.
  struct Use {
    std::optional<REFERENCE_TIME> start, stop;
    std::optional<std::pair<LONGLONG, LONGLONG>> mediaTime;
    bool syncPoint = false, preroll = false, discontinuity = false;
    std::optional<AM_MEDIA_TYPE> type;  // its format block is the next member
    std::vector<BYTE> format;
  };

  void OnLastRelease() override;

  IMemAllocator& m_allocator;
  const LONG m_size;
  LONG m_length;
  std::unique_ptr<BYTE[]> m_memory;
  BYTE* m_buffer;
  Use m_use;
};
