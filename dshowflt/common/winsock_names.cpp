/*
 * Puts Winsock error codes and network event masks into words. WinsockErrorName finds the name in
 * kErrors, and Describe adds a sentence from kDescriptions or, failing that, from the system's
 * messages. SocketEventsText joins the names of the flags that are set. Composed texts lie in
 * slots of thread-local rings, while a name without a description is returned straight from the
 * table.
 */
#include "common/winsock_names.h"

#include <cstring>

#include "common/code_table.h"
#include "common/text_ring.h"
#include "platform/platform.h"

namespace {

constexpr CodeText kErrors[] = {
    {10004, "WSAEINTR"},
    {10009, "WSAEBADF"},
    {10013, "WSAEACCES"},
    {10014, "WSAEFAULT"},
    {10022, "WSAEINVAL"},
    {10024, "WSAEMFILE"},
    {10035, "WSAEWOULDBLOCK"},
    {10036, "WSAEINPROGRESS"},
    {10037, "WSAEALREADY"},
    {10038, "WSAENOTSOCK"},
    {10039, "WSAEDESTADDRREQ"},
    {10040, "WSAEMSGSIZE"},
    {10041, "WSAEPROTOTYPE"},
    {10042, "WSAENOPROTOOPT"},
    {10043, "WSAEPROTONOSUPPORT"},
    {10044, "WSAESOCKTNOSUPPORT"},
    {10045, "WSAEOPNOTSUPP"},
    {10046, "WSAEPFNOSUPPORT"},
    {10047, "WSAEAFNOSUPPORT"},
    {10048, "WSAEADDRINUSE"},
    {10049, "WSAEADDRNOTAVAIL"},
    {10050, "WSAENETDOWN"},
    {10051, "WSAENETUNREACH"},
    {10052, "WSAENETRESET"},
    {10053, "WSAECONNABORTED"},
    {10054, "WSAECONNRESET"},
    {10055, "WSAENOBUFS"},
    {10056, "WSAEISCONN"},
    {10057, "WSAENOTCONN"},
    {10058, "WSAESHUTDOWN"},
    {10059, "WSAETOOMANYREFS"},
    {10060, "WSAETIMEDOUT"},
    {10061, "WSAECONNREFUSED"},
    {10062, "WSAELOOP"},
    {10063, "WSAENAMETOOLONG"},
    {10064, "WSAEHOSTDOWN"},
    {10065, "WSAEHOSTUNREACH"},
    {10066, "WSAENOTEMPTY"},
    {10067, "WSAEPROCLIM"},
    {10068, "WSAEUSERS"},
    {10069, "WSAEDQUOT"},
    {10070, "WSAESTALE"},
    {10071, "WSAEREMOTE"},
    {10091, "WSASYSNOTREADY"},
    {10092, "WSAVERNOTSUPPORTED"},
    {10093, "WSANOTINITIALISED"},
    {10101, "WSAEDISCON"},
    {10102, "WSAENOMORE"},
    {10103, "WSAECANCELLED"},
    {10104, "WSAEINVALIDPROCTABLE"},
    {10105, "WSAEINVALIDPROVIDER"},
    {10106, "WSAEPROVIDERFAILEDINIT"},
    {10107, "WSASYSCALLFAILURE"},
    {10108, "WSASERVICE_NOT_FOUND"},
    {10109, "WSATYPE_NOT_FOUND"},
    {10110, "WSA_E_NO_MORE"},
    {10111, "WSA_E_CANCELLED"},
    {10112, "WSAEREFUSED"},
    {11001, "WSAHOST_NOT_FOUND"},
    {11002, "WSATRY_AGAIN"},
    {11003, "WSANO_RECOVERY"},
    {11004, "WSANO_DATA"},
    {11005, "WSA_QOS_RECEIVERS"},
    {11006, "WSA_QOS_SENDERS"},
    {11007, "WSA_QOS_NO_SENDERS"},
    {11008, "WSA_QOS_NO_RECEIVERS"},
    {11009, "WSA_QOS_REQUEST_CONFIRMED"},
    {11010, "WSA_QOS_ADMISSION_FAILURE"},
    {11011, "WSA_QOS_POLICY_FAILURE"},
    {11012, "WSA_QOS_BAD_STYLE"},
    {11013, "WSA_QOS_BAD_OBJECT"},
    {11014, "WSA_QOS_TRAFFIC_CTRL_ERROR"},
    {11015, "WSA_QOS_GENERIC_ERROR"},
    {11016, "WSA_QOS_ESERVICETYPE"},
    {11017, "WSA_QOS_EFLOWSPEC"},
    {11018, "WSA_QOS_EPROVSPECBUF"},
    {11019, "WSA_QOS_EFILTERSTYLE"},
    {11020, "WSA_QOS_EFILTERTYPE"},
    {11021, "WSA_QOS_EFILTERCOUNT"},
    {11022, "WSA_QOS_EOBJLENGTH"},
    {11023, "WSA_QOS_EFLOWCOUNT"},
    {11024, "WSA_QOS_EUNKOWNPSOBJ"},
    {11025, "WSA_QOS_EPOLICYOBJ"},
    {11026, "WSA_QOS_EFLOWDESC"},
    {11027, "WSA_QOS_EPSFLOWSPEC"},
    {11028, "WSA_QOS_EPSFILTERSPEC"},
    {11029, "WSA_QOS_ESDMODEOBJ"},
    {11030, "WSA_QOS_ESHAPERATEOBJ"},
    {11031, "WSA_QOS_RESERVED_PETYPE"},
};
// The entries ascend by code. A table that IsSearchable rejects stops the build here instead of
// missing codes at run time.
static_assert(IsSearchable(kErrors));

// The commonest errors read the same on every platform and in every language.
constexpr CodeText kDescriptions[] = {
    {10004, "A blocking operation was interrupted by a call to WSACancelBlockingCall"},
    {10054, "An existing connection was forcibly closed by the remote host"},
    {10061, "No connection could be made because the target machine actively refused it"},
    {11001, "No such host is known"},
};
static_assert(IsSearchable(kDescriptions));

// In the order in which they are listed.
constexpr CodeText kSocketEvents[] = {
    {1, "FD_READ"},   {2, "FD_WRITE"}, {16, "FD_CONNECT"},
    {32, "FD_CLOSE"}, {4, "FD_OOB"},   {8, "FD_ACCEPT"},
};

// Without its full stop; empty when there is none.
std::string_view Describe(uint32_t error, std::span<char> room) {
  // The view returned points either to a constant or into room, so room must live as long as the
  // view is used.
  if (const CodeText* fixed = LookupCodeText(error, kDescriptions)) return fixed->text;
  // No arguments are passed for placeholders such as %1, so the system must leave them as they
  // are. The width mask keeps the message's own line breaks out of the trace line. On failure the
  // length is 0 and the description empty.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, error, 0, room.data(), room.size(), nullptr);
  const std::string_view text(room.data(), length);
  // "Access denied. " has its last kept character at 12, so 13 characters remain. Where nothing is
  // kept the search gives npos, and npos + 1 wraps to 0, an empty text.
  return text.substr(0, text.find_last_not_of(". \r\n") + 1);
}

}  // namespace

