// Puts the bytes of a file in their final order. There are three ways:
//
//   headers first   The data is written from the start of the file, and at the end shifted forward
//                   in place to make room for the headers.
//   FastSave        'ftyp' and the 'mdat' header, the data, then 'moov'. At the end only the 'mdat'
//                   header is written again.
//   temporary file  For a downstream object without IStream. The data waits in a temporary file,
//                   and at the end the whole file is delivered in order, headers first.
#pragma once

#include "isomux/output_route.h"
#include "isomux/temp_data_file.h"

class CMovie;

enum class FileLayout { HeadersFirst, FastSave, TemporaryFile };

class CFileWriter {
 public:
  // Without a stream downstream the layout is the temporary file, whatever `fastSave` says.
  CFileWriter(CBaseMuxOutputPin* pin, bool fastSave);

  // Writes nothing.
  HRESULT Open();
  FileLayout Layout() const { return m_layout; }

  // Goes before any media data. It writes, once, what FastSave puts in front.
  HRESULT WritePendingHeader(CMovie& movie);
  HRESULT WriteSampleData(const DiskOrMemoryBlock& block, uint32_t size);
  HRESULT WriteSampleData(ByteView bytes);

  // Ends the flow of samples with an end of stream; from here on the stream takes everything. The
  // temporary file has only samples to go by, so there it does nothing.
  HRESULT LeaveSamplesForStream();

  // Completes the file from a movie whose tracks are finished, and tells the downstream object.
  HRESULT Finish(CMovie& movie);
  HRESULT Close() { return m_output.CloseOutputStream(); }

 private:
  HRESULT FinishHeadersFirst(CMovie& movie, uint64_t dataOffset);
  HRESULT FinishFastSave(CMovie& movie);
  HRESULT FinishFromTemporaryFile(CMovie& movie);
  HRESULT FlushAndEndSamples();
  HRESULT PadStream(uint64_t count);
  // Answers the first failure, but moves every piece that it can.
  HRESULT ShiftStream(uint64_t dataOffset);
  MutableByteView CopyBuffer(uint64_t wanted);

  const FileLayout m_layout;
  COutputRoute m_output;
  CTempDataFile m_tempFile;
  CBuffer m_copyBuffer;
  bool m_headerPending;
  bool m_endOfStreamSent = false;
};
