/*
 * Opens a movie file, reads its tables and serves reads by position, small ones through a window
 * in memory. Open needs the size before the movie, because the movie reader reads through
 * SyncRead, which cuts each request at m_size.
 */
#include "remux/input_file.h"

#include <algorithm>

#include "common/file_io.h"
#include "remux/failure.h"
#include "remux/system.h"

ComPtr<InputFile> InputFile::Open(const std::string& name) {
  const std::string action = "cannot read " + name;
  // With an error code the check does not throw; a name that cannot be examined goes on to the
  // opening, which reports why.
  std::error_code unknown;
  if (is_directory(PathOf(name), unknown)) throw Failure(action + ": it is a directory");
  ComPtr<InputFile> input = new InputFile(name);
  Check(input->ReadSize(), action);
  if (input->Size() == 0) throw Failure(action + ": it is empty");
  Check(input->ReadMovie(), action);
  const auto hasSamples = [](const auto& track) { return track->SampleCount() > 0; };
  if (std::ranges::none_of(input->Tracks(), hasSamples)) {
    throw Failure(action + ": it holds no samples");
  }
  return input;
}

// This also initializes m_file, so a file that cannot be opened throws from the constructor.
UniqueHandle InputFile::NewHandle() const {
  UniqueHandle file(CreateFileAt(PathOf(m_name), GENERIC_READ, OPEN_EXISTING));
  const HRESULT hr = file ? S_OK : FailureFromLastError();
  Check(hr, "cannot read " + m_name);
  return file;
}

HRESULT InputFile::ReadSize() {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_file.Get(), &size)) return FailureFromLastError();
  m_size = size.QuadPart;
  return S_OK;
}

// A pin must know its largest sample and its bit rate when it connects, so all fragments come
// first.
HRESULT InputFile::ReadMovie() {
  RETURN_IF_FAILED(m_movie.Read());
  for (const auto& track : Tracks()) RETURN_IF_FAILED(track->ReadFragmentsUntilSample(INT64_MAX));
  return S_OK;
}

STDMETHODIMP InputFile::SyncRead(LONGLONG position, LONG length, BYTE* buffer) {
  if (position < 0 || length < 0) return E_INVALIDARG;
  // Cut at the end of the file: of 100 bytes, a read of 20 at 90 copies 10 and answers S_FALSE.
  const uint64_t start = std::min<uint64_t>(position, m_size);
  const auto count = static_cast<size_t>(std::min<uint64_t>(length, m_size - start));
  if (count > m_window.size()) {
    RETURN_IF_FAILED(ReadFileAt(m_file.Get(), start, {buffer, count}));
  } else {
    if (start < m_windowStart || start + count > m_windowEnd) {
      const auto size = static_cast<size_t>(std::min<uint64_t>(m_window.size(), m_size - start));
      // The window counts as empty until the read succeeds, so a failure cannot leave stale bytes
      // that pass for these.
      m_windowStart = m_windowEnd = start;
      RETURN_IF_FAILED(ReadFileAt(m_file.Get(), start, {m_window.data(), size}));
      m_windowEnd += size;
    }
    std::copy_n(m_window.data() + (start - m_windowStart), count, buffer);
  }
  return count == static_cast<size_t>(length) ? S_OK : S_FALSE;
}

STDMETHODIMP InputFile::Length(LONGLONG* total, LONGLONG* available) {
  *total = *available = static_cast<LONGLONG>(m_size);
  return S_OK;
}
