#include "remux/input_file.h"

#include <algorithm>

#include "common/file_io.h"
#include "remux/failure.h"
#include "remux/system.h"

ComPtr<InputFile> InputFile::Open(const std::string& name) {
  const std::string action = "cannot read " + name;
  std::error_code unknown;
  if (is_directory(PathOf(name), unknown)) throw Failure(action + ": it is a directory");
  ComPtr<InputFile> input = new InputFile(name);
  Check(input->OpenFile(), action);
  if (input->Size() == 0) throw Failure(action + ": it is empty");
  Check(input->ReadMovie(), action);
  const auto hasSamples = [](const auto& track) { return track->SampleCount() > 0; };
  if (std::ranges::none_of(input->Tracks(), hasSamples)) {
    throw Failure(action + ": it holds no samples");
  }
  return input;
}

HRESULT InputFile::OpenFile() {
  m_file = UniqueHandle(CreateFileAt(PathOf(m_name), GENERIC_READ, OPEN_EXISTING));
  LARGE_INTEGER size;
  if (!m_file || !GetFileSizeEx(m_file.Get(), &size)) return FailureFromLastError();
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

HRESULT InputFile::ReadAt(uint64_t position, MutableByteView bytes) {
  if (position > m_size || bytes.size() > m_size - position) return kShortRead;
  RETURN_IF_FAILED(SeekFile(m_file.Get(), position));
  return ReadFileExactly(m_file.Get(), bytes);
}

STDMETHODIMP InputFile::SyncRead(LONGLONG position, LONG length, BYTE* buffer) {
  if (position < 0 || length < 0) return E_INVALIDARG;
  const uint64_t start = std::min<uint64_t>(position, m_size);
  const auto count = static_cast<size_t>(std::min<uint64_t>(length, m_size - start));
  if (count > m_window.size()) {
    RETURN_IF_FAILED(ReadAt(start, {buffer, count}));
  } else {
    if (start < m_windowStart || start + count > m_windowEnd) {
      const auto size = static_cast<size_t>(std::min<uint64_t>(m_window.size(), m_size - start));
      m_windowStart = m_windowEnd = start;
      RETURN_IF_FAILED(ReadAt(start, {m_window.data(), size}));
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
