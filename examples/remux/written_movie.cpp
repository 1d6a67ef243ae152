/*
 * Reads the finished file back with the movie reader, by presenting the stream as a minimal
 * IAsyncReader. The results are filled in after the read has succeeded, so a failed read leaves
 * them as they were.
 */
#include "remux/written_movie.h"

#include "common/isoread/movie_reader.h"
#include "remux/sync_only_reader.h"

namespace {

// The stream as the track reader reads a source. It lives on the stack, and counts no references.
class WrittenFile final : public SyncOnlyReader {
 public:
  explicit WrittenFile(FileStream* stream) : m_stream(*stream) {}

  STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* buffer) override {
    if (position < 0 || length < 0) return E_INVALIDARG;
    return m_stream.ReadAt(position, {buffer, static_cast<size_t>(length)});
  }
  // The file is complete by now, so what is available equals the total.
  STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override {
    *total = *available = static_cast<LONGLONG>(m_stream.ReadableSize());
    return S_OK;
  }

  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

 private:
  FileStream& m_stream;
};

}  // namespace

HRESULT ReadWrittenMovie(FileStream* stream, WrittenMovie* movie) {
  // Declared before the reader, which is given its address, so that it is destroyed after it.
  WrittenFile file(stream);
  MovieReader reader(&file);
  RETURN_IF_FAILED(reader.Read());
  return CatchOutOfMemory([&] {
    movie->duration = reader.Header().Duration();
    movie->sampleCounts.clear();
    for (const auto& track : reader.Tracks()) movie->sampleCounts.push_back(track->SampleCount());
  });
}
