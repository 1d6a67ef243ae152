#include "isomux/boxes/modified_utf8.h"

#include <iterator>
#include <new>

namespace {

int EncodedSize(WCHAR unit, bool last) {
  if (unit == 0 && !last) return 2;
  return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}

char* Encode(WCHAR unit, int size, char* out) {
  constexpr uint8_t kLead[] = {0x00, 0xC0, 0xE0};
  int following = size - 1;
  *out++ = static_cast<char>(kLead[following] | unit >> 6 * following);
  while (following-- > 0) *out++ = static_cast<char>(0x80 | (unit >> 6 * following & 0x3F));
  return out;
}

int32_t Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

int32_t ConvertAnsi(const char* text, char* destination, int32_t destinationSize) {
  if (!text) return 0;
  WCHAR shortText[512];
  std::unique_ptr<WCHAR[]> longText;
  WCHAR* wide = shortText;
  const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (units > std::ssize(shortText)) {
    longText.reset(new (std::nothrow) WCHAR[units]);
    if (!longText) return 0;
    wide = longText.get();
  }
  return ToModifiedUtf8(wide, MultiByteToWideChar(CP_ACP, 0, text, -1, wide, units), destination,
                        destinationSize);
}

}  // namespace

int32_t ToModifiedUtf8(const WCHAR* source, int32_t sourceUnits, char* destination,
                       int32_t destinationSize) {
  if (!source || sourceUnits == 0) return Fail(ERROR_INVALID_PARAMETER);
  const size_t units = sourceUnits < 0 ? WideStringView(source).size() + 1 : sourceUnits;
  const auto sizeAt = [&](size_t i) { return EncodedSize(source[i], i + 1 == units); };

  int64_t size = 0;
  for (size_t i = 0; i < units; ++i) size += sizeAt(i);
  if (size > INT32_MAX) return Fail(ERROR_INSUFFICIENT_BUFFER);
  if (destinationSize != 0) {
    if (!destination) return Fail(ERROR_INVALID_PARAMETER);
    if (size > destinationSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
    for (size_t i = 0; i < units; ++i) destination = Encode(source[i], sizeAt(i), destination);
  }
  return static_cast<int32_t>(size);
}

std::unique_ptr<char[]> AnsiToModifiedUtf8(const char* text) {
  const int32_t size = GetModifiedUtf8Size(text);
  if (size == 0) return nullptr;
  std::unique_ptr<char[]> converted(new (std::nothrow) char[size]);
  if (!converted || ConvertAnsi(text, converted.get(), size) == 0) return nullptr;
  return converted;
}

int32_t GetModifiedUtf8Size(const char* text) { return ConvertAnsi(text, nullptr, 0); }
