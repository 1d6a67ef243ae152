#include "isomux/boxes/psp_boxes.h"

#include <algorithm>

#include "isomux/boxes/header_boxes.h"
#include "platform/format_text.h"

namespace {

constexpr GUID kProfileType = GuidLiteral("50524F46-21D2-4FCE-BB88-695CFAC9C740");
constexpr GUID kMetadataType = GuidLiteral("55534D54-21D2-4FCE-BB88-695CFAC9C740");

constexpr uint32_t kFileRecordSize = 20;
constexpr uint32_t kAudioRecordSize = 44;
constexpr uint32_t kVideoRecordSize = 52;
constexpr uint32_t kAudioKilobitLimit = 128;
constexpr uint32_t kVideoKilobitLimit = 768;

uint32_t Kilobits(uint32_t bitRate, uint32_t limit) { return std::min(bitRate / 1000, limit); }

// Metadata is an 'MTDT' box that holds a list of entries, each a header and its data.
constexpr uint32_t kListHeaderSize = 10;
constexpr uint32_t kEntryHeaderSize = 10;

struct EntryKind {
  uint32_t code;
  uint16_t language;
};
constexpr EntryKind kTitleEntry = {1, PackLanguage("eng")};
constexpr EntryKind kDateEntry = {3, PackLanguage("und")};
constexpr EntryKind kCreatorEntry = {4, PackLanguage("eng")};
constexpr EntryKind kTrackEntry = {10, PackLanguage("und")};
constexpr EntryKind kMovieEntry = {11, PackLanguage("und")};

constexpr WideStringView kCreator = OLESTR("Image Converter");
constexpr uint8_t kMovieEntryData[] = {0xFE, 0xD4};
constexpr uint8_t kTrackEntryData[] = {0, 0, 0, 1, 0, 0, 0, 0};
constexpr uint32_t kTrackPayloadSize = kListHeaderSize + kEntryHeaderSize + sizeof kTrackEntryData;

HRESULT WriteListHeader(CBoxStream* sink, uint32_t size, uint16_t entryCount) {
  RETURN_IF_FAILED(sink->WriteU32s({size, FourCC("MTDT")}));
  return sink->WriteU16(entryCount);
}

HRESULT WriteEntryHeader(CBoxStream* sink, size_t size, EntryKind kind, bool isText) {
  RETURN_IF_FAILED(sink->WriteU16(static_cast<uint16_t>(size)));
  RETURN_IF_FAILED(sink->WriteU32(kind.code));
  RETURN_IF_FAILED(sink->WriteU16(kind.language));
  return sink->WriteU16(isText ? 1 : 0);
}

HRESULT WriteBinaryEntry(CBoxStream* sink, EntryKind kind, ByteView data) {
  RETURN_IF_FAILED(WriteEntryHeader(sink, kEntryHeaderSize + data.size(), kind, false));
  return sink->Write(data);
}

uint32_t TextEntrySize(WideStringView text) {
  return kEntryHeaderSize + 2 * static_cast<uint32_t>(text.size() + 1);
}

HRESULT WriteTextEntry(CBoxStream* sink, EntryKind kind, WideStringView text) {
  RETURN_IF_FAILED(WriteEntryHeader(sink, TextEntrySize(text), kind, true));
  for (const WCHAR unit : text) RETURN_IF_FAILED(sink->WriteU16(unit));
  return sink->WriteU16(0);
}

}  // namespace

CProfBox::CProfBox(uint32_t videoType) : CBox(kProfileType), m_videoType(videoType) {}

HRESULT CProfBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32s({0, 3}));  // three records
  RETURN_IF_FAILED(sink->WriteU32s({kFileRecordSize, FourCC("FPRF"), 0, 0, 0}));
  RETURN_IF_FAILED(WriteAudioRecord(sink));
  return WriteVideoRecord(sink);
}

uint64_t CProfBox::GetSize(uint64_t extra) const {
  return CBox::GetSize(extra + 8 + kFileRecordSize + kAudioRecordSize + kVideoRecordSize);
}

