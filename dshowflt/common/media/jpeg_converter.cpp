/*
 * Turns Motion JPEG frames into ones that carry their own Huffman tables, and replaces AVI1 field
 * markers by 'mjpg' segments with the offsets of each field. FrameRewriter walks the segments of
 * the input, copies them to the output and completes a field whenever it reaches a scan header. A
 * frame that needs no change is handed back as it came. The converter owns the output buffer and
 * remembers the field order from frame to frame.
 */
#include "common/media/jpeg_converter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/byte_cursor.h"
#include "common/fourcc.h"
#include "common/media/jpeg_huffman_tables.h"
#include "common/result.h"

namespace {

// The codes of the markers that matter here.
constexpr uint8_t kSof0 = 0xC0;
constexpr uint8_t kDht = 0xC4;
constexpr uint8_t kRst0 = 0xD0;
constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kDqt = 0xDB;
constexpr uint8_t kApp0 = 0xE0;
constexpr uint8_t kApp1 = 0xE1;

constexpr size_t kMjpgSegmentSize = 44;

struct Segment {
  uint8_t marker;
  size_t size;  // with the marker, and as the segment claims it
};

std::optional<Segment> PeekSegment(ByteView bytes) {
  ByteCursor cursor(bytes);
  if (cursor.ReadU8() != 0xFF) return std::nullopt;
  const uint8_t marker = cursor.ReadU8();
  // RST0 to RST7, SOI and EOI have no length field, so they are just the two marker bytes.
  if (marker >= kRst0 && marker <= kEoi) return Segment{marker, 2};
  const size_t length = cursor.ReadU16();
  if (length < 2) return std::nullopt;
  // The length counts its own two bytes but not the marker.
  return Segment{marker, length + 2};
}

struct Avi1Marker {
  uint8_t polarity;  // 1 for the odd field
  uint32_t paddedSize;
  uint32_t unpaddedSize;
};

// Nothing unless the segment at the front of `bytes` marks one field of an interlaced frame.
std::optional<Avi1Marker> PeekAvi1Marker(const Segment& segment, ByteView bytes) {
  if (segment.marker != kApp0 || segment.size < 16) return std::nullopt;
  // A size of 16 or more implies that the length was read, so four bytes are present.
  ByteCursor cursor(bytes.subspan(4));
  if (cursor.ReadU32() != FourCC("AVI1")) return std::nullopt;
  const uint8_t polarity = cursor.ReadU8();
  cursor.Skip(1);
  const Avi1Marker marker = {polarity, cursor.ReadU32(), cursor.ReadU32()};
  // Polarity 0 means no separate fields; the segment is then copied like any other.
  if (polarity == 0 || !cursor.Ok()) return std::nullopt;
  return marker;
}

bool IsMjpgSegment(ByteView segment) {
  return segment.size() >= 36 && ByteCursor(segment.subspan(8)).ReadU32() == FourCC("mjpg");
}

// Rewrites one frame. Its output grows as a standard container does.
class FrameRewriter {
 public:
  FrameRewriter(ByteView frame, std::vector<uint8_t>* output)
      : m_frame(frame), m_input(frame), m_output(*output) {}

  HRESULT Run();

  // Whether the output is to stand in for the frame.
  bool Rewritten() const { return m_rewritten; }
  // Zero can stand for "none" because PeekAvi1Marker refuses that polarity.
  bool HasAvi1Fields() const { return m_firstPolarity != 0; }
  bool OddFieldFirst() const { return m_firstPolarity == 1; }

 private:
  struct Field {
    size_t inputStart = 0;
    size_t outputStart = 0;
    Avi1Marker avi1{};  // zeros when it has none
    bool hasMjpgSegment = false;
    bool hasDqt = false;
    bool hasDht = false;
    // From the start of the field in the output.
    size_t dqt = 0, dht = 0, sof = 0;
  };

  // Where the next written byte will land, counted from the start of the current field. Offsets
  // must be taken before the write they describe.
  size_t FieldOffset() const { return m_output.size() - m_field.outputStart; }
  void Write(ByteView bytes) { m_output.insert(m_output.end(), bytes.begin(), bytes.end()); }

  void CopySegment(const Segment& segment);
  size_t ScanSize(const Segment& scanHeader) const;
  void FinishField(const Segment& scanHeader);
  void InsertMjpgSegment(const Segment& scanHeader, size_t scanSize);

