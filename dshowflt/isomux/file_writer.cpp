#include "isomux/file_writer.h"

#include <algorithm>

#include "basemux/mux_output_pin.h"
#include "common/file_io.h"
#include "common/result.h"
#include "common/trace.h"
#include "isomux/movie.h"

namespace {

FileLayout ChooseLayout(CBaseMuxOutputPin* pin, bool fastSave) {
  if (!pin->QueryConnectedStream()) return FileLayout::TemporaryFile;
  return fastSave ? FileLayout::FastSave : FileLayout::HeadersFirst;
}

// A piece that cannot be read is not written either: its room keeps what it held.
HRESULT MoveForward(IStream* stream, uint64_t from, uint64_t distance, MutableByteView piece) {
  RETURN_IF_FAILED(SeekStream(stream, from));
  RETURN_IF_FAILED(ReadStreamExactly(stream, piece));
  RETURN_IF_FAILED(SeekStream(stream, from + distance));
  return WriteStreamExactly(stream, piece);
}

}  // namespace

CFileWriter::CFileWriter(CBaseMuxOutputPin* pin, bool fastSave)
    : m_layout(ChooseLayout(pin, fastSave)),
      m_output(pin),
      m_headerPending(m_layout == FileLayout::FastSave) {}

HRESULT CFileWriter::Open() {
  RETURN_IF_FAILED(m_output.Open());
  RETURN_IF_FAILED(m_copyBuffer.Reserve(kTransferSize));
  return m_layout == FileLayout::TemporaryFile ? m_tempFile.CreateTempDataFile() : S_OK;
}

HRESULT CFileWriter::WritePendingHeader(CMovie& movie) {
  if (!m_headerPending) return S_OK;
  RETURN_IF_FAILED(m_output.MoveTo(0));  // an earlier attempt may have failed halfway
  RETURN_IF_FAILED(movie.FileType().Write(&m_output));
  RETURN_IF_FAILED(movie.MediaData().Write(&m_output));
  m_headerPending = false;
  return S_OK;
}

HRESULT CFileWriter::WriteSampleData(const DiskOrMemoryBlock& block, uint32_t size) {
  return m_layout == FileLayout::TemporaryFile ? m_tempFile.WriteNodeToTempFile(block, size)
                                               : m_output.WriteSampleData(block, size);
}

HRESULT CFileWriter::WriteSampleData(ByteView bytes) {
  return m_layout == FileLayout::TemporaryFile ? m_tempFile.WriteToTempFile(bytes)
                                               : m_output.Write(bytes);
}

HRESULT CFileWriter::LeaveSamplesForStream() {
  if (m_layout == FileLayout::TemporaryFile) return S_OK;
  if (!std::exchange(m_endOfStreamSent, true)) m_output.DeliverEndOfStream();
  RETURN_IF_FAILED(m_output.GetOutputStream());
  return m_output.FlushOutput();
}

HRESULT CFileWriter::FlushAndEndSamples() {
  RETURN_IF_FAILED(m_output.FlushOutput());
  TRACE("\nCMux::DeliverEndOfStream: After FlushOutput - m_outpos=%I64d(0x%08I64X)",
        m_output.Position(), m_output.Position());
  return LeaveSamplesForStream();
}

HRESULT CFileWriter::Finish(CMovie& movie) {
  TRACE("\nCMux::DeliverEndOfStream: m_sample_offset=%I64d(0x%08I64X), m_outpos=%I64d(0x%08I64X)",
        movie.DataSize(), movie.DataSize(), m_output.Position(), m_output.Position());
  const uint64_t dataOffset = movie.PlaceMediaData();
  TRACE("\nCMux::DeliverEndOfStream: data_offset=%I64d(0x%08I64X)", dataOffset, dataOffset);
  if (m_layout == FileLayout::TemporaryFile) return FinishFromTemporaryFile(movie);
  if (m_layout == FileLayout::HeadersFirst) return FinishHeadersFirst(movie, dataOffset);
  RETURN_IF_FAILED(FinishFastSave(movie));
  return m_output.Truncate();
}

// Bytes of the data that are lost on the way keep their room, so that the rest lies where the
// tables say, and the headers still go in front. Without the room for the headers, though, the data
// stays whole where it is, for a tool that can mend such a file: moving it would overwrite bytes
// that no write could then put anywhere.
HRESULT CFileWriter::FinishHeadersFirst(CMovie& movie, uint64_t dataOffset) {
  // The last of the data goes out alone: a failure of it costs its own bytes, and one of the
  // padding is then surely one of the room.
  HRESULT result = m_output.FlushOutput();
  TRACE("\nCMux::DeliverEndOfStream: PadStream(0x%08I64X)", dataOffset);
  RETURN_IF_FAILED(PadStream(dataOffset));
  RETURN_IF_FAILED(FlushAndEndSamples());
  KeepFirstFailure(&result, ShiftStream(dataOffset));
  const HRESULT headers = movie.WriteAllHeaders(&m_output);
  KeepFirstFailure(&result, headers);
  if (SUCCEEDED(headers)) KeepFirstFailure(&result, m_output.Truncate());
  return result;
}

HRESULT CFileWriter::FinishFastSave(CMovie& movie) {
  RETURN_IF_FAILED(movie.WriteDescription(&m_output));
  RETURN_IF_FAILED(FlushAndEndSamples());
  // Without 'ftyp', which may be among the lost bytes, no reader would find the boxes behind it.
  if (m_output.HasLostBytes()) {
    m_headerPending = true;
    return WritePendingHeader(movie);
  }
  RETURN_IF_FAILED(m_output.MoveTo(movie.FileType().GetSize()));
  return movie.MediaData().Write(&m_output);
}

// Bytes of the data that are lost on the way keep their room, so that the rest lies where the
// tables say.
HRESULT CFileWriter::FinishFromTemporaryFile(CMovie& movie) {
  RETURN_IF_FAILED(movie.WriteAllHeaders(&m_output));
  HRESULT result = m_tempFile.CopyTempDataFile(&m_output, CopyBuffer(kTransferSize));
  KeepFirstFailure(&result, m_output.ReachEndMark());
  m_output.DeliverEndOfStream();
  return result;
}

// Growing the file first finds a full disk while the data is still whole.
HRESULT CFileWriter::PadStream(uint64_t count) {
  std::ranges::fill(CopyBuffer(count), 0);
  while (count > 0) {
    const ByteView zeros = CopyBuffer(count);
    RETURN_IF_FAILED(m_output.Write(zeros));
    count -= zeros.size();
  }
  return S_OK;
}

// Leaves the output at the start of the room that it has made.
HRESULT CFileWriter::ShiftStream(uint64_t dataOffset) {
  RETURN_IF_FAILED(m_output.MoveTo(0));
  const uint64_t end = m_output.EndMark();
  TRACE("\nCMux::ShiftStream: data_offset=%I64d(0x%08I64X)), end=%I64d(0x%I64X)", dataOffset,
        dataOffset, end, end);
  IStream* stream = m_output.Stream();
  HRESULT result = S_OK;
  // From the end backwards, so that no piece lands on bytes that have yet to move.
  for (uint64_t position = end - dataOffset; position > 0;) {
    const MutableByteView piece = CopyBuffer(position);
    position -= piece.size();
    KeepFirstFailure(&result, MoveForward(stream, position, dataOffset, piece));
  }
  return result;
}

MutableByteView CFileWriter::CopyBuffer(uint64_t wanted) {
  return {m_copyBuffer.Data(), static_cast<size_t>(std::min<uint64_t>(wanted, kTransferSize))};
}
