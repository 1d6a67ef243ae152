#pragma once

#include <array>
#include <string>

#include "baseclasses/unknown.h"
#include "common/isoread/movie_reader.h"
#include "common/unique_handle.h"
#include "remux/sync_only_reader.h"

// A file and the movie in it, for one thread at a time. To the track reader it is an IAsyncReader
// that reads synchronously.
class InputFile final : public CUnknown, public SyncOnlyReader {
 public:
  // Reads the tables of all tracks, also those in fragments. Throws Failure.
  static ComPtr<InputFile> Open(const std::string& name);

  const std::string& Name() const { return m_name; }
  uint64_t Size() const { return m_size; }
  uint32_t MovieTimescale() const { return m_movie.Header().Timescale(); }
  const auto& Tracks() const { return m_movie.Tracks(); }

  // For a reader that wants a position of its own. Throws Failure.
  UniqueHandle NewHandle() const;

  DECLARE_IUNKNOWN
  STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* buffer) override;
  STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override;

 private:
  explicit InputFile(std::string name) : m_name(std::move(name)) {}

  HRESULT ReadSize();
  HRESULT ReadMovie();

  const std::string m_name;
  const UniqueHandle m_file = NewHandle();
  uint64_t m_size = 0;
  MovieReader m_movie{this};

  // Boxes are read field by field, which must not cost a system call each.
  std::array<uint8_t, 8192> m_window;
  uint64_t m_windowStart = 0;
  uint64_t m_windowEnd = 0;
};