HRESULT CProfBox::WriteAudioRecord(CBoxStream* sink) const {
  RETURN_IF_FAILED(sink->WriteU32s({kAudioRecordSize, FourCC("APRF"), 0, 2}));
  RETURN_IF_FAILED(sink->WriteU32s({FourCC("mp4a"), 527, 0}));
  RETURN_IF_FAILED(sink->WriteU32(Kilobits(m_audio.averageBitRate, kAudioKilobitLimit)));
  RETURN_IF_FAILED(sink->WriteU32(Kilobits(m_audio.maxBitRate, kAudioKilobitLimit)));
  return sink->WriteU32s({m_audio.sampleRate, m_audio.channels});
}

HRESULT CProfBox::WriteVideoRecord(CBoxStream* sink) const {
  const uint32_t profile = m_videoType == FourCC("avc1") ? 0x014D0015 : 0x00000103;
  RETURN_IF_FAILED(sink->WriteU32s({kVideoRecordSize, FourCC("VPRF"), 0, 1}));
  RETURN_IF_FAILED(sink->WriteU32s({m_videoType, profile, 0}));
  RETURN_IF_FAILED(sink->WriteU32(Kilobits(m_video.averageBitRate, kVideoKilobitLimit)));
  RETURN_IF_FAILED(sink->WriteU32(Kilobits(m_video.maxBitRate, kVideoKilobitLimit)));
  RETURN_IF_FAILED(sink->WriteU32s({m_video.frameRate, m_video.frameRate}));
  RETURN_IF_FAILED(sink->WriteU16(m_video.width));
  RETURN_IF_FAILED(sink->WriteU16(m_video.height));
  return sink->WriteU32(0x00010001);  // square pixels
}

CPSPMovieBox::CPSPMovieBox(const SYSTEMTIME& creation) : CBox(kMetadataType) {
  char date[std::extent_v<decltype(m_date)>];
  FormatText(date, "%.4u/%.2u/%.2u %.2u:%.2u:%.2u", creation.wYear, creation.wMonth, creation.wDay,
             creation.wHour, creation.wMinute, creation.wSecond);
  std::ranges::copy(std::string_view(date), m_date);
}

void CPSPMovieBox::SetTitle(WideStringView title) {
  size_t length = std::min(title.size(), kTitleLimit);
  if (length < title.size() && IS_HIGH_SURROGATE(title[length - 1])) --length;
  m_title[title.copy(m_title, length)] = 0;
}

void CPSPMovieBox::SetTitle(const char* title) {
  // No unit takes more than four bytes, so a character that this limit splits is never kept.
  constexpr int kByteLimit = 4 * (kTitleLimit + 1);
  const std::string_view text = std::string_view(title ? title : "").substr(0, kByteLimit);
  WCHAR wide[kByteLimit];
  const int length = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(),
                                         static_cast<int>(text.size()), wide, kByteLimit);
  SetTitle(WideStringView(wide, length));
}

WideStringView CPSPMovieBox::GetTitle() const { return m_title[0] ? m_title : OLESTR("untitled"); }

uint32_t CPSPMovieBox::GetPayloadSize() const {
  return kListHeaderSize + TextEntrySize(kCreator) + TextEntrySize(GetTitle()) +
         TextEntrySize(m_date) + kEntryHeaderSize + sizeof kMovieEntryData;
}

HRESULT CPSPMovieBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  RETURN_IF_FAILED(WriteListHeader(sink, GetPayloadSize(), 4));
  RETURN_IF_FAILED(WriteTextEntry(sink, kCreatorEntry, kCreator));
  RETURN_IF_FAILED(WriteTextEntry(sink, kTitleEntry, GetTitle()));
  RETURN_IF_FAILED(WriteTextEntry(sink, kDateEntry, m_date));
  return WriteBinaryEntry(sink, kMovieEntry, kMovieEntryData);
}

uint64_t CPSPMovieBox::GetSize(uint64_t extra) const {
  return CBox::GetSize(extra + GetPayloadSize());
}

CPSPTrackBox::CPSPTrackBox() : CBox(kMetadataType) {}

HRESULT CPSPTrackBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  RETURN_IF_FAILED(WriteListHeader(sink, kTrackPayloadSize, 1));
  return WriteBinaryEntry(sink, kTrackEntry, kTrackEntryData);
}

uint64_t CPSPTrackBox::GetSize(uint64_t extra) const {
  return CBox::GetSize(extra + kTrackPayloadSize);
}
