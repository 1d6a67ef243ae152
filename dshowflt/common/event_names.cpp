/*
 * Turns event codes, states and reasons into text for traces. Each name is looked up in a constant
 * table, and a code that is not listed is formatted as a number into a ring of the calling thread.
 * EventText builds on this: it starts with the event's name and then writes the parameters in a
 * form that suits the event, or as plain numbers.
 */
#include "common/event_names.h"

#include "common/code_table.h"
#include "common/text_ring.h"
#include "common/trace_text.h"

namespace {

constexpr CodeText kEvents[] = {
    {1, "EC_COMPLETE"},
    {2, "EC_USERABORT"},
    {3, "EC_ERRORABORT"},
    {4, "EC_TIME"},
    {5, "EC_REPAINT"},
    {6, "EC_STREAM_ERROR_STOPPED"},
    {7, "EC_STREAM_ERROR_STILLPLAYING"},
    {8, "EC_ERROR_STILLPLAYING"},
    {9, "EC_PALETTE_CHANGED"},
    {10, "EC_VIDEO_SIZE_CHANGED"},
    {11, "EC_QUALITY_CHANGE"},
    {12, "EC_SHUTTING_DOWN"},
    {13, "EC_CLOCK_CHANGED"},
    {14, "EC_PAUSED"},
    {16, "EC_OPENING_FILE"},
    {17, "EC_BUFFERING_DATA"},
    {18, "EC_FULLSCREEN_LOST"},
    {19, "EC_ACTIVATE"},
    {20, "EC_NEED_RESTART"},
    {21, "EC_WINDOW_DESTROYED"},
    {22, "EC_DISPLAY_CHANGED"},
    {23, "EC_STARVATION"},
    {24, "EC_OLE_EVENT"},
    {25, "EC_NOTIFY_WINDOW"},
    {26, "EC_STREAM_CONTROL_STOPPED"},
    {27, "EC_STREAM_CONTROL_STARTED"},
    {28, "EC_END_OF_SEGMENT"},
    {29, "EC_SEGMENT_STARTED"},
    {30, "EC_LENGTH_CHANGED"},
    {31, "EC_DEVICE_LOST"},
    {32, "EC_NEW_PIN"},
    {33, "EC_RENDER_FINISHED"},
    {36, "EC_STEP_COMPLETE"},
    {48, "EC_TIMECODE_AVAILABLE"},
    {49, "EC_EXTDEVICE_MODE_CHANGE"},
    {50, "EC_STATE_CHANGE"},
    {64, "EC_PLEASE_REOPEN"},
    {65, "EC_STATUS"},
    {66, "EC_MARKER_HIT"},
    {67, "EC_LOADSTATUS"},
    {68, "EC_FILE_CLOSED"},
    {69, "EC_ERRORABORTEX"},
    {70, "EC_EOS_SOON"},
    {71, "EC_CONTENTPROPERTY_CHANGED"},
    {80, "EC_GRAPH_CHANGED"},
    {81, "EC_CLOCK_UNSET"},
    {83, "EC_VMR_RENDERDEVICE_SET"},
    {84, "EC_VMR_SURFACE_FLIPPED"},
    {85, "EC_VMR_RECONNECTION_FAILED"},
    {257, "EC_DVD_DOMAIN_CHANGE"},
    {258, "EC_DVD_TITLE_CHANGE"},
    {259, "EC_DVD_CHAPTER_START"},
    {260, "EC_DVD_AUDIO_STREAM_CHANGE"},
    {261, "EC_DVD_SUBPICTURE_STREAM_CHANGE"},
    {262, "EC_DVD_ANGLE_CHANGE"},
    {263, "EC_DVD_BUTTON_CHANGE"},
    {264, "EC_DVD_VALID_UOPS_CHANGE"},
    {265, "EC_DVD_STILL_ON"},
    {266, "EC_DVD_STILL_OFF"},
    {267, "EC_DVD_CURRENT_TIME"},
    {268, "EC_DVD_ERROR"},
    {269, "EC_DVD_WARNING"},
    {270, "EC_DVD_CHAPTER_AUTOSTOP"},
    {271, "EC_DVD_NO_FP_PGC"},
    {272, "EC_DVD_PLAYBACK_RATE_CHANGE"},
    {273, "EC_DVD_PARENTAL_LEVEL_CHANGE"},
    {274, "EC_DVD_PLAYBACK_STOPPED"},
    {275, "EC_DVD_ANGLES_AVAILABLE"},
    {276, "EC_DVD_PLAYPERIOD_AUTOSTOP"},
    {277, "EC_DVD_BUTTON_AUTO_ACTIVATED"},
    {278, "EC_DVD_CMD_START"},
    {279, "EC_DVD_CMD_END"},
    {280, "EC_DVD_DISC_EJECTED"},
    {281, "EC_DVD_DISC_INSERTED"},
    {282, "EC_DVD_CURRENT_HMSF_TIME"},
    {283, "EC_DVD_KARAOKE_MODE"},
};
// Codes stand in ascending order with gaps, such as the missing 15. A table that fails this check
// stops the build, so a new event goes in at its place by number.
static_assert(IsSearchable(kEvents));

// These are the events whose parameters EventText decodes. Each value must match the code of its
// entry in kEvents, or the name and the decoded parameters would disagree.
constexpr LONG kVideoSizeChanged = 10;
constexpr LONG kRenderDeviceSet = 83;
constexpr LONG kDvdDomainChange = 257;
constexpr LONG kDvdCurrentTime = 267;

constexpr CodeText kDvdDomains[] = {
    {1, "DVD_DOMAIN_FirstPlay"},
    {2, "DVD_DOMAIN_VideoManagerMenu"},
    {3, "DVD_DOMAIN_VideoTitleSetMenu"},
    {4, "DVD_DOMAIN_Title"},
    {5, "DVD_DOMAIN_Stop"},
};
constexpr CodeText kRenderDevices[] = {
    {1, "VMR_RENDER_DEVICE_OVERLAY"},
    {2, "VMR_RENDER_DEVICE_VIDMEM"},
    {4, "VMR_RENDER_DEVICE_SYSMEM"},
};
constexpr CodeText kFilterStates[] = {{0, "Stopped"}, {1, "Paused"}, {2, "Running"}};
constexpr CodeText kDllReasons[] = {
    {0, "DLL_PROCESS_DETACH"},
    {1, "DLL_PROCESS_ATTACH"},
    {2, "DLL_THREAD_ATTACH"},
    {3, "DLL_THREAD_DETACH"},
};

using NameRing = TextRing<4, 32>;

// A known code yields the table's constant text, and the ring is touched just for an unknown one.
// The format must take exactly one 32-bit number.
const char* NameOr(NameRing& ring, const char* format, uint32_t code,
                   std::span<const CodeText> table) {
  const CodeText* known = LookupCodeText(code, table);
  return known ? known->text : ring.Format(format, code);
}

// The time code holds hours, minutes, seconds and frames, from its low byte up, as decimal digits.
void AddDvdTime(TextBuilder& text, uint32_t timeCode, int framesPerSecond) {
  // Each digit takes four bits, with index 0 the lowest. For 0x12452301 digits 0 to 7 are 1, 0, 3,
  // 2, 5, 4, 2, 1, which gives hour 1, minute 23, second 45 and frame 12.
  const auto digit = [timeCode](int index) {
    return static_cast<int>(timeCode >> 4 * index & 0xF);
  };
  // The higher digit of a pair is the tens: pair 1 above has digits 3 and 2 and makes 2 * 10 + 3 =
  // 23.
  const auto number = [&digit](int index) { return digit(2 * index + 1) * 10 + digit(2 * index); };
  // The mask keeps the tens of the frames to 0 to 3 and drops the two bits above them. MulDiv
  // rounds to the nearest: 12 frames at 25 per second make 480 ms, and 2 frames at 30 make 67 ms.
  const int ms = MulDiv((digit(7) & 3) * 10 + digit(6), 1000, framesPerSecond);
  // For 01:23:45 this is (1 * 60 + 23) * 60 + 45 = 5025 seconds, so with 480 ms the trace text is
  // made from 5025480.
  const int seconds = (number(0) * 60 + number(1)) * 60 + number(2);
  text.Add("%d%d:%d%d:%d%d.%03d[%s]", digit(1), digit(0), digit(3), digit(2), digit(5), digit(4),
           ms, TraceMilliseconds(seconds * 1000 + ms));
}

}  // namespace

