/*
 * Gathers the file's bytes in a buffer, either a media sample from the pin or memory of its own,
 * and sends each full buffer downstream. m_outpos is the file position of the buffer's first byte
 * and m_filled the count of bytes in it, so the next byte belongs at their sum. Append fills,
 * GetRoom replaces a full buffer, and FlushOutput sends and moves the position on even when
 * sending fails. Once the stream is held, everything goes through it until CloseOutputStream.
 */
#include "isomux/output_route.h"

#include <algorithm>
#include <cstring>

#include "basemux/mux_output_pin.h"
#include "basemux/sample_block.h"
#include "common/file_io.h"
#include "common/result.h"
#include "common/trace.h"

namespace {

// A stream need not be able to change its size or to commit.
HRESULT IfImplemented(HRESULT hr) { return hr == E_NOTIMPL ? S_OK : hr; }

}  // namespace

HRESULT COutputRoute::Open() { return m_streamBuffer.Reserve(kTransferSize); }

// `copy(offset, room)` fills `room` with the source's bytes from `offset` on.
template <class Source>
HRESULT COutputRoute::Append(size_t size, Source copy) {
  // One append may span several buffers. From an empty stream buffer of 524288 bytes, 1200000
  // bytes go as two full buffers and 151424 bytes that wait for the next flush.
  for (size_t done = 0; done < size;) {
    MutableByteView room;
    HRESULT hr = GetRoom(&room);
    room = room.first(std::min(room.size(), size - done));
    if (SUCCEEDED(hr)) hr = copy(done, room);
    if (FAILED(hr)) {
      // The flush comes first, so that the bytes already copied are counted before the rest is
      // skipped. If 300 of 1000 bytes were copied, the position still ends 1000 further on. The
      // caller gets the first failure, not that of the flush.
      FlushOutput();
      Advance(size - done);
      m_hasLostBytes = true;
      return hr;
    }
    m_filled += room.size();
    done += room.size();
  }
  return S_OK;
}

HRESULT COutputRoute::Write(ByteView bytes) {
  return Append(bytes.size(), [bytes](size_t offset, MutableByteView room) {
    std::memcpy(room.data(), bytes.data() + offset, room.size());
    return S_OK;
  });
}

HRESULT COutputRoute::WriteSampleData(const DiskOrMemoryBlock& block, uint32_t size) {
  return Append(size,
                [&block](size_t offset, MutableByteView room) { return block.Read(offset, room); });
}

HRESULT COutputRoute::GetRoom(MutableByteView* room) {
  // This also holds when there is no buffer at all, at the start and after each flush, since both
  // sides are then 0.
  if (m_filled == m_buffer.size()) {
    RETURN_IF_FAILED(FlushOutput());
    // An allocator gives out no buffers once either filter has stopped.
    if (m_stream || FAILED(BeginSample())) {
      RETURN_IF_FAILED(GetOutputStream());
      m_buffer = {m_streamBuffer.Data(), kTransferSize};
    }
  }
  *room = m_buffer.subspan(m_filled);
  return S_OK;
}

HRESULT COutputRoute::BeginSample() {
  ComPtr<IMediaSample> sample;
  RETURN_IF_FAILED(m_pin->GetDeliveryBuffer(sample.Put()));
  BYTE* bytes = nullptr;
  RETURN_IF_FAILED(sample->GetPointer(&bytes));
  const LONG size = sample->GetSize();
  // A sample without room would keep Append looping without progress. The members are set only
  // after this check, so a refused sample is simply released.
  if (size <= 0) return VFW_E_BUFFER_OVERFLOW;
  m_buffer = {bytes, static_cast<size_t>(size)};
  m_sample = std::move(sample);
  return S_OK;
}

HRESULT COutputRoute::FlushOutput() {
  const HRESULT hr = SendBuffer();
  if (FAILED(hr)) m_hasLostBytes = true;
  return hr;
}

HRESULT COutputRoute::SendBuffer() {
  // The members are emptied before anything is sent, so a failed buffer is not sent twice. The
  // local pointer keeps the sample, and with it the bytes, alive until Send is done.
  const ComPtr<IMediaSample> sample = std::move(m_sample);
  const ByteView bytes = std::exchange(m_buffer, {}).first(std::exchange(m_filled, 0));
  if (bytes.empty()) return S_OK;
  const uint64_t position = Advance(bytes.size());
  const HRESULT hr = Send(sample.Get(), position, bytes);
  if (SUCCEEDED(hr)) m_arrivedEnd = std::max(m_arrivedEnd, position + bytes.size());
  return hr;
}

