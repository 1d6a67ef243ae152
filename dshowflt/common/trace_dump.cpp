#include "common/trace_dump.h"

#include "common/text_ring.h"
#include "common/trace.h"

namespace {

constexpr size_t kRowSize = 16;

ByteView AtMost(size_t count, ByteView bytes) { return bytes.first(std::min(count, bytes.size())); }

}  // namespace

void TraceHexRow(ByteView bytes) {
  bytes = AtMost(kRowSize, bytes);
  char room[80];
  TextBuilder row(room);
  row.Add("\n ");
  for (const uint8_t byte : bytes) row.Add("%02X ", byte);
  row.Add("%*s ", static_cast<int>(3 * (kRowSize - bytes.size())), "");
  for (const uint8_t byte : bytes) row.Add("%c", byte >= ' ' && byte <= '~' ? byte : '.');
  TraceOutputLine(row.Text());
}

void TraceHexDump(const char* header, ByteView bytes) {
  if (!IsTracing()) return;
  if (header) TracePrintf("%s", header);
  for (size_t offset = 0; offset < bytes.size(); offset += kRowSize)
    TraceHexRow(bytes.subspan(offset));
}

void TraceBytes(const char* label, ByteView bytes) {
  if (!IsTracing()) return;
  TracePrintf("\n%s (%Iu):", label, bytes.size());
  if (!bytes.empty()) TraceHexRow(bytes);
  if (bytes.size() > kRowSize) TraceHexRow(bytes.last(std::min(bytes.size() - kRowSize, kRowSize)));
}

void TraceHexBytes(ByteView bytes) {
  if (!IsTracing()) return;
  char room[kTraceLineSize];
  TextBuilder text(room);
  for (const uint8_t byte : AtMost(kTraceLineSize / 3, bytes)) text.Add(" %02x", byte);
  TraceOutputLine(text.Text());
}
