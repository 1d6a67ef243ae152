// The title that a recording gives its PSP file.
#pragma once

#include "common/byte_cursor.h"
#include "support/box_finder.h"
#include "support/recording.h"

// A source, connected to nothing, that says it reads a file.
class NamedFileSource : public TestSource, public IFileSourceFilter {
 public:
  explicit NamedFileSource(const WCHAR* path) : TestSource(CMediaType()), m_path(path) {}

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IFileSourceFilter) return GetInterface<IFileSourceFilter>(this, object);
    return TestSource::NonDelegatingQueryInterface(riid, object);
  }
  STDMETHODIMP Load(LPCWSTR, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
  STDMETHODIMP GetCurFile(LPOLESTR* path, AM_MEDIA_TYPE*) override {
    *path = CopyToTaskMemory(m_path).release();
    return S_OK;
  }

 private:
  const WCHAR* m_path;
};

inline WideString RecordedTitle(Recording& recording) {
  recording.mux->put_OutputType(IsoMux_OutputType_PSP);
  recording.AddInput(PlainVideo(0));
  recording.AddInput(PlainSound(0));
  const Bytes file = recording.Record().bytes;
  ByteCursor metadata(FindPayload(file, "moov/uuid"));
  metadata.Skip(16 + 10);
  metadata.Skip(metadata.ReadU16() - 2);  // the creator
  metadata.Skip(10);
  WideString title;
  while (const WCHAR unit = metadata.ReadU16()) title += unit;
  return title;
}