const char* WinsockErrorName(uint32_t error) {
  thread_local TextRing<4, 400> ring;
  // The mask also accepts an HRESULT that wraps a Winsock code: 0x80072746 has the low half
  // 0x2746, which is 10054, WSAECONNRESET. An unknown code is printed whole, with its high bits.
  const CodeText* known = LookupCodeText(error & 0xFFFF, kErrors);
  if (!known) return ring.Format("Unknown Winsock error (%d=0x%08X)", error, error);
  char room[360];
  // The table's code is used, not error, so that the high bits of an HRESULT do not spoil the
  // search for a description.
  const std::string_view description = Describe(known->code, room);
  if (description.empty()) return known->text;
  // The description needs its explicit length, because the trimmed full stop still follows it in
  // room.
  return ring.Format("%s = %.*s", known->text, static_cast<int>(description.size()),
                     description.data());
}

const char* SocketEventsText(uint32_t events) {
  thread_local TextRing<4, 100> ring;
  TextBuilder text(ring.NextSlot());
  // Evaluated anew for each part, so the first one gets no bar in front.
  const auto separator = [&text] { return text.IsEmpty() ? "" : " | "; };
  for (const auto& [flag, name] : kSocketEvents) {
    if (events & flag) text.Add("%s%s", separator(), name);
    // Clearing each known flag leaves only unknown bits after the loop. 0x21 gives "FD_READ |
    // FD_CLOSE"; 0x401 leaves 0x400 and gives "FD_READ | 0x00000400".
    events &= ~flag;
  }
  // The empty test covers a mask of 0, which gives "0x00000000" instead of an empty text.
  return events != 0 || text.IsEmpty() ? text.Add("%s0x%08X", separator(), events) : text.Text();
}
