/*
 * Parses a sample entry's child boxes with a temporary audio entry and hands out the decoder
 * configuration found, in a buffer or in the caller's memory.
 */
#include "common/isoread/sample_entry_config.h"

#include <algorithm>

#include "common/isoread/audio_sample_entry.h"

HRESULT ExtractSampleEntryConfig(ByteView children, CBuffer* configuration) {
  // An audio entry knows every child that a video entry knows, and 'wave' besides.
  AudioSampleEntry entry(nullptr, 0);
  RETURN_IF_FAILED(entry.ParseBuffer(children));
  return configuration->Set(entry.Configuration());
}

HRESULT CopySampleEntryConfig(ByteView children, MutableByteView destination, uint32_t* size) {
  CBuffer configuration;
  RETURN_IF_FAILED(ExtractSampleEntryConfig(children, &configuration));
  // Checked before anything is written, so a short destination and `size` stay untouched.
  if (configuration.View().size() > destination.size()) return E_INVALIDARG;
  std::ranges::copy(configuration.View(), destination.begin());
  *size = configuration.Used();
  return S_OK;
}
