/*
 * Looks for a title in what the playing media says of itself, then in the volume label of the disc
 * in the drive. Failures on either way become an empty text, which sends the caller on to the next
 * choice.
 */
#include "isomux/source_title.h"

#include <qnetwork.h>

namespace {

constexpr GUID kMediaContentId = GuidLiteral("FA2AA8F4-8B62-11D0-A520-000000000000");

WideString FindContentTitle(IFilterGraph* graph) {
  ComPtr<IAMMediaContent> content;
  Bstr title;
  if (FAILED(FindGraphInterface(graph, kMediaContentId, content.PutVoid())) ||
      FAILED(content->get_Title(title.Put()))) {
    return {};
  }
  return WideString(title.View());
}

WideString FindDiscLabel(IFilterGraph* graph) {
  const auto dvd = FindInGraph<IDvdInfo2>(graph);
  WCHAR root[MAX_PATH] = {};
  ULONG length = 0;
  if (!dvd || FAILED(dvd->GetDVDDirectory(root, MAX_PATH, &length))) return {};
  // "D:\VIDEO_TS" becomes "D:\", the form of root path, with its backslash, that both volume calls
  // below expect.
  root[3] = 0;  // "D:\" is left

  WCHAR label[MAX_PATH] = {};
  // A DVD folder copied to a hard disk would yield that disk's label, which says nothing about the
  // film.
  if (GetDriveTypeW(root) != DRIVE_CDROM ||
      !GetVolumeInformationW(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0)) {
    return {};
  }
  return label;
}

}  // namespace

WideString FindPublishedTitle(IFilterGraph* graph) {
  WideString title = FindContentTitle(graph);
  return title.empty() ? FindDiscLabel(graph) : title;
}