const char* EventName(LONG code) {
  thread_local NameRing ring;
  return NameOr(ring, "0x%08X", code, kEvents);
}

const char* EventText(LONG code, LONG_PTR first, LONG_PTR second) {
  thread_local TextRing<4, 128> ring;
  // Device names have a ring apart from the one that holds the finished text, as EventName and
  // DvdDomainName have theirs, so formatting a part takes no slot from the whole.
  thread_local NameRing deviceRing;
  // The decoded events need just the low 32 bits; the default case prints both parameters at full
  // pointer width.
  const auto value = static_cast<uint32_t>(first);
  TextBuilder text(ring.NextSlot());
  text.Add("(%s, ", EventName(code));
  switch (code) {
    case kVideoSizeChanged:
      // The width is in the low half and the height in the high half: 0x02D00500 gives 1280 x 720.
      return text.Add("%d x %d)", value & 0xFFFF, value >> 16);
    case kRenderDeviceSet:
      return text.Add("%s)", NameOr(deviceRing, "Unknown device (%d)", value, kRenderDevices));
    case kDvdDomainChange:
      return text.Add("%s)", DvdDomainName(value));
    case kDvdCurrentTime:
      // A second parameter other than zero selects 30 frames per second, and zero selects 25.
      AddDvdTime(text, value, second != 0 ? 30 : 25);
      return text.Add(")");
    default:
      return text.Add("0x%08IX[%Id], 0x%08IX[%Id])", first, first, second, second);
  }
}

const char* DvdDomainName(uint32_t domain) {
  thread_local NameRing ring;
  return NameOr(ring, "Unknown domain (%d)", domain, kDvdDomains);
}

const char* FilterStateName(uint32_t state) {
  thread_local NameRing ring;
  return NameOr(ring, "Unknown (%d)", state, kFilterStates);
}

// Unlike the other lookups this one leaves the number out for an unknown reason, so the result is
// constant text and needs no ring.
const char* DllReasonName(DWORD reason) {
  const CodeText* known = LookupCodeText(reason, kDllReasons);
  return known ? known->text : "Unknown";
}