HRESULT COutputRoute::Send(IMediaSample* sample, uint64_t position, ByteView bytes) {
  if (!sample) {
    TRACE("\nCMux::FlushOutput(%d bytes)", static_cast<int>(bytes.size()));
    return WriteToStream(position, bytes);
  }
  if (!m_stream) {
    // When the sample is refused and a stream can be had, the same bytes are written there from
    // the sample's memory. Without a stream the refusal is the answer.
    const HRESULT hr = DeliverSample(sample, position, bytes);
    // A graph stops its writer first, and may do so while a sample is being filled.
    if (hr != VFW_E_WRONG_STATE || FAILED(GetOutputStream())) return hr;
  }
  TRACE("\nCMux::FlushOutput(sample to stream, %I64d, %d bytes). New outpos=%I64d", position,
        static_cast<int>(bytes.size()), m_outpos);
  return WriteToStream(position, bytes);
}

HRESULT COutputRoute::DeliverSample(IMediaSample* sample, uint64_t position, ByteView bytes) {
  const auto size = static_cast<LONG>(bytes.size());
  TRACE("\nCMux::FlushOutput(sample, %I64d, %d bytes). New outpos=%I64d", position, size, m_outpos);
  // The times are byte positions: 4096 bytes at position 1000 run from 1000 to 5096.
  auto start = static_cast<REFERENCE_TIME>(position);
  REFERENCE_TIME stop = start + size;
  RETURN_IF_FAILED(sample->SetActualDataLength(size));
  RETURN_IF_FAILED(sample->SetTime(&start, &stop));
  sample->SetMediaTime(nullptr, nullptr);
  sample->SetDiscontinuity(FALSE);
  sample->SetSyncPoint(FALSE);
  sample->SetPreroll(FALSE);
  const HRESULT hr = m_pin->Deliver(sample);
  // S_FALSE passes for success, yet the pin has not taken the sample, and its bytes must not count
  // as arrived.
  return hr == S_FALSE ? VFW_E_SAMPLE_REJECTED : hr;
}

HRESULT COutputRoute::WriteToStream(uint64_t position, ByteView bytes) {
  RETURN_IF_FAILED(SeekStream(m_stream.Get(), position));
  return WriteStreamExactly(m_stream.Get(), bytes);
}

// Answers the position that it leaves.
uint64_t COutputRoute::Advance(uint64_t count) {
  // The mark only grows, so going back to overwrite 8 bytes at position 0 of a 1000-byte file
  // leaves it at 1000.
  m_endMark = std::max(m_endMark, m_outpos + count);
  return std::exchange(m_outpos, m_outpos + count);
}

HRESULT COutputRoute::MoveTo(uint64_t position) {
  // Buffered bytes belong to the old position, so they have to leave before it changes.
  RETURN_IF_FAILED(FlushOutput());
  m_outpos = position;
  return S_OK;
}

HRESULT COutputRoute::ReachEndMark() {
  HRESULT result = FlushOutput();
  if (m_arrivedEnd < m_endMark) {
    const BYTE zero = 0;
    // The mark is at least 1 here, being above another unsigned value. With a mark of 1000 and 800
    // bytes arrived, the zero goes to 999 and the position ends at 1000 again.
    m_outpos = m_endMark - 1;  // no byte from here on has arrived
    KeepFirstFailure(&result, Write({&zero, 1}));
    KeepFirstFailure(&result, FlushOutput());
  }
  return result;
}

// Whatever the peer answers, it has all the bytes.
void COutputRoute::DeliverEndOfStream() { m_pin->DeliverEndOfStream(); }

HRESULT COutputRoute::GetOutputStream() {
  if (!m_stream) m_stream = m_pin->QueryConnectedStream();
  return m_stream ? S_OK : E_NOTIMPL;
}

HRESULT COutputRoute::Truncate() {
  RETURN_IF_FAILED(FlushOutput());
  // Having no stream is a failure here, whereas a stream that cannot change its size is accepted.
  RETURN_IF_FAILED(GetOutputStream());
  ULARGE_INTEGER size;
  size.QuadPart = m_endMark;
  return IfImplemented(m_stream->SetSize(size));
}

HRESULT COutputRoute::CloseOutputStream() {
  // With nothing filled, the flush releases the sample without sending it or moving the position.
  // Bytes in the stream buffer are still written.
  if (m_sample) m_filled = 0;
  const HRESULT flushed = FlushOutput();
  const ComPtr<IStream> stream = std::move(m_stream);
  // A failed commit takes precedence over a failed flush, and the stream is released either way.
  if (stream) RETURN_IF_FAILED(IfImplemented(stream->Commit(STGC_DEFAULT)));
  return flushed;
}
