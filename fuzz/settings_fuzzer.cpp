// Stored settings. The input is their stream form, both for the filter and for an object with every
// kind of value, and also the text of a single value.

#include "common/file_io.h"
#include "common/persist/persistence.h"
#include "common/persist/value_text.h"
#include "fuzz/fuzz_input.h"
#include "isomux/mux.h"
#include "support/sample_settings.h"
#include "support/scratch.h"

namespace {

constexpr size_t kStringRoom = 24;

void LoadIntoFilter(ByteView form) {
  HRESULT hr = S_OK;
  const ComPtr<CMux> mux = MakeComObject<CMux>(nullptr, &hr);
  ComPtr<IStream> stream;
  REQUIRE(hr == S_OK && SUCCEEDED(CQXPersistenceImpl::CreateHGlobalStream(stream.Put())));
  REQUIRE(SUCCEEDED(WriteStreamExactly(stream.Get(), form)));
  REQUIRE(SUCCEEDED(SeekStream(stream.Get(), 0)));
  mux->Load(stream.Get());

  // A block is trusted to be as large as the filter says, and comes back as it was.
  LONG size = 0;
  REQUIRE(SUCCEEDED(mux->WriteToMemory(nullptr, &size)));
  std::vector<char> block(form.begin(), form.end()), written(size);
  block.resize(size);
  block.shrink_to_fit();
  REQUIRE(SUCCEEDED(mux->LoadFromMemory(block.data())));
  REQUIRE(SUCCEEDED(mux->WriteToMemory(written.data(), &size)) && written == block);
}

void RequireSound(const SingleSetting& setting, HRESULT loaded) {
  if (FAILED(loaded)) REQUIRE(setting.bytes == Bytes(setting.bytes.size()));
  if (setting.kind == ValueKind::String) REQUIRE(std::ranges::count(setting.bytes, 0) > 0);
}

void LoadValue(ByteView form, const Bstr& text, ValueKind kind, size_t size, VARTYPE vt) {
  SingleSetting streamed(kind, Bytes(size), vt);
  RequireSound(streamed, CQXPersistenceImpl().LoadFromBytes(form, &streamed));
  Bstr formatted;
  FormatValue(streamed.bytes.data(), size, kind, vt, &formatted);

  SingleSetting parsed(kind, Bytes(size), vt);
  RequireSound(parsed, ParseValue(text, parsed.bytes.data(), size, kind, vt));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchRoot scratch;
  const ByteView form(data, size);
  LoadIntoFilter(form);

  const Bstr text(WideString(form.begin(), form.end()));
  LoadValue(form, text, ValueKind::String, kStringRoom, VT_EMPTY);
  LoadValue(form, text, ValueKind::Binary, kStringRoom, VT_EMPTY);
  const std::pair<VARTYPE, size_t> variants[] = {{VT_BOOL, 2}, {VT_I4, 4}, {VT_R8, 8}};
  for (const auto& [vt, bytes] : variants) LoadValue(form, text, ValueKind::Variant, bytes, vt);
  return 0;
}
