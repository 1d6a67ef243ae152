// The way downstream for every byte of the file.
//
// Bytes leave as media samples whose times are their positions in the file. Once the downstream
// object's IStream is held, they go through that instead: it can read and overwrite, and it still
// works when the object has stopped and takes no more samples.
#pragma once

#include "common/buffer.h"
#include "common/com_ptr.h"
#include "isomux/boxes/box_stream.h"

class CBaseMuxOutputPin;
class DiskOrMemoryBlock;

// The most that one read or write of a stream or of the temporary file moves.
inline constexpr int32_t kTransferSize = 0x80000;

class COutputRoute final : public CBoxStream {
 public:
  explicit COutputRoute(CBaseMuxOutputPin* pin) : m_pin(pin) {}

  // Takes the memory that the stream needs, so that finishing a file cannot fail for want of it.
  HRESULT Open();

  // Both append at the position. Bytes that fail to arrive still take up their room, so that what
  // follows them lies where the sample tables say.
  HRESULT Write(ByteView bytes) override;
  HRESULT WriteSampleData(const DiskOrMemoryBlock& block, uint32_t size);
  HRESULT FlushOutput();
  // Flushes, then goes on at another place.
  HRESULT MoveTo(uint64_t position);
  void DeliverEndOfStream();

  // Of the first byte that has not been flushed.
  uint64_t Position() const { return m_outpos; }
  // The furthest position reached: the length of the file.
  uint64_t EndMark() const { return m_endMark; }
  // Whether an append has failed, which may have cost earlier bytes that were still buffered.
  bool HasLostBytes() const { return m_hasLostBytes; }
  // Flushes, and when the last bytes of the file have not arrived, writes a zero byte in the very
  // last place: a writer that takes samples keeps no room behind the last byte that it was given.
  HRESULT ReachEndMark();

  // E_NOTIMPL when the downstream object has no stream.
  HRESULT GetOutputStream();
  // Null until it has been fetched.
  IStream* Stream() const { return m_stream.Get(); }
  // Flushes, then cuts off whatever the file held behind the end mark.
  HRESULT Truncate();
  // Drops the sample being filled, then flushes, commits and releases the stream.
  HRESULT CloseOutputStream();

 private:
  template <class Source>
  HRESULT Append(size_t size, Source copy);
  HRESULT GetRoom(MutableByteView* room);
  HRESULT BeginSample();
  HRESULT SendBuffer();
  HRESULT Send(IMediaSample* sample, uint64_t position, ByteView bytes);
  HRESULT DeliverSample(IMediaSample* sample, uint64_t position, ByteView bytes);
  HRESULT WriteToStream(uint64_t position, ByteView bytes);
  uint64_t Advance(uint64_t count);

  CBaseMuxOutputPin* const m_pin;
  ComPtr<IStream> m_stream;
  CBuffer m_streamBuffer;
  ComPtr<IMediaSample> m_sample;

  // The buffer being filled: the sample's while there is one, else the stream buffer, or none.
  MutableByteView m_buffer;
  size_t m_filled = 0;

  uint64_t m_outpos = 0;
  uint64_t m_endMark = 0;
  // The end of the bytes that have arrived.
  uint64_t m_arrivedEnd = 0;
  bool m_hasLostBytes = false;
};
