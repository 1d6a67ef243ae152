#include "common/persist/archive.h"

namespace {

std::atomic<bool> g_versionSwitch = false;

}  // namespace

CQXArchive::CQXArchive(IQXPersistence* persistence, ArchiveMode mode, uint8_t* version)
    : m_version(*version), m_mode(mode), m_persistence(persistence) {
  if (!g_versionSwitch || !persistence) return;
  // Settings stored without a version keep the creator's.
  ExchangeVariant("_qx_ser_ver_", &m_version, sizeof m_version, VT_UI1);
  *version = m_version;
}

void CQXArchive::SetVersionSwitch(bool on) { g_versionSwitch = on; }

HRESULT CQXArchive::Exchange(const char* key, LONG* value) {
  return ExchangeVariant(key, value, sizeof *value, VT_I4);
}

HRESULT CQXArchive::ExchangeVariant(const char* key, void* data, uint32_t size, VARTYPE vt) {
  return IsLoading() ? m_persistence->Read(data, size, key, ValueKind::Variant, vt)
                     : m_persistence->Write(data, size, key, ValueKind::Variant, vt);
}
