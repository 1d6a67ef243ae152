/*
 * Formats values for trace lines in slots of thread-local rings, so threads need no lock against
 * each other. TraceHr, TraceSize, TraceMilliseconds and TraceSampleTime check IsTracing before
 * they do any work. Sample texts are built in layers: TimesOf asks the sample, TraceTime names the
 * two open ends, and TraceMilliseconds writes the number.
 */
#include "common/trace_text.h"

#include <cstdlib>
#include <optional>

#include "common/hresult_names.h"
#include "common/media_guids.h"
#include "common/text_ring.h"
#include "common/trace.h"

namespace {

using SizeRing = TextRing<8, 30>;
using ValueRing = TextRing<4, 100>;

// Tests run from the largest value down, so each size gets the closest name; null means an
// ordinary size. INT64_MIN is caught here as "MIN_INT64/2-" and so never reaches std::abs, which
// cannot represent its magnitude.
const char* ExtremeSizeName(int64_t size) {
  if (size == INT64_MAX) return "MAX_INT64";
  if (size >= INT64_MAX / 2) return "MAX_INT64/2+";
  if (size >= INT64_MAX / 4) return "MAX_INT64/4+";
  if (size == -INT64_MAX) return "MIN_INT64";
  return size <= -INT64_MAX / 2 ? "MIN_INT64/2-" : nullptr;
}

const char* SizeInUnits(SizeRing& ring, int64_t size) {
  const char* sign = size < 0 ? "-" : "";
  const int64_t kilobytes = std::abs(size) >> 10;
  // Positive sizes change to MB at 1000 KB, negative ones at 1024 KB: 1,024,000 gives "0.976MB"
  // but -1,024,000 gives "-1000KB". Decimals are cut, not rounded. Below 10,000 the exact number
  // of bytes is kept.
  if (size >= 1'024'000 || size <= -1'048'576) {
    return ring.Format("%s%I64d.%03I64dMB", sign, kilobytes >> 10, kilobytes % 1024 * 1000 / 1024);
  }
  if (std::abs(size) >= 10'000) return ring.Format("%s%I64dKB", sign, kilobytes);
  return ring.Format("%I64d bytes", size);
}

// Only the first group is taken from the signed size, the rest from the magnitude, so the sign
// appears once: -1,234,567 gives "-1 234 567". Later groups keep their leading zeros.
const char* SizeInDigitGroups(SizeRing& ring, int64_t size) {
  const int64_t magnitude = std::abs(size);
  const auto group = [magnitude](int64_t unit) {
    return static_cast<int>(magnitude / unit % 1000);
  };
  if (magnitude >= 1'000'000'000) {
    return ring.Format("%I64d %03d %03d %03d", size / 1'000'000'000, group(1'000'000), group(1000),
                       group(1));
  }
  if (magnitude >= 1'000'000)
    return ring.Format("%I64d %03d %03d", size / 1'000'000, group(1000), group(1));
  if (magnitude >= 1000) return ring.Format("%I64d %03d", size / 1000, group(1));
  return ring.Format("%I64d", size);
}

struct SampleTimes {
  std::optional<REFERENCE_TIME> start, stop;
};

SampleTimes TimesOf(IMediaSample* sample) {
  REFERENCE_TIME start = 0, stop = 0;
  const HRESULT hr = sample->GetTime(&start, &stop);
  // VFW_S_NO_STOP_TIME is a success code as well, so a SUCCEEDED test would accept a stop time
  // that was never given. A failure leaves both times empty.
  if (hr == S_OK) return {start, stop};
  return hr == VFW_S_NO_STOP_TIME ? SampleTimes{start, {}} : SampleTimes{};
}

}  // namespace

const char* TraceHr(HRESULT hr) { return IsTracing() ? TraceHresultName(hr) : ""; }

const char* TraceSize(int64_t size) {
  if (!IsTracing()) return "";
  if (const char* name = ExtremeSizeName(size)) return name;
  thread_local SizeRing ring;
  return TraceFlags & kTraceDigitGroups ? SizeInDigitGroups(ring, size) : SizeInUnits(ring, size);
}

const char* TraceMilliseconds(int64_t milliseconds) {
  if (!IsTracing()) return "";
  thread_local TextRing<16, 31> ring;
  const int64_t seconds = milliseconds / 1000;
  const auto rest = static_cast<int>(milliseconds % 1000);
  // The sign must appear exactly once. -250 has 0 seconds and keeps it in the rest, "-250ms";
  // -1500 has it in the seconds and drops it from the rest, "-1.500s".
  return seconds == 0 ? ring.Format("%dms", rest)
                      : ring.Format("%I64d.%03ds", seconds, std::abs(rest));
}

const char* TraceTime(REFERENCE_TIME time) {
  // The open ends are tested before the division, which would turn them into ordinary numbers.
  // REFERENCE_TIME counts units of 100 ns, 10,000 to the millisecond: 15,000,000 gives "1.500s".
  if (time == INT64_MAX) return "MAX_INT64";
  if (time == -INT64_MAX) return "MIN_INT64";
  return TraceMilliseconds(time / 10'000);
}

const char* TraceSampleTime(IMediaSample* sample) {
  if (!IsTracing()) return "";
  if (!sample) return "NULL";
  const SampleTimes times = TimesOf(sample);
  return times.start ? TraceTime(*times.start) : "NO TIME";
}

const char* SampleTimesText(IMediaSample* sample) {
  thread_local ValueRing ring;
  if (!sample) return "NULL";
  const SampleTimes times = TimesOf(sample);
  if (!times.start) return "NO TIME";
  return ring.Format("%s, %s", TraceTime(*times.start),
                     times.stop ? TraceTime(*times.stop) : "NULL");
}

const char* SampleText(IMediaSample* sample) {
  thread_local ValueRing ring;
  if (!sample) return "NULL";
  // IsPreroll and IsSyncPoint say no with S_FALSE, which is also a success code, hence the
  // comparison with S_OK.
  return ring.Format("%s, %d%s%s", TraceSampleTime(sample), sample->GetActualDataLength(),
                     sample->IsPreroll() == S_OK ? ", Preroll" : "",
                     sample->IsSyncPoint() == S_OK ? ", Sync" : "");
}

const char* I64Text(int64_t number) {
  thread_local ValueRing ring;
  return ring.Format("%I64d", number);
}

// Kept apart from I64Text because values from 2^63 up would come out negative there.
const char* U64Text(uint64_t number) {
  thread_local ValueRing ring;
  return ring.Format("%I64u", number);
}

const char* DoubleText(double number) {
  thread_local ValueRing ring;
  return ring.Format("%f", number);
}

const char* VariantText(const VARIANT& value) {
  thread_local ValueRing ring;
  // Numbers are widened and use the rings of I64Text, U64Text and DoubleText; only strings and
  // unknown types take a slot here.
  switch (value.vt) {
    case VT_I1:
      // Whether a plain char is signed depends on the compiler. The cast makes the byte 0xFF read
      // as -1 everywhere.
      return I64Text(static_cast<int8_t>(value.cVal));
    case VT_I2:
      return I64Text(value.iVal);
    case VT_I4:
    case VT_INT:
      return I64Text(value.lVal);
    case VT_I8:
      return I64Text(value.llVal);
    case VT_UI1:
      return U64Text(value.bVal);
    case VT_UI2:
      return U64Text(value.uiVal);
    case VT_UI4:
    case VT_UINT:
      return U64Text(value.ulVal);
    case VT_UI8:
      return U64Text(value.ullVal);
    case VT_R4:
      return DoubleText(value.fltVal);
    case VT_R8:
      return DoubleText(value.dblVal);
    case VT_BSTR:
      return ring.Format("%S", value.bstrVal);
    default:
      // Other types, VT_EMPTY among them, show their type number and the 32 bits at ulVal, without
      // following a pointer.
      return ring.Format("(Type=%8X,val=%08X)", value.vt, value.ulVal);
  }
}

char MediaTypeLetter(const GUID& majorType) {
  if (majorType == MEDIATYPE_Video) return 'V';
  if (majorType == MEDIATYPE_Audio) return 'A';
  if (majorType == MEDIATYPE_AUXLine21Data) return 'C';
  return majorType == MEDIATYPE_Subtitle ? 'S' : '?';
}
