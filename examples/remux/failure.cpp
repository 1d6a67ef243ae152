/*
 * Turns an HRESULT into one line for the user. Check throws a Failure with the text of Describe,
 * which joins the action and what Meaning finds in a table of known results.
 */
#include "remux/failure.h"

#include "common/result.h"
#include "platform/format_text.h"

namespace {

constexpr char kDamaged[] = "it is damaged, or is no MP4, MOV or 3GP file";

const struct {
  HRESULT result;
  const char* meaning;
} kMeanings[] = {
    {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "there is no such file or directory"},
    {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), "there is no such directory"},
    {HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), "access is denied"},
    {HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), "another program is using it"},
    {HRESULT_FROM_WIN32(ERROR_DISK_FULL), "the disk is full"},
    {HRESULT_FROM_WIN32(ERROR_BROKEN_PIPE), "the pipe has been closed"},
    {HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY), "there is not enough memory"},
    {E_OUTOFMEMORY, "there is not enough memory"},
    {kShortRead, "it is cut short"},
    {STG_E_INVALIDHEADER, kDamaged},
    {VFW_E_INVALID_FILE_FORMAT, kDamaged},
    {VFW_E_INVALID_MEDIA_TYPE, "the description of a track is damaged"},
    {QXMM_E_INVALID_DATA, "a sample is damaged"},
    {REGDB_E_CLASSNOTREG, "VKIsoMux.dll is neither registered nor beside the program"},
};

std::string Meaning(HRESULT hr) {
  for (const auto& row : kMeanings) {
    if (row.result == hr) return row.meaning;
  }
  // A result without a row shows its code: E_FAIL gives "error 0x80004005", which with its
  // terminator takes 17 of the 32 characters.
  char text[32];
  FormatText(text, "error 0x%08X", static_cast<unsigned>(hr));
  return text;
}

}  // namespace

std::string Describe(HRESULT hr, const std::string& action) { return action + ": " + Meaning(hr); }

void Check(HRESULT hr, const std::string& action) {
  // Success codes other than S_OK, such as S_FALSE, pass as well.
  if (FAILED(hr)) throw Failure(Describe(hr, action));
}