  ByteView m_frame;
  ByteCursor m_input;
  std::vector<uint8_t>& m_output;
  Field m_field;
  uint8_t m_firstPolarity = 0;
  bool m_rewritten = false;
};

HRESULT FrameRewriter::Run() {
  m_output.clear();
  while (const std::optional<Segment> segment = PeekSegment(m_input.Rest())) {
    if (const std::optional<Avi1Marker> avi1 = PeekAvi1Marker(*segment, m_input.Rest())) {
      // The padded size covers the whole field, so it can neither exceed the frame nor be smaller
      // than this segment.
      if (avi1->paddedSize > m_frame.size() || avi1->paddedSize < segment->size) {
        return QXMM_E_INVALID_DATA;
      }
      if (!HasAvi1Fields()) m_firstPolarity = avi1->polarity;
      m_field.avi1 = *avi1;
      // The marker is not copied; the 'mjpg' segment takes over its information.
      m_input.Skip(segment->size);
    } else if (segment->size > m_input.Remaining()) {
      break;
    } else if (segment->marker != kSos) {
      CopySegment(*segment);
    } else {
      // Nothing has been marked as rewritten at this point, so Convert returns the input and
      // ignores the partial output.
      if (m_field.hasDht && !HasAvi1Fields()) break;  // a whole image already, which needs no copy
      FinishField(*segment);
    }
  }
  return S_OK;
}

void FrameRewriter::CopySegment(const Segment& segment) {
  const ByteView bytes = m_input.ReadBytes(segment.size);
  // The exchange records only the first table segment of a field, while later ones are still
  // copied.
  if (segment.marker == kDqt && !std::exchange(m_field.hasDqt, true)) m_field.dqt = FieldOffset();
  if (segment.marker == kDht && !std::exchange(m_field.hasDht, true)) m_field.dht = FieldOffset();
  if (segment.marker == kSof0) m_field.sof = FieldOffset();
  if (segment.marker == kApp1 && IsMjpgSegment(bytes)) m_field.hasMjpgSegment = true;
  Write(bytes);
}

// From the scan header to the end of the field. A field of no credible size takes the rest of the
// frame, so that none of the picture is lost.
size_t FrameRewriter::ScanSize(const Segment& scanHeader) const {
  const size_t headersSize = m_input.Position() - m_field.inputStart;
  if (m_field.avi1.paddedSize < headersSize + scanHeader.size) return m_input.Remaining();
  // The padded size counts from the start of the field in the input: 10000 with 600 bytes of
  // headers leaves 9400, scan header included.
  return std::min(m_field.avi1.paddedSize - headersSize, m_input.Remaining());
}

void FrameRewriter::FinishField(const Segment& scanHeader) {
  // The default tables must precede the scan header, which is still unread in the input.
  if (!m_field.hasDht) {
    m_field.dht = FieldOffset();
    Write(kDefaultHuffmanSegment);
  }
  const size_t scanSize = ScanSize(scanHeader);
  // This must come after the tables and before the scan, while FieldOffset() is exactly where the
  // scan header will go.
  if (HasAvi1Fields() && !m_field.hasMjpgSegment) InsertMjpgSegment(scanHeader, scanSize);
  Write(m_input.ReadBytes(scanSize));

  m_rewritten = true;
  // The next field starts with clean flags and offsets, directly behind this one in both input and
  // output.
  m_field = {};
  m_field.inputStart = m_input.Position();
  m_field.outputStart = m_output.size();
}

void FrameRewriter::InsertMjpgSegment(const Segment& scanHeader, size_t scanSize) {
  const size_t headersSize = m_input.Position() - m_field.inputStart;
  const size_t unpaddedSize = m_field.avi1.unpaddedSize;
  // An unpadded size too small for the headers is not believed, and the padded scan size is used
  // instead.
  const size_t unpaddedScanSize = unpaddedSize >= headersSize + scanHeader.size
                                      ? std::min(unpaddedSize - headersSize, scanSize)
                                      : scanSize;
  // Everything already written moves back by the 44 inserted bytes, so each offset includes them.
  // With 600 bytes written and a scan of 9400, the scan header is at 644 and the field ends at
  // 10044.
  const size_t scanOffset = kMjpgSegmentSize + FieldOffset();
  const bool isFirstField = m_field.outputStart == 0;
  // Eleven big-endian words. The first packs the marker FF E1 with the length 42, which leaves out
  // the marker's own two bytes.
  const size_t words[kMjpgSegmentSize / 4] = {
      0xFF000000u | kApp1 << 16 | (kMjpgSegmentSize - 2),
      0,
      FourCC("mjpg"),
      scanOffset + unpaddedScanSize,
      scanOffset + scanSize,
      isFirstField ? scanOffset + scanSize : 0,  // where the next field starts
      kMjpgSegmentSize + m_field.dqt,
      kMjpgSegmentSize + m_field.dht,
      kMjpgSegmentSize + m_field.sof,
      scanOffset,
      scanOffset + scanHeader.size};

  const std::optional<Segment> first = PeekSegment(ByteView(m_output).subspan(m_field.outputStart));
  // SOI has to stay first in the field, so the segment goes behind it when there is one.
  const size_t position = m_field.outputStart + (first && first->marker == kSoi ? first->size : 0);
  auto place = m_output.insert(m_output.begin() + position, kMjpgSegmentSize, 0);
  // The insertion has already made the room, so these copies do not reallocate and the iterator
  // stays valid.
  for (const size_t word : words) place = std::ranges::copy(BigEndian<4>(word), place).out;
}

}  // namespace

// The result points either into m_output, where it lasts until the next call, or at the input
// itself. The input must not lie in m_output, which is cleared first.
HRESULT CJPEGConverter::Convert(ByteView in, ByteView* out) {
  FrameRewriter rewriter(in, &m_output);
  RETURN_IF_FAILED(CatchOutOfMemory([&] { return rewriter.Run(); }));
  // A frame without AVI1 fields leaves the earlier findings in place, as does one that fails.
  if (rewriter.HasAvi1Fields()) {
    m_avi1Seen = true;
    m_oddFieldFirst = rewriter.OddFieldFirst();
  }
  *out = rewriter.Rewritten() ? ByteView(m_output) : in;
  return S_OK;
}

HRESULT CJPEGConverter::GetFieldInfo(bool* avi1Seen, bool* oddFieldFirst) const {
  if (!avi1Seen || !oddFieldFirst) return E_POINTER;
  *avi1Seen = m_avi1Seen;
  *oddFieldFirst = m_oddFieldFirst;
  return S_OK;
}
