#include "common/isoread/movie_reader.h"

#include "common/fourcc.h"

namespace {

// Moves the cursor past the next box of a type, and answers that box's payload.
HRESULT FindTopLevelBox(SourceCursor* file, uint32_t type, SourceCursor* payload) {
  RETURN_UNLESS_OK(file->Result());
  Box box;
  while (file->Remaining() >= 8) {
    SourceCursor rest = *file;
    RETURN_UNLESS_OK(box.ReadHeader(file));
    rest.Skip(file->Position() - rest.Position());
    *payload = box.RunsToEnd() ? rest : file->Take(box.PayloadSize());
    if (box.Type() == type) return payload->Result();
  }
  return VFW_E_INVALID_FILE_FORMAT;
}

}  // namespace

HRESULT MovieReader::Read() {
  m_tracks.clear();
  SourceCursor file = WholeSource(m_source);
  m_sampleAllowance.Reset(file.Remaining());
  SourceCursor moov;
  HRESULT hr = FindTopLevelBox(&file, FourCC("moov"), &moov);
  if (hr == S_OK) hr = ReadMoov(moov);
  if (hr != S_OK) return FAILED(hr) ? hr : VFW_E_INVALID_FILE_FORMAT;
  if (!m_isFragmented) return S_OK;

  for (const auto& track : m_tracks) {
    track->StartFragments(file, &m_fragmentDefaults, &m_sampleAllowance);
  }
  return ReadFragmentIndex() == E_OUTOFMEMORY ? E_OUTOFMEMORY : S_OK;
}

HRESULT MovieReader::ReadMoov(SourceCursor payload) {
  return ForEachChildInSource(payload, [this](uint32_t type, SourceCursor child) {
    if (type == FourCC("mvhd")) return m_header.Read(child);
    if (type == FourCC("trak")) return ReadTrak(child);
    if (type == FourCC("mvex")) return ReadMvex(child);
    return child.Result();  // a box that overruns its parent may hide tracks
  });
}

HRESULT MovieReader::ReadTrak(SourceCursor payload) {
  return CatchOutOfMemory([&] {
    auto track = std::make_unique<trakBox>(m_source);
    RETURN_UNLESS_OK(track->ReadTrak(payload));
    m_tracks.push_back(std::move(track));
    return S_OK;
  });
}

HRESULT MovieReader::ReadMvex(SourceCursor payload) {
  m_isFragmented = true;
  return ForEachChildInSource(payload, [this](uint32_t type, SourceCursor child) {
    return type == FourCC("trex") ? ReadTrex(child, &m_fragmentDefaults) : S_OK;
  });
}

// The file ends in an 'mfro' box, whose last field is the size of the 'mfra' box around it.
HRESULT MovieReader::ReadFragmentIndex() {
  constexpr uint64_t kMfroSize = 16;
  SourceCursor file = WholeSource(m_source);
  SourceCursor mfro = file;
  mfro.Skip(file.Remaining() - kMfroSize + 4);
  if (mfro.ReadU32() != FourCC("mfro")) return S_FALSE;
  mfro.Skip(4);  // version and flags
  file.Skip(file.Remaining() - mfro.ReadU32());
  SourceCursor mfra;
  RETURN_UNLESS_OK(FindTopLevelBox(&file, FourCC("mfra"), &mfra));
  return CatchOutOfMemory([&] { return ReadMfra(mfra); });
}

HRESULT MovieReader::ReadMfra(SourceCursor payload) {
  std::map<uint32_t, std::vector<FragmentIndexEntry>> indexes;
  RETURN_UNLESS_OK(ForEachChildInSource(payload, [&](uint32_t type, SourceCursor child) {
    if (type != FourCC("tfra")) return S_OK;
    uint32_t trackId = 0;
    std::vector<FragmentIndexEntry> index;
    RETURN_UNLESS_OK(ReadTfra(child, &trackId, &index));
    indexes[trackId] = std::move(index);
    return S_OK;
  }));
  for (const auto& track : m_tracks) {
    // A seek drops the table, and no index leads back to samples that 'moov' itself describes.
    if (track->SampleCount() == 0) track->SetFragmentIndex(std::move(indexes[track->TrackId()]));
  }
  return S_OK;
}
