// The door to the track reader: the tracks of an MP4, MOV or 3GP file, plain or fragmented.
#pragma once

#include "common/isoread/movie_header.h"
#include "common/isoread/track.h"

class MovieReader {
 public:
  // The source is not owned. It is read in small pieces, so it should buffer.
  explicit MovieReader(IAsyncReader* source) : m_source(source) {}
  MovieReader(const MovieReader&) = delete;
  MovieReader& operator=(const MovieReader&) = delete;

  // Reads the 'moov' box and the fragment index; the fragments are each track's to read. A file
  // without a whole 'moov' is VFW_E_INVALID_FILE_FORMAT, while a damaged index is only left out.
  HRESULT Read();

  const MovieHeader& Header() const { return m_header; }
  const std::vector<std::unique_ptr<trakBox>>& Tracks() const { return m_tracks; }

 private:
  HRESULT ReadMoov(SourceCursor payload);
  HRESULT ReadTrak(SourceCursor payload);
  HRESULT ReadMvex(SourceCursor payload);
  HRESULT ReadFragmentIndex();
  HRESULT ReadMfra(SourceCursor payload);

  IAsyncReader* const m_source;
  MovieHeader m_header;
  bool m_isFragmented = false;
  FragmentDefaultsByTrack m_fragmentDefaults;
  SampleAllowance m_sampleAllowance;  // before the tracks, which give back to it when they go
  std::vector<std::unique_ptr<trakBox>> m_tracks;
};
