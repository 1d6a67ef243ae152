// The children of 'stbl'. Each table is read in one piece, straight into the array that keeps it.

#include "common/fourcc.h"
#include "common/isoread/track.h"
#include "common/media/bit_reader.h"
#include "common/trace.h"

namespace {

// A full box that holds a count and that many rows of `Word`s.
template <class Word, class Row>
HRESULT ReadTable(SourceCursor payload, std::vector<Row>* rows) {
  // Opening the full box moves past its version and flags, so that the count is next.
  FullBox::Open(&payload);
  const uint32_t count = payload.ReadU32();
  // The numbers go straight into the rows, so a Row must consist of nothing but Words, in the
  // order of the file.
  return payload.ReadNumbers<Row, Word>(count, rows);
}

}  // namespace

// The children are handled in whatever order the file has them, and types not listed are passed
// over. Apart from ReadStsd, the readers write into m_table, which must exist by then.
HRESULT trakBox::ReadStbl(SourceCursor payload) {
  static constexpr struct {
    uint32_t type;
    HRESULT (trakBox::*read)(SourceCursor);
  } kReaders[] = {{FourCC("stsd"), &trakBox::ReadStsd}, {FourCC("stts"), &trakBox::ReadStts},
                  {FourCC("ctts"), &trakBox::ReadCtts}, {FourCC("stss"), &trakBox::ReadStss},
                  {FourCC("stsc"), &trakBox::ReadStsc}, {FourCC("stsz"), &trakBox::ReadStsz},
                  {FourCC("stz2"), &trakBox::ReadStz2}, {FourCC("stco"), &trakBox::ReadStco},
                  {FourCC("co64"), &trakBox::ReadCo64}};
  return ForEachChildInSource(payload, [this](uint32_t type, SourceCursor child) {
    for (const auto& reader : kReaders) {
      if (reader.type == type) return (this->*reader.read)(child);
    }
    return S_OK;
  });
}

HRESULT trakBox::ReadStsd(SourceCursor payload) {
  FullBox::Open(&payload);
  const uint32_t count = payload.ReadU32();
  RETURN_UNLESS_OK(payload.Result());
  // Neither this case nor an empty box is an error: the entry type and payload keep their values,
  // and S_OK is returned.
  if (count != 1) {
    TRACE("\nISODmx: Cannot handle tracks with more than one sample type!");
  } else if (payload.Remaining() == 0) {
    TRACE("\nISODmx: Warning! This track has stsd box with no data...");
  } else {
    Box entry;
    RETURN_UNLESS_OK(entry.ReadHeader(&payload));
    m_entryType = entry.Type();
    // Only the place of the entry is kept here. Its contents are not parsed yet.
    m_entryPayload = payload.Take(entry.PayloadSize());
  }
  return S_OK;
}

HRESULT trakBox::ReadStts(SourceCursor payload) {
  std::vector<SampleTimeTable::Run> runs;
  RETURN_UNLESS_OK(ReadTable<uint32_t>(payload, &runs));
  RETURN_IF_FAILED(m_table->times.Assign(std::move(runs)));
  // The delta is sought in the assigned table, so this must come after Assign.
  return CatchOutOfMemory([this] { m_dominantDelta = m_table->times.FindDominantDelta(); });
}

// The samples are found without their offsets, so a damaged table is only left out.
HRESULT trakBox::ReadCtts(SourceCursor payload) {
  struct Row {
    uint32_t count;
    int32_t offset;  // in every version, as composition_offsets.h says
  };
  std::vector<Row> rows;
  const HRESULT read = ReadTable<uint32_t>(payload, &rows);
  // Only a lack of memory is passed on. After any other result the offsets stay as they were.
  if (read != S_OK) return read == E_OUTOFMEMORY ? read : S_OK;
  return CatchOutOfMemory([&] {
    std::vector<CompositionOffsets::Run> runs(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) runs[i] = {rows[i].count, rows[i].offset};
    m_table->offsets.Assign(std::move(runs));
  });
}

HRESULT trakBox::ReadStss(SourceCursor payload) {
  RETURN_UNLESS_OK(ReadTable<uint32_t>(payload, &m_table->syncSamples));
  // The flag is set even when the list is empty, so a box that names no sync sample differs from a
  // missing box.
  m_table->listsSyncSamples = true;
  return S_OK;
}

HRESULT trakBox::ReadStsc(SourceCursor payload) {
  std::vector<SampleLayout::ChunkRun> runs;
  RETURN_UNLESS_OK(ReadTable<uint32_t>(payload, &runs));
  m_table->layout.SetChunkRuns(std::move(runs));
  return S_OK;
}

HRESULT trakBox::ReadStsz(SourceCursor payload) {
  FullBox::Open(&payload);
  const uint32_t constantSize = payload.ReadU32();
  const uint32_t count = payload.ReadU32();
  std::vector<uint32_t> sizes;
  // With a constant size no list follows, whatever the count says, so nothing is read. The count
  // is not kept, as SampleCount goes by the time table.
  RETURN_UNLESS_OK(payload.ReadNumbers(constantSize == 0 ? count : 0, &sizes));
  m_table->layout.SetSizes(constantSize, std::move(sizes));
  return S_OK;
}

HRESULT trakBox::ReadStz2(SourceCursor payload) {
  FullBox::Open(&payload);
  payload.Skip(3);  // reserved
  const uint8_t fieldBits = payload.ReadU8();
  const uint32_t count = payload.ReadU32();
  RETURN_UNLESS_OK(payload.Result());
  // Only these widths are accepted, and an empty table is refused too, unlike in ReadStsz.
  if ((fieldBits != 4 && fieldBits != 8 && fieldBits != 16) || count == 0) {
    return VFW_E_INVALID_FILE_FORMAT;
  }
  std::vector<uint8_t> fields;
  // Rounded up to whole bytes: five 4-bit fields are 20 bits and take 3 bytes. The product is 64
  // bits wide so that a large count cannot wrap. Reading the fields first shows that they exist
  // before the larger array of sizes is allocated.
  RETURN_UNLESS_OK(payload.ReadArray((uint64_t{count} * fieldBits + 7) / 8, &fields));
  return CatchOutOfMemory([&] {
    std::vector<uint32_t> sizes(count);
    BitReader bits(fields);
    // The sizes are widened to the form that ReadStsz stores, so lookups need not know which box
    // they came from.
    for (uint32_t& size : sizes) size = bits.ReadBits(fieldBits);
    m_table->layout.SetSizes(0, std::move(sizes));
  });
}

HRESULT trakBox::ReadStco(SourceCursor payload) {
  std::vector<uint32_t> offsets;
  RETURN_UNLESS_OK(ReadTable<uint32_t>(payload, &offsets));
  // One of the two arrays is always passed empty: 32-bit offsets fill the first, and ReadCo64
  // fills the second.
  m_table->layout.SetChunkOffsets(std::move(offsets), {});
  return S_OK;
}

HRESULT trakBox::ReadCo64(SourceCursor payload) {
  std::vector<uint64_t> offsets;
  RETURN_UNLESS_OK(ReadTable<uint64_t>(payload, &offsets));
  m_table->layout.SetChunkOffsets({}, std::move(offsets));
  return S_OK;
}
