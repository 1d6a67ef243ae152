#pragma once

#include <functional>

#include "remux/file_source.h"
#include "remux/file_writer.h"
#include "remux/options.h"
#include "remux/written_movie.h"

// The filter graph: file source, multiplexer, file writer. This is what an application that uses
// the multiplexer does, through nothing but COM interfaces. Every method throws Failure.
class RemuxGraph {
 public:
  RemuxGraph(const Options& options, const OutputFile& output, const std::atomic<bool>* endEarly);
  ~RemuxGraph();

  // Throws UnsupportedTrack for one that must be left out.
  void AddTrack(const ComPtr<InputFile>& file, trakBox* track);

  // Streams to the end, calling `onProgress` now and then.
  void Run(const std::function<void()>& onProgress);

  FileSource& Source() const { return *m_source; }
  uint64_t BytesWritten() const { return m_writer->Stream().Size(); }
  // Before the output lets go of the file.
  HRESULT ReadWrittenMovie(WrittenMovie* movie) {
    return ::ReadWrittenMovie(&m_writer->Stream(), movie);
  }

 private:
  void ApplySettings(const Options& options);
  ComPtr<IPin> FindFreeMuxPin(PIN_DIRECTION direction);
  bool TakeEvent(LONG timeout);

  const OutputFile& m_output;
  ComPtr<FileSource> m_source;
  ComPtr<FileWriter> m_writer;
  ComPtr<IBaseFilter> m_mux;
  ComPtr<IFilterGraph> m_graph;
  ComPtr<IMediaControl> m_control;
  ComPtr<IMediaEvent> m_events;
  bool m_ended = false;
  HRESULT m_abortResult = S_OK;
};
